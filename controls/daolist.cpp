// TDAOListBox: the property table, the text as the selected entry, and the selection,
// key and mouse handling with its ReadOnly rules; activation, display and write-back
// are its TTextFieldBinding's.
#include "controls/daolist.h"

#include "controls/StandardProperties.h"
#include "engine/DaoConst.h"
#include "ui/core/class_builder.h"

namespace korvane {

namespace {

// Types shown by a placeholder and forcing ReadOnly on.
constexpr TFieldTypeSet kNoTextTypes = {dbLongBinary, dbMemo, dbGUID};

// The navigation keys are the codes from VK_PRIOR through VK_DOWN, both ends included.
bool IsNavigationKey(uint16_t key) { return key >= ui::VK_PRIOR && key <= ui::VK_DOWN; }

}  // namespace

// The table is built once, on the first call, into a function-local static. Unlike the combo box,
// the list box takes the whole standard set, its mouse events included.
const ui::TClassInfo& TDAOListBox::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDAOListBox>("TDAOListBox", &ui::TCustomListBox::ClassInfo())
          .With(FieldBindingProperties)
          .Property("ReadOnly", &TDAOListBox::GetReadOnly, &TDAOListBox::SetReadOnly)
          .Default(false)
          .Property("Items", &TDAOListBox::Items, &TDAOListBox::SetItems)
          .With(TStandardProperties())
          .Republish({"Align", "ItemHeight", "OnDrawItem", "OnMeasureItem"})
          .Republish("BorderStyle")
          .Default(ui::bsSingle)
          .Republish("Color")
          .Default(ui::clWindow)
          .Republish("Ctl3D")
          .Default(true)
          .Republish("IntegralHeight")
          .Default(false)
          .Republish("ParentColor")
          .Default(false)
          .Republish("Style")
          .Default(ui::lbStandard)
          .Republish("TabStop")
          .Default(true)
          .Build();
  return info;
}

TDAOListBox::TDAOListBox(ui::TComponent* AOwner)
    : ui::TCustomListBox(AOwner), binding_(*this, kNoTextTypes, false) {}

TDAOListBox::~TDAOListBox() = default;

// The base assigns the entries first; DataChanged then selects the field's entry again, since the
// old ItemIndex may now point at another entry or past the end.
void TDAOListBox::SetItems(rtl::TStrings* Value) {
  ui::TCustomListBox::SetItems(Value);
  DataChanged(nullptr);
}

std::string TDAOListBox::GetText() const {
  return binding_.ReadText([this] { return EntryAt(*Items(), ItemIndex()); });
}

void TDAOListBox::SetText(const std::string& Value) {
  binding_.ShowText(Value, [this](const std::string& v) { SetItemIndex(EntryIndexOf(*Items(), v)); });
}

void TDAOListBox::Click() {
  if (binding_.AcceptUserChange()) ui::TCustomListBox::Click();
}

// The base handler (and OnKeyDown) sees the key first. Clearing a navigation key afterwards keeps
// it from moving the selection while ReadOnly.
void TDAOListBox::KeyDown(uint16_t& Key, ui::TShiftState Shift) {
  ui::TCustomListBox::KeyDown(Key, Shift);
  if (binding_.ReadOnly() && IsNavigationKey(Key)) Key = 0;
}

void TDAOListBox::KeyPress(char32_t& Key) {
  ui::TCustomListBox::KeyPress(Key);
  // Control characters (Enter, Escape ...) still pass; letters would search.
  if (binding_.ReadOnly() && Key >= 32) Key = 0;
}

// Writable: the base handles the click as usual. ReadOnly: the base is skipped, so the click
// selects nothing. The control still takes the focus, and MouseDown still runs with the button,
// the shift state and the position read from the message.
void TDAOListBox::WMLButtonDown(ui::TMessage& Message) {
  if (!binding_.ReadOnly()) {
    ui::TCustomListBox::WMLButtonDown(Message);
    return;
  }
  if (CanFocus() && !Focused()) SetFocus();
  ui::TWMMouse mm{Message};
  MouseDown(ui::mbLeft, MouseShift(Message.WParam), mm.XPos(), mm.YPos());
}

}  // namespace korvane
