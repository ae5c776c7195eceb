// Menu items, menus and the pop-up menu with its window.
#include "ui/stdctrls/menus.h"

#include <algorithm>

#include "ui/controls/button.h"
#include "ui/controls/custom_control.h"
#include "ui/controls/form.h"
#include "ui/controls/screen.h"
#include "ui/controls/window_system.h"
#include "ui/stdctrls/text_utils.h"

namespace ui {

// --- TMenuItem --------------------------------------------------------------------

const TClassInfo& TMenuItem::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TMenuItem>("TMenuItem", &TComponent::ClassInfo())
          .Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption).Default(std::string())
          .Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false)
          .Property("Default", &TMenuItem::Default, &TMenuItem::SetDefault).Default(false)
          .Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true)
          .Property("Hint", &TMenuItem::Hint, &TMenuItem::SetHint).Default(std::string())
          .Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true)
          .Event("OnClick", &TMenuItem::OnClick)
          .Build();
  return info;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  if (parent_) parent_->Remove(this);
  // Sub-items go with their item, whoever owns them.
  while (!items_.empty()) {
    TMenuItem* child = items_.back();
    items_.pop_back();
    child->parent_ = nullptr;
    delete child;
  }
}

void TMenuItem::SetDefault(bool value) {
  // One default item per level.
  if (value && parent_)
    for (TMenuItem* sibling : parent_->items_) sibling->default_ = false;
  default_ = value;
}

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count()) throw rtl::EListError(rtl::Format("List index out of bounds (%d)", index));
  return items_[static_cast<size_t>(index)];
}

int TMenuItem::MenuIndex() const {
  if (!parent_) return -1;
  auto it = std::find(parent_->items_.begin(), parent_->items_.end(), this);
  return static_cast<int>(it - parent_->items_.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item) return;
  if (item->parent_) throw EComponentError("Menu inserted twice");
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* i = this;
  while (i->parent_) i = i->parent_;
  return i->menu_;
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

bool TMenuItem::HasParent() const { return true; }

TComponent* TMenuItem::GetParentComponent() const {
  if (parent_ && parent_->menu_) return parent_->menu_;
  return parent_;
}

void TMenuItem::SetParentComponent(TComponent* value) {
  if (parent_) parent_->Remove(this);
  if (auto* menu = dynamic_cast<TMenu*>(value))
    menu->Items()->Add(this);
  else if (auto* item = dynamic_cast<TMenuItem*>(value))
    item->Add(this);
}

void TMenuItem::GetChildren(const std::function<void(TComponent*)>& proc, TComponent*) {
  for (TMenuItem* item : items_) proc(item);
}

// --- TMenu ------------------------------------------------------------------------

const TClassInfo& TMenu::ClassInfo() {
  static const TClassInfo info = TClassBuilder<TMenu>("TMenu", &TComponent::ClassInfo()).Build();
  return info;
}

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(nullptr)) { items_->menu_ = this; }

TMenu::~TMenu() { delete items_; }

void TMenu::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  items_->GetChildren(proc, root);
}

// --- The pop-up window ------------------------------------------------------------

namespace {
constexpr int kItemHeight = 20;
constexpr int kLineHeight = 8;
constexpr int kTextIndent = 20;
}  // namespace

class TPopupMenuWindow : public TCustomControl {
 public:
  TPopupMenuWindow(TPopupMenu* menu, TWinControl* parent) : TCustomControl(nullptr), menu_(menu) {
    SetControlStyle({csOpaque});
    SetColor(clMenu);
    SetVisible(false);
    SetParent(parent);
    for (int i = 0; i < menu->Items()->Count(); ++i)
      if (menu->Items()->Items(i)->Visible()) shown_.push_back(menu->Items()->Items(i));
  }

  // The shown items, top to bottom.
  const std::vector<TMenuItem*>& ShownItems() const { return shown_; }
  int Highlighted() const { return highlight_; }
  // Row rectangle of shown item i in client coordinates.
  TRect ItemRect(int i) const {
    int y = 2;
    for (int k = 0; k < i; ++k) y += RowHeight(k);
    return Bounds(2, y, ClientWidth() - 4, RowHeight(i));
  }
  int ItemAt(TPoint p) const {
    for (int i = 0; i < static_cast<int>(shown_.size()); ++i)
      if (ItemRect(i).Contains(p)) return i;
    return -1;
  }

  void ShowAt(int x, int y) {
    TCanvas measure;
    measure.GetFont().Assign(*Font());
    int w = 80;
    int h = 4;
    for (size_t i = 0; i < shown_.size(); ++i) {
      w = std::max(w, measure.TextWidth(StripAccelChars(shown_[i]->Caption())) + 2 * kTextIndent + 4);
      h += RowHeight(static_cast<int>(i));
    }
    switch (menu_->Alignment()) {
      case paRight: x -= w; break;
      case paCenter: x -= w / 2; break;
      default: break;
    }
    int sw = Screen->Width();
    int sh = Screen->Height();
    if (x + w > sw) x = sw - w;
    if (y + h > sh) y = std::max(0, y - h);
    SetBounds(std::max(0, x), std::max(0, y), w, h);
    SetVisible(true);
    HandleNeeded();
    previousFocus_ = GetFocus();
    // The menu takes the keys without the form's focus change: the control it was
    // shown for keeps its place as the form's active control.
    detail::SetFocusRaw(WindowHandle());
    SetMouseCapture(true);
    Invalidate();
  }

