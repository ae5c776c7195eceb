// TDAOEdit: construction, the property table, activation, display, edit start, key
// filter and write-back of the field-bound edit box.
#include "controls/DAOEdit.h"

#include "engine/DaoConst.h"
#include "ui/core/class_builder.h"

namespace korvane {

namespace {

// Types whose value has no text form in a single line: placeholder, forced read-only,
// every character discarded.
constexpr std::initializer_list<int> kNoTextTypes = {dbLongBinary, dbMemo, dbGUID};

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

TDAOEdit::TDAOEdit(ui::TComponent* AOwner) : ui::TCustomEdit(AOwner), binding_(*this) {
  ui::TCustomEdit::SetReadOnly(true);
  SetAutoSize(false);
  binding_.Wire({.Activated = [this] { ActiveChanged(nullptr); },
                 .Display = [this] { DataChanged(nullptr); },
                 .WriteBack = [this] { UpdateData(nullptr); }});
}

TDAOEdit::~TDAOEdit() = default;

void TDAOEdit::SetReadOnly(bool Value) {
  binding_.SetReadOnly(Value, [this](bool window) { ui::TCustomEdit::SetReadOnly(window); });
}

std::string TDAOEdit::GetTextString() const { return binding_.DisplayText(kNoTextTypes); }

void TDAOEdit::ActiveChanged(rtl::TObject*) {
  if (binding_.Active()) {
    // The value follows with the position notification.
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

void TDAOEdit::DataChanged(rtl::TObject*) {
  {
    TFieldBinding::UpdatingDisplay updating(binding_);
    SetText(GetTextString());
  }
  Invalidate();
}

void TDAOEdit::UpdateData(rtl::TObject*) {
  // The text as it stands; an empty text is an empty string, never Null.
  binding_.WriteValue(rtl::Variant(GetText()));
}

void TDAOEdit::Change() {
  if (!binding_.UpdatingDisplayNow()) binding_.StartEdit();
  ui::TCustomEdit::Change();
}

void TDAOEdit::WMChar(ui::TMessage& Message) {
  ui::TWMChar c{Message};
  if (!FieldAcceptsChar(binding_.Active(), binding_.FieldType(), c.CharCode(), kNoTextTypes)) return;
  ui::TCustomEdit::WMChar(Message);
}

}  // namespace korvane
