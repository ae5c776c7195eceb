// TDAOComboBox: the property table, the text of the edit part or the selected entry,
// and the change handling; activation, display, write-back and the edit part's
// read-only state are its TTextFieldBinding's.
#include "controls/daocombo.h"

#include "controls/StandardProperties.h"
#include "engine/DaoConst.h"
#include "ui/core/class_builder.h"

namespace korvane {

namespace {

// Types shown by a placeholder and forcing ReadOnly on.
constexpr TFieldTypeSet kNoTextTypes = {dbLongBinary, dbMemo, dbGUID};

}  // namespace

const ui::TClassInfo& TDAOComboBox::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDAOComboBox>("TDAOComboBox", &ui::TCustomComboBox::ClassInfo())
          .With(FieldBindingProperties)
          .Property("ReadOnly", &TDAOComboBox::GetReadOnly, &TDAOComboBox::SetReadOnly)
          .NoDefault()
          .Property("Items", &TDAOComboBox::Items, &TDAOComboBox::SetItems)
          .With(TStandardProperties({"OnMouseDown", "OnMouseMove", "OnMouseUp"}))
          .With(DragmodeProperty)
          .Republish({"ItemHeight", "OnChange", "OnDrawItem", "OnDropDown", "OnMeasureItem"})
          .Republish("Style")
          .Default(ui::csDropDown)
          .Republish("Color")
          .Default(ui::clWindow)
          .Republish("DropDownCount")
          .Default(8)
          .Republish("ParentColor")
          .Default(false)
          .Republish("Sorted")
          .Default(false)
          .Republish("TabStop")
          .Default(true)
          .Build();
  return info;
}

TDAOComboBox::TDAOComboBox(ui::TComponent* AOwner)
    : ui::TCustomComboBox(AOwner), binding_(*this, kNoTextTypes, true) {
  // The edit part stays writable here: activation and ReadOnly give it its state.
}

TDAOComboBox::~TDAOComboBox() = default;

void TDAOComboBox::SetItems(rtl::TStrings* Value) {
  ui::TCustomComboBox::SetItems(Value);
  DataChanged(nullptr);
}

std::string TDAOComboBox::GetText() const {
  return binding_.ReadText(
      [this] { return HasEditPart() ? ui::TCustomComboBox::GetText() : EntryAt(*Items(), ItemIndex()); });
}

void TDAOComboBox::SetText(const std::string& Value) {
  binding_.ShowText(Value, [this](const std::string& v) {
    if (HasEditPart()) {
      ui::TCustomComboBox::SetText(v);
    } else {
      SetItemIndex(EntryIndexOf(*Items(), v));
    }
  });
}

void TDAOComboBox::Change() {
  if (binding_.AcceptUserChange()) ui::TCustomComboBox::Change();
}

}  // namespace korvane
