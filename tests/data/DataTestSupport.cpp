// Shared fixtures of the data-control tests.
#include "DataTestSupport.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <stdexcept>


namespace korvane::test {


std::string EventLog::Text() const {
  std::string s;
  for (const auto& e : entries) {
    if (!s.empty()) s += ", ";
    s += e;
  }
  return s;
}

RecordingLink::RecordingLink(std::string name, EventLog& log) : name_(std::move(name)), log_(log) {
  OnActiveChanged = [this](rtl::TObject*) { log_.Add(name_ + ":OnActiveChanged"); };
  OnCurrentRecordDeleted = [this](rtl::TObject*) { log_.Add(name_ + ":OnCurrentRecordDeleted"); };
  OnEditModeChanged = [this](rtl::TObject*) { log_.Add(name_ + ":OnEditModeChanged"); };
  OnRecordAdded = [this](rtl::TObject*) { log_.Add(name_ + ":OnRecordAdded"); };
  OnRecordPositionChanged = [this](rtl::TObject*) { log_.Add(name_ + ":OnRecordPositionChanged"); };
  OnRecordValuesChanged = [this](rtl::TObject*) { log_.Add(name_ + ":OnRecordValuesChanged"); };
  OnCancelUpdate = [this](rtl::TObject*) { log_.Add(name_ + ":OnCancelUpdate"); };
  OnUpdateData = [this](rtl::TObject*) { log_.Add(name_ + ":OnUpdateData"); };
}

void RecordingLink::ActiveChanged() {
  log_.Add(name_ + ".ActiveChanged");
  TDAODataLink::ActiveChanged();
}
void RecordingLink::CurrentRecordDeleted() {
  log_.Add(name_ + ".CurrentRecordDeleted");
  TDAODataLink::CurrentRecordDeleted();
}
void RecordingLink::EditModeChanged() {
  log_.Add(name_ + ".EditModeChanged");
  TDAODataLink::EditModeChanged();
}
void RecordingLink::RecordAdded() {
  log_.Add(name_ + ".RecordAdded");
  TDAODataLink::RecordAdded();
}
void RecordingLink::RecordPositionChanged() {
  log_.Add(name_ + ".RecordPositionChanged");
  TDAODataLink::RecordPositionChanged();
}
void RecordingLink::RecordValuesChanged() {
  log_.Add(name_ + ".RecordValuesChanged");
  TDAODataLink::RecordValuesChanged();
}
void RecordingLink::CancelUpdate() {
  log_.Add(name_ + ".CancelUpdate");
  TDAODataLink::CancelUpdate();
}
void RecordingLink::UpdateData() {
  log_.Add(name_ + ".UpdateData");
  TDAODataLink::UpdateData();
}

RecordingFieldLink::RecordingFieldLink(std::string name, EventLog& log) : name_(std::move(name)), log_(log) {
  OnActiveChanged = [this](rtl::TObject*) { log_.Add(name_ + ":OnActiveChanged"); };
  OnCurrentRecordDeleted = [this](rtl::TObject*) { log_.Add(name_ + ":OnCurrentRecordDeleted"); };
  OnEditModeChanged = [this](rtl::TObject*) { log_.Add(name_ + ":OnEditModeChanged"); };
  OnRecordAdded = [this](rtl::TObject*) { log_.Add(name_ + ":OnRecordAdded"); };
  OnRecordPositionChanged = [this](rtl::TObject*) { log_.Add(name_ + ":OnRecordPositionChanged"); };
  OnRecordValuesChanged = [this](rtl::TObject*) { log_.Add(name_ + ":OnRecordValuesChanged"); };
  OnCancelUpdate = [this](rtl::TObject*) { log_.Add(name_ + ":OnCancelUpdate"); };
  OnUpdateData = [this](rtl::TObject*) { log_.Add(name_ + ":OnUpdateData"); };
}

void RecordControlEvents(TDAOData& control, EventLog& log) {
  control.OnReposition = [&log](rtl::TObject*) { log.Add("OnReposition"); };
  control.OnValidate = [&log](rtl::TObject*) { log.Add("OnValidate"); };
}

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("korvane-data-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void ExecSql(const std::filesystem::path& db, const std::string& sql) {
  sqlite3* h = nullptr;
  if (sqlite3_open(db.c_str(), &h) != SQLITE_OK) {
    std::string msg = h ? sqlite3_errmsg(h) : "cannot open";
    sqlite3_close(h);
    throw std::runtime_error(msg);
  }
  char* err = nullptr;
  int rc = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err);
  std::string msg = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(h);
  if (rc != SQLITE_OK) throw std::runtime_error(msg);
}

std::vector<std::string> QueryRows(const std::filesystem::path& db, const std::string& sql) {
  sqlite3* h = nullptr;
  std::vector<std::string> rows;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(h);
    throw std::runtime_error("cannot open " + db.string());
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    std::string msg = sqlite3_errmsg(h);
    sqlite3_close(h);
    throw std::runtime_error(msg);
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      if (i) row += '|';
      const unsigned char* t = sqlite3_column_text(st, i);
      row += t ? reinterpret_cast<const char*>(t) : "NULL";
    }
    rows.push_back(row);
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
  return rows;
}

std::filesystem::path MakePeopleDb(const TempDir& dir, int count, const std::string& file) {
  auto db = dir.Path() / file;
  std::string sql =
      "CREATE TABLE People(Id INTEGER PRIMARY KEY, Name TEXT NOT NULL);"
      "CREATE TABLE Empty(Id INTEGER PRIMARY KEY, Name TEXT);";
  for (int i = 1; i <= count; ++i) {
    sql += "INSERT INTO People VALUES(" + std::to_string(i) + ", 'P" + std::to_string(i) + "');";
  }
  ExecSql(db, sql);
  return db;
}

std::filesystem::path CopyChinook(const TempDir& dir) {
  auto target = dir.Path() / "chinook.sqlite";
  std::filesystem::copy_file(testsupport::ChinookDatabase(), target);
  return target;
}

std::unique_ptr<TDAOData> MakeDataControl(const std::filesystem::path& db, const std::string& table) {
  auto control = std::make_unique<TDAOData>(nullptr);
  control->SetDatabaseName(db.string());
  control->SetRecordSource(table);
  return control;
}

int CurrentId(TDAOData& control) {
  control.SetInternalDispatch(true);
  rtl::Variant v;
  try {
    v = control.GetRecordset().Get("Fields", "Id").Get("Value");
  } catch (...) {
    control.SetInternalDispatch(false);
    throw;
  }
  control.SetInternalDispatch(false);
  return v.AsInteger();
}

int AbsolutePosition(TDAOData& control) {
  control.SetInternalDispatch(true);
  rtl::Variant v;
  try {
    v = control.GetRecordset().Get("AbsolutePosition");
  } catch (...) {
    control.SetInternalDispatch(false);
    throw;
  }
  control.SetInternalDispatch(false);
  return v.AsInteger();
}

}  // namespace korvane::test
