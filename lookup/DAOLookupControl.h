// TDAOLookupControl: the base of the lookup list box and combo box. It is bound to
// two data controls: through its data link to DataControl on field DataFieldName,
// whose value is the selected key, and through its list link to ListControl, whose
// records are the list. KeyFieldName names the list field holding the key,
// ListFieldName the list fields shown (";"-separated), ListFieldIndex which of them
// is the control's text. Choosing a list record puts the data record into editing
// and writes the record's key into the data field when the data control saves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/DAOData.h"
#include "data/DAODataLink.h"
#include "lookup/DAOListDataLink.h"
#include "lookup/FieldLists.h"
#include "rtl/variant.h"
#include "ui/controls/custom_control.h"

namespace korvane {

inline constexpr const char* kCircularDataLink =
    "DataControl and LookupControl may not refer to the same DAOData control";

// Characters typed within this many milliseconds of each other make one search text.
inline constexpr uint32_t kSearchTimeout = 2000;
// The longest search text, in characters.
inline constexpr int kMaxSearchLength = 32;

// Tick count (milliseconds) of the last character any lookup control's incremental
// search handled: a character typed in one control restarts the time-out of all.
uint32_t GetLastSearchTick();
void SetLastSearchTick(uint32_t Value);

class TDAOLookupControl : public ui::TCustomControl {
  KORVANE_PUBLISHED
 public:
  explicit TDAOLookupControl(ui::TComponent* AOwner);
  // Frees the list link, then the data link (each detaches from its data control).
  ~TDAOLookupControl() override;

  // --- Published properties ---
  TDAOData* GetDataControl() const { return dataLink_->GetDAOData(); }
  // A data control the lookup refuses raises; the link keeps the one it had.
  void SetDataControl(TDAOData* Value);
  const std::string& GetDataFieldName() const { return dataLink_->GetFieldName(); }
  void SetDataFieldName(const std::string& Value) { dataLink_->SetFieldName(Value); }
  const std::string& GetKeyFieldName() const { return keyFieldName_; }
  // A new name rebuilds the lists.
  void SetKeyFieldName(const std::string& Value);
  TDAOData* GetListControl() const { return listLink_->GetDAOData(); }
  // Every write re-attaches the list link. A data control the lookup refuses (the
  // one it writes to) raises, and the link goes back to the one it had.
  void SetListControl(TDAOData* Value);
  const std::string& GetListFieldName() const { return listFieldName_; }
  // A new text rebuilds the lists.
  void SetListFieldName(const std::string& Value);
  int GetListFieldIndex() const { return listFieldIndex_; }
  // Used at the next rebuild of the lists.
  void SetListFieldIndex(int Value) { listFieldIndex_ = Value; }
  int GetListMaxBufferSize() const { return listLink_->GetMaxBufferSize(); }
  // "Size must be greater than or equal to zero" for a negative size.
  void SetListMaxBufferSize(int Value) { listLink_->SetMaxBufferSize(Value); }
  bool GetReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value) { readOnly_ = Value; }

  // --- Operations ---
  // The list is usable and the control is not read-only, nor is the data it writes
  // (a data control that cannot edit makes the control read-only).
  bool CanModify() const;
  // EKorvaneError kCircularDataLink when the data link is active and both links are
  // attached to the same data control.
  void CheckNotCircular() const;
  // Height of the window borders the control's styles give.
  int GetBorderSize();
  // Character height of the control's font.
  int GetTextHeight() const;
  // The data link's field object (Null while it is not active).
  rtl::Variant GetDataField() const { return dataLink_->GetField(); }
  // Stores a different key and runs KeyValueChanged; an equal one does nothing.
  void SetKeyValue(const rtl::Variant& Value);
  // Puts the data record into editing through the data link and, when that works,
  // selects Value; then repaints and fires OnClick in any case.
  void SelectKeyValue(const rtl::Variant& Value);
  // Moves the list to the record of the selected key; false when no key is chosen,
  // for a key not in the list, or on any failure. A Null data field is a key like
  // any other: it finds the list row whose key is Null.
  bool LocateKey();
  // A key is chosen: KeyValue is not Null, or it is the Null of a data record.
  bool HasKey() const { return !keyValue_.IsNull() || nullKeyChosen_; }
  // The list has no record to show (inactive, or its recordset is empty).
  bool ListIsEmpty() const;
  // Incremental search over the text field: characters typed within kSearchTimeout
  // of each other make a prefix that selects the first list record it starts; a
  // character that finds nothing is dropped. Backspace and Escape clear the text.
  void ProcessSearchKey(char32_t Key);

  // --- State ---
  const rtl::Variant& GetKeyValue() const { return keyValue_; }
  const rtl::Variant& GetKeyField() const { return keyField_; }
  const rtl::Variant& GetListField() const { return listField_; }
  const TFieldList& GetListFields() const { return listFields_; }
  const TFieldColumnList& GetListColumns() const { return listColumns_; }
  const std::string& GetSearchText() const { return searchText_; }
  bool GetListActive() const { return listActive_; }
  bool GetHasFocus() const { return hasFocus_; }
  TDAOFieldDataLink& GetDataLink() const { return *dataLink_; }
  TDAOListDataLink& GetListLink() const { return *listLink_; }

 protected:
  // The selected key changed.
  virtual void KeyValueChanged() {}
  // The list link became active or inactive, or the key or shown field names changed:
  // rebuilds KeyField, ListFields, ListColumns and ListField.
  virtual void ListLinkActiveChanged();
  // The list data control's current record or its values changed.
  virtual void ListLinkRecordPositionChanged() {}

  void WMGetDlgCode(ui::TMessage& Message) override;
  void WMSetFocus(ui::TMessage& Message) override;
  void WMKillFocus(ui::TMessage& Message) override;

  void ClearSearchText() { searchText_.clear(); }

 private:
  void DataLinkActiveChanged();
  void DataLinkRecordChanged();
  void DataLinkUpdateData();
  // The key of the data record, or no key (Value Null, IsKey false): a Null that
  // turns from one into the other changes the key as a new value does.
  void TakeDataKey(const rtl::Variant& Value, bool IsKey);

  std::unique_ptr<TDAOFieldDataLink> dataLink_;
  std::unique_ptr<TDAOListDataLink> listLink_;
  std::string keyFieldName_;
  std::string listFieldName_;
  rtl::Variant keyField_ = rtl::Variant::Null();   // list field holding the key
  rtl::Variant listField_ = rtl::Variant::Null();  // list field holding the text
  TFieldList listFields_;
  TFieldColumnList listColumns_;
  int listFieldIndex_ = 0;
  rtl::Variant keyValue_ = rtl::Variant::Null();
  bool nullKeyChosen_ = false;  // KeyValue's Null is the data field's value, not "no key"
  bool readOnly_ = false;
  std::string searchText_;  // characters the incremental search accepted so far
  bool listActive_ = false;
  bool hasFocus_ = false;
};

}  // namespace korvane
