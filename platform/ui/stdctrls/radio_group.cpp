// TCustomRadioGroup: the buttons, their layout in columns, the user's choice through
// CanModify and Click, and painting of the frame and the buttons.
#include "ui/stdctrls/radio_group.h"

#include <algorithm>

#include "ui/controls/button.h"
#include "ui/core/class_builder.h"
#include "ui/graphics/text_metrics.h"

namespace ui {

// Columns, ItemIndex and Items are registered unpublished here; TRadioGroup republishes them.
const TClassInfo& TCustomRadioGroup::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TCustomRadioGroup>("TCustomRadioGroup", &TCustomControl::ClassInfo())
          .Property("Columns", &TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns).Default(1).Unpublished()
          .Property("ItemIndex", &TCustomRadioGroup::ItemIndex, &TCustomRadioGroup::SetItemIndex)
          .Default(-1).Unpublished()
          .Property("Items", &TCustomRadioGroup::Items, &TCustomRadioGroup::SetItems).Unpublished()
          .Build();
  return info;
}

TCustomRadioGroup::TCustomRadioGroup(TComponent* owner)
    : TCustomControl(owner), items_(std::make_unique<rtl::TStringList>()) {
  SetControlStyle({csSetCaption, csDoubleClicks, csOpaque});
  SetBounds(0, 0, 185, 105);
  SetParentColor(true);
  // Every change to the item list rebuilds the buttons through ItemsChanged.
  items_->OnChange = [this](rtl::TObject*) { ItemsChanged(); };
}

TCustomRadioGroup::~TCustomRadioGroup() {
  // Detaching the handler first keeps the string list's teardown from calling ItemsChanged on a
  // group being destroyed. The buttons have no owner, so they are freed here.
  items_->OnChange = nullptr;
  for (TGroupButton* b : buttons_) delete b;
  buttons_.clear();
}

TGroupButton* TCustomRadioGroup::Buttons(int index) const {
  // Throws EListError for an index outside 0..ButtonCount()-1.
  if (index < 0 || index >= ButtonCount()) throw rtl::EListError(rtl::Format("List index out of bounds (%d)", index));
  return buttons_[static_cast<size_t>(index)];
}

void TCustomRadioGroup::SetItems(rtl::TStrings* value) {
  // A null list or the group's own list is ignored; the copy reaches the buttons through OnChange.
  if (value && value != items_.get()) items_->Assign(*value);
}

void TCustomRadioGroup::ItemsChanged() {
  // A selection past the new end becomes -1 without Click; for example ItemIndex 4 after the list
  // shrinks to 3 items.
  if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
  UpdateButtons();
}

void TCustomRadioGroup::UpdateButtons() {
  // Buttons are removed from the end and added with the next index, so button i always carries
  // index i.
  while (static_cast<int>(buttons_.size()) > items_->Count()) {
    TGroupButton* b = buttons_.back();
    buttons_.pop_back();
    delete b;
  }
  while (static_cast<int>(buttons_.size()) < items_->Count()) {
    auto* b = new TGroupButton(this, static_cast<int>(buttons_.size()));
    b->SetParent(this);
    buttons_.push_back(b);
  }
  for (size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->SetText(items_->Get(static_cast<int>(i)));
    buttons_[i]->checked_ = static_cast<int>(i) == itemIndex_;
    buttons_[i]->SetEnabled(Enabled());
    buttons_[i]->Invalidate();
  }
  UpdateTabStops();
  ArrangeButtons();
}

void TCustomRadioGroup::UpdateTabStops() {
  // Only the checked button is a tab stop, or the first one when none is checked, so Tab enters
  // the group at a single button.
  for (size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i]->SetTabStop(static_cast<int>(i) == itemIndex_ || (itemIndex_ < 0 && i == 0));
}

void TCustomRadioGroup::ArrangeButtons() {
  if (buttons_.empty()) return;
  int textHeight = GetFontMetrics(*Font()).tmHeight;
  TRect c = GetClientRect();
  int top = textHeight + 2;
  // Buttons fill columns top to bottom. With 5 items in 2 columns, rows is 3, and button 3 lands
  // in column 1, row 0.
  int rows = (static_cast<int>(buttons_.size()) + columns_ - 1) / columns_;
  int width = std::max(0, (c.Width() - 10) / columns_);
  int height = std::max(0, (c.Height() - top - 4) / std::max(rows, 1));
  // Each row's cell takes an equal share of the height below the caption. A button is text height
  // plus 4, but never taller than its cell, and is centred in it.
  int buttonHeight = std::min(height, textHeight + 4);
  for (size_t i = 0; i < buttons_.size(); ++i) {
    int col = static_cast<int>(i) / rows;
    int row = static_cast<int>(i) % rows;
    int y = top + row * height + (height - buttonHeight) / 2;
    // Columns start at x=8; with a client 170 wide and 2 columns, width is 80, so buttons sit at 8
    // and 88 and are 76 wide.
    buttons_[i]->SetBounds(8 + col * width, y, std::max(0, width - 4), buttonHeight);
  }
}

