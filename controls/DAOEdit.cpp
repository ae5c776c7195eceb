// TDAOEdit: construction, the property table, the edit start and the key filter of the
// field-bound edit box; activation, display and write-back are its TTextFieldBinding's.
#include "controls/DAOEdit.h"

#include "engine/DaoConst.h"
#include "ui/core/class_builder.h"

namespace korvane {

namespace {

// Types whose value has no text form in a single line: placeholder, forced read-only,
// every character discarded.
constexpr TFieldTypeSet kNoTextTypes = {dbLongBinary, dbMemo, dbGUID};

}  // namespace

const ui::TClassInfo& TDAOEdit::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDAOEdit>("TDAOEdit", &ui::TCustomEdit::ClassInfo())
          .Republish("AutoSelect")
          .Default(true)
          // The constructor turns AutoSize off; the storage default follows it so that
          // a form keeps what the designer set.
          .Republish("AutoSize")
          .Default(false)
          .Republish("BorderStyle")
          .Republish("CharCase")
          .Republish("Color")
          .Default(ui::clWindow)
          .Republish("Ctl3D")
          .Property("DataControl", &TDAOEdit::GetDataControl, &TDAOEdit::SetDataControl)
          .Property("DataFieldName", &TDAOEdit::GetDataFieldName, &TDAOEdit::SetDataFieldName)
          .Republish("DragCursor")
          .Enum("Dragmode", ui::DragModeInfo, &TDAOEdit::DragMode, &TDAOEdit::SetDragMode)
          .Default(ui::dmManual)
          .Republish("Enabled")
          .Republish("Font")
          .Republish("MaxLength")
          .Republish("ParentColor")
          .Default(false)
          .Republish("ParentCtl3D")
          .Republish("ParentFont")
          .Republish("ParentShowHint")
          .Republish("PasswordChar")
          .Republish("PopupMenu")
          .Property("ReadOnly", &TDAOEdit::GetReadOnly, &TDAOEdit::SetReadOnly)
          .NoDefault()
          .Republish("ShowHint")
          .Republish("TabOrder")
          .Republish("TabStop")
          .Default(true)
          .Republish("Visible")
          .Republish("OnChange")
          .Republish("OnClick")
          .Republish("OnDblClick")
          .Republish("OnDragDrop")
          .Republish("OnDragOver")
          .Republish("OnEndDrag")
          .Republish("OnEnter")
          .Republish("OnExit")
          .Republish("OnKeyDown")
          .Republish("OnKeyPress")
          .Republish("OnKeyUp")
          .Republish("OnMouseDown")
          .Republish("OnMouseMove")
          .Republish("OnMouseUp")
          .Republish("OnStartDrag")
          .Build();
  return info;
}

TDAOEdit::TDAOEdit(ui::TComponent* AOwner) : ui::TCustomEdit(AOwner), binding_(*this, kNoTextTypes, true) {
  ui::TCustomEdit::SetReadOnly(true);
  SetAutoSize(false);
}

TDAOEdit::~TDAOEdit() = default;

void TDAOEdit::Change() {
  binding_.UserChanged();
  ui::TCustomEdit::Change();
}

void TDAOEdit::WMChar(ui::TMessage& Message) {
  if (binding_.AcceptsChar(ui::TWMChar{Message}.CharCode())) ui::TCustomEdit::WMChar(Message);
}

}  // namespace korvane
