// Unit DAOData: the data control TDAOData (recordset lifecycle, interception of calls
// on its recordset, navigation and editing, the eight-button navigator), its data
// links and the dispatch registry.
#pragma once

#include <array>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "data/DAODataButton.h"
#include "data/DAODataLink.h"
#include "data/DAODataTypes.h"
#include "data/DispatchRegistry.h"
#include "rtl/classes.h"
#include "rtl/dispatch.h"
#include "rtl/variant.h"
#include "ui/controls/panel.h"
#include "ui/controls/pending_input.h"
#include "ui/core/events.h"

namespace korvane {

class TDaoWorkspace;
class TDAOMasterDataLink;

// Messages of the guarded setters and of activation.
inline constexpr const char* kDAODataLinkNotActive = "DAODataLink not active";
inline constexpr const char* kCannotChangeConnect = "Cannot change Connect property while DAOData control is Active.";
inline constexpr const char* kCannotChangeDatabaseName =
    "Cannot change DatabaseName property while DAOData control is Active.";
inline constexpr const char* kCannotChangeExclusive = "Cannot change Exclusive property while DAOData control is Active.";
inline constexpr const char* kCannotChangeOptions = "Cannot change Options property while DAOData control is Active.";
inline constexpr const char* kCannotChangeReadOnly = "Cannot change ReadOnly property while DAOData control is Active.";
inline constexpr const char* kCannotChangeRecordsetType =
    "Cannot change RecordsetType property while DAOData control is Active.";
inline constexpr const char* kCannotChangeRecordSource =
    "Cannot change RecordSource property while DAOData control is Active.";
inline constexpr const char* kCannotChangeDaoWorkspace =
    "Cannot change DaoWorkspace property while DaoData control is active.";
inline constexpr const char* kWorkspaceInactive =
    "Cannot set DAOData to active when the DAOWorkspace connected to is inactive.";
inline constexpr const char* kCannotDeleteFromEmpty = "Cannot delete from empty recordset.";
inline constexpr const char* kConfirmDeleteRecord = "Are you sure you want to delete the current record?";
inline constexpr const char* kConfirmOverwriteChanged =
    "Another user changed this record since you began editing it. Save your changes over theirs?";
inline constexpr const char* kDAODataNotInitialized = "The DAOData unit is not initialized";
// Messages of the master/detail link.
inline constexpr const char* kMasterIsItself = "A DAOData control cannot be its own MasterControl.";
inline constexpr const char* kMasterCircle =
    "Cannot set MasterControl: the chain of master controls would come back to this DAOData control.";
inline constexpr const char* kMasterFieldCount =
    "MasterFieldNames and DetailFieldNames must name the same number of fields.";
inline constexpr const char* kMasterNoCurrentRecord =
    "Cannot add a record while the MasterControl has no current record.";

class TDAOData : public ui::TCustomPanel, public ui::IPendingInput {
  KORVANE_PUBLISHED
 public:
  explicit TDAOData(ui::TComponent* AOwner);
  ~TDAOData() override;

  void Loaded() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  // Before its form closes or the program ends: the bound controls hand on what they
  // hold and a pending edit is saved, as the navigator's Update would. The failure
  // propagates with the edit left in place.
  void SavePendingInput() override;
  // After a final save failed and was reported: the pending edit is cancelled.
  void DiscardPendingInput() override;

  // --- Published properties ---
  const std::string& GetAbout() const { return about_; }
  void SetAbout(const std::string& Value) { about_ = Value; }
  bool GetActive() const { return active_; }
  void SetActive(bool Value);
  int GetBOFAction() const { return bofAction_; }
  void SetBOFAction(int Value) { bofAction_ = Value; }
  int GetEOFAction() const { return eofAction_; }
  void SetEOFAction(int Value) { eofAction_ = Value; }
  bool GetConfirmDelete() const { return confirmDelete_; }
  void SetConfirmDelete(bool Value) { confirmDelete_ = Value; }
  // Connect reads (and a form file stores) the text without its password; the
  // password given is kept in memory for opening only.
  const std::string& GetConnect() const { return connectShown_; }
  void SetConnect(const std::string& Value);
  const std::string& GetDatabaseName() const { return databaseName_; }
  void SetDatabaseName(const std::string& Value);
  bool GetExclusive() const { return exclusive_; }
  void SetExclusive(bool Value);
  int GetOptions() const { return options_; }
  void SetOptions(int Value);
  bool GetReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value);
  int GetRecordsetType() const { return recordsetType_; }
  void SetRecordsetType(int Value);
  const std::string& GetRecordSource() const { return recordSource_; }
  void SetRecordSource(const std::string& Value);
  TDaoWorkspace* GetDAOWorkspace() const { return daoWorkspace_; }
  void SetDAOWorkspace(TDaoWorkspace* Value);
  // The master/detail link: while linked (a MasterControl and MasterFieldNames), the
  // control shows only its records whose DetailFieldNames equal the master's
  // MasterFieldNames on the master's current record, and follows the master.
  TDAOData* GetMasterControl() const { return masterControl_; }
  // Refuses this control itself and a chain of masters that comes back to it.
  void SetMasterControl(TDAOData* Value);
  // Field names separated by semicolons; DetailFieldNames empty means the same names.
  const std::string& GetMasterFieldNames() const { return masterFieldNames_; }
  void SetMasterFieldNames(const std::string& Value);
  const std::string& GetDetailFieldNames() const { return detailFieldNames_; }
  void SetDetailFieldNames(const std::string& Value);
  rtl::TStrings* GetHints() const { return hints_.get(); }
  void SetHints(rtl::TStrings* Value);
  TDAODataBtnSet GetVisibleButtons() const { return visibleButtons_; }
  void SetVisible(TDAODataBtnSet Value);
  using ui::TCustomPanel::SetVisible;  // the control's own visibility

