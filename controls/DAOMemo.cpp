// TDAOMemo: construction, the property table, the edit start and the key filter of the
// field-bound memo; activation, display and write-back are its TTextFieldBinding's.
#include "controls/DAOMemo.h"

#include "controls/StandardProperties.h"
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
          .With(TStandardProperties())
          .With(FieldBindingProperties)
          .With(DragmodeProperty)
          .Republish({"Align", "Alignment", "BorderStyle", "MaxLength", "ScrollBars", "WantTabs", "WordWrap", "OnChange"})
          .Republish("Color")
          .Default(ui::clWindow)
          .Republish("ParentColor")
          .Default(false)
          .Property("ReadOnly", &TDAOMemo::GetReadOnly, &TDAOMemo::SetReadOnly)
          .NoDefault()
          .Republish("TabStop")
          .Default(true)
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
