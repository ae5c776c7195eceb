// Shared fixtures of the data-control tests: the engine and the unit set up once per
// test program, small SQLite databases in a temporary folder, and a recording link
// that writes every notification it receives into one log together with the data
// control's events.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/DAOData.h"
#include "rtl/variant.h"

namespace korvane::test {

// One log shared by the links and the data controls of a test.
struct EventLog {
  std::vector<std::string> entries;
  void Add(std::string e) { entries.push_back(std::move(e)); }
  void Clear() { entries.clear(); }
  // Entries joined by ", " for readable failures.
  std::string Text() const;
};

// A link that records each notification as "<name>.<Notification>" before the
// base behaviour, and each event it fires as "<name>:On<Event>".
class RecordingLink : public TDAODataLink {
 public:
  RecordingLink(std::string name, EventLog& log);
  void ActiveChanged() override;
  void CurrentRecordDeleted() override;
  void EditModeChanged() override;
  void RecordAdded() override;
  void RecordPositionChanged() override;
  void RecordValuesChanged() override;
  void CancelUpdate() override;
  void UpdateData() override;

 private:
  std::string name_;
  EventLog& log_;
};

// The same for a field link; its events are recorded as "<name>:On<Event>".
class RecordingFieldLink : public TDAOFieldDataLink {
 public:
  RecordingFieldLink(std::string name, EventLog& log);

 private:
  std::string name_;
  EventLog& log_;
};

// Records a data control's OnReposition ("OnReposition") and OnValidate ("OnValidate").
void RecordControlEvents(TDAOData& control, EventLog& log);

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
// The rows of a query, each row's columns joined with '|'.
std::vector<std::string> QueryRows(const std::filesystem::path& db, const std::string& sql);
// A database with table People(Id INTEGER PRIMARY KEY, Name TEXT NOT NULL) holding
// rows 1..count named "P1".."Pn", and an empty table Empty(Id INTEGER PRIMARY KEY, Name TEXT).
std::filesystem::path MakePeopleDb(const TempDir& dir, int count, const std::string& file = "people.db");
// The sample database copied into dir.
std::filesystem::path CopyChinook(const TempDir& dir);

// A data control over table of db (not yet active), owned by nothing.
std::unique_ptr<TDAOData> MakeDataControl(const std::filesystem::path& db, const std::string& table);

// The current record's Id read with InternalDispatch on (no interception).
int CurrentId(TDAOData& control);
int AbsolutePosition(TDAOData& control);

}  // namespace korvane::test
