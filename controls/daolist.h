// Unit daolist: TDAOListBox, a list box bound to one field of the current record: the
// entry equal to the field's text (letter case ignored) is selected, choosing an entry
// writes that entry's text. While ReadOnly, the mouse, the navigation keys and typed
// letters leave the selection alone.
#pragma once

#include <string>

#include "controls/FieldBinding.h"
#include "rtl/classes.h"
#include "rtl/variant.h"
#include "ui/stdctrls/list_box.h"

namespace korvane {

class TDAOListBox : public ui::TCustomListBox {
  KORVANE_PUBLISHED
 public:
  explicit TDAOListBox(ui::TComponent* AOwner);
  ~TDAOListBox() override;

  // --- Published properties of the binding ---
  TDAOData* GetDataControl() const { return binding_.GetDataControl(); }
  void SetDataControl(TDAOData* Value) { binding_.SetDataControl(Value); }
  const std::string& GetDataFieldName() const { return binding_.GetDataFieldName(); }
  void SetDataFieldName(const std::string& Value) { binding_.SetDataFieldName(Value); }
  bool GetReadOnly() const { return binding_.ReadOnly(); }
  // EKorvaneError kCannotSetReadOnlyFalse when set false over a read-only recordset.
  void SetReadOnly(bool Value) { binding_.SetReadOnly(Value); }
  // Assigns the entries, then matches the field's value against them again.
  void SetItems(rtl::TStrings* Value);

  // The selected entry, or an empty text (also while the control is being destroyed).
  std::string GetText() const override;
  // Selects the first entry equal to Value without regard to letter case; an empty
  // text or no such entry selects nothing. Starts no edit.
  void SetText(const std::string& Value) override;

  rtl::Variant GetField() const { return binding_.GetField(); }
  std::string GetTextString() const { return binding_.TextString(); }
  int GetFieldType() const { return binding_.FieldType(); }
  TDAOFieldDataLink& DataLink() { return binding_.Link(); }

  void ActiveChanged(rtl::TObject*) { binding_.ActiveChanged(); }
  void DataChanged(rtl::TObject*) { binding_.DataChanged(); }
  void UpdateData(rtl::TObject*) { binding_.UpdateData(); }

 protected:
  // A selection change: starts the record's edit, or (read-only, or a failed start)
  // selects the field's entry again without firing OnClick.
  void Click() override;
  void KeyDown(uint16_t& Key, ui::TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void WMLButtonDown(ui::TMessage& Message) override;

 private:
  TTextFieldBinding binding_;
};

}  // namespace korvane