void TCustomRadioGroup::SetItemIndex(int value) {
  // Any value outside the list becomes -1. Setting from code never runs Click, and only buttons
  // whose state changes are repainted.
  if (value < -1 || value >= items_->Count()) value = -1;
  if (itemIndex_ == value) return;
  itemIndex_ = value;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    bool checked = static_cast<int>(i) == value;
    if (buttons_[i]->checked_ != checked) {
      buttons_[i]->checked_ = checked;
      buttons_[i]->Invalidate();
    }
  }
  UpdateTabStops();
}

void TCustomRadioGroup::SetColumns(int value) {
  // The count is held to 1..16, so 0 becomes 1 and 20 becomes 16.
  value = std::clamp(value, 1, 16);
  if (columns_ == value) return;
  columns_ = value;
  ArrangeButtons();
  Invalidate();
}

void TCustomRadioGroup::ButtonChosen(int index) {
  // The path of every user choice: choosing the current item, or CanModify refusing, does nothing;
  // otherwise the item is selected and Click runs.
  if (index == itemIndex_ || !CanModify()) return;
  SetItemIndex(index);
  Click();
}

void TCustomRadioGroup::WMSize(TMessage& m) {
  TCustomControl::WMSize(m);
  // The buttons' cells depend on the client size and, in CMFontChanged, on the text height.
  ArrangeButtons();
}

void TCustomRadioGroup::CMTextChanged(TMessage& m) {
  TCustomControl::CMTextChanged(m);
  Invalidate();
}

void TCustomRadioGroup::CMFontChanged(TMessage& m) {
  TCustomControl::CMFontChanged(m);
  ArrangeButtons();
}

void TCustomRadioGroup::CMEnabledChanged(TMessage& m) {
  TCustomControl::CMEnabledChanged(m);
  // The buttons follow the group's enabled state.
  for (TGroupButton* b : buttons_) b->SetEnabled(Enabled());
  Invalidate();
}

void TCustomRadioGroup::Paint() {
  TCanvas& c = *Canvas();
  TRect r = GetClientRect();
  c.GetBrush().SetStyle(bsSolid);
  c.GetBrush().SetColor(Color());
  c.FillRect(r);
  c.GetFont().Assign(*Font());
  int h = c.TextHeight("0");
  // The frame's top edge runs through the middle of the caption's line.
  TRect frame = Rect(0, h / 2, r.Right, r.Bottom);
  c.DrawEdge(frame, EDGE_ETCHED, BF_RECT);
  std::string caption = GetText();
  if (!caption.empty()) {
    TRect text = Rect(8, 0, r.Right - 8, h);
    TRect calc = text;
    c.DrawText(caption, calc, DT_CALCRECT | DT_SINGLELINE);
    // Fills behind the caption, from x=6 to 2 past its measured width, clipped at the right edge,
    // to break the frame line.
    c.FillRect(Rect(6, 0, std::min(8 + calc.Width() + 2, r.Right), h));
    c.GetBrush().SetStyle(bsClear);
    if (!Enabled()) c.GetFont().SetColor(clGrayText);
    c.DrawText(caption, text, DT_LEFT | DT_SINGLELINE);
    c.GetBrush().SetStyle(bsSolid);
  }
}

// --- TGroupButton -----------------------------------------------------------------

TGroupButton::TGroupButton(TCustomRadioGroup* group, int index)
    : TCustomControl(nullptr), group_(group), index_(index) {
  // The mouse capture makes a release outside the button still reach MouseUp, which then only
  // clears the press.
  SetControlStyle({csCaptureMouse, csSetCaption, csDoubleClicks});
  SetParentColor(true);
}

