// TDAODataLink and TDAOFieldDataLink: notifications turned into the owner's events,
// attachment, the edit-started flag, Edit and AddNew through the data control.
#include "data/DAOData.h"
#include "engine/Dao.h"
#include "engine/DaoConst.h"
#include "ui/core/class_builder.h"

namespace korvane {

namespace {

// Switches a data control's InternalDispatch on and turns it off again on leaving,
// also when a call in between fails.
class SwitchOn {
 public:
  explicit SwitchOn(TDAOData* control) : control_(control) {
    if (control_) control_->SetInternalDispatch(true);
  }
  ~SwitchOn() { Off(); }
  void Off() {
    if (control_) control_->SetInternalDispatch(false);
    control_ = nullptr;
  }
  SwitchOn(const SwitchOn&) = delete;
  SwitchOn& operator=(const SwitchOn&) = delete;

 private:
  TDAOData* control_;
};

}  // namespace

// ---------------------------------------------------------------- TDAODataLink

const ui::TClassInfo& TDAODataLink::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDAODataLink>("TDAODataLink", &ui::TPersistent::ClassInfo())
          .Property("DAOData", &TDAODataLink::GetDAOData, &TDAODataLink::SetDAOData)
          .Property("IsEmpty", &TDAODataLink::GetIsEmpty)
          .Event("OnActiveChanged", &TDAODataLink::OnActiveChanged)
          .Event("OnCurrentRecordDeleted", &TDAODataLink::OnCurrentRecordDeleted)
          .Event("OnEditModeChanged", &TDAODataLink::OnEditModeChanged)
          .Event("OnRecordAdded", &TDAODataLink::OnRecordAdded)
          .Event("OnRecordPositionChanged", &TDAODataLink::OnRecordPositionChanged)
          .Event("OnRecordValuesChanged", &TDAODataLink::OnRecordValuesChanged)
          .Event("OnCancelUpdate", &TDAODataLink::OnCancelUpdate)
          .Event("OnUpdateData", &TDAODataLink::OnUpdateData)
          .Build();
  return info;
}

TDAODataLink::~TDAODataLink() {
  if (DAOData_) DAOData_->RemoveLink(this);
}

void TDAODataLink::SetDAOData(TDAOData* Value) {
  if (DAOData_) DAOData_->RemoveLink(this);
  if (Value) Value->AddLink(this);
}

bool TDAODataLink::GetActive() const { return DAOData_ && DAOData_->GetActive(); }

bool TDAODataLink::GetInternalDispatch() const { return DAOData_ && DAOData_->GetInternalDispatch(); }

void TDAODataLink::SetInternalDispatch(bool Value) {
  if (DAOData_) DAOData_->SetInternalDispatch(Value);
}

rtl::Variant TDAODataLink::GetRecordset() const {
  return DAOData_ ? DAOData_->GetRecordset() : rtl::Variant::Null();
}

bool TDAODataLink::GetReadOnly() const {
  return GetActive() && (DAOData_->GetReadOnly() || (DAOData_->GetOptions() & dbReadOnly) != 0 ||
                         DAOData_->GetRecordsetType() == dbOpenSnapshot);
}

bool TDAODataLink::GetIsEmpty() const {
  // A detached link has no records to show.
  if (!DAOData_) return true;
  DAOData_->CheckIfEmpty();
  return DAOData_->GetEmpty();
}

void TDAODataLink::FireWhenActive(const ui::TNotifyEvent& event) {
  if (GetActive() && event) event(this);
}

void TDAODataLink::ActiveChanged() {
  if (OnActiveChanged) OnActiveChanged(this);
}
void TDAODataLink::CurrentRecordDeleted() { FireWhenActive(OnCurrentRecordDeleted); }
void TDAODataLink::EditModeChanged() { FireWhenActive(OnEditModeChanged); }
void TDAODataLink::RecordAdded() { FireWhenActive(OnRecordAdded); }
void TDAODataLink::RecordPositionChanged() { FireWhenActive(OnRecordPositionChanged); }
void TDAODataLink::RecordValuesChanged() { FireWhenActive(OnRecordValuesChanged); }

void TDAODataLink::CancelUpdate() {
  if (!editStarted_) return;
  FireWhenActive(OnCancelUpdate);
  editStarted_ = false;
}