  ui::TNotifyEvent OnActivate;
  ui::TNotifyEvent OnDeactivate;
  // Hides the control's plain OnClick: the navigator's click names the button.
  TDAODataClickEvent OnClick;
  TDAODataErrorEvent OnError;
  ui::TNotifyEvent OnReposition;
  ui::TNotifyEvent OnValidate;

  // --- State the links and the package read ---
  bool GetInternalDispatch() const { return internalDispatch_; }
  void SetInternalDispatch(bool Value) { internalDispatch_ = Value; }
  const rtl::Variant& GetRecordset() const { return recordset_; }
  const rtl::Variant& GetDatabase() const { return database_; }
  // DBEngine.Version as read by the constructor.
  const std::string& GetEngineVersion() const { return engineVersion_; }
  // The empty flag as last computed by CheckIfEmpty.
  bool GetEmpty() const { return empty_; }
  bool GetControlsEnabled() const { return controlsEnabled_; }
  TRecordsetDispatchLink* GetDispatchEntry() const { return dispatchEntry_; }

  // --- Links ---
  void AddLink(TDAODataLink* Link);
  void RemoveLink(TDAODataLink* Link);
  int LinkCount() const { return static_cast<int>(links_.size()); }
  TDAODataLink* GetLink(int Index) const { return links_.at(static_cast<size_t>(Index)); }

  // --- Notifications to every link ---
  void ActiveChanged();
  void CurrentRecordDeleted();
  void EditModeChanged();
  void RecordAdded();
  void RecordPositionChanged();
  void RecordValuesChanged();
  void CancelUpdate();
  void UpdateData();
  void SendActiveMessages();
  void SendInactiveMessages();

  void CheckIfEmpty();
  int GetEditMode();
  void DisableControls() { controlsEnabled_ = false; }
  void EnableControls();
  void UpdateControls() { RecordValuesChanged(); }
  void RefreshData();

  // The control's part of the interception: a late-bound call on its recordset.
  void RecordsetNotification(rtl::IDispatch* Target, const rtl::CallDesc& Desc,
                             const std::vector<rtl::DispId>& DispIds, std::vector<rtl::Variant>& Params,
                             rtl::Variant* Result);

  // --- Navigation and editing ---
  void BtnClick(TDAODataBtn Index);
  void AddRecord();
  void DeleteRecord();
  void Edit();
  void EditUpdate();
  void EditCancelUpdate();
  void UpdateRecord();
  void UpdateCursor();

  // --- Navigator ---
  void InitializeButtons();
  void EnableButtons();
  void InitHints();
  void AdjustSize(int& W, int& H);
  TDAODataButton* GetButton(TDAODataBtn Kind) const { return buttons_[Kind]; }
  TDAODataBtn GetFocusedButton() const { return focusedButton_; }
  int GetButtonWidth() const { return buttonWidth_; }
  // Each button's click: BtnClick, then OnClick; DAO errors go through OnError.
  void DAODataButtonClick(rtl::TObject* Sender);
  void DAODataButtonMouseDown(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X,
                              int Y);

 protected:
  void KeyDown(uint16_t& Key, ui::TShiftState Shift) override;
  void WMSize(ui::TMessage& Message) override;
  void WMSetFocus(ui::TMessage& Message) override;
  void WMKillFocus(ui::TMessage& Message) override;
  void WMGetDlgCode(ui::TMessage& Message) override;
  // The workspace going away takes the control down with it.
  void Notification(ui::TComponent* AComponent, ui::TOperation Operation) override;

