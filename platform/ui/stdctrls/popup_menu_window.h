// TPopupMenuWindow: the pop-up window a TPopupMenu shows its items in: one row per
// visible item (a thin one for a separator), the highlighted row under the pointer or
// moved by the arrow keys, the mouse and the keys held while it is shown.
#pragma once

#include <algorithm>
#include <vector>

#include "ui/controls/button.h"
#include "ui/controls/custom_control.h"
#include "ui/controls/screen.h"
#include "ui/controls/window_system.h"
#include "ui/stdctrls/menus.h"
#include "ui/stdctrls/text_utils.h"

namespace ui {


// Lives from Popup until the menu retires it after Close. It holds the focus and the mouse capture
// while shown and reports the chosen item, or null, back through WindowClosed.
class TPopupMenuWindow : public TCustomControl {
 public:
  // Height of an item row; a separator row uses kLineHeight.
  static constexpr int kItemHeight = 20;
  static constexpr int kLineHeight = 8;
  // Left margin of the caption, which leaves room for the check mark.
  static constexpr int kTextIndent = 20;

  // Has no owner and starts hidden. It collects only the menu's top-level items that are visible
  // at this moment, so later changes to Visible do not affect an open window.
  TPopupMenuWindow(TPopupMenu* menu, TWinControl* parent) : TCustomControl(nullptr), menu_(menu) {
    SetControlStyle({csOpaque});
    SetColor(clMenu);
    SetVisible(false);
    SetParent(parent);
    for (int i = 0; i < menu->Items()->Count(); ++i)
      if (menu->Items()->Items(i)->Visible()) shown_.push_back(menu->Items()->Items(i));
  }
  // The form the window sits on may destroy it before the menu does (a dialog closed
  // while its menu is shown): the menu then forgets it instead of freeing it again.
  ~TPopupMenuWindow() override {
    // Skipped when the menu has called ForgetMenu because it is freeing the window itself.
    if (menu_) menu_->WindowDestroyed(this);
  }
  // The menu is freeing this window itself.
  void ForgetMenu() { menu_ = nullptr; }

  // The shown items, top to bottom.
  const std::vector<TMenuItem*>& ShownItems() const { return shown_; }
  int Highlighted() const { return highlight_; }
  // Row rectangle of shown item i in client coordinates.
  TRect ItemRect(int i) const {
    // Rows are stacked from y=2 inside the border. With an item, a separator and an item, the
    // third row starts at 2+20+8 = 30 and is 20 high.
    int y = 2;
    for (int k = 0; k < i; ++k) y += RowHeight(k);
    return Bounds(2, y, ClientWidth() - 4, RowHeight(i));
  }
  int ItemAt(TPoint p) const {
    for (int i = 0; i < static_cast<int>(shown_.size()); ++i)
      if (ItemRect(i).Contains(p)) return i;
    // Points on the border or below the last row hit no item.
    return -1;
  }

  void ShowAt(int x, int y) {
    TCanvas measure;
    measure.GetFont().Assign(*Font());
    // The width is the widest caption without its '&' marks plus two indents and 4, but at least
    // 80; a caption 50 wide gives 50+40+4 = 94. The height is 4 plus the sum of the row heights.
    int w = 80;
    int h = 4;
    for (size_t i = 0; i < shown_.size(); ++i) {
      w = std::max(w, measure.TextWidth(StripAccelChars(shown_[i]->Caption())) + 2 * kTextIndent + 4);
      h += RowHeight(static_cast<int>(i));
    }
    switch (menu_->Alignment()) {
      // paRight puts the right edge at x and paCenter puts the middle there.
      case paRight: x -= w; break;
      case paCenter: x -= w / 2; break;
      default: break;
    }
    int sw = Screen->Width();
    int sh = Screen->Height();
    // A menu running past the right edge is moved left. One running past the bottom is flipped
    // above y, but never above the screen's top.
    if (x + w > sw) x = sw - w;
    if (y + h > sh) y = std::max(0, y - h);
    SetBounds(std::max(0, x), std::max(0, y), w, h);
    SetVisible(true);
    HandleNeeded();
    // Remembered so Close can give the focus back.
    previousFocus_ = GetFocus();
    // The menu takes the keys without the form's focus change: the control it was
    // shown for keeps its place as the form's active control.
    detail::SetFocusRaw(WindowHandle());
    // With the mouse captured, presses outside the window still arrive and close it through
    // PressAt.
    SetMouseCapture(true);
    Invalidate();
  }

  void Close(TMenuItem* chosen) {
    // One-shot: Close can be reached again while it runs, from the focus loss or the cancel mode
    // its own steps cause, and those calls return here.
    if (closing_) return;
    closing_ = true;
    if (MouseCapture()) SetMouseCapture(false);
    // The focus is given back only if the window still holds it. A previous window that has since
    // been destroyed is skipped, and the focus is cleared instead.
    if (GetFocus() == WindowHandle()) {
      if (previousFocus_ && IsWindow(previousFocus_)) detail::SetFocusRaw(previousFocus_);
      else detail::SetFocusRaw(nullptr);
    }
    SetVisible(false);
    // Nothing of this object may be touched after this call.
    if (menu_) menu_->WindowClosed(chosen);  // destroys this window
  }