void TDAODataLink::UpdateData() {
  if (!editStarted_) return;
  FireWhenActive(OnUpdateData);
  editStarted_ = false;
}

void TDAODataLink::Reset() { RecordValuesChanged(); }

bool TDAODataLink::Edit() {
  SwitchOn on(DAOData_);
  if (!GetActive()) return false;
  if (DAOData_->GetEmpty() && DAOData_->GetEditMode() != dbEditAdd) return false;
  editStarted_ = true;
  rtl::Variant recordset = DAOData_->GetRecordset();
  int mode = recordset.Get("EditMode").AsInteger();
  on.Off();
  // An ordinary call: the data control intercepts it, starts the edit and tells
  // every link.
  if (mode == dbEditNone) recordset.Call("Edit");
  return true;
}

void TDAODataLink::AddNew() {
  SwitchOn on(DAOData_);
  if (!GetActive()) {
    on.Off();
    throw EKorvaneError(kDAODataLinkNotActive);
  }
  // The switch stays on into AddRecord: its move to the last record goes straight to
  // DAO. AddRecord leaves the switch off.
  DAOData_->AddRecord();
}

// ------------------------------------------------------------ TDAOFieldDataLink

const ui::TClassInfo& TDAOFieldDataLink::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDAOFieldDataLink>("TDAOFieldDataLink", &TDAODataLink::ClassInfo())
          .Property("Field", &TDAOFieldDataLink::GetField)
          .Property("FieldName", &TDAOFieldDataLink::GetFieldName, &TDAOFieldDataLink::SetFieldName)
          .Build();
  return info;
}

TDAOFieldDataLink::TDAOFieldDataLink() : Field_(rtl::Variant::Null()) {}

bool TDAOFieldDataLink::GetActive() const { return localActive_; }

void TDAOFieldDataLink::SetLocalActive(bool Value) {
  if (Value) {
    SwitchOn on(GetDAOData());
    Field_ = GetRecordset().Get("Fields", FieldName_);
    on.Off();
    localActive_ = true;
  } else {
    Field_ = rtl::Variant::Null();
    localActive_ = false;
  }
}

void TDAOFieldDataLink::ActiveChanged() {
  if (DataControlActive()) {
    if (!FieldName_.empty()) {
      SetLocalActive(true);
      TDAODataLink::ActiveChanged();
    }
  } else if (localActive_) {
    SetLocalActive(false);
    TDAODataLink::ActiveChanged();
  }
}

void TDAOFieldDataLink::CurrentRecordDeleted() {
  if (localActive_) TDAODataLink::CurrentRecordDeleted();
}
void TDAOFieldDataLink::EditModeChanged() {
  if (localActive_) TDAODataLink::EditModeChanged();
}
void TDAOFieldDataLink::RecordAdded() {
  if (localActive_) TDAODataLink::RecordAdded();
}
void TDAOFieldDataLink::RecordPositionChanged() {
  if (localActive_) TDAODataLink::RecordPositionChanged();
}
void TDAOFieldDataLink::RecordValuesChanged() {
  if (localActive_) TDAODataLink::RecordValuesChanged();
}
void TDAOFieldDataLink::CancelUpdate() {
  if (localActive_) TDAODataLink::CancelUpdate();
}
void TDAOFieldDataLink::UpdateData() {
  if (localActive_) TDAODataLink::UpdateData();
}

void TDAOFieldDataLink::SetFieldName(const std::string& Value) {
  if (Value == FieldName_) return;
  if (localActive_) {
    SetLocalActive(false);
    TDAODataLink::ActiveChanged();
  }
  FieldName_ = Value;
  if (!Value.empty() && DataControlActive()) {
    SetLocalActive(true);
    TDAODataLink::ActiveChanged();
    TDAODataLink::RecordPositionChanged();
  }
}

rtl::Variant TDAOFieldDataLink::GetFieldValue() const {
  if (!localActive_ || !GetDAOData() || GetDAOData()->GetEmpty()) return rtl::Variant::Null();
  // Calls on the field object are not calls on the recordset: never intercepted.
  return Field_.Get("Value");
}

}  // namespace korvane
