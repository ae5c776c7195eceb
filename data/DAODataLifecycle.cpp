// TDAOData's recordset lifecycle: construction and destruction, the guarded
// connection settings, activation and deactivation, loading, the link list and the
// notifications sent to every link.
#include <algorithm>
#include <cassert>
#include <exception>

#include "data/DAOData.h"
#include "data/DAODataMaster.h"
#include "data/DAODataPrivate.h"
#include "engine/Dao.h"
#include "engine/DaoConst.h"
#include "engine/DaoWS.h"

namespace korvane {

TDAOData::TDAOData(ui::TComponent* AOwner) : ui::TCustomPanel(AOwner) {
  if (!RecordsetDispatchLinks()) throw EKorvaneError(kDAODataNotInitialized);
  // Inside the design environment the engine may still be closed: it opens here.
  OpenDBEngine();
  InitDataControlStyle(*this);
  EngineVersion_ = DBEngine.Get("Version").AsString();
  Hints_ = std::make_unique<rtl::TStringList>();
  InitializeButtons();
  InitDataControlLook(*this);
  ButtonWidth_ = 0;
  FocusedButton_ = btFirst;
  DispatchEntry_ = RecordsetDispatchLinks()->Add();
  InternalDispatch_ = false;
  ControlsEnabled_ = true;
  MasterLink_ = std::make_unique<TDAOMasterDataLink>(*this);
}

TDAOData::~TDAOData() {
  // The bound controls hand on what they hold while they are still attached; a save
  // that fails is shown, never swallowed, and the control then goes without it.
  if (Active_) {
    try {
      SavePendingInput();
    } catch (const std::exception& e) {
      ReportFailure(e);
      CloseDiscarding();
    }
  }
  while (!Links_.empty()) Links_.front()->SetDAOData(nullptr);
  // Off the master without following it: this control is going.
  FollowSuppressed_ = true;
  if (MasterControl_) {
    MasterControl_->RemoveFreeNotification(this);
    MasterControl_ = nullptr;
  }
  MasterLink_->SetDAOData(nullptr);
  try {
    SetActive(false);
  } catch (const std::exception& e) {
    ReportFailure(e);
    CloseDiscarding();
  }
  if (DispatchEntry_) DispatchEntry_->LinkActive = false;
  if (DAOWorkspace_) {
    DAOWorkspace_->RemoveDatacontrol(this);
    DAOWorkspace_->RemoveFreeNotification(this);
    DAOWorkspace_ = nullptr;
  }
  // The registry entry would otherwise name a freed control.
  if (TRecordsetDispatchLinks* registry = RecordsetDispatchLinks()) {
    for (int i = 0; i < registry->Count(); ++i) {
      if (registry->GetItem(i) == DispatchEntry_) {
        registry->Delete(i);
        break;
      }
    }
  }
  DispatchEntry_ = nullptr;
}

void TDAOData::Loaded() {
  ui::TCustomPanel::Loaded();
  std::exception_ptr failure;
  if (StreamedActive_) {
    try {
      // A workspace stored as active opens before this control does.
      if (DAOWorkspace_) DAOWorkspace_->Loaded();
      SetActive(true);
    } catch (const std::exception&) {
      if (IsDesigning()) {
        ShowDesignTimeError(this);
      } else {
        failure = std::current_exception();
      }
    }
  }
  Relayout();
  InitHints();
  if (failure) std::rethrow_exception(failure);
}

// ------------------------------------------------------------ guarded setters

template <class T>
void TDAOData::SetGuarded(T& field, const T& Value, const char* message) {
  if (IsReading()) {
    field = Value;
    return;
  }
  if (Value == field) return;
  if (Active_) throw EKorvaneError(message);
  field = Value;
}

void TDAOData::SetConnect(const std::string& Value) {
  if (IsReading()) {
    Connect_ = rtl::Trim(Value);
    return;
  }
  // The untrimmed text is compared: blanks around it still count as a change.
  if (Value == Connect_) return;
  if (Active_) throw EKorvaneError(kCannotChangeConnect);
  Connect_ = rtl::Trim(Value);
}

void TDAOData::SetDatabaseName(const std::string& Value) { SetGuarded(DatabaseName_, Value, kCannotChangeDatabaseName); }
void TDAOData::SetExclusive(bool Value) { SetGuarded(Exclusive_, Value, kCannotChangeExclusive); }
void TDAOData::SetOptions(int Value) { SetGuarded(Options_, Value, kCannotChangeOptions); }
void TDAOData::SetReadOnly(bool Value) { SetGuarded(ReadOnly_, Value, kCannotChangeReadOnly); }
void TDAOData::SetRecordsetType(int Value) { SetGuarded(RecordsetType_, Value, kCannotChangeRecordsetType); }
void TDAOData::SetRecordSource(const std::string& Value) { SetGuarded(RecordSource_, Value, kCannotChangeRecordSource); }

void TDAOData::SetDAOWorkspace(TDaoWorkspace* Value) {
  if (Active_) throw EKorvaneError(kCannotChangeDaoWorkspace);
  if (Value == DAOWorkspace_) return;
  if (DAOWorkspace_) {
    DAOWorkspace_->RemoveDatacontrol(this);
    DAOWorkspace_->RemoveFreeNotification(this);
  }
  if (Value) {
    Value->AddDataControl(this);
    // A workspace owned elsewhere tells this control when it goes.
    Value->FreeNotification(this);
  }
  DAOWorkspace_ = Value;
}

void TDAOData::Notification(ui::TComponent* AComponent, ui::TOperation Operation) {
  ui::TCustomPanel::Notification(AComponent, Operation);
  if (Operation == ui::opRemove && AComponent && AComponent == MasterControl_) {
    // A master going first leaves this control unlinked, showing all its records.
    {
      FollowSuppressed_ = true;
      MasterLink_->SetDAOData(nullptr);
      MasterControl_ = nullptr;
      FollowSuppressed_ = false;
    }
    try {
      FollowMaster(true);
    } catch (const std::exception& e) {
      ReportFailure(e);
    }
    return;
  }
  if (Operation != ui::opRemove || !AComponent || AComponent != DAOWorkspace_) return;
  // The workspace has closed the databases it opened; a control it could not take
  // down (its failure was reported) goes now, without its workspace.
  if (Active_) CloseDiscarding();
  DAOWorkspace_ = nullptr;
}

// ------------------------------------------------------ activation, deactivation

void TDAOData::SetActive(bool Value) {
  if (IsReading() || IsLoading()) {
    StreamedActive_ = Value;
    return;
  }
  if (Value == Active_) return;
  if (Value) {
    Activate();
  } else {
    Deactivate();
  }
}

void TDAOData::OpenDatabase() {
  if (DAOWorkspace_ && !DAOWorkspace_->GetActive()) throw EKorvaneError(kWorkspaceInactive);
  if (IsDesigning()) {
    // The designer always reads, never locks, and never logs in.
    Database_ = DBEngine.Call("OpenDatabase", DatabaseName_, false, true, Connect_);
  } else if (DAOWorkspace_) {
    Database_ = DAOWorkspace_->GetWorkspace().Call("OpenDatabase", DatabaseName_, Exclusive_, ReadOnly_, Connect_);
  } else {
    Database_ = DBEngine.Call("OpenDatabase", DatabaseName_, Exclusive_, ReadOnly_, Connect_);
  }
}

void TDAOData::OpenRecordset() {
  if (IsDesigning()) {
    Recordset_ = Database_.Call("OpenRecordset", RecordSource_, dbOpenSnapshot, dbReadOnly);
  } else {
    Recordset_ = Database_.Call("OpenRecordset", RecordSource_, RecordsetType_, Options_);
  }
  // A detail opens on its master's current record.
  Restricted_ = false;
  MasterValues_.clear();
  MasterHasRecord_ = ReadMasterValues(MasterValues_);
  if (Linked()) ApplyRestriction(MasterHasRecord_, MasterValues_);
  // Visiting the last record makes RecordCount exact.
  if (!Recordset_.IsEmptyOrNull() && !Recordset_.Get("EOF").AsBoolean()) {
    Recordset_.Call("MoveLast");
    Recordset_.Call("MoveFirst");
  }
}

void TDAOData::Activate() {
  if (OnActivate) OnActivate(this);
  {
    TDAODataLink::DispatchScope on(*this);
    try {
      OpenDatabase();
    } catch (...) {
      Database_ = rtl::Variant::Null();
      throw;
    }
    try {
      OpenRecordset();
    } catch (const std::exception&) {
      try {
        Database_.Call("Close");
      } catch (const std::exception&) {
        // The recordset's error is the one worth reporting.
      }
      Database_ = rtl::Variant::Null();
      Recordset_ = rtl::Variant::Null();
      if (!IsDesigning()) throw;
      on.End();
      ShowDesignTimeError(this);
      return;
    }
  }
  DispatchEntry_->DAODataControl = this;
  DispatchEntry_->RecordsetIDispatch = Recordset_.AsDispatch();
  Active_ = true;
  DispatchEntry_->LinkActive = true;
  SendActiveMessages();
  EnableButtons();
}

void TDAOData::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
  SaveDetailEdits();
  UpdateRecord();
  // The control goes inactive even when DAO fails to close; the failure is passed on
  // once the links know.
  std::exception_ptr failure;
  {
    TDAODataLink::DispatchScope on(*this);
    try {
      Recordset_.Call("Close");
    } catch (const std::exception&) {
      failure = std::current_exception();
    }
    try {
      Database_.Call("Close");
    } catch (const std::exception&) {
      if (!failure) failure = std::current_exception();
    }
  }
  Recordset_ = rtl::Variant::Null();
  Database_ = rtl::Variant::Null();
  Active_ = false;
  DispatchEntry_->LinkActive = false;
  DispatchEntry_->RecordsetIDispatch.reset();
  SendInactiveMessages();
  EnableButtons();
  if (failure) std::rethrow_exception(failure);
}

