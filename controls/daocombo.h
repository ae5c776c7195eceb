// Unit daocombo: TDAOComboBox, a combo box bound to one field of the current record. In
// the styles with an edit part (csDropDown, csSimple) the edit part shows and takes the
// field's text, free text included; in the list-only styles the entry equal to the
// field's text is selected, as in the list box. ReadOnly reaches the edit part through
// EM_SETREADONLY; a new combo box's edit part starts writable until activation or
// ReadOnly sets it.
#pragma once

#include <string>

#include "controls/FieldBinding.h"
#include "rtl/classes.h"
#include "rtl/variant.h"
#include "ui/stdctrls/combo_box.h"

namespace korvane {

class TDAOComboBox : public ui::TCustomComboBox {
  KORVANE_PUBLISHED
 public:
  explicit TDAOComboBox(ui::TComponent* AOwner);
  ~TDAOComboBox() override;

  // --- Published properties of the binding ---
  TDAOData* GetDataControl() const { return binding_.GetDataControl(); }
  void SetDataControl(TDAOData* Value) { binding_.SetDataControl(Value); }
  const std::string& GetDataFieldName() const { return binding_.GetDataFieldName(); }
  void SetDataFieldName(const std::string& Value) { binding_.SetDataFieldName(Value); }
  bool GetReadOnly() const { return binding_.ReadOnly(); }
  // The ReadOnly rule, applied to the own flag and the edit part (EM_SETREADONLY).
  void SetReadOnly(bool Value) { binding_.SetReadOnly(Value); }
  // Assigns the entries, then matches the field's value against them again.
  void SetItems(rtl::TStrings* Value);

  // The edit part's text (csDropDown, csSimple) or the selected entry; empty while the
  // control is being destroyed and on any error.
  std::string GetText() const override;
  // Shows Value without starting an edit: the edit part's text, or the first entry
  // equal to it without regard to letter case (an empty text selects nothing).
  void SetText(const std::string& Value) override;

  rtl::Variant GetField() const { return binding_.GetField(); }
  std::string GetTextString() const { return binding_.TextString(); }
  int GetFieldType() const { return binding_.FieldType(); }
  TDAOFieldDataLink& DataLink() { return binding_.Link(); }

  void ActiveChanged(rtl::TObject*) { binding_.ActiveChanged(); }
  void DataChanged(rtl::TObject*) { binding_.DataChanged(); }
  void UpdateData(rtl::TObject*) { binding_.UpdateData(); }

 protected:
  // A change the user made: starts the record's edit, or (read-only, or a failed
  // start) shows the stored value again without firing OnChange.
  void Change() override;

 private:
  bool HasEditPart() const { return Style() == ui::csDropDown || Style() == ui::csSimple; }

  TTextFieldBinding binding_;
};

}  // namespace korvane
