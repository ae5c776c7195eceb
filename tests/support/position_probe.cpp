// The position probe used by the form and script tests.
#include "support/position_probe.h"

#include "ui/core/class_builder.h"

namespace korvane::testsupport {

const ui::TClassInfo& TPositionProbe::ClassInfo() {
  // The class info is built once, on the first call. Form files and scripts find its properties by
  // name. RecordPosition, EditMode and Moves have only getters, so they are read-only.
  static const ui::TClassInfo info =
      ui::TClassBuilder<TPositionProbe>("TPositionProbe", &ui::TComponent::ClassInfo())
          .Property("DAOData", &TPositionProbe::GetDAOData, &TPositionProbe::SetDAOData)
          .Property("RecordPosition", &TPositionProbe::GetRecordPosition)
          .Property("EditMode", &TPositionProbe::GetEditMode)
          .Property("Moves", &TPositionProbe::GetMoves)
          .Build();
  return info;
}

TPositionProbe::TPositionProbe(ui::TComponent* owner) : ui::TComponent(owner) {
  // Every record-position notification of the link adds one to moves_.
  link_.OnRecordPositionChanged = [this](rtl::TObject*) { ++moves_; };
}

TPositionProbe::~TPositionProbe() { link_.SetDAOData(nullptr); }

void TPositionProbe::SetDAOData(TDAOData* value) {
  // The free notification follows the link: the old control stops notifying the probe, and the new
  // one will call Notification when it is freed.
  if (TDAOData* old = link_.GetDAOData()) old->RemoveFreeNotification(this);
  link_.SetDAOData(value);
  if (value) value->FreeNotification(this);
}

void TPositionProbe::Notification(ui::TComponent* component, ui::TOperation operation) {
  ui::TComponent::Notification(component, operation);
  // When the linked control is freed the link is cleared, so the getters report the link as
  // inactive instead of using the freed control.
  if (operation == ui::opRemove && component == link_.GetDAOData()) link_.SetDAOData(nullptr);
}

int TPositionProbe::GetRecordPosition() const {
  if (!link_.GetActive()) return -1;
  TDAOData* control = link_.GetDAOData();
  // Internal dispatch is switched on only for this read and switched off on every exit, including
  // an exception, which is then thrown again.
  control->SetInternalDispatch(true);
  int position = -1;
  try {
    position = control->GetRecordset().Get("AbsolutePosition").AsInteger();
  } catch (...) {
    control->SetInternalDispatch(false);
    throw;
  }
  control->SetInternalDispatch(false);
  return position;
}

int TPositionProbe::GetEditMode() const {
  // 0 is returned without touching the recordset when the link is not active.
  if (!link_.GetActive()) return 0;
  TDAOData* control = link_.GetDAOData();
  control->SetInternalDispatch(true);
  int mode = 0;
  try {
    mode = control->GetRecordset().Get("EditMode").AsInteger();
  } catch (...) {
    control->SetInternalDispatch(false);
    throw;
  }
  control->SetInternalDispatch(false);
  return mode;
}

}  // namespace korvane::testsupport
