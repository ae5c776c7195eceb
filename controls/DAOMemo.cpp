// TDAOMemo: construction, the property table, the edit start and the key filter of the
// field-bound memo; activation, display and write-back are its TTextFieldBinding's.
#include "controls/DAOMemo.h"

#include "engine/DaoConst.h"
#include "ui/core/class_builder.h"

namespace korvane {

namespace {

// A memo field is text here; only these have no text form.
constexpr TFieldTypeSet kNoTextTypes = {dbLongBinary, dbGUID};

}  // namespace

const ui::TClassInfo& TDAOMemo::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDAOMemo>("TDAOMemo", &ui::TCustomMemo::ClassInfo())
          .Republish("Align")
          .Republish("Alignment")
          .Republish("BorderStyle")
          .Republish("Color")
          .Default(ui::clWindow)
          .Republish("Ctl3D")
          .Property("DataControl", &TDAOMemo::GetDataControl, &TDAOMemo::SetDataControl)
          .Property("DataFieldName", &TDAOMemo::GetDataFieldName, &TDAOMemo::SetDataFieldName)
          .Republish("DragCursor")
          .Enum("Dragmode", ui::DragModeInfo, &TDAOMemo::DragMode, &TDAOMemo::SetDragMode)
          .Default(ui::dmManual)
          .Republish("Enabled")
          .Republish("Font")
          .Republish("MaxLength")
          .Republish("ParentColor")
          .Default(false)
          .Republish("ParentCtl3D")
          .Republish("ParentFont")
          .Republish("ParentShowHint")
          .Republish("PopupMenu")
          .Property("ReadOnly", &TDAOMemo::GetReadOnly, &TDAOMemo::SetReadOnly)
          .NoDefault()
          .Republish("ScrollBars")
          .Republish("ShowHint")
          .Republish("TabOrder")
          .Republish("TabStop")
          .Default(true)
          .Republish("WantTabs")
          .Republish("WordWrap")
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

TDAOMemo::TDAOMemo(ui::TComponent* AOwner) : ui::TCustomMemo(AOwner), binding_(*this, kNoTextTypes, true) {
  ui::TCustomEdit::SetReadOnly(true);
  SetAutoSize(false);
}

TDAOMemo::~TDAOMemo() = default;

void TDAOMemo::Change() {
  binding_.UserChanged();
  ui::TCustomMemo::Change();
}

void TDAOMemo::WMChar(ui::TMessage& Message) {
  if (binding_.AcceptsChar(ui::TWMChar{Message}.CharCode())) ui::TCustomMemo::WMChar(Message);
}

}  // namespace korvane
