// SQLite files of the tests, read and written through SQLite itself.
#include "support/databases.h"

#include <sqlite3.h>

#include <stdexcept>

#include "support/fixtures.h"

namespace korvane::testsupport {

void ExecSql(const std::filesystem::path& db, const std::string& sql) {
  sqlite3* h = nullptr;
  // On failure h can still hold a handle that carries the message, so it is closed on this path
  // too. Opening a missing file creates it.
  if (sqlite3_open(db.c_str(), &h) != SQLITE_OK) {
    std::string msg = h ? sqlite3_errmsg(h) : "cannot open";
    sqlite3_close(h);
    throw std::runtime_error(msg);
  }
  char* err = nullptr;
  // sqlite3_exec runs every statement in the string in turn, so the many statements from
  // PeopleTableSql go in one call. It stops at the first statement that fails.
  int rc = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err);
  // The message is copied before sqlite3_free releases err and before the handle is closed.
  std::string msg = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(h);
  if (rc != SQLITE_OK) throw std::runtime_error(msg);
}

std::vector<std::string> QueryRows(const std::filesystem::path& db, const std::string& sql) {
  sqlite3* h = nullptr;
  std::vector<std::string> rows;
  // The file is opened read-only, so a missing file fails here instead of being created empty.
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(h);
    throw std::runtime_error("cannot open " + db.string());
  }
  sqlite3_stmt* st = nullptr;
  // A length of -1 reads up to the terminator. Only the first statement is prepared, and any text
  // after it is ignored.
  if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    std::string msg = sqlite3_errmsg(h);
    sqlite3_close(h);
    throw std::runtime_error(msg);
  }
  // The loop stops at the first step result that is not a row, whether that is the end of the rows
  // or an error.
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      if (i) row += '|';
      const unsigned char* t = sqlite3_column_text(st, i);
      // A Null value becomes "NULL" while empty text adds nothing, so the values 5, Null and ''
      // join to "5|NULL|".
      if (sqlite3_column_type(st, i) == SQLITE_NULL) {
        row += "NULL";
      } else if (t) {
        // Text with every byte, a zero included.
        row.append(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st, i)));
      }
    }
    rows.push_back(row);
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
  return rows;
}

std::string QueryValue(const std::filesystem::path& db, const std::string& sql) {
  auto rows = QueryRows(db, sql);
  // Only the first row is returned. With several columns this is the whole joined row.
  if (rows.empty()) throw std::runtime_error("no row for " + sql);
  return rows.front();
}

std::string PeopleTableSql(int count) {
  std::string sql = "CREATE TABLE People(Id INTEGER PRIMARY KEY, Name TEXT NOT NULL);";
  for (int i = 1; i <= count; ++i) {
    // A count of 2 adds rows (1,'P1') and (2,'P2'). A count of 0 or less creates the empty table
    // only.
    sql += "INSERT INTO People VALUES(" + std::to_string(i) + ", 'P" + std::to_string(i) + "');";
  }
  return sql;
}

std::filesystem::path MakePeopleDb(const TempDir& dir, int count, const std::string& file) {
  auto db = dir.Path() / file;
  // CREATE TABLE fails if the file already holds these tables, so file must be new in dir.
  ExecSql(db, PeopleTableSql(count) + "CREATE TABLE Empty(Id INTEGER PRIMARY KEY, Name TEXT);");
  return db;
}

std::filesystem::path MakeAllTypesDb(const TempDir& dir, const std::string& file) {
  auto db = dir.Path() / file;
  ExecSql(db,
          "CREATE TABLE AllTypes(Id INTEGER PRIMARY KEY, Flag BOOLEAN, Small BYTE, Short SMALLINT, Num LONG,"
          " Price CURRENCY, Ratio SINGLE, Amount DOUBLE, Stamp DATETIME, Name TEXT(50), Blob LONGBINARY,"
          " Notes MEMO, Uid GUID);"
          "INSERT INTO AllTypes VALUES(1, 1, 7, -12, 123456, 12.5, 0.5, 2.25, '2020-01-31 00:00:00', 'Alpha',"
          " x'00010203', 'Line one', '{12345678-1234-1234-1234-123456789ABC}');"
          "INSERT INTO AllTypes(Id) VALUES(2);"
          "INSERT INTO AllTypes VALUES(3, 0, 0, 0, 0, 0, 0, 0, '1999-12-31 00:00:00', 'Beta & Co', x'FF',"
          " 'Other', '{00000000-0000-0000-0000-000000000001}');");
  return db;
}

std::filesystem::path CopyChinook(const TempDir& dir) {
  auto target = dir.Path() / "chinook.sqlite";
  // copy_file with default options throws when the target exists, so a TempDir can hold only one
  // copy.
  std::filesystem::copy_file(ChinookDatabase(), target);
  return target;
}

}  // namespace korvane::testsupport