void TDAOData::CloseDiscarding() {
  {
    TDAODataLink::DispatchScope on(*this);
    try {
      if (Recordset_.IsDispatch() && Recordset_.Get("EditMode").AsInteger() != dbEditNone)
        Recordset_.Call("CancelUpdate");
    } catch (const std::exception&) {
    }
    try {
      if (Recordset_.IsDispatch()) Recordset_.Call("Close");
    } catch (const std::exception&) {
    }
    try {
      if (Database_.IsDispatch()) Database_.Call("Close");
    } catch (const std::exception&) {
    }
  }
  Recordset_ = rtl::Variant::Null();
  Database_ = rtl::Variant::Null();
  const bool wasActive = Active_;
  Active_ = false;
  if (DispatchEntry_) {
    DispatchEntry_->LinkActive = false;
    DispatchEntry_->RecordsetIDispatch.reset();
  }
  if (!wasActive) return;
  try {
    SendInactiveMessages();
    EnableButtons();
  } catch (const std::exception&) {
  }
}

void TDAOData::SavePendingInput() {
  if (!Active_ || IsDesigning()) return;
  // The navigator's Update: through the interception, which saves only a pending edit
  // and leaves the buttons showing the state after a failure too.
  BtnClick(btUpdate);
}

void TDAOData::DiscardPendingInput() {
  if (!Active_) return;
  try {
    EditCancelUpdate();
    EnableButtons();
  } catch (const std::exception&) {
    // Nothing more can be done for an entry whose save has failed and been reported.
  }
}

