// TCustomComboBox: the edit part, the list part (dropped down in a pop-up window or
// always shown), selection by keys, mouse and typed letters, and painting.
#include "ui/stdctrls/combo_box.h"

#include <algorithm>

#include "rtl/flag_scope.h"
#include "ui/controls/form.h"
#include "ui/controls/screen.h"
#include "ui/controls/window_system.h"
#include "ui/core/class_builder.h"
#include "ui/graphics/text_metrics.h"
#include "ui/stdctrls/text_utils.h"
#include "ui/text/custom_edit.h"

namespace ui {

// The names are listed in enum order, so a value indexes its name.
const TEnumInfo ComboBoxStyleInfo("TComboBoxStyle",
                                  {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});

namespace {
// Only these two styles have an editable text part; the other three show the chosen item drawn by
// the box.
bool HasEditPart(TComboBoxStyle s) { return s == csDropDown || s == csSimple; }
}  // namespace

// --- The edit part ----------------------------------------------------------------

class TComboEditPart : public TCustomEdit {
 public:
  // The edit has no owner. MakeParts parents it to the box, and the box deletes it.
  explicit TComboEditPart(TCustomComboBox* combo) : TCustomEdit(nullptr), combo_(combo) {
    SetBorderStyle(bsNone);
    SetAutoSize(false);
    SetTabStop(false);
    SetParentColor(true);
  }

 protected:
  // Keys reach the box first (its OnKeyDown, its Up, Down and F4), then the edit.
  void KeyDown(uint16_t& key, TShiftState shift) override { combo_->KeyDown(key, shift); }
  // Characters go to the box's KeyPress, which does the list-only search and closes a dropped list
  // on Enter or Esc.
  void KeyPress(char32_t& key) override { combo_->KeyPress(key); }
  void Change() override {
    // The box then matches the new text against the items, unless it set the text itself.
    TCustomEdit::Change();
    combo_->EditChanged();
  }
  void WMGetDlgCode(TMessage& m) override {
    // While the list is dropped it also wants all keys, so Enter and Esc reach the box rather than
    // the dialog.
    m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
    if (combo_->DroppedDown()) m.Result |= DLGC_WANTALLKEYS;
  }
  void WMKillFocus(TMessage& m) override {
    TCustomEdit::WMKillFocus(m);
    HWND f = GetFocus();
    // Focus moving anywhere but the box or this edit closes the list without accepting.
    if (!f || (f->Control() != combo_ && f->Control() != this)) combo_->CloseUp(false);
  }

 private:
  TCustomComboBox* combo_;
};

// --- The list part ----------------------------------------------------------------

class TComboListPart : public TCustomListBox {
 public:
  TComboListPart(TCustomComboBox* combo, bool popup) : TCustomListBox(nullptr), combo_(combo), popup_(popup) {
    SetTabStop(false);
    // The pop-up list stays hidden until SetDroppedDown shows it.
    if (popup) SetVisible(false);
  }
  bool Popup() const { return popup_; }
  void Navigate(uint16_t key) { NavigateByKey(key, {}); }

