// TDAOComboBox: the property table, the text of the edit part or the selected entry,
// and the change handling; activation, display, write-back and the edit part's
// read-only state are its TTextFieldBinding's.
#include "controls/daocombo.h"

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
          .Property("DataControl", &TDAOComboBox::GetDataControl, &TDAOComboBox::SetDataControl)
          .Property("DataFieldName", &TDAOComboBox::GetDataFieldName, &TDAOComboBox::SetDataFieldName)
          .Property("ReadOnly", &TDAOComboBox::GetReadOnly, &TDAOComboBox::SetReadOnly)
          .NoDefault()
          .Property("Items", &TDAOComboBox::Items, &TDAOComboBox::SetItems)
          .Republish("Style")
          .Default(ui::csDropDown)
          .Republish("Color")
          .Default(ui::clWindow)
          .Republish("Ctl3D")
          .Republish("DragCursor")
          .Enum("Dragmode", ui::DragModeInfo, &TDAOComboBox::DragMode, &TDAOComboBox::SetDragMode)
          .Default(ui::dmManual)
          .Republish("DropDownCount")
          .Default(8)
          .Republish("Enabled")
          .Republish("Font")
          .Republish("ItemHeight")
          .Republish("ParentColor")
          .Default(false)
          .Republish("ParentCtl3D")
          .Republish("ParentFont")
          .Republish("ParentShowHint")
          .Republish("PopupMenu")
          .Republish("ShowHint")
          .Republish("Sorted")
          .Default(false)
          .Republish("TabOrder")
          .Republish("TabStop")
          .Default(true)
          .Republish("Visible")
          .Republish("OnChange")
          .Republish("OnClick")
          .Republish("OnDblClick")
          .Republish("OnDragDrop")
          .Republish("OnDragOver")
          .Republish("OnDrawItem")
          .Republish("OnDropDown")
          .Republish("OnEndDrag")
          .Republish("OnEnter")
          .Republish("OnExit")
          .Republish("OnKeyDown")
          .Republish("OnKeyPress")
          .Republish("OnKeyUp")
          .Republish("OnMeasureItem")
          .Republish("OnStartDrag")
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
