// The tests' SQLite files: SQL run on a file and rows read back, written directly
// through SQLite (never through the engine under test), and the fixture databases the
// package's tests share.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace korvane::testsupport {

// Runs SQL on a database file (created when missing); throws on failure.
void ExecSql(const std::filesystem::path& db, const std::string& sql);
// The rows of a query, each row's columns joined with '|', Null as "NULL".
std::vector<std::string> QueryRows(const std::filesystem::path& db, const std::string& sql);
// The single value of a query ("NULL" for Null); throws when there is no row.
std::string QueryValue(const std::filesystem::path& db, const std::string& sql);

// The SQL that makes table People(Id INTEGER PRIMARY KEY, Name TEXT NOT NULL) holding
// rows 1..count named "P1".."Pn".
std::string PeopleTableSql(int count);
// A database with table People and an empty table Empty(Id INTEGER PRIMARY KEY, Name TEXT).
std::filesystem::path MakePeopleDb(const TempDir& dir, int count, const std::string& file = "people.db");
// Table AllTypes: Id (LONG key) and one column of every DAO type, named after it:
//   Flag BOOLEAN, Small BYTE, Short SMALLINT, Num LONG, Price CURRENCY, Ratio SINGLE,
//   Amount DOUBLE, Stamp DATETIME, Name TEXT(50), Blob LONGBINARY, Notes MEMO, Uid GUID.
// Row 1 holds a value in each, row 2 is Null in each, row 3 holds other values.
std::filesystem::path MakeAllTypesDb(const TempDir& dir, const std::string& file = "types.db");
// The sample database copied into dir, so that the test may change it.
std::filesystem::path CopyChinook(const TempDir& dir);

}  // namespace korvane::testsupport
