// Shared fixtures of the field-bound control tests: the engine and the units set up
// once per program, a temporary folder, SQLite helpers, and one fixture database with
// a column of every DAO type.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/DAOData.h"
#include "rtl/variant.h"

namespace korvane::test {

// A temporary folder removed at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs SQL on a database file (created when missing); throws on failure.
void ExecSql(const std::filesystem::path& db, const std::string& sql);
// The rows of a query, each row's columns joined with '|', Null as "NULL".
std::vector<std::string> QueryRows(const std::filesystem::path& db, const std::string& sql);
// The single value of a query ("NULL" for Null); throws when there is no row.
std::string QueryValue(const std::filesystem::path& db, const std::string& sql);

// Table AllTypes: Id (LONG key) and one column of every DAO type, named after it:
//   Flag BOOLEAN, Small BYTE, Short SMALLINT, Num LONG, Price CURRENCY, Ratio SINGLE,
//   Amount DOUBLE, Stamp DATETIME, Name TEXT(50), Blob LONGBINARY, Notes MEMO, Uid GUID.
// Row 1 holds a value in each, row 2 is Null in each, row 3 holds other values.
std::filesystem::path MakeAllTypesDb(const TempDir& dir, const std::string& file = "types.db");

// A data control over source of db (not yet active), owned by nothing.
std::unique_ptr<TDAOData> MakeDataControl(const std::filesystem::path& db, const std::string& source);

// Moves the data control's recordset as the navigator does (intercepted).
void MoveTo(TDAOData& control, int id);
// The current record's Id read with InternalDispatch on.
int CurrentId(TDAOData& control);

}  // namespace korvane::test
