// TDAOEdit: construction, the property table, the edit start and the key filter of the
// field-bound edit box; activation, display and write-back are its TTextFieldBinding's.
#include "controls/DAOEdit.h"

#include "controls/StandardProperties.h"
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
          .With(TStandardProperties())
          .With(FieldBindingProperties)
          .With(DragmodeProperty)
          .Republish({"BorderStyle", "CharCase", "MaxLength", "PasswordChar", "OnChange"})
          .Republish("AutoSelect")
          .Default(true)
          // The constructor turns AutoSize off; the storage default follows it so that
          // a form keeps what the designer set.
          .Republish("AutoSize")
          .Default(false)
          .Republish("Color")
          .Default(ui::clWindow)
          .Republish("ParentColor")
          .Default(false)
          .Property("ReadOnly", &TDAOEdit::GetReadOnly, &TDAOEdit::SetReadOnly)
          .NoDefault()
          .Republish("TabStop")
          .Default(true)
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
