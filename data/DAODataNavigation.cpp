// TDAOData's navigation and editing: the interception of calls on its recordset
// (RecordsetNotification), the buttons' action, adding, deleting, editing, saving,
// cancelling, and the correction of the current record after a move.
#include <exception>
#include <vector>

#include "data/DAOData.h"
#include "data/DAODataPrivate.h"
#include "engine/Dao.h"
#include "engine/DaoConst.h"
#include "rtl/exceptions.h"
#include "rtl/flag_scope.h"

namespace korvane {

namespace {

// Recordset dispatch identifiers the interception acts on.
enum : rtl::DispId {
  idBookmark = 102,
  idPercentPosition = 123,
  idAbsolutePosition = 124,
  idCancelUpdate = 131,
  idAddNew = 132,
  idClose = 133,
  idDelete = 135,
  idEdit = 136,
  idFindFirst = 137,
  idFindLast = 138,
  idFindNext = 139,
  idFindPrevious = 140,
  idMoveFirst = 141,
  idMoveLast = 142,
  idMoveNext = 143,
  idMovePrevious = 144,
  idRequery = 145,
  idUpdate = 146,
  idMove = 149,
  // Identifiers of the DAO 3.5 engine only.
  idCancelUpdate35 = 167,
  idUpdate35 = 168,
  idMove35 = 169,
};

// DAO's error for a record another user changed between Edit and Update.
constexpr int kRecordChangedByOtherUser = 3197;

bool IsRepositioning(rtl::DispId id, bool dao35) {
  switch (id) {
    case idBookmark:
    case idPercentPosition:
    case idAbsolutePosition:
    case idFindFirst:
    case idFindLast:
    case idFindNext:
    case idFindPrevious:
    case idMoveFirst:
    case idMoveLast:
    case idMoveNext:
    case idMovePrevious:
    case idRequery:
    case idMove:
      return true;
    case idMove35:
      return dao35;
    default:
      return false;
  }
}

// The recordset member each navigator button calls.
const char* const kButtonMembers[kDAODataBtnCount] = {"MoveFirst", "MovePrevious", "MoveNext",     "MoveLast",
                                                       "AddNew",    "Delete",       "Update", "CancelUpdate"};

}  // namespace

void TDAOData::RecordsetNotification(rtl::IDispatch* Target, const rtl::CallDesc& Desc,
                                     const std::vector<rtl::DispId>& DispIds, std::vector<rtl::Variant>& Params,
                                     rtl::Variant* Result) {
  if (internalDispatch_ || !active_) {
    rtl::DispatchInvoke(Target, Desc, DispIds, Params, Result);
    return;
  }
  const bool dao35 = engineVersion_ == "3.5";
  const rtl::DispId id = DispIds.at(0);
  try {
    if (id == idAddNew) {
      AddRecord();
    } else if (id == idClose) {
      SetActive(false);
    } else if (id == idDelete) {
      DeleteRecord();
    } else if (id == idEdit) {
      Edit();
    } else if (id == idUpdate || (id == idUpdate35 && dao35)) {
      EditUpdate();
    } else if (id == idCancelUpdate || (id == idCancelUpdate35 && dao35)) {
      EditCancelUpdate();
    } else if (IsRepositioning(id, dao35)) {
      // The details follow this move: their edits are saved before it, and a save
      // that fails stops the move.
      SaveDetailEdits();
      UpdateRecord();
      rtl::DispatchInvoke(Target, Desc, DispIds, Params, Result);
      UpdateCursor();
    } else {
      rtl::DispatchInvoke(Target, Desc, DispIds, Params, Result);
    }
  } catch (...) {
    // The buttons show the recordset's state after a failed call too; the call's own
    // error is the one that goes on.
    try {
      EnableButtons();
    } catch (const std::exception&) {
    }
    throw;
  }
  EnableButtons();
}

void TDAOData::SuppressedRecordPositionChanged() {
  rtl::FlagScope suppressed(repositionSuppressed_);
  RecordPositionChanged();
}

void TDAOData::SuppressedCall(const char* member) {
  rtl::FlagScope suppressed(repositionSuppressed_);
  recordset_.Call(member);
}

void TDAOData::BtnClick(TDAODataBtn Index) {
  if (!active_) return;
  // An ordinary call, so that the interception handles it.
  recordset_.Call(kButtonMembers[Index]);
}

void TDAOData::AddRecord() {
  if (Linked() && !masterHasRecord_) throw EKorvaneError(kMasterNoCurrentRecord);
  SaveDetailEdits();
  if (!empty_) {
    // With InternalDispatch off this move is intercepted: the pending edit is saved
    // and the links follow to the last record, without OnReposition.
    SuppressedCall("MoveLast");
  } else {
    UpdateRecord();
  }
  {
    TDAODataLink::DispatchScope on(*this);
    recordset_.Call("AddNew");
  }
  // The links hear of the new record with the switch off, also when the caller had it
  // on (a link's AddNew): what they call in turn is intercepted.
  TDAODataLink::DispatchScope off(*this, false);
  FillFromMaster();
  RecordAdded();
  RecordPositionChanged();
  EditModeChanged();
}

void TDAOData::DeleteRecord() {
  if (empty_) {
    ShowMessageBox(kCannotDeleteFromEmpty);
    return;
  }
  if (confirmDelete_ && !ConfirmYesNo(kConfirmDeleteRecord)) return;
  SaveDetailEdits();
  int mode;
  {
    TDAODataLink::DispatchScope on(*this);
    mode = recordset_.Get("EditMode").AsInteger();
  }
  if (mode == dbEditAdd) {
    // The unsaved new record is what gets discarded.
    EditCancelUpdate();
    return;
  }
  if (mode == dbEditInProgress) {
    CancelUpdate();
    EditModeChanged();
  }
  {
    TDAODataLink::DispatchScope on(*this);
    recordset_.Call("Delete");
  }
  CurrentRecordDeleted();
  recordset_.Call("MoveNext");
}

void TDAOData::Edit() {
  {
    TDAODataLink::DispatchScope on(*this);
    if (recordset_.Get("EditMode").AsInteger() == dbEditNone) {
      recordset_.Call("Edit");
      editConflict_ = nullptr;
    }
  }
  EditModeChanged();
}

void TDAOData::EditUpdate() { UpdateRecord(); }

void TDAOData::EditCancelUpdate() {
  TDAODataLink::DispatchScope on(*this);
  const int mode = recordset_.Get("EditMode").AsInteger();
  if (mode != dbEditInProgress && mode != dbEditAdd) return;
  recordset_.Call("CancelUpdate");
  editConflict_ = nullptr;
  on.End();
  CancelUpdate();
  EditModeChanged();
  if (mode == dbEditAdd) CurrentRecordDeleted();
  SuppressedRecordPositionChanged();
}

void TDAOData::UpdateRecord() {
  TDAODataLink::DispatchScope on(*this);
  int mode = recordset_.Get("EditMode").AsInteger();
  on.End();
  if (mode == dbEditNone) {
    editConflict_ = nullptr;
    return;
  }
  // Links that started an edit write their values; a value DAO refuses stops the save
  // before anything reaches the database.
  std::vector<TDAODataLink*> writers;
  for (TDAODataLink* link : links_)
    if (link->GetEditStarted()) writers.push_back(link);
  UpdateData();
  if (active_ && OnValidate) {
    OnValidate(this);
    TDAODataLink::DispatchScope again(*this);
    mode = recordset_.Get("EditMode").AsInteger();
  }
  if (mode == dbEditNone) {
    // The validation handler cancelled the edit.
    SuppressedRecordPositionChanged();
    return;
  }
  if (editConflict_ && mode == dbEditInProgress) ConfirmOverwrite();
  {
    TDAODataLink::DispatchScope save(*this);
    try {
      recordset_.Call("Update");
    } catch (const rtl::EOleException& e) {
      // The engine keeps the edit; a second Update would write it over the other
      // user's change, which only the user may decide.
      if (e.ErrorCode() == kRecordChangedByOtherUser) {
        editConflict_ = std::current_exception();
        save.End();
        ShowOtherUsersValues(writers);
      }
      throw;
    }
    editConflict_ = nullptr;
    if (mode == dbEditAdd) recordset_.Call("MoveLast");
  }
  if (mode == dbEditAdd) {
    SuppressedRecordPositionChanged();
  } else {
    RecordValuesChanged();
  }
  EditModeChanged();
}

void TDAOData::ConfirmOverwrite() {
  if (ConfirmOnlyYes(kConfirmOverwriteChanged)) return;
  std::rethrow_exception(editConflict_);
}

void TDAOData::UpdateCursor() {
  {
    TDAODataLink::DispatchScope on(*this);
    // On an empty recordset there is no first record to go back to.
    if (recordset_.Get("BOF").AsBoolean() && !empty_) recordset_.Call("MoveFirst");
    if (recordset_.Get("EOF").AsBoolean() && !empty_) recordset_.Call("MoveLast");
  }
  RecordPositionChanged();
}

}  // namespace korvane