 private:
  friend class TDAOMasterDataLink;
  // --- Master/detail (DAODataMaster.cpp) ---
  bool Linked() const { return masterControl_ && !masterFieldNames_.empty(); }
  // Changes the link, following the new master while active; a failure restores the
  // old link and propagates.
  void Relink(TDAOData* master, const std::string& masterNames, const std::string& detailNames);
  // The master's values on its current record; false when it has none (inactive,
  // empty, or adding a record not saved yet).
  bool ReadMasterValues(std::vector<rtl::Variant>& values);
  // Requeries the recordset down to the master's values (nothing when has is false),
  // or back to all records when not linked. InternalDispatch must be on.
  void ApplyRestriction(bool has, const std::vector<rtl::Variant>& values);
  // Follows the master: when always, or when its values changed. The pending edit is
  // saved first; its failure propagates and nothing moves.
  void FollowMaster(bool always);
  // Saves the pending edits of the active details (and theirs), before this control
  // moves. A failure propagates: the move must not happen.
  void SaveDetailEdits();
  // A record being added takes the master's values in its detail fields.
  void FillFromMaster();
  void Activate();
  void Deactivate();
  // Goes inactive without saving: a pending edit is cancelled and failures to close
  // are ignored. For a control that must go although its edit cannot be saved (the
  // failure has been reported already).
  void CloseDiscarding();
  // Shows a failure through the application's exception display (for destructors and
  // notifications, which cannot pass it on).
  void ReportFailure(const std::exception& e);
  void OpenDatabase();
  void OpenRecordset();
  // A notification sent to every link by index, the count taken first.
  template <class Fn>
  void NotifyLinks(Fn notify);
  // RecordPositionChanged with the reposition-suppressed flag set, cleared afterwards.
  void SuppressedRecordPositionChanged();
  // An ordinary call on the recordset with the reposition-suppressed flag set.
  void SuppressedCall(const char* member);
  // Applies a guarded setter's rule: read, same value, active, store.
  template <class T>
  void SetGuarded(T& field, const T& Value, const char* message);
  void Relayout();
  void RepaintButton(TDAODataBtn Kind);

  std::string about_;
  TRecordsetDispatchLink* dispatchEntry_ = nullptr;
  bool controlsEnabled_ = true;
  bool internalDispatch_ = false;
  bool active_ = false;
  int bofAction_ = 0;
  bool confirmDelete_ = true;
  std::string connect_;  // as given, password included: passed to OpenDatabase only
  std::string connectShown_;
  rtl::Variant database_ = rtl::Variant::Null();
  std::string databaseName_;
  std::string engineVersion_;
  int eofAction_ = 0;
  bool exclusive_ = false;
  std::unique_ptr<rtl::TStringList> hints_;
  int options_ = 32;
  bool readOnly_ = false;
  rtl::Variant recordset_ = rtl::Variant::Null();
  int recordsetType_ = 2;
  std::string recordSource_;
  TDAODataBtnSet visibleButtons_ = kAllDAODataBtns;
  TDaoWorkspace* daoWorkspace_ = nullptr;
  bool empty_ = true;
  bool streamedActive_ = false;
  int buttonWidth_ = 0;
  int minButtonWidth_ = 20;   // minimum button size
  int minButtonHeight_ = 18;
  TDAODataBtn focusedButton_ = btFirst;
  std::array<TDAODataButton*, kDAODataBtnCount> buttons_{};
  std::vector<TDAODataLink*> links_;  // attached links, not owned
  bool repositionSuppressed_ = false;
  TDAOData* masterControl_ = nullptr;  // not owned; tells this control when it goes
  std::string masterFieldNames_;
  std::string detailFieldNames_;
  std::unique_ptr<TDAOMasterDataLink> masterLink_;  // this control's link on its master
  bool restricted_ = false;                     // the open recordset is requeried down to master values
  bool masterHasRecord_ = false;                // the master had a current record at the last follow
  std::vector<rtl::Variant> masterValues_;      // the master's values at the last follow
  bool followSuppressed_ = false;               // the link is being changed: notifications wait
  // The edit's last save met another user's change (DAO error 3197): that error, kept
  // so that the next save of the same edit asks before it overwrites, or reports it again.
  std::exception_ptr editConflict_;
  // Before the save of an edit that met a conflict: the user chooses to overwrite the
  // other user's change, or the conflict is raised again and the edit stays.
  void ConfirmOverwrite();
  // After a save met another user's change: every link shows the values the engine
  // took from the other user, keeping what the links in writers wrote for that save.
  void ShowOtherUsersValues(const std::vector<TDAODataLink*>& writers);
};

}  // namespace korvane