 protected:
  void CreateParams(TCreateParams& params) override {
    TCustomListBox::CreateParams(params);
    if (popup_) {
      // As a bordered pop-up window it can reach outside the form, below or above the box.
      params.Style = WS_POPUP | WS_BORDER;
      params.ExStyle = WS_EX_TOOLWINDOW;
      params.WindowClassStyle |= CS_SAVEBITS;
    }
  }
  void Click() override {
    TCustomListBox::Click();
    // The always-shown list: a choice there is the box's choice.
    if (!popup_) combo_->ListChose(ItemIndex());
  }
  void DrawItem(int index, TRect rect, TOwnerDrawState state) override {
    // Owner drawing is used only in the two owner-draw styles and only with a handler. Otherwise
    // the list draws its own text.
    if (combo_->OnDrawItem && (combo_->Style() == csOwnerDrawFixed || combo_->Style() == csOwnerDrawVariable)) {
      combo_->OnDrawItem(combo_, index, rect, state);
      return;
    }
    TCustomListBox::DrawItem(index, rect, state);
  }
  void WMMouseActivate(TMessage& m) override {
    if (popup_) {
      // A click on the pop-up does not activate it, so the focus stays with the box.
      m.Result = MA_NOACTIVATE;
      return;
    }
    TCustomListBox::WMMouseActivate(m);
  }
  // Dropped down, the list holds the mouse: the pointer picks, a release over an item
  // chooses it, a press outside closes the list.
  void WMMouseMove(TMessage& m) override {
    if (!popup_) {
      TCustomListBox::WMMouseMove(m);
      return;
    }
    TWMMouse mm{m};
    // Hovering over an item selects it without accepting it.
    int i = ItemAtPos({mm.XPos(), mm.YPos()}, true);
    if (i >= 0 && i != ItemIndex()) SetItemIndex(i);
  }
  void WMLButtonDown(TMessage& m) override {
    if (!popup_) {
      TCustomListBox::WMLButtonDown(m);
      return;
    }
    TWMMouse mm{m};
    // With the mouse captured, a press anywhere outside the list arrives here and closes it
    // unaccepted.
    if (!GetClientRect().Contains({mm.XPos(), mm.YPos()})) {
      combo_->CloseUp(false);
      return;
    }
    int i = ItemAtPos({mm.XPos(), mm.YPos()}, true);
    if (i >= 0) SetItemIndex(i);
  }
  void WMLButtonUp(TMessage& m) override {
    if (!popup_) {
      TCustomListBox::WMLButtonUp(m);
      return;
    }
    TWMMouse mm{m};
    if (!GetClientRect().Contains({mm.XPos(), mm.YPos()})) return;  // the release of the press that dropped it
    // A release over an item accepts it and closes the list; a release between items does nothing.
    int i = ItemAtPos({mm.XPos(), mm.YPos()}, true);
    if (i >= 0) {
      SetItemIndex(i);
      combo_->CloseUp(true);
    }
  }
  void WMCancelMode(TMessage& m) override {
    // Cancel mode closes the pop-up without accepting.
    if (popup_) {
      combo_->CloseUp(false);
      return;
    }
    TCustomListBox::WMCancelMode(m);
  }