  void Close(TMenuItem* chosen) {
    if (closing_) return;
    closing_ = true;
    if (MouseCapture()) SetMouseCapture(false);
    if (GetFocus() == WindowHandle()) {
      if (previousFocus_ && IsWindow(previousFocus_)) detail::SetFocusRaw(previousFocus_);
      else detail::SetFocusRaw(nullptr);
    }
    SetVisible(false);
    menu_->WindowClosed(chosen);  // destroys this window
  }

 protected:
  void CreateParams(TCreateParams& params) override {
    TCustomControl::CreateParams(params);
    params.Style = WS_POPUP | WS_BORDER;
    params.ExStyle = WS_EX_TOOLWINDOW;
    params.WindowClassStyle |= CS_SAVEBITS;
  }
  void WMMouseActivate(TMessage& m) override { m.Result = MA_NOACTIVATE; }
  void WMGetDlgCode(TMessage& m) override { m.Result = DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB; }

  void Paint() override {
    TCanvas& c = *Canvas();
    TRect client = GetClientRect();
    c.GetBrush().SetColor(clMenu);
    c.GetBrush().SetStyle(bsSolid);
    c.FillRect(client);
    TRect edge = client;
    c.DrawEdge(edge, EDGE_RAISED, BF_RECT);
    for (int i = 0; i < static_cast<int>(shown_.size()); ++i) {
      TMenuItem* item = shown_[static_cast<size_t>(i)];
      TRect r = ItemRect(i);
      if (item->IsLine()) {
        TRect line = Rect(r.Left + 2, r.Top + kLineHeight / 2 - 1, r.Right - 2, r.Top + kLineHeight / 2 + 1);
        c.DrawEdge(line, EDGE_ETCHED, BF_TOP);
        continue;
      }
      bool lit = i == highlight_ && item->Enabled();
      c.GetBrush().SetColor(lit ? clHighlight : clMenu);
      c.FillRect(r);
      c.GetFont().Assign(*Font());
      TFontStyles style = c.GetFont().GetStyle();
      if (item->Default()) style.Include(fsBold);
      c.GetFont().SetStyle(style);
      c.GetBrush().SetStyle(bsClear);
      TRect text = Rect(r.Left + kTextIndent, r.Top, r.Right - 4, r.Bottom);
      if (!item->Enabled()) {
        c.GetFont().SetColor(clBtnHighlight);
        TRect shadow = OffsetRect(text, 1, 1);
        c.DrawText(item->Caption(), shadow, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        c.GetFont().SetColor(clGrayText);
      } else {
        c.GetFont().SetColor(lit ? clHighlightText : clMenuText);
      }
      c.DrawText(item->Caption(), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      if (item->Checked()) {
        TRect mark = Bounds(r.Left + 4, r.Top + (r.Height() - 12) / 2, 12, 12);
        c.GetPen().SetColor(lit ? clHighlightText : clMenuText);
        c.MoveTo(mark.Left + 2, mark.Top + 6);
        c.LineTo(mark.Left + 5, mark.Top + 9);
        c.LineTo(mark.Left + 11, mark.Top + 3);
        c.MoveTo(mark.Left + 2, mark.Top + 7);
        c.LineTo(mark.Left + 5, mark.Top + 10);
        c.LineTo(mark.Left + 11, mark.Top + 4);
      }
      c.GetBrush().SetStyle(bsSolid);
    }
  }

  void MouseMove(TShiftState shift, int x, int y) override {
    SetHighlight(ItemAt({x, y}));
    TCustomControl::MouseMove(shift, x, y);
  }
  void WMLButtonDown(TMessage& m) override { PressAt(m); }
  void WMRButtonDown(TMessage& m) override { PressAt(m); }
  void WMLButtonUp(TMessage& m) override { ReleaseAt(m); }
  void WMRButtonUp(TMessage& m) override { ReleaseAt(m); }
  void WMCancelMode(TMessage& m) override {
    m.Result = 0;
    Close(nullptr);
  }
  void CMCancelMode(TMessage& m) override {
    if (reinterpret_cast<TControl*>(m.LParam) != this) Close(nullptr);
  }

  void KeyDown(uint16_t& key, TShiftState shift) override {
    switch (key) {
      case VK_UP: Step(-1); break;
      case VK_DOWN: Step(1); break;
      case VK_HOME: highlight_ = -1; Step(1); break;
      case VK_END: highlight_ = static_cast<int>(shown_.size()); Step(-1); break;
      case VK_RETURN:
        if (highlight_ >= 0) Choose(highlight_);
        break;
      case VK_ESCAPE:
      case VK_MENU:
      case VK_TAB: Close(nullptr); break;
      default: return;
    }
    key = 0;
  }
  void KeyPress(char32_t& key) override {
    if (key < 32) return;
    for (int i = 0; i < static_cast<int>(shown_.size()); ++i) {
      if (IsAccel(key, shown_[static_cast<size_t>(i)]->Caption()) && shown_[static_cast<size_t>(i)]->Enabled()) {
        key = 0;
        Choose(i);
        return;
      }
    }
  }

 private:
  int RowHeight(int i) const { return shown_[static_cast<size_t>(i)]->IsLine() ? kLineHeight : kItemHeight; }
  bool Selectable(int i) const {
    TMenuItem* item = shown_[static_cast<size_t>(i)];
    return !item->IsLine() && item->Enabled();
  }
  void SetHighlight(int i) {
    if (i >= 0 && shown_[static_cast<size_t>(i)]->IsLine()) i = -1;
    if (i == highlight_) return;
    highlight_ = i;
    Invalidate();
  }
  void Step(int delta) {
    int n = static_cast<int>(shown_.size());
    int i = highlight_;
    for (int k = 0; k < n; ++k) {
      i += delta;
      if (i < 0) i = n - 1;
      if (i >= n) i = 0;
      if (Selectable(i)) {
        SetHighlight(i);
        return;
      }
    }
  }
  void PressAt(TMessage& m) {
    TWMMouse mm{m};
    m.Result = 0;
    if (!GetClientRect().Contains({mm.XPos(), mm.YPos()})) Close(nullptr);
  }
  void ReleaseAt(TMessage& m) {
    TWMMouse mm{m};
    m.Result = 0;
    int i = ItemAt({mm.XPos(), mm.YPos()});
    if (i >= 0 && Selectable(i)) Choose(i);
  }
  void Choose(int i) { Close(shown_[static_cast<size_t>(i)]); }

  TPopupMenu* menu_;
  std::vector<TMenuItem*> shown_;
  int highlight_ = -1;
  HWND previousFocus_ = nullptr;
  bool closing_ = false;
};

// --- TPopupMenu -------------------------------------------------------------------

const TEnumInfo PopupAlignmentInfo("TPopupAlignment", {"paLeft", "paRight", "paCenter"});

const TClassInfo& TPopupMenu::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TPopupMenu>("TPopupMenu", &TMenu::ClassInfo())
          .Enum("Alignment", PopupAlignmentInfo, &TPopupMenu::Alignment, &TPopupMenu::SetAlignment).Default(paLeft)
          .Property("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true)
          .Event("OnPopup", &TPopupMenu::OnPopup)
          .Build();
  return info;
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

TPopupMenu::~TPopupMenu() {
  delete window_;
  delete retired_;
}

bool TPopupMenu::IsShown() const { return window_ && window_->Visible(); }

void TPopupMenu::Popup(int x, int y) {
  CloseMenu();
  delete retired_;
  retired_ = nullptr;
  if (OnPopup) OnPopup(this);
  TWinControl* parent = nullptr;
  if (auto* control = dynamic_cast<TControl*>(popupComponent_)) parent = control->GetParentForm();
  if (!parent) parent = Screen->ActiveForm();
  window_ = new TPopupMenuWindow(this, parent);
  if (window_->ShownItems().empty()) {
    delete window_;
    window_ = nullptr;
    return;
  }
  window_->ShowAt(x, y);
}

void TPopupMenu::PopupFor(TControl* control, TPoint screenPoint) {
  if (!autoPopup_) return;
  if (popupComponent_ != control) {
    if (popupComponent_) popupComponent_->RemoveFreeNotification(this);
    popupComponent_ = control;
    if (control) control->FreeNotification(this);
  }
  Popup(screenPoint.X, screenPoint.Y);
}

void TPopupMenu::CloseMenu() {
  if (window_) window_->Close(nullptr);
}

void TPopupMenu::WindowClosed(TMenuItem* chosen) {
  TPopupMenuWindow* w = window_;
  window_ = nullptr;
  // The window may be in the middle of its own message: free it once that is done.
  if (w) {
    w->SetParent(nullptr);
    delete retired_;
    retired_ = w;
  }
  if (chosen) chosen->Click();
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
  TMenu::Notification(component, operation);
  if (operation == opRemove && component == popupComponent_) popupComponent_ = nullptr;
}

bool ShowPopupMenuByKey(TControl* control, uint16_t key, TShiftState shift) {
  bool menuKey = key == VK_APPS || (key == VK_F10 && shift.Contains(ssShift));
  if (!menuKey || !control) return false;
  auto* menu = dynamic_cast<TPopupMenu*>(control->PopupMenu());
  if (!menu) return false;
  menu->PopupFor(control, control->ClientToScreen({0, 0}));
  return true;
}

}  // namespace ui
