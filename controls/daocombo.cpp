// TDAOComboBox: the property table, activation, display, write-back, the change
// handling and the edit part's read-only state.
#include "controls/daocombo.h"

#include "controls/EditStart.h"
#include "engine/DaoConst.h"
#include "ui/core/class_builder.h"

namespace korvane {

namespace {

// Types shown by a placeholder and forcing ReadOnly on.
constexpr std::initializer_list<int> kNoTextTypes = {dbLongBinary, dbMemo, dbGUID};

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

TDAOComboBox::TDAOComboBox(ui::TComponent* AOwner) : ui::TCustomComboBox(AOwner), binding_(*this) {
  // The edit part stays writable here: activation and ReadOnly give it its state.
  binding_.Wire({.Activated = [this] { ActiveChanged(nullptr); },
                 .Display = [this] { DataChanged(nullptr); },
                 .WriteBack = [this] { UpdateData(nullptr); }});
}

TDAOComboBox::~TDAOComboBox() = default;

void TDAOComboBox::SetEditPartReadOnly(bool Value) { Perform(ui::EM_SETREADONLY, Value ? 1 : 0, 0); }

void TDAOComboBox::SetReadOnly(bool Value) {
  binding_.SetReadOnly(Value, [this](bool window) { SetEditPartReadOnly(window); });
}

void TDAOComboBox::SetItems(rtl::TStrings* Value) {
  ui::TCustomComboBox::SetItems(Value);
  DataChanged(nullptr);
}

std::string TDAOComboBox::GetText() const {
  if (binding_.Destroying()) return std::string();
  try {
    if (HasEditPart()) return ui::TCustomComboBox::GetText();
    int i = ItemIndex();
    return i >= 0 && i < Items()->Count() ? Items()->Get(i) : std::string();
  } catch (...) {
    return std::string();
  }
}

void TDAOComboBox::SetText(const std::string& Value) {
  TFieldBinding::UpdatingDisplay updating(binding_);
  try {
    if (Value == GetText()) return;
    if (HasEditPart()) {
      ui::TCustomComboBox::SetText(Value);
    } else {
      SetItemIndex(Value.empty() ? -1 : Items()->IndexOf(Value));
    }
  } catch (...) {
    // The control keeps what it showed.
  }
}

std::string TDAOComboBox::GetTextString() const { return binding_.DisplayText(kNoTextTypes); }

void TDAOComboBox::ActiveChanged(rtl::TObject*) {
  if (binding_.Active()) {
    // The value follows with the position notification.
    binding_.ApplyActivationReadOnly(kNoTextTypes, [this](bool window) { SetEditPartReadOnly(window); });
    return;
  }
  SetEditPartReadOnly(false);
  SetText(GetTextString());
  Invalidate();
}

void TDAOComboBox::DataChanged(rtl::TObject*) {
  SetText(GetTextString());
  Invalidate();
}

void TDAOComboBox::UpdateData(rtl::TObject*) {
  // An empty edit part or no selection is an empty string, never Null.
  binding_.WriteValue(rtl::Variant(GetText()));
}

void TDAOComboBox::Change() {
  if (binding_.UpdatingDisplayNow()) {
    ui::TCustomComboBox::Change();
    return;
  }
  if (binding_.ReadOnly()) {
    binding_.Link().Reset();
    return;
  }
  if (!StartEditOrReset(binding_)) return;
  ui::TCustomComboBox::Change();
}

}  // namespace korvane
