// Unit DAOCheck: TDAOCheckBox, a check box bound to one field. A boolean field maps to
// checked and unchecked directly; any other field's text is matched against the
// ValueChecked and ValueUnchecked lists (texts separated by ";", letter case
// ignored). Null, an unmatched text or any failure shows grayed.
#pragma once

#include <string>
#include <vector>

#include "controls/FieldBinding.h"
#include "rtl/variant.h"
#include "ui/stdctrls/check_box.h"

namespace korvane {

class TDAOCheckBox : public ui::TCustomCheckBox {
  KORVANE_PUBLISHED
 public:
  explicit TDAOCheckBox(ui::TComponent* AOwner);
  ~TDAOCheckBox() override;

  // Both pass straight to the link: the same data control again re-attaches it.
  TDAOData* GetDataControl() const { return binding_.GetDataControl(); }
  void SetDataControl(TDAOData* Value) { binding_.ResetDataControl(Value); }
  const std::string& GetDataFieldName() const { return binding_.GetDataFieldName(); }
  void SetDataFieldName(const std::string& Value) { binding_.Link().SetFieldName(Value); }
  bool GetReadOnly() const { return binding_.ReadOnly(); }
  // The ReadOnly rule without a window state; a read-only box ignores clicks.
  void SetReadOnly(bool Value) { binding_.SetReadOnly(Value); }
  const std::string& GetValueChecked() const { return valueChecked_; }
  void SetValueCheck(const std::string& Value);
  const std::string& GetValueUnchecked() const { return valueUnchecked_; }
  void SetValueUncheck(const std::string& Value);

  rtl::Variant GetField() const { return binding_.GetField(); }
  // The state the field calls for.
  ui::TCheckBoxState GetCheckBoxState();
  TDAOFieldDataLink& DataLink() { return binding_.Link(); }

  void DataChanged(rtl::TObject* Sender);
  void UpdateData(rtl::TObject* Sender);

 protected:
  // The user's toggle: ignored while read-only, else the next state and an edit start.
  void Toggle() override;

 private:
  TFieldBinding binding_;
  std::string valueChecked_;    // texts meaning checked, ";"-separated
  std::string valueUnchecked_;  // texts meaning unchecked
};

// A value list split at each ";": items kept exactly (no trimming), a trailing ";"
// adds no empty item, a leading one makes the first item empty, no items when empty.
std::vector<std::string> SplitValueList(const std::string& list);
// text equals one of the list's items, letter case ignored.
bool MatchesValueList(const std::string& text, const std::string& list);

}  // namespace korvane