 private:
  TCustomComboBox* combo_;
  bool popup_;
};

// --- TCustomComboBox --------------------------------------------------------------

const TClassInfo& TCustomComboBox::ClassInfo() {
  // ItemIndex is not stored; the saved Text and Items stand for the selection.
  static const TClassInfo info =
      TClassBuilder<TCustomComboBox>("TCustomComboBox", &TCustomControl::ClassInfo())
          .Property("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount)
          .Default(8).Unpublished()
          .Property("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight).Unpublished()
          .Property("Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems).Unpublished()
          .Property("MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength).Default(0).Unpublished()
          .Property("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted).Default(false).Unpublished()
          .Enum("Style", ComboBoxStyleInfo, &TCustomComboBox::Style, &TCustomComboBox::SetStyle)
          .Default(csDropDown).Unpublished()
          .Property("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex).Unpublished()
          .Stored(false)
          .Event("OnChange", &TCustomComboBox::OnChange).Unpublished()
          .Event("OnDrawItem", &TCustomComboBox::OnDrawItem).Unpublished()
          .Event("OnDropDown", &TCustomComboBox::OnDropDown).Unpublished()
          .Event("OnMeasureItem", &TCustomComboBox::OnMeasureItem).Unpublished()
          .Build();
  return info;
}

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TCustomControl(owner), items_(std::make_unique<rtl::TStringList>()) {
  // Clicks come from selection changes.
  SetControlStyle({csCaptureMouse, csSetCaption, csDoubleClicks, csOpaque});
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
  // Every change to Items goes through ItemsChanged, which keeps the list part and the index in
  // step.
  items_->OnChange = [this](rtl::TObject*) { ItemsChanged(); };
  MakeParts();
  // The height of 0 applies only to csSimple; the drop styles compute their own height in
  // SetBounds.
  SetBounds(0, 0, 145, 0);
}

TCustomComboBox::~TCustomComboBox() {
  // Unhooked first, so no ItemsChanged runs while the box is being torn down.
  items_->OnChange = nullptr;
  // The parts go first: their last messages may still ask the box about itself.
  TComboEditPart* edit = edit_;
  edit_ = nullptr;
  delete edit;
  TComboListPart* list = list_;
  list_ = nullptr;
  delete list;
}

TCustomEdit* TCustomComboBox::EditPart() const { return edit_; }
TCustomListBox* TCustomComboBox::ListPart() const { return list_; }

// The focus usually sits in the edit part, not on the box itself.
bool TCustomComboBox::ComboFocused() const { return Focused() || (edit_ && edit_->Focused()); }

void TCustomComboBox::MakeParts() {
  // A style that gets an edit shows the chosen item's text, or else the text kept from the
  // list-only style.
  if (HasEditPart(style_) && !edit_) {
    edit_ = new TComboEditPart(this);
    edit_->SetParent(this);
    edit_->SetMaxLength(maxLength_);
    SetTextQuietly(itemIndex_ >= 0 ? items_->Get(itemIndex_) : listText_);
  } else if (!HasEditPart(style_) && edit_) {
    // Leaving for a list-only style keeps the edit's item text in listText_. If the edit had the
    // focus, the focus moves to the box.
    listText_ = itemIndex_ >= 0 ? items_->Get(itemIndex_) : std::string();
    bool focused = edit_->Focused();
    delete edit_;
    edit_ = nullptr;
    if (focused && CanFocus()) SetFocus();
  }
  bool popup = style_ != csSimple;
  // Switching between pop-up and always-shown needs a new window kind, so the list part is
  // rebuilt.
  if (list_ && list_->Popup() != popup) {
    delete list_;
    list_ = nullptr;
  }
  if (!list_) {
    list_ = new TComboListPart(this, popup);
    list_->Items()->Assign(*items_);
    list_->SetItemIndex(itemIndex_);
    list_->SetParent(this);
  }
  // The list's style follows the box's style each time, even when the list part is kept.
  list_->SetStyle(style_ == csOwnerDrawVariable ? lbOwnerDrawVariable
                  : style_ == csOwnerDrawFixed  ? lbOwnerDrawFixed
                                                : lbStandard);
  list_->OnMeasureItem = [this](rtl::TObject*, int i, int& h) {
    if (OnMeasureItem) OnMeasureItem(this, i, h);
  };
  Layout();
}

// The font height plus 6 pixels for insets; a 13-pixel font gives 19.
int TCustomComboBox::EditHeight() const { return GetFontMetrics(*Font()).tmHeight + 6; }

void TCustomComboBox::SetBounds(int left, int top, int width, int height) {
  // The drop styles ignore the height asked for and are exactly one edit line high, plus their
  // frame. csSimple keeps the height asked for.
  if (style_ != csSimple) {
    TCreateParams p;
    CreateParamsForMetrics(p);
    TRect in = NonClientInsets(p.Style, p.ExStyle);
    height = EditHeight() + in.Top + in.Bottom;
  }
  TCustomControl::SetBounds(left, top, width, height);
  Layout();
}

TRect TCustomComboBox::ButtonRect() const {
  if (style_ == csSimple) return {};
  TRect c = GetClientRect();
  // The button is as wide as a vertical scroll bar, at the right of the client area.
  return Rect(c.Right - GetSystemMetrics(SM_CXVSCROLL), 0, c.Right, c.Bottom);
}

void TCustomComboBox::Layout() {
  TRect c = GetClientRect();
  if (edit_) {
    // The edit sits 2 pixels in from the edges. In the drop styles its right edge stops 1 pixel
    // short of the button.
    if (style_ == csSimple)
      edit_->SetBounds(2, 2, std::max(0, c.Width() - 4), EditHeight() - 4);
    else
      edit_->SetBounds(2, 2, std::max(0, ButtonRect().Left - 3), std::max(0, c.Height() - 4));
  }
  // The always-shown list fills the space below one edit line.
  if (list_ && style_ == csSimple) {
    list_->SetVisible(true);
    list_->SetBounds(0, EditHeight(), c.Width(), std::max(0, c.Height() - EditHeight()));
  }
}

void TCustomComboBox::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  if (style_ != csSimple) {
    // The border is on the box window only in the drop styles; csSimple has none here.
    if (NewStyleControls && Ctl3D())
      params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      params.Style |= WS_BORDER;
  }
}

void TCustomComboBox::CreateWnd() {
  TCustomControl::CreateWnd();
  Layout();
}

void TCustomComboBox::WMSize(TMessage& m) {
  TCustomControl::WMSize(m);
  Layout();
}

void TCustomComboBox::SetItems(rtl::TStrings* value) {
  // A null pointer, or the box's own list, is ignored; otherwise the strings are copied in.
  if (value && value != items_.get()) items_->Assign(*value);
}

void TCustomComboBox::ItemsChanged() {
  // An index past the new end is cleared. The edit's text is left as it was.
  if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
  if (list_) {
    list_->Items()->Assign(*items_);
    list_->SetItemIndex(itemIndex_);
  }
  Invalidate();
}

void TCustomComboBox::SetStyle(TComboBoxStyle value) {
  if (style_ == value) return;
  // The list is closed first, because MakeParts may delete the pop-up.
  if (DroppedDown()) CloseUp(false);
  style_ = value;
  MakeParts();
  RecreateWnd();
  // Reapplies the height rule of the new style.
  SetBounds(Left(), Top(), Width(), Height());
  Invalidate();
}

void TCustomComboBox::SetSorted(bool value) {
  if (sorted_ == value) return;
  sorted_ = value;
  std::string text = GetText();
  items_->SetSorted(value);
  // After sorting, the selection is found again by its text.
  if (itemIndex_ >= 0) itemIndex_ = items_->IndexOf(text);
  ItemsChanged();
}

void TCustomComboBox::SetMaxLength(int value) {
  // Negative values become 0.
  maxLength_ = std::max(value, 0);
  if (edit_) edit_->SetMaxLength(maxLength_);
}

int TCustomComboBox::ItemHeight() const {
  // Unless set, or in an owner-draw style, the height follows the font. Owner-draw styles use
  // itemHeight_ even when it has never been set.
  if (!itemHeightSet_ && (style_ != csOwnerDrawFixed && style_ != csOwnerDrawVariable))
    return std::max(1, GetFontMetrics(*Font()).tmHeight);
  return itemHeight_;
}

void TCustomComboBox::SetItemHeight(int value) {
  // Zero and negative heights are ignored.
  if (value <= 0) return;
  itemHeight_ = value;
  itemHeightSet_ = true;
  if (list_) list_->SetItemHeight(value);
}

// --- Text and selection ---------------------------------------------------------

std::string TCustomComboBox::GetText() const {
  if (edit_) return edit_->GetText();
  // The list-only styles have no text of their own: it is the chosen item's text, or empty.
  return itemIndex_ >= 0 && itemIndex_ < items_->Count() ? items_->Get(itemIndex_) : std::string();
}

void TCustomComboBox::SetTextQuietly(const std::string& value) {
  if (!edit_) return;
  // While settingText_ is raised, EditChanged ignores the edit's Change, so code-set text fires no
  // OnChange.
  rtl::FlagScope settingText(settingText_);
  edit_->SetText(value);
}

void TCustomComboBox::SetText(const std::string& value) {
  if (edit_) {
    // In the edit styles any text is kept, and the index becomes the first exact match or -1. The
    // list-only styles can show only an item. No Click or Change runs here.
    SetTextQuietly(value);
    itemIndex_ = -1;
    for (int i = 0; i < items_->Count(); ++i)
      if (items_->Get(i) == value) {
        itemIndex_ = i;
        break;
      }
  } else {
    itemIndex_ = value.empty() ? -1 : items_->IndexOf(value);
  }
  if (list_) list_->SetItemIndex(itemIndex_);
  Invalidate();
}

void TCustomComboBox::SetItemIndex(int value) {
  // An out-of-range index clears the selection and, in the edit styles, the text. No Click or
  // Change runs here.
  if (value < 0 || value >= items_->Count()) value = -1;
  itemIndex_ = value;
  if (edit_) SetTextQuietly(value >= 0 ? items_->Get(value) : std::string());
  if (list_) list_->SetItemIndex(value);
  Invalidate();
}

void TCustomComboBox::SelectByUser(int index) {
  if (index < 0 || index >= items_->Count()) return;
  // Reselecting the item that is already shown fires nothing.
  if (index == itemIndex_ && GetText() == items_->Get(index)) return;
  itemIndex_ = index;
  if (edit_) {
    SetTextQuietly(items_->Get(index));
    edit_->SelectAll();
  }
  if (list_ && list_->ItemIndex() != index) list_->SetItemIndex(index);
  Invalidate();
  // This is the user's path: Click and then Change fire, and the new text in the edit is selected.
  Click();
  Change();
}

void TCustomComboBox::EditChanged() {
  if (settingText_) return;
  std::string text = edit_ ? edit_->GetText() : std::string();
  // Typed text selects the first item that matches it exactly, or none. Only the always-shown list
  // is kept in step here; SetDroppedDown syncs the pop-up.
  itemIndex_ = -1;
  for (int i = 0; i < items_->Count(); ++i)
    if (items_->Get(i) == text) {
      itemIndex_ = i;
      break;
    }
  if (list_ && style_ == csSimple) list_->SetItemIndex(itemIndex_);
  Change();
}

void TCustomComboBox::ListChose(int index) { SelectByUser(index); }

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

// --- Dropping down --------------------------------------------------------------

bool TCustomComboBox::DroppedDown() const { return list_ && list_->Popup() && list_->Visible(); }

void TCustomComboBox::SetDroppedDown(bool value) {
  if (value == DroppedDown()) return;
  if (!value) {
    CloseUp(false);
    return;
  }
  // There is nothing to drop when the list is always shown or the box is not on screen.
  if (!list_ || !list_->Popup() || !Showing()) return;
  // OnDropDown runs before the list is filled and sized, so a handler there can still change the
  // items.
  DropDown();
  list_->Font()->Assign(*Font());
  list_->SetColor(Color());
  list_->SetItemHeight(ItemHeight());
  list_->SetItemIndex(itemIndex_);
  // The list is 1 to DropDownCount rows high. 20 items at 16 pixels with a count of 8 give 8 * 16
  // + 2 = 130.
  int rows = std::clamp(items_->Count(), 1, dropDownCount_);
  int h = rows * ItemHeight() + 2;
  TPoint p = ClientToScreen({0, 0});
  TCreateParams cp;
  CreateParamsForMetrics(cp);
  TRect in = NonClientInsets(cp.Style, cp.ExStyle);
  int x = p.X - in.Left;
  int y = p.Y - in.Top + Height();
  // A list that would pass the screen's bottom opens above the box instead.
  if (y + h > Screen->Height()) y = p.Y - in.Top - h;
  list_->SetBounds(x, y, Width(), h);
  list_->SetVisible(true);
  list_->HandleNeeded();
  // Capturing the mouse sends presses outside the list to it, and those close the list.
  list_->SetMouseCapture(true);
  droppedFrom_ = itemIndex_;
  Invalidate();
}

void TCustomComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp(bool accept) {
  if (!DroppedDown()) return;
  // The list's selection is read before hiding, and it is applied only when accepted.
  int chosen = list_->ItemIndex();
  if (list_->MouseCapture()) list_->SetMouseCapture(false);
  list_->SetVisible(false);
  Invalidate();
  if (accept && chosen >= 0) SelectByUser(chosen);
}

// --- Input ------------------------------------------------------------------------

bool TCustomComboBox::HandleComboKey(uint16_t key, TShiftState shift) {
  // F4 and Alt+Up/Down open and close the list. While it is open, the movement keys move through
  // the list and select at once, and Enter and Esc wait for KeyPress.
  bool alt = shift.Contains(ssAlt);
  bool dropStyle = style_ != csSimple;
  if (dropStyle && (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP)))) {
    SetDroppedDown(!DroppedDown());
    return true;
  }
  if (DroppedDown()) {
    switch (key) {
      case VK_UP:
      case VK_DOWN:
      case VK_PRIOR:
      case VK_NEXT:
      case VK_HOME:
      case VK_END:
        list_->Navigate(key);
        SelectByUser(list_->ItemIndex());
        return true;
      case VK_RETURN:
      case VK_ESCAPE:
        return true;  // the character that follows closes the list
      default:
        return false;
    }
  }
  bool listOnly = !edit_;
  int count = items_->Count();
  // With no items, Up and Down are still consumed and the other keys are passed on.
  if (count == 0) return key == VK_UP || key == VK_DOWN;
  int next;
  switch (key) {
    // With nothing selected (-1), both Up and Down pick item 0.
    case VK_UP: next = std::max(0, itemIndex_ - 1); break;
    case VK_DOWN: next = std::min(count - 1, itemIndex_ + 1); break;
    case VK_LEFT:
      // In the edit styles, Left, Right, Home, End and the page keys stay with the edit.
      if (!listOnly) return false;
      next = std::max(0, itemIndex_ - 1);
      break;
    case VK_RIGHT:
      if (!listOnly) return false;
      next = std::min(count - 1, itemIndex_ + 1);
      break;
    case VK_PRIOR:
    case VK_HOME:
      if (!listOnly) return false;
      // A page is DropDownCount - 1 items, at least 1, so a count of 8 moves 7.
      next = key == VK_HOME ? 0 : std::max(0, itemIndex_ - std::max(1, dropDownCount_ - 1));
      break;
    case VK_NEXT:
    case VK_END:
      if (!listOnly) return false;
      next = key == VK_END ? count - 1 : std::min(count - 1, std::max(itemIndex_, 0) + std::max(1, dropDownCount_ - 1));
      break;
    default: return false;
  }
  SelectByUser(next);
  return true;
}

void TCustomComboBox::KeyDown(uint16_t& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  // A consumed key is zeroed, so nothing else acts on it.
  if (key != 0 && HandleComboKey(key, shift)) key = 0;
}

void TCustomComboBox::KeyPress(char32_t& key) {
  TCustomControl::KeyPress(key);
  if (key == 0) return;
  // Enter (13) accepts the hovered item and Esc (27) closes the list without accepting.
  if (DroppedDown() && (key == 13 || key == 27)) {
    CloseUp(key == 13);
    key = 0;
    return;
  }
  // In the edit styles, characters are left to the edit.
  if (edit_ || key < 32 || items_->Count() == 0) return;
  // The list-only styles search the items by their first letters.
  int found = search_.Find(*items_, itemIndex_, key, GetTickCount());
  if (found >= 0) {
    SelectByUser(found);
    if (DroppedDown()) list_->SetItemIndex(found);
  }
  key = 0;
}

void TCustomComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && Enabled()) {
    if (CanFocus() && !ComboFocused()) SetFocus();
    // A list-only box drops down on a click anywhere on it; the edit styles only on the button.
    if (style_ != csSimple && (!edit_ || ButtonRect().Contains({x, y}))) SetDroppedDown(!DroppedDown());
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomComboBox::WMGetDlgCode(TMessage& m) {
  m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (DroppedDown()) m.Result |= DLGC_WANTALLKEYS;
}

void TCustomComboBox::WMSetFocus(TMessage& m) {
  TCustomControl::WMSetFocus(m);
  // The focus goes straight on to the edit, and its text is selected.
  if (edit_ && edit_->CanFocus()) {
    edit_->SetFocus();
    edit_->SelectAll();
  }
  Invalidate();
}

void TCustomComboBox::WMKillFocus(TMessage& m) {
  TCustomControl::WMKillFocus(m);
  HWND f = GetFocus();
  // The list closes only when the focus leaves both the box and its edit.
  if (!f || (f->Control() != this && f->Control() != edit_)) CloseUp(false);
  Invalidate();
}

void TCustomComboBox::CMCancelMode(TMessage& m) {
  // The control that asked for cancel mode comes in LParam. The box and its parts never close the
  // list this way.
  auto* sender = reinterpret_cast<TControl*>(m.LParam);
  if (sender != this && sender != edit_ && sender != list_) CloseUp(false);
}

void TCustomComboBox::EMSetReadOnly(TMessage& m) {
  // The flag is stored even when no edit exists to receive it.
  editReadOnly_ = m.WParam != 0;
  m.Result = edit_ ? edit_->Perform(EM_SETREADONLY, m.WParam, m.LParam) : 0;
}

void TCustomComboBox::CMFontChanged(TMessage& m) {
  TCustomControl::CMFontChanged(m);
  if (list_) list_->Font()->Assign(*Font());
  // Recomputes the fixed height for the new font.
  SetBounds(Left(), Top(), Width(), Height());
}

void TCustomComboBox::CMEnabledChanged(TMessage& m) {
  TCustomControl::CMEnabledChanged(m);
  if (edit_) edit_->SetEnabled(Enabled());
  if (!Enabled()) CloseUp(false);
  Invalidate();
}

// --- Painting ---------------------------------------------------------------------

void TCustomComboBox::Paint() {
  // Only the list-only styles draw their text here; in the edit styles the edit part covers it.
  TCanvas& c = *Canvas();
  TRect client = GetClientRect();
  c.GetBrush().SetStyle(bsSolid);
  c.GetBrush().SetColor(Enabled() ? Color() : clBtnFace);
  c.FillRect(client);
  if (!edit_) {
    TRect text = Rect(1, 1, ButtonRect().Left - 1, client.Bottom - 1);
    bool selected = Focused() && !DroppedDown();
    c.GetFont().Assign(*Font());
    if (selected) {
      c.GetBrush().SetColor(clHighlight);
      c.GetFont().SetColor(clHighlightText);
    } else if (!Enabled()) {
      c.GetFont().SetColor(clGrayText);
    }
    if ((style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable) && OnDrawItem && itemIndex_ >= 0) {
      c.FillRect(text);
      // odFocused is always passed; odSelected is added only while the box is focused and closed.
      TOwnerDrawState state{odFocused};
      if (selected) state.Include(odSelected);
      OnDrawItem(this, itemIndex_, text, state);
    } else {
      std::string s = GetText();
      // The text is centred vertically using the height of "0".
      c.TextRect(text, text.Left + 2, text.Top + (text.Height() - c.TextHeight("0")) / 2, s);
    }
    if (selected) c.DrawFocusRect(text);
  }
  if (style_ != csSimple) {
    unsigned state = DFCS_SCROLLCOMBOBOX;
    // The button is drawn pushed while the list is dropped.
    if (DroppedDown()) state |= DFCS_PUSHED | DFCS_FLAT;
    if (!Enabled()) state |= DFCS_INACTIVE;
    c.DrawFrameControl(ButtonRect(), DFC_SCROLL, state);
  }
}

// --- TComboBox --------------------------------------------------------------------

const TClassInfo& TComboBox::ClassInfo() {
  // TComboBox publishes the members that TCustomComboBox left unpublished.
  static const TClassInfo info =
      TClassBuilder<TComboBox>("TComboBox", &TCustomComboBox::ClassInfo())
          .Republish("Style").Republish("Color").Republish("Ctl3D").Republish("DragCursor").Republish("DragMode")
          .Republish("DropDownCount").Republish("Enabled").Republish("Font").Republish("ItemHeight")
          .Republish("Items").Republish("MaxLength").Republish("ParentColor").Republish("ParentCtl3D")
          .Republish("ParentFont").Republish("ParentShowHint").Republish("PopupMenu").Republish("ShowHint")
          .Republish("Sorted").Republish("TabOrder").Republish("TabStop").Default(true).Republish("Text")
          .Republish("Visible")
          .Republish("OnChange").Republish("OnClick").Republish("OnDblClick").Republish("OnDragDrop")
          .Republish("OnDragOver").Republish("OnDrawItem").Republish("OnDropDown").Republish("OnEndDrag")
          .Republish("OnEnter").Republish("OnExit").Republish("OnKeyDown").Republish("OnKeyPress")
          .Republish("OnKeyUp").Republish("OnMeasureItem").Republish("OnStartDrag")
          .Build();
  return info;
}

TComboBox::TComboBox(TComponent* owner) : TCustomComboBox(owner) {}

}  // namespace ui