void TDAOData::RefreshData() {
  SetActive(false);
  SetActive(true);
}

// ------------------------------------------------------------------ links

void TDAOData::AddLink(TDAODataLink* Link) {
  if (!Link) return;
  if (Link->DAOData_ && Link->DAOData_ != this) Link->DAOData_->RemoveLink(Link);
  if (Link->DAOData_ != this) Links_.push_back(Link);
  Link->DAOData_ = this;
  // A link is listed exactly once by the data control it names.
  assert(std::count(Links_.begin(), Links_.end(), Link) == 1);
  if (Active_) {
    Link->ActiveChanged();
    Link->RecordPositionChanged();
  }
}

void TDAOData::RemoveLink(TDAODataLink* Link) {
  auto it = std::find(Links_.begin(), Links_.end(), Link);
  if (it == Links_.end()) return;
  Links_.erase(it);
  assert(Link->DAOData_ == this && std::find(Links_.begin(), Links_.end(), Link) == Links_.end());
  Link->DAOData_ = nullptr;
  if (Active_) Link->ActiveChanged();
}

template <class Fn>
void TDAOData::NotifyLinks(Fn notify) {
  // The count is taken first; a link that detaches during the loop shortens the list.
  const size_t count = Links_.size();
  for (size_t i = 0; i < count && i < Links_.size(); ++i) notify(*Links_[i]);
}

void TDAOData::ActiveChanged() {
  CheckIfEmpty();
  NotifyLinks([](TDAODataLink& l) { l.ActiveChanged(); });
}

void TDAOData::CurrentRecordDeleted() {
  CheckIfEmpty();
  if (ControlsEnabled_) NotifyLinks([](TDAODataLink& l) { l.CurrentRecordDeleted(); });
}

void TDAOData::EditModeChanged() {
  if (ControlsEnabled_) NotifyLinks([](TDAODataLink& l) { l.EditModeChanged(); });
}

void TDAOData::RecordAdded() {
  if (ControlsEnabled_) NotifyLinks([](TDAODataLink& l) { l.RecordAdded(); });
}

void TDAOData::RecordPositionChanged() {
  CheckIfEmpty();
  if (ControlsEnabled_) NotifyLinks([](TDAODataLink& l) { l.RecordPositionChanged(); });
  if (Active_ && OnReposition && !RepositionSuppressed_) OnReposition(this);
}

void TDAOData::RecordValuesChanged() {
  if (ControlsEnabled_) NotifyLinks([](TDAODataLink& l) { l.RecordValuesChanged(); });
}

void TDAOData::CancelUpdate() {
  if (ControlsEnabled_) NotifyLinks([](TDAODataLink& l) { l.CancelUpdate(); });
}

void TDAOData::UpdateData() {
  if (ControlsEnabled_) NotifyLinks([](TDAODataLink& l) { l.UpdateData(); });
}

void TDAOData::SendActiveMessages() {
  ActiveChanged();
  RecordPositionChanged();
}

void TDAOData::SendInactiveMessages() { ActiveChanged(); }

void TDAOData::CheckIfEmpty() {
  TDAODataLink::DispatchScope on(*this);
  Empty_ = !Active_ || Recordset_.Get("RecordCount").AsInteger() == 0;
}

int TDAOData::GetEditMode() {
  if (!Active_) return dbEditNone;
  // An ordinary call: the interception lets it through and refreshes the buttons.
  return Recordset_.Get("EditMode").AsInteger();
}

void TDAOData::EnableControls() {
  ControlsEnabled_ = true;
  UpdateControls();
}

}  // namespace korvane
