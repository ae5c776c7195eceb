// The data-control tests' recording links.
#include "DataTestSupport.h"

namespace korvane::test {

// Puts ", " only between entries, so ["a", "b"] gives "a, b", one entry gives just that entry and
// an empty log gives "". Testing s.empty() rather than the index means an empty first entry gets
// no separator before the next one.
std::string EventLog::Text() const {
  std::string s;
  for (const auto& e : entries) {
    if (!s.empty()) s += ", ";
    s += e;
  }
  return s;
}

// Each handler captures this, so it logs through this link's own name_ and log_. The log is held
// by reference and must outlive the link, because the base may fire these events at any point
// while the link is attached.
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

// Logging comes before the base call. Anything the base then writes to the same log, such as this
// link's ":On" event entries, appears after the ".ActiveChanged" entry. The other overrides below
// follow the same order.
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

// Only the events are hooked here and no notification is overridden, so a field link leaves ":On"
// entries in the log but never "." entries.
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

// The entries carry no name, so two controls sharing one log cannot be told apart. The handlers
// hold log by reference, so it must outlive the control.
void RecordControlEvents(TDAOData& control, EventLog& log) {
  control.OnReposition = [&log](rtl::TObject*) { log.Add("OnReposition"); };
  control.OnValidate = [&log](rtl::TObject*) { log.Add("OnValidate"); };
}

}  // namespace korvane::test