void TGroupButton::Paint() {
  TCanvas& c = *Canvas();
  TRect r = GetClientRect();
  c.GetBrush().SetStyle(bsSolid);
  c.GetBrush().SetColor(Color());
  c.FillRect(r);
  int size = 12;
  // A 12x12 radio mark, vertically centred, shows checked, pushed and disabled states.
  TRect dot = Bounds(0, (r.Height() - size) / 2, size, size);
  unsigned state = DFCS_BUTTONRADIO;
  if (checked_) state |= DFCS_CHECKED;
  if (pressed_) state |= DFCS_PUSHED;
  if (!Enabled()) state |= DFCS_INACTIVE;
  c.DrawFrameControl(dot, DFC_BUTTON, state);
  c.GetFont().Assign(*Font());
  if (!Enabled()) c.GetFont().SetColor(clGrayText);
  c.GetBrush().SetStyle(bsClear);
  TRect text = Rect(size + 4, 0, r.Right, r.Bottom);
  TRect calc = text;
  // Measuring the caption lets the focus rectangle hug the text instead of the whole button.
  c.DrawText(GetText(), calc, DT_CALCRECT | DT_SINGLELINE);
  c.DrawText(GetText(), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  c.GetBrush().SetStyle(bsSolid);
  if (Focused()) {
    int top = (r.Height() - calc.Height()) / 2;
    c.DrawFocusRect(Rect(text.Left - 1, top, std::min(text.Left + calc.Width() + 1, r.Right), top + calc.Height()));
  }
}

void TGroupButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && Enabled()) {
    // A left press focuses the button and shows it pushed; the choice happens on release.
    if (CanFocus() && !Focused()) SetFocus();
    pressed_ = true;
    Invalidate();
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TGroupButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && pressed_) {
    pressed_ = false;
    Invalidate();
    // Only a release inside the button chooses it.
    if (GetClientRect().Contains({x, y})) group_->ButtonChosen(index_);
  }
  TCustomControl::MouseUp(button, shift, x, y);
}

void TGroupButton::KeyDown(uint16_t& key, TShiftState shift) {
  // The group's key events see the keys of its buttons.
  if (group_->OnKeyDown) group_->OnKeyDown(group_, key, shift);
  TCustomControl::KeyDown(key, shift);
  int n = group_->ButtonCount();
  int next = -1;
  // Arrows wrap: with 4 buttons, Up from 0 gives (0+3)%4 = 3 and Down from 3 gives 0.
  if (key == VK_UP || key == VK_LEFT) next = (index_ + n - 1) % n;
  if (key == VK_DOWN || key == VK_RIGHT) next = (index_ + 1) % n;
  if (next < 0) return;
  key = 0;
  TGroupButton* target = group_->Buttons(next);
  if (target->CanFocus()) target->SetFocus();
  // Focus moves before the choice, so the arrow moves focus even when CanModify refuses the new
  // selection.
  group_->ButtonChosen(next);
}

void TGroupButton::KeyPress(char32_t& key) {
  if (group_->OnKeyPress) group_->OnKeyPress(group_, key);
  TCustomControl::KeyPress(key);
  // Space chooses this button, after the group's OnKeyPress has seen the key.
  if (key == U' ') {
    key = 0;
    group_->ButtonChosen(index_);
  }
}

// Asks for the arrow keys so KeyDown can move between buttons.
void TGroupButton::WMGetDlgCode(TMessage& m) { m.Result = DLGC_WANTARROWS | DLGC_RADIOBUTTON | DLGC_BUTTON; }

void TGroupButton::WMSetFocus(TMessage& m) {
  TCustomControl::WMSetFocus(m);
  Invalidate();
}

void TGroupButton::WMKillFocus(TMessage& m) {
  TCustomControl::WMKillFocus(m);
  // Losing focus cancels a press, so the pushed look does not stay.
  pressed_ = false;
  Invalidate();
}

void TGroupButton::CMDialogChar(TMessage& m) {
  // On its accelerator a focusable button takes the focus and is chosen; Result 1 marks the
  // character as handled.
  if (IsAccel(static_cast<char32_t>(m.WParam), GetText()) && CanFocus()) {
    SetFocus();
    group_->ButtonChosen(index_);
    m.Result = 1;
    return;
  }
  TCustomControl::CMDialogChar(m);
}

// --- TRadioGroup ------------------------------------------------------------------

const TClassInfo& TRadioGroup::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TRadioGroup>("TRadioGroup", &TCustomRadioGroup::ClassInfo())
          .Republish("Align").Republish("Caption").Republish("Color").Republish("Columns").Republish("Ctl3D")
          .Republish("DragCursor").Republish("DragMode").Republish("Enabled").Republish("Font")
          .Republish("ItemIndex").Republish("Items").Republish("ParentColor").Default(true)
          .Republish("ParentCtl3D").Republish("ParentFont").Republish("ParentShowHint").Republish("PopupMenu")
          .Republish("ShowHint").Republish("TabOrder").Republish("TabStop").Republish("Visible")
          .Republish("OnClick").Republish("OnDragDrop").Republish("OnDragOver").Republish("OnEndDrag")
          .Republish("OnEnter").Republish("OnExit").Republish("OnStartDrag")
          .Build();
  return info;
}

TRadioGroup::TRadioGroup(TComponent* owner) : TCustomRadioGroup(owner) {}

}  // namespace ui
