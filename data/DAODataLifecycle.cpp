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
#include "rtl/connect_password.h"

namespace korvane {

TDAOData::TDAOData(ui::TComponent* AOwner) : ui::TCustomPanel(AOwner) {
  if (!RecordsetDispatchLinks()) throw EKorvaneError(kDAODataNotInitialized);
  // Inside the design environment the engine may still be closed: it opens here.
  OpenDBEngine();
  InitDataControlStyle(*this);
  engineVersion_ = DBEngine.Get("Version").AsString();
  hints_ = std::make_unique<rtl::TStringList>();
  InitializeButtons();
  InitDataControlLook(*this);
  buttonWidth_ = 0;
  focusedButton_ = btFirst;
  dispatchEntry_ = RecordsetDispatchLinks()->Add();
  internalDispatch_ = false;
  controlsEnabled_ = true;
  masterLink_ = std::make_unique<TDAOMasterDataLink>(*this);
}

TDAOData::~TDAOData() {
  // The bound controls hand on what they hold while they are still attached; a save
  // that fails is shown, never swallowed, and the control then goes without it.
  if (active_) {
    try {
      SavePendingInput();
    } catch (const std::exception& e) {
      ReportFailure(e);
      CloseDiscarding();
    }
  }
  while (!links_.empty()) links_.front()->SetDAOData(nullptr);
  // Off the master without following it: this control is going.
  followSuppressed_ = true;
  if (masterControl_) {
    masterControl_->RemoveFreeNotification(this);
    masterControl_ = nullptr;
  }
  masterLink_->SetDAOData(nullptr);
  try {
    SetActive(false);
  } catch (const std::exception& e) {
    ReportFailure(e);
    CloseDiscarding();
  }
  if (dispatchEntry_) dispatchEntry_->LinkActive = false;
  if (daoWorkspace_) {
    daoWorkspace_->RemoveDatacontrol(this);
    daoWorkspace_->RemoveFreeNotification(this);
    daoWorkspace_ = nullptr;
  }
  // The registry entry would otherwise name a freed control.
  if (TRecordsetDispatchLinks* registry = RecordsetDispatchLinks()) {
    for (int i = 0; i < registry->Count(); ++i) {
      if (registry->GetItem(i) == dispatchEntry_) {
        registry->Delete(i);
        break;
      }
    }
  }
  dispatchEntry_ = nullptr;
}

void TDAOData::Loaded() {
  ui::TCustomPanel::Loaded();
  std::exception_ptr failure;
  if (streamedActive_) {
    try {
      // A workspace stored as active opens before this control does.
      if (daoWorkspace_) daoWorkspace_->Loaded();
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
  if (active_) throw EKorvaneError(message);
  field = Value;
}

void TDAOData::SetConnect(const std::string& Value) {
  if (!IsReading()) {
    // The untrimmed text is compared: blanks around it still count as a change.
    if (Value == connect_) return;
    if (active_) throw EKorvaneError(kCannotChangeConnect);
  }
  connect_ = rtl::Trim(Value);
  connectShown_ = rtl::ConnectWithoutPassword(connect_);
}

void TDAOData::SetDatabaseName(const std::string& Value) { SetGuarded(databaseName_, Value, kCannotChangeDatabaseName); }
void TDAOData::SetExclusive(bool Value) { SetGuarded(exclusive_, Value, kCannotChangeExclusive); }
void TDAOData::SetOptions(int Value) { SetGuarded(options_, Value, kCannotChangeOptions); }
void TDAOData::SetReadOnly(bool Value) { SetGuarded(readOnly_, Value, kCannotChangeReadOnly); }
void TDAOData::SetRecordsetType(int Value) { SetGuarded(recordsetType_, Value, kCannotChangeRecordsetType); }
void TDAOData::SetRecordSource(const std::string& Value) { SetGuarded(recordSource_, Value, kCannotChangeRecordSource); }

void TDAOData::SetDAOWorkspace(TDaoWorkspace* Value) {
  if (active_) throw EKorvaneError(kCannotChangeDaoWorkspace);
  if (Value == daoWorkspace_) return;
  if (daoWorkspace_) {
    daoWorkspace_->RemoveDatacontrol(this);
    daoWorkspace_->RemoveFreeNotification(this);
  }
  if (Value) {
    Value->AddDataControl(this);
    // A workspace owned elsewhere tells this control when it goes.
    Value->FreeNotification(this);
  }
  daoWorkspace_ = Value;
}

void TDAOData::Notification(ui::TComponent* AComponent, ui::TOperation Operation) {
  ui::TCustomPanel::Notification(AComponent, Operation);
  if (Operation == ui::opRemove && AComponent && AComponent == masterControl_) {
    // A master going first leaves this control unlinked, showing all its records.
    {
      followSuppressed_ = true;
      masterLink_->SetDAOData(nullptr);
      masterControl_ = nullptr;
      followSuppressed_ = false;
    }
    try {
      FollowMaster(true);
    } catch (const std::exception& e) {
      ReportFailure(e);
    }
    return;
  }
  if (Operation != ui::opRemove || !AComponent || AComponent != daoWorkspace_) return;
  // The workspace has closed the databases it opened; a control it could not take
  // down (its failure was reported) goes now, without its workspace.
  if (active_) CloseDiscarding();
  daoWorkspace_ = nullptr;
}

// ------------------------------------------------------ activation, deactivation

void TDAOData::SetActive(bool Value) {
  if (IsReading() || IsLoading()) {
    streamedActive_ = Value;
    return;
  }
  if (Value == active_) return;
  if (Value) {
    Activate();
  } else {
    Deactivate();
  }
}

void TDAOData::OpenDatabase() {
  if (daoWorkspace_ && !daoWorkspace_->GetActive()) throw EKorvaneError(kWorkspaceInactive);
  if (IsDesigning()) {
    // The designer always reads, never locks, and never logs in.
    database_ = DBEngine.Call("OpenDatabase", databaseName_, false, true, connect_);
  } else if (daoWorkspace_) {
    database_ = daoWorkspace_->GetWorkspace().Call("OpenDatabase", databaseName_, exclusive_, readOnly_, connect_);
  } else {
    database_ = DBEngine.Call("OpenDatabase", databaseName_, exclusive_, readOnly_, connect_);
  }
}

void TDAOData::OpenRecordset() {
  if (IsDesigning()) {
    recordset_ = database_.Call("OpenRecordset", recordSource_, dbOpenSnapshot, dbReadOnly);
  } else {
    recordset_ = database_.Call("OpenRecordset", recordSource_, recordsetType_, options_);
  }
  // A detail opens on its master's current record.
  restricted_ = false;
  masterValues_.clear();
  masterHasRecord_ = ReadMasterValues(masterValues_);
  if (Linked()) ApplyRestriction(masterHasRecord_, masterValues_);
  // Visiting the last record makes RecordCount exact.
  if (!recordset_.IsEmptyOrNull() && !recordset_.Get("EOF").AsBoolean()) {
    recordset_.Call("MoveLast");
    recordset_.Call("MoveFirst");
  }
}

void TDAOData::Activate() {
  if (OnActivate) OnActivate(this);
  {
    TDAODataLink::DispatchScope on(*this);
    try {
      OpenDatabase();
    } catch (...) {
      database_ = rtl::Variant::Null();
      throw;
    }
    try {
      OpenRecordset();
    } catch (const std::exception&) {
      try {
        database_.Call("Close");
      } catch (const std::exception&) {
        // The recordset's error is the one worth reporting.
      }
      database_ = rtl::Variant::Null();
      recordset_ = rtl::Variant::Null();
      if (!IsDesigning()) throw;
      on.End();
      ShowDesignTimeError(this);
      return;
    }
  }
  dispatchEntry_->DAODataControl = this;
  dispatchEntry_->RecordsetIDispatch = recordset_.AsDispatch();
  active_ = true;
  dispatchEntry_->LinkActive = true;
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
      recordset_.Call("Close");
    } catch (const std::exception&) {
      failure = std::current_exception();
    }
    try {
      database_.Call("Close");
    } catch (const std::exception&) {
      if (!failure) failure = std::current_exception();
    }
  }
  recordset_ = rtl::Variant::Null();
  database_ = rtl::Variant::Null();
  active_ = false;
  dispatchEntry_->LinkActive = false;
  dispatchEntry_->RecordsetIDispatch.reset();
  SendInactiveMessages();
  EnableButtons();
  if (failure) std::rethrow_exception(failure);
}

void TDAOData::CloseDiscarding() {
  {
    TDAODataLink::DispatchScope on(*this);
    try {
      if (recordset_.IsDispatch() && recordset_.Get("EditMode").AsInteger() != dbEditNone)
        recordset_.Call("CancelUpdate");
    } catch (const std::exception&) {
    }
    try {
      if (recordset_.IsDispatch()) recordset_.Call("Close");
    } catch (const std::exception&) {
    }
    try {
      if (database_.IsDispatch()) database_.Call("Close");
    } catch (const std::exception&) {
    }
  }
  recordset_ = rtl::Variant::Null();
  database_ = rtl::Variant::Null();
  const bool wasActive = active_;
  active_ = false;
  if (dispatchEntry_) {
    dispatchEntry_->LinkActive = false;
    dispatchEntry_->RecordsetIDispatch.reset();
  }
  if (!wasActive) return;
  try {
    SendInactiveMessages();
    EnableButtons();
  } catch (const std::exception&) {
  }
}

void TDAOData::SavePendingInput() {
  if (!active_ || IsDesigning()) return;
  // The navigator's Update: through the interception, which saves only a pending edit
  // and leaves the buttons showing the state after a failure too.
  BtnClick(btUpdate);
}

void TDAOData::DiscardPendingInput() {
  if (!active_) return;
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
  if (Link->daoData_ && Link->daoData_ != this) Link->daoData_->RemoveLink(Link);
  if (Link->daoData_ != this) links_.push_back(Link);
  Link->daoData_ = this;
  // A link is listed exactly once by the data control it names.
  assert(std::count(links_.begin(), links_.end(), Link) == 1);
  if (active_) {
    Link->ActiveChanged();
    Link->RecordPositionChanged();
  }
}

void TDAOData::RemoveLink(TDAODataLink* Link) {
  auto it = std::find(links_.begin(), links_.end(), Link);
  if (it == links_.end()) return;
  links_.erase(it);
  assert(Link->daoData_ == this && std::find(links_.begin(), links_.end(), Link) == links_.end());
  Link->daoData_ = nullptr;
  if (active_) Link->ActiveChanged();
}

template <class Fn>
void TDAOData::NotifyLinks(Fn notify) {
  // The count is taken first; a link that detaches during the loop shortens the list.
  const size_t count = links_.size();
  for (size_t i = 0; i < count && i < links_.size(); ++i) notify(*links_[i]);
}

void TDAOData::ActiveChanged() {
  CheckIfEmpty();
  NotifyLinks([](TDAODataLink& l) { l.ActiveChanged(); });
}

void TDAOData::CurrentRecordDeleted() {
  CheckIfEmpty();
  if (controlsEnabled_) NotifyLinks([](TDAODataLink& l) { l.CurrentRecordDeleted(); });
}

void TDAOData::EditModeChanged() {
  if (controlsEnabled_) NotifyLinks([](TDAODataLink& l) { l.EditModeChanged(); });
}

void TDAOData::RecordAdded() {
  if (controlsEnabled_) NotifyLinks([](TDAODataLink& l) { l.RecordAdded(); });
}

void TDAOData::RecordPositionChanged() {
  CheckIfEmpty();
  if (controlsEnabled_) NotifyLinks([](TDAODataLink& l) { l.RecordPositionChanged(); });
  if (active_ && OnReposition && !repositionSuppressed_) OnReposition(this);
}

void TDAOData::RecordValuesChanged() {
  if (controlsEnabled_) NotifyLinks([](TDAODataLink& l) { l.RecordValuesChanged(); });
}

void TDAOData::ShowOtherUsersValues(const std::vector<TDAODataLink*>& writers) {
  if (!controlsEnabled_) return;
  // The user decides whether to overwrite seeing what the other user wrote. The
  // conflict is the error to report: a link that cannot show the values keeps what it
  // showed. Writers are only compared, never followed: one may have detached meanwhile.
  NotifyLinks([&writers](TDAODataLink& l) {
    try {
      l.ShowOtherUsersValues(std::find(writers.begin(), writers.end(), &l) != writers.end());
    } catch (...) {
    }
  });
}

void TDAOData::CancelUpdate() {
  if (controlsEnabled_) NotifyLinks([](TDAODataLink& l) { l.CancelUpdate(); });
}

void TDAOData::UpdateData() {
  if (controlsEnabled_) NotifyLinks([](TDAODataLink& l) { l.UpdateData(); });
}

void TDAOData::SendActiveMessages() {
  ActiveChanged();
  RecordPositionChanged();
}

void TDAOData::SendInactiveMessages() { ActiveChanged(); }

void TDAOData::CheckIfEmpty() {
  TDAODataLink::DispatchScope on(*this);
  empty_ = !active_ || recordset_.Get("RecordCount").AsInteger() == 0;
}

int TDAOData::GetEditMode() {
  if (!active_) return dbEditNone;
  // An ordinary call: the interception lets it through and refreshes the buttons.
  return recordset_.Get("EditMode").AsInteger();
}

void TDAOData::EnableControls() {
  controlsEnabled_ = true;
  UpdateControls();
}

}  // namespace korvane
