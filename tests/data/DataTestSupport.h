// The data-control tests' recording links, which write every notification they
// receive into one log together with the data control's events; and what the
// package's test folders share (support/package_fixtures.h).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/DAOData.h"
#include "support/package_fixtures.h"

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

// A data control over a fresh three-row People table, not yet active. The log is
// declared first so it outlives the control, whose handlers may write into it.
class PeopleControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = MakePeopleDb(dir, 3);
    control = MakeDataControl(db, "People");
  }
  EventLog log;
  TempDir dir;
  std::filesystem::path db;
  std::unique_ptr<TDAOData> control;
};

// The same control, active, with one plain link attached for the test's own calls.
class LinkedPeopleControlTest : public PeopleControlTest {
 protected:
  void SetUp() override {
    PeopleControlTest::SetUp();
    link.SetDAOData(control.get());
    control->SetActive(true);
  }
  void TearDown() override { link.SetDAOData(nullptr); }
  TDAODataLink link;
};

// Records a data control's OnReposition ("OnReposition") and OnValidate ("OnValidate").
void RecordControlEvents(TDAOData& control, EventLog& log);

}  // namespace korvane::test
