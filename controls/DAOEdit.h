// Unit DAOEdit: TDAOEdit, the single-line edit box bound to one field of the current
// record of a data control. It is the full example of the field-bound pattern
// (controls/FieldBinding.h): the value is shown after the link's position
// notification, the first change the user makes starts the record's edit, the whole
// text is written back as a string when the data control saves, and a read-only
// recordset or a long binary, memo or GUID field forces ReadOnly on.
#pragma once

#include <string>

#include "controls/FieldBinding.h"
#include "rtl/variant.h"
#include "ui/text/custom_edit.h"

namespace korvane {

class TDAOEdit : public ui::TCustomEdit {
  KORVANE_PUBLISHED
 public:
  explicit TDAOEdit(ui::TComponent* AOwner);
  // Destroys the link (detaching it) before the edit goes.
  ~TDAOEdit() override;

  // --- Published properties of the binding ---
  TDAOData* GetDataControl() const { return binding_.GetDataControl(); }
  void SetDataControl(TDAOData* Value) { binding_.SetDataControl(Value); }
  const std::string& GetDataFieldName() const { return binding_.GetDataFieldName(); }
  void SetDataFieldName(const std::string& Value) { binding_.SetDataFieldName(Value); }
  // The control's own flag; the edit window's read-only state is ui::TCustomEdit::ReadOnly.
  bool GetReadOnly() const { return binding_.ReadOnly(); }
  // EKorvaneError kCannotSetReadOnlyFalse when set false over a read-only recordset.
  void SetReadOnly(bool Value) { binding_.SetReadOnly(Value); }

  // The DAO Field object, or Null while the link is not active.
  rtl::Variant GetField() const { return binding_.GetField(); }
  // The text the current state calls for: the value, a placeholder, or (inactive) the
  // design-time name.
  std::string GetTextString() const { return binding_.TextString(); }
  // The DAO type code kept from the last activation.
  int GetFieldType() const { return binding_.FieldType(); }
  // The link, for tests and for code that needs its notifications.
  TDAOFieldDataLink& DataLink() { return binding_.Link(); }

  // Link-event handlers; the sender is ignored.
  void ActiveChanged(rtl::TObject*) { binding_.ActiveChanged(); }
  void DataChanged(rtl::TObject*) { binding_.DataChanged(); }
  void UpdateData(rtl::TObject*) { binding_.UpdateData(); }

 protected:
  // Starts the record's edit on a change the user made, then fires OnChange.
  void Change() override;
  // The key filter of the field's type.
  void WMChar(ui::TMessage& Message) override;

 private:
  TTextFieldBinding binding_;
};

}  // namespace korvane
