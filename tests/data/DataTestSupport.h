// The data-control tests' recording links, which write every notification they
// receive into one log together with the data control's events; and what the
// package's test folders share (support/package_fixtures.h).
#pragma once

#include <string>
#include <vector>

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

// Records a data control's OnReposition ("OnReposition") and OnValidate ("OnValidate").
void RecordControlEvents(TDAOData& control, EventLog& log);

}  // namespace korvane::test
