// TDAORadioGroup: construction, the property table, selection by value, the user's
// choice and the write-back of the field-bound radio group.
#include "controls/DAORadio.h"

#include "controls/StandardProperties.h"
#include "ui/core/class_builder.h"

namespace korvane {

const ui::TClassInfo& TDAORadioGroup::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDAORadioGroup>("TDAORadioGroup", &ui::TCustomRadioGroup::ClassInfo())
          .With(TStandardProperties(
              {"OnDblClick", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp"}))
          .Republish({"Align", "Caption", "Columns"})
          .With(FieldBindingProperties)
          .Republish("Color")
          .Default(ui::clWindow)
          .Property("Items", &TDAORadioGroup::GetItems, &TDAORadioGroup::SetItems)
          .Republish("ParentColor")
          .Default(true)
          .Property("ReadOnly", &TDAORadioGroup::GetReadOnly, &TDAORadioGroup::SetReadOnly)
          .Default(false)
          .Republish("TabStop")
          .Default(false)
          .Property("Values", &TDAORadioGroup::GetValues, &TDAORadioGroup::SetValues)
          .Event("OnChange", &TDAORadioGroup::OnChange)
          .Build();
  return info;
}

TDAORadioGroup::TDAORadioGroup(ui::TComponent* AOwner)
    : ui::TCustomRadioGroup(AOwner), binding_(*this), values_(std::make_unique<rtl::TStringList>()) {
  binding_.Wire({.Activated = [this] { ActiveChanged(nullptr); },
                 .Display = [this] { DataChanged(nullptr); },
                 .WriteBack = [this] { UpdateData(nullptr); }});
}

TDAORadioGroup::~TDAORadioGroup() = default;

void TDAORadioGroup::SetItems(rtl::TStrings* Value) {
  ui::TCustomRadioGroup::SetItems(Value);
  // SetValue returns early on an unchanged value, so the button is matched to the current value
  // here before DataChanged reads the field.
  SelectButtonOf(value_);  // new lists re-match the value shown
  DataChanged(nullptr);
}

void TDAORadioGroup::SetValues(rtl::TStrings* Value) {
  if (Value) {
    values_->Assign(*Value);
  } else {
    values_->Clear();
  }
  SelectButtonOf(value_);
  DataChanged(nullptr);
}

std::string TDAORadioGroup::GetButtonValue(int Index) const {
  // A non-empty Values entry wins, otherwise the item's caption is used. Example: Items {Yes, No}
  // and Values {Y, ""} give button 0 the value "Y" and button 1 the value "No".
  if (Index >= 0 && Index < values_->Count() && !values_->Get(Index).empty()) return values_->Get(Index);
  if (Index >= 0 && Index < Items()->Count()) return Items()->Get(Index);
  return std::string();
}

void TDAORadioGroup::SelectButtonOf(const std::string& V) {
  // Selecting a button raises Click; the display guard keeps that from starting the record's edit.
  TFieldBinding::UpdatingDisplay updating(binding_);
  int found = -1;
  for (int i = 0; i < Items()->Count(); ++i) {
    if (GetButtonValue(i) == V) {
      found = i;
      break;
    }
  }
  // The first matching button is selected, and no match gives -1, so no button is selected.
  SetItemIndex(found);
}

void TDAORadioGroup::SetValue(const std::string& V) {
  if (V == value_) return;
  SelectButtonOf(V);
  // The value is stored after the button is selected, and OnChange fires only when the value
  // really changed.
  value_ = V;
  Change();
}

void TDAORadioGroup::Change() {
  if (OnChange) OnChange(this);
}

void TDAORadioGroup::ActiveChanged(rtl::TObject*) {
  if (binding_.Active()) {
    // Forced by a read-only recordset and kept; the value follows with the position.
    if (binding_.RecordsetReadOnly()) binding_.ForceReadOnly();
    return;
  }
  SetValue(FieldText());
  Invalidate();
}

void TDAORadioGroup::DataChanged(rtl::TObject*) {
  {
    TFieldBinding::UpdatingDisplay updating(binding_);
    SetValue(FieldText());
  }
  Invalidate();
}

void TDAORadioGroup::Click() {
  if (binding_.UpdatingDisplayNow()) {
    ui::TCustomRadioGroup::Click();
    return;
  }
  ui::TCustomRadioGroup::Click();
  try {
    binding_.Link().Edit();
    // With no button selected, the edit still starts but the value is kept.
    if (ItemIndex() >= 0) SetValue(GetButtonValue(ItemIndex()));
  } catch (...) {
    try {
      // If the edit or the value change fails, Reset brings back the stored value; a failing Reset
      // is swallowed so the click does not raise.
      binding_.Link().Reset();
    } catch (...) {
    }
  }
}

void TDAORadioGroup::UpdateData(rtl::TObject*) {
  // When no button is selected, an empty string is written back.
  binding_.WriteValue(rtl::Variant(ItemIndex() >= 0 ? GetButtonValue(ItemIndex()) : std::string()));
}

}  // namespace korvane