 protected:
  void CreateParams(TCreateParams& params) override {
    TCustomControl::CreateParams(params);
    params.Style = WS_POPUP | WS_BORDER;
    params.ExStyle = WS_EX_TOOLWINDOW;
    // CS_SAVEBITS lets the system keep the screen pixels under the pop-up, so they need no repaint
    // when it hides.
    params.WindowClassStyle |= CS_SAVEBITS;
  }
  // A click does not activate the pop-up, so the form keeps its active state.
  void WMMouseActivate(TMessage& m) override { m.Result = MA_NOACTIVATE; }
  // Asking for every key, Tab and Escape included, keeps dialog navigation from taking them before
  // KeyDown.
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
        // A separator is an etched line across the middle of its 8-pixel row.
        TRect line = Rect(r.Left + 2, r.Top + kLineHeight / 2 - 1, r.Right - 2, r.Top + kLineHeight / 2 + 1);
        c.DrawEdge(line, EDGE_ETCHED, BF_TOP);
        continue;
      }
      // Only an enabled row is lit.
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
        // A disabled caption is embossed: first in the highlight colour shifted by one pixel, then
        // in gray over it.
        c.GetFont().SetColor(clBtnHighlight);
        TRect shadow = OffsetRect(text, 1, 1);
        c.DrawText(item->Caption(), shadow, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        c.GetFont().SetColor(clGrayText);
      } else {
        c.GetFont().SetColor(lit ? clHighlightText : clMenuText);
      }
      c.DrawText(item->Caption(), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      if (item->Checked()) {
        // The check mark is two parallel strokes one pixel apart, drawn in a 12x12 box inside the
        // indent.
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
    // Separators and gaps between rows remove the highlight.
    SetHighlight(ItemAt({x, y}));
    TCustomControl::MouseMove(shift, x, y);
  }
  // Left and right buttons act alike.
  void WMLButtonDown(TMessage& m) override { PressAt(m); }
  void WMRButtonDown(TMessage& m) override { PressAt(m); }
  void WMLButtonUp(TMessage& m) override { ReleaseAt(m); }
  void WMRButtonUp(TMessage& m) override { ReleaseAt(m); }
  void WMCancelMode(TMessage& m) override {
    m.Result = 0;
    Close(nullptr);
  }
  void CMCancelMode(TMessage& m) override {
    // Closes unless the cancel mode was sent for this window itself, as named by LParam.
    if (reinterpret_cast<TControl*>(m.LParam) != this) Close(nullptr);
  }

  void KeyDown(uint16_t& key, TShiftState shift) override {
    switch (key) {
      case VK_UP: Step(-1); break;
      case VK_DOWN: Step(1); break;
      // Home starts before the first row and End after the last, so Step lands on the first or
      // last selectable row.
      case VK_HOME: highlight_ = -1; Step(1); break;
      case VK_END: highlight_ = static_cast<int>(shown_.size()); Step(-1); break;
      case VK_RETURN:
        if (highlight_ >= 0) Choose(highlight_);
        break;
      case VK_ESCAPE:
      case VK_MENU:
      case VK_TAB: Close(nullptr); break;
      // Keys not handled here are left untouched for the default handling; handled keys are
      // zeroed.
      default: return;
    }
    key = 0;
  }
  void KeyPress(char32_t& key) override {
    // Control characters are not accelerators.
    if (key < 32) return;
    for (int i = 0; i < static_cast<int>(shown_.size()); ++i) {
      // The first enabled row whose caption has the typed letter as its accelerator is chosen.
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
    // Separators cannot be highlighted.
    if (i >= 0 && shown_[static_cast<size_t>(i)]->IsLine()) i = -1;
    if (i == highlight_) return;
    highlight_ = i;
    Invalidate();
  }
  void Step(int delta) {
    int n = static_cast<int>(shown_.size());
    int i = highlight_;
    // Tries each row at most once, wrapping at both ends: with 3 rows, a highlight of 2 and delta
    // 1 gives 0. If no row is selectable, or the list is empty, the highlight stays.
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
    // A press inside only waits for the release. A press outside the client area, which arrives
    // because of the capture, closes without choosing.
    if (!GetClientRect().Contains({mm.XPos(), mm.YPos()})) Close(nullptr);
  }
  void ReleaseAt(TMessage& m) {
    TWMMouse mm{m};
    m.Result = 0;
    int i = ItemAt({mm.XPos(), mm.YPos()});
    // A release over a separator, a disabled row or outside any row keeps the menu open, so a
    // press can be dragged to an item before release.
    if (i >= 0 && Selectable(i)) Choose(i);
  }
  void Choose(int i) { Close(shown_[static_cast<size_t>(i)]); }

  TPopupMenu* menu_;
  std::vector<TMenuItem*> shown_;
  int highlight_ = -1;
  // Window that had the focus before ShowAt; restored by Close.
  HWND previousFocus_ = nullptr;
  bool closing_ = false;
};

}  // namespace ui
