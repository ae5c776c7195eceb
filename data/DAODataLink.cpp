// TDAODataLink and TDAOFieldDataLink: notifications turned into the owner's events,
// attachment, the edit-started flag, Edit and AddNew through the data control.
#include <cassert>

#include "data/DAOData.h"
#include "engine/Dao.h"
#include "engine/DaoConst.h"
#include "ui/core/class_builder.h"

namespace korvane {

// ---------------------------------------------------------------- TDAODataLink

const ui::TClassInfo& TDAODataLink::ClassInfo() {
  // Built once, on the first call. DAOData is read-write, IsEmpty has only a getter, and the eight
  // events follow the order in which the notifications are declared.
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
  // RemoveLink erases this link and clears daoData_. On an active control it also calls
  // ActiveChanged, and inside a destructor that runs TDAODataLink's own version, not a subclass's.
  if (daoData_) daoData_->RemoveLink(this);
  // The data control keeps no pointer to a link that is gone.
  assert(!daoData_);
}

void TDAODataLink::SetDAOData(TDAOData* Value) {
  // Setting the same active control again is not skipped. The link is removed (ActiveChanged),
  // then appended at the end of the list (ActiveChanged, then RecordPositionChanged). Null only
  // detaches.
  if (daoData_) daoData_->RemoveLink(this);
  if (Value) Value->AddLink(this);
}

bool TDAODataLink::GetActive() const { return daoData_ && daoData_->GetActive(); }

bool TDAODataLink::GetInternalDispatch() const { return daoData_ && daoData_->GetInternalDispatch(); }

void TDAODataLink::SetInternalDispatch(bool Value) {
  if (daoData_) daoData_->SetInternalDispatch(Value);
}

// previous_ is read before the switch is set. On a detached link the read gives false and the
// write does nothing.
TDAODataLink::DispatchScope::DispatchScope(TDAODataLink& link, bool value)
    : link_(&link), previous_(link.GetInternalDispatch()) {
  link.SetInternalDispatch(value);
}

TDAODataLink::DispatchScope::DispatchScope(TDAOData& control, bool value)
    : control_(&control), previous_(control.GetInternalDispatch()) {
  control.SetInternalDispatch(value);
}

void TDAODataLink::DispatchScope::End() {
  // ended_ makes End run once, so the destructor after an explicit End cannot overwrite a switch
  // changed since.
  if (ended_) return;
  ended_ = true;
  // A link scope restores through the link, reaching whichever control it is attached to at that
  // moment.
  if (link_)
    link_->SetInternalDispatch(previous_);
  else
    control_->SetInternalDispatch(previous_);
}

rtl::Variant TDAODataLink::GetRecordset() const {
  return daoData_ ? daoData_->GetRecordset() : rtl::Variant::Null();
}

bool TDAODataLink::GetReadOnly() const {
  // Read-only when the ReadOnly property, the dbReadOnly bit of Options or a snapshot recordset
  // type says so; never when inactive.
  return GetActive() && (daoData_->GetReadOnly() || (daoData_->GetOptions() & dbReadOnly) != 0 ||
                         daoData_->GetRecordsetType() == dbOpenSnapshot);
}

bool TDAODataLink::GetIsEmpty() const {
  // A detached link has no records to show.
  if (!daoData_) return true;
  // CheckIfEmpty reads RecordCount under its own dispatch scope, so each call recomputes the flag.
  daoData_->CheckIfEmpty();
  return daoData_->GetEmpty();
}

void TDAODataLink::FireWhenActive(const ui::TNotifyEvent& event) {
  // GetActive is virtual: for a field link the field binding decides, not the data control.
  if (GetActive() && event) event(this);
}

void TDAODataLink::ActiveChanged() {
  // Fired whether or not the link is active, so the owner also hears of deactivation.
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
  // Cleared only after the handler returns; a handler that raises leaves the edit marked as
  // started.
  editStarted_ = false;
}

void TDAODataLink::UpdateData() {
  if (!editStarted_) return;
  FireWhenActive(OnUpdateData);
  editStarted_ = false;
}

void TDAODataLink::Reset() { RecordValuesChanged(); }

void TDAODataLink::ShowOtherUsersValues(bool Wrote) {
  // A link that wrote keeps its values; the others re-read through the virtual
  // RecordValuesChanged, which a field link passes on only while bound.
  if (!Wrote) RecordValuesChanged();
}

bool TDAODataLink::Edit() {
  DispatchScope on(*this);
  if (!GetActive()) return false;
  // An empty recordset can be edited only while a new record is being added.
  if (daoData_->GetEmpty() && daoData_->GetEditMode() != dbEditAdd) return false;
  // Set before the recordset's Edit is called, so it stays set if that call raises.
  editStarted_ = true;
  rtl::Variant recordset = daoData_->GetRecordset();
  int mode = recordset.Get("EditMode").AsInteger();
  on.End();
  if (mode == dbEditNone) {
    // An ordinary call, also when the caller has the switch on: the data control
    // intercepts it, starts the edit and tells every link.
    DispatchScope off(*this, false);
    recordset.Call("Edit");
  }
  // Also true when an edit or add is already under way; Edit is then not called again.
  return true;
}

void TDAODataLink::AddNew() {
  if (!GetActive()) throw EKorvaneError(kDAODataLinkNotActive);
  // The switch is on into AddRecord: its move to the last record goes straight to
  // DAO. The links hear of the new record with the switch off.
  DispatchScope on(*this);
  daoData_->AddRecord();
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

TDAOFieldDataLink::TDAOFieldDataLink() : field_(rtl::Variant::Null()) {}

bool TDAOFieldDataLink::GetActive() const { return localActive_; }

void TDAOFieldDataLink::SetLocalActive(bool Value) {
  if (Value) {
    {
      DispatchScope on(*this);
      // localActive_ changes only after the field is read, so a read that raises leaves it as it
      // was.
      field_ = GetRecordset().Get("Fields", fieldName_);
    }
    localActive_ = true;
  } else {
    field_ = rtl::Variant::Null();
    localActive_ = false;
  }
}

void TDAOFieldDataLink::ActiveChanged() {
  if (DataControlActive()) {
    // On an active control with no field name nothing is bound and no event fires. Otherwise the
    // field object is read anew each time the control reports active.
    if (!fieldName_.empty()) {
      SetLocalActive(true);
      TDAODataLink::ActiveChanged();
    }
  } else if (localActive_) {
    SetLocalActive(false);
    TDAODataLink::ActiveChanged();
  }
}

void TDAOFieldDataLink::CurrentRecordDeleted() {
  // These guards stop a call to an unbound link before the base class fires anything.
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
  if (Value == fieldName_) return;
  // The base class's notifications are called directly, skipping this class's overrides, which
  // would rebind. Renaming A to B on an active control gives ActiveChanged, ActiveChanged,
  // RecordPositionChanged; clearing the name gives one ActiveChanged.
  if (localActive_) {
    SetLocalActive(false);
    TDAODataLink::ActiveChanged();
  }
  fieldName_ = Value;
  if (!Value.empty() && DataControlActive()) {
    SetLocalActive(true);
    TDAODataLink::ActiveChanged();
    TDAODataLink::RecordPositionChanged();
  }
}

rtl::Variant TDAOFieldDataLink::GetFieldValue() const {
  // GetEmpty is the flag last computed by CheckIfEmpty; it is not recomputed here.
  if (!localActive_ || !GetDAOData() || GetDAOData()->GetEmpty()) return rtl::Variant::Null();
  // Calls on the field object are not calls on the recordset: never intercepted.
  return field_.Get("Value");
}

}  // namespace korvane
