// The data-link protocol: TDAODataLink, through which one consumer follows one data
// control (eight notifications turned into the owner's events, the edit-started flag,
// Edit and AddNew, the InternalDispatch switch), and TDAOFieldDataLink, bound to one
// field of the recordset by name.
#pragma once

#include <string>

#include "rtl/variant.h"
#include "ui/core/events.h"
#include "ui/core/persistent.h"

namespace korvane {

class TDAOData;

class TDAODataLink : public ui::TPersistent {
  KORVANE_PUBLISHED
 public:
  TDAODataLink() = default;
  // Detaches from the data control first.
  ~TDAODataLink() override;
  TDAODataLink(const TDAODataLink&) = delete;
  TDAODataLink& operator=(const TDAODataLink&) = delete;

  TDAOData* GetDAOData() const { return daoData_; }
  // Detaches from the current data control, then attaches to Value (no same-value test).
  void SetDAOData(TDAOData* Value);

  // The eight notifications, in the order the data control's table lists them.
  virtual void ActiveChanged();
  virtual void CurrentRecordDeleted();
  virtual void EditModeChanged();
  virtual void RecordAdded();
  virtual void RecordPositionChanged();
  virtual void RecordValuesChanged();
  virtual void CancelUpdate();
  virtual void UpdateData();
  // Attached to an active data control.
  virtual bool GetActive() const;
  // Adds a record through the data control; EKorvaneError "DAODataLink not active".
  virtual void AddNew();
  // Starts an edit of the current record; whether the owner may write it.
  virtual bool Edit();
  // Re-reads the current record's values (RecordValuesChanged).
  virtual void Reset();
  // The save of the current record met another user's change and the engine took that
  // user's values into the fields the edit left alone. Wrote: this link wrote values for
  // that save, which it keeps showing; a link that wrote nothing re-reads the record.
  virtual void ShowOtherUsersValues(bool Wrote);

  bool GetInternalDispatch() const;
  void SetInternalDispatch(bool Value);

  // The data control's InternalDispatch set for a scope (on unless told otherwise) and
  // put back as it was when the scope ends, also when a call inside it raises: a
  // nested scope leaves the outer one's switch as it found it. Given a link, the switch
  // is that of the link's data control when the scope ends; a detached link has none.
  class DispatchScope {
   public:
    explicit DispatchScope(TDAODataLink& link, bool value = true);
    explicit DispatchScope(TDAOData& control, bool value = true);
    ~DispatchScope() { End(); }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
    // Puts the switch back now; the end of the scope then changes nothing.
    void End();

   private:
    TDAODataLink* link_ = nullptr;
    TDAOData* control_ = nullptr;
    bool previous_ = false;
    bool ended_ = false;
  };
  // The data control's recordset; Null when detached.
  rtl::Variant GetRecordset() const;
  bool GetReadOnly() const;
  // Recomputes the data control's empty flag and returns it (true when detached).
  bool GetIsEmpty() const;
  // Set by a successful Edit, cleared by CancelUpdate and UpdateData.
  bool GetEditStarted() const { return editStarted_; }

  ui::TNotifyEvent OnActiveChanged;
  ui::TNotifyEvent OnCurrentRecordDeleted;
  ui::TNotifyEvent OnEditModeChanged;
  ui::TNotifyEvent OnRecordAdded;
  ui::TNotifyEvent OnRecordPositionChanged;
  ui::TNotifyEvent OnRecordValuesChanged;
  ui::TNotifyEvent OnCancelUpdate;
  ui::TNotifyEvent OnUpdateData;

 protected:
  // Fires a handler when the link is active (the virtual GetActive) and one is assigned.
  void FireWhenActive(const ui::TNotifyEvent& event);

 private:
  friend class TDAOData;  // AddLink/RemoveLink write the attachment
  TDAOData* daoData_ = nullptr;
  bool editStarted_ = false;
};

class TDAOFieldDataLink : public TDAODataLink {
  KORVANE_PUBLISHED
 public:
  TDAOFieldDataLink();

  void ActiveChanged() override;
  void CurrentRecordDeleted() override;
  void EditModeChanged() override;
  void RecordAdded() override;
  void RecordPositionChanged() override;
  void RecordValuesChanged() override;
  void CancelUpdate() override;
  void UpdateData() override;
  // The link holds its field object (not the data control's state).
  bool GetActive() const override;

  const std::string& GetFieldName() const { return fieldName_; }
  // Re-binds to another field; the same text (exactly) does nothing.
  void SetFieldName(const std::string& Value);
  // The DAO field object; Null while the link is not local-active.
  const rtl::Variant& GetField() const { return field_; }
  // The field's value; Null unless local-active on a non-empty recordset.
  rtl::Variant GetFieldValue() const;

 private:
  void SetLocalActive(bool Value);
  // The data control is attached and active (the base class's activity).
  bool DataControlActive() const { return TDAODataLink::GetActive(); }

  bool localActive_ = false;
  rtl::Variant field_;
  std::string fieldName_;
};

}  // namespace korvane
