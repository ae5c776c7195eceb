// TDAOMemo: construction, the property table, activation, display, edit start, key
// filter and write-back of the field-bound memo.
#include "controls/DAOMemo.h"

#include "engine/DaoConst.h"
#include "ui/core/class_builder.h"

namespace korvane {

namespace {

// A memo field is text here; only these have no text form.
constexpr std::initializer_list<int> kNoTextTypes = {dbLongBinary, dbGUID};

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

TDAOMemo::TDAOMemo(ui::TComponent* AOwner) : ui::TCustomMemo(AOwner), binding_(*this) {
  ui::TCustomEdit::SetReadOnly(true);
  SetAutoSize(false);
  binding_.Wire({.Activated = [this] { ActiveChanged(nullptr); },
                 .Display = [this] { DataChanged(nullptr); },
                 .WriteBack = [this] { UpdateData(nullptr); }});
}

TDAOMemo::~TDAOMemo() = default;

void TDAOMemo::SetReadOnly(bool Value) {
  binding_.SetReadOnly(Value, [this](bool window) { ui::TCustomEdit::SetReadOnly(window); });
}

std::string TDAOMemo::GetTextString() const { return binding_.DisplayText(kNoTextTypes); }

void TDAOMemo::ActiveChanged(rtl::TObject*) {
  if (binding_.Active()) {
    binding_.ApplyActivationReadOnly(kNoTextTypes, [this](bool window) { ui::TCustomEdit::SetReadOnly(window); });
    return;
  }
  {
    TFieldBinding::UpdatingDisplay updating(binding_);
    ui::TCustomEdit::SetReadOnly(false);
    SetText(GetTextString());
  }
  Invalidate();
}

void TDAOMemo::DataChanged(rtl::TObject*) {
  {
    TFieldBinding::UpdatingDisplay updating(binding_);
    SetText(GetTextString());
  }
  Invalidate();
}

void TDAOMemo::UpdateData(rtl::TObject*) { binding_.WriteValue(rtl::Variant(GetText())); }

void TDAOMemo::Change() {
  if (!binding_.UpdatingDisplayNow()) binding_.StartEdit();
  ui::TCustomMemo::Change();
}

void TDAOMemo::WMChar(ui::TMessage& Message) {
  ui::TWMChar c{Message};
  if (!FieldAcceptsChar(binding_.Active(), binding_.FieldType(), c.CharCode(), kNoTextTypes)) return;
  ui::TCustomMemo::WMChar(Message);
}

}  // namespace korvane
