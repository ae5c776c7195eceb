// TCustomListBox: items, selection, scrolling, painting, keyboard and mouse handling,
// incremental search, owner drawing and drag support.
#include "ui/stdctrls/list_box.h"

#include <algorithm>

#include "ui/controls/window_system.h"
#include "ui/core/class_builder.h"
#include "ui/graphics/text_metrics.h"
#include "ui/stdctrls/menus.h"
#include "ui/stdctrls/text_utils.h"

namespace ui {

// These are the names used for the Style property in the class information.
const TEnumInfo ListBoxStyleInfo("TListBoxStyle", {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable"});

const TClassInfo& TCustomListBox::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TCustomListBox>("TCustomListBox", &TCustomControl::ClassInfo())
          .Enum("BorderStyle", BorderStyleInfo, &TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle)
          .Default(bsSingle).Unpublished()
          .Property("IntegralHeight", &TCustomListBox::IntegralHeight, &TCustomListBox::SetIntegralHeight)
          .Default(false).Unpublished()
          .Property("ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight).Unpublished()
          .Property("Items", &TCustomListBox::Items, &TCustomListBox::SetItems).Unpublished()
          .Property("Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted).Default(false).Unpublished()
          .Enum("Style", ListBoxStyleInfo, &TCustomListBox::Style, &TCustomListBox::SetStyle)
          .Default(lbStandard).Unpublished()
          .Property("ItemIndex", &TCustomListBox::ItemIndex, &TCustomListBox::SetItemIndex).Unpublished()
          .Stored(false)
          .Property("TopIndex", &TCustomListBox::TopIndex, &TCustomListBox::SetTopIndex).Unpublished().Stored(false)
          .Event("OnDrawItem", &TCustomListBox::OnDrawItem).Unpublished()
          .Event("OnMeasureItem", &TCustomListBox::OnMeasureItem).Unpublished()
          .Build();
  return info;
}

TCustomListBox::TCustomListBox(TComponent* owner)
    : TCustomControl(owner), items_(std::make_unique<rtl::TStringList>()) {
  // Clicks come from selection changes, not from press and release.
  SetControlStyle({csCaptureMouse, csSetCaption, csDoubleClicks, csOpaque});
  // The default size is 121 by 97.
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
  // Every edit of the item list, from any source, ends in ItemsChanged.
  items_->OnChange = [this](rtl::TObject*) { ItemsChanged(); };
}

// OnChange is cleared so that destroying items_ cannot call ItemsChanged on a list box that is
// going away.
TCustomListBox::~TCustomListBox() { items_->OnChange = nullptr; }

void TCustomListBox::SetItems(rtl::TStrings* value) {
  // Items are copied with Assign; null or the list box's own list is ignored.
  if (value && value != items_.get()) items_->Assign(*value);
}

void TCustomListBox::ItemsChanged() {
  // A selection that no longer exists is cleared. Example: with itemIndex_ 8 and the list cut to 5
  // items, the index becomes -1.
  if (itemIndex_ >= Count()) itemIndex_ = -1;
  // The top is clamped because fewer items or other heights lower the highest valid top.
  topIndex_ = std::clamp(topIndex_, 0, MaxTopIndex());
  UpdateScrollBar();
  Invalidate();
}

void TCustomListBox::SetItemIndex(int value) {
  // Any index out of range, including -1, means no selection. Unlike SelectByUser, this path never
  // calls Click.
  if (value < 0 || value >= Count()) value = -1;
  if (value == itemIndex_) return;
  itemIndex_ = value;
  if (value >= 0) MakeVisible(value);
  Invalidate();
}

void TCustomListBox::SetTopIndex(int value) {
  value = std::clamp(value, 0, MaxTopIndex());
  if (value == topIndex_) return;
  topIndex_ = value;
  UpdateScrollBar();
  Invalidate();
}

int TCustomListBox::ItemHeight() const {
  // A standard list box without an explicit height uses the font's height, at least 1. Owner-draw
  // styles, or a height set once through SetItemHeight, use itemHeight_.
  if (style_ == lbStandard && !itemHeightSet_) return std::max(1, GetFontMetrics(*Font()).tmHeight);
  return itemHeight_;
}

void TCustomListBox::SetItemHeight(int value) {
  // Heights of zero or less are ignored, and once set the explicit height stays in force.
  if (value <= 0) return;
  itemHeight_ = value;
  itemHeightSet_ = true;
  // SetBounds with the current size re-applies integral height for the new item height.
  if (integralHeight_) SetBounds(Left(), Top(), Width(), Height());
  ItemsChanged();
}

void TCustomListBox::SetStyle(TListBoxStyle value) {
  if (style_ == value) return;
  style_ = value;
  ItemsChanged();
}

void TCustomListBox::SetIntegralHeight(bool value) {
  if (integralHeight_ == value) return;
  integralHeight_ = value;
  if (value) SetBounds(Left(), Top(), Width(), Height());
}

void TCustomListBox::SetSorted(bool value) {
  if (sorted_ == value) return;
  sorted_ = value;
  // Sorting is done by the string list itself; its change then arrives through ItemsChanged.
  items_->SetSorted(value);
}

void TCustomListBox::SetBorderStyle(TBorderStyle value) {
  if (borderStyle_ == value) return;
  borderStyle_ = value;
  // The border is a window style, so the handle is recreated, and integral height is recomputed
  // for the new border size.
  RecreateWnd();
  if (integralHeight_) SetBounds(Left(), Top(), Width(), Height());
}

void TCustomListBox::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  if (borderStyle_ == bsSingle) {
    // A 3D client edge is used with new-style controls and Ctl3D; otherwise a flat border.
    if (NewStyleControls && Ctl3D())
      params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      params.Style |= WS_BORDER;
  }
}

void TCustomListBox::CreateWnd() {
  TCustomControl::CreateWnd();
  // UpdateScrollBar does nothing without a handle, so the range is set here once the window
  // exists.
  UpdateScrollBar();
}

void TCustomListBox::CMCtl3DChanged(TMessage& m) {
  // Ctl3D decides between the client edge and the flat border, so a bordered list box needs a new
  // window.
  if (borderStyle_ == bsSingle) RecreateWnd();
  TCustomControl::CMCtl3DChanged(m);
}

void TCustomListBox::CMFontChanged(TMessage& m) {
  TCustomControl::CMFontChanged(m);
  if (integralHeight_) SetBounds(Left(), Top(), Width(), Height());
  ItemsChanged();
}

int TCustomListBox::BorderHeight() const {
  TCreateParams p;
  // The border is worked out from the styles CreateParams would give, so it is known even before a
  // window exists.
  const_cast<TCustomListBox*>(this)->CreateParamsForMetrics(p);
  TRect in = NonClientInsets(p.Style, p.ExStyle);
  return in.Top + in.Bottom;
}

void TCustomListBox::SetBounds(int left, int top, int width, int height) {
  if (integralHeight_ && style_ != lbOwnerDrawVariable && !IsLoading()) {
    int border = BorderHeight();
    int h = ItemHeight();
    // Example: height 90, border 4 and item height 16 give (86 / 16) = 5 rows and a height of 84.
    // At least one row is kept. Variable heights are skipped because rows differ in height.
    int rows = std::max(1, (height - border) / h);
    height = rows * h + border;
  }
  TCustomControl::SetBounds(left, top, width, height);
}

void TCustomListBox::Loaded() {
  TCustomControl::Loaded();
  // SetBounds skipped integral height while loading, so it is applied here.
  if (integralHeight_) SetBounds(Left(), Top(), Width(), Height());
}

// --- Geometry ---------------------------------------------------------------------

int TCustomListBox::ItemHeightOf(int index) const {
  // In the variable style each item starts from itemHeight_, OnMeasureItem may change it, and the
  // result is at least 1.
  if (style_ != lbOwnerDrawVariable) return ItemHeight();
  int h = itemHeight_;
  const_cast<TCustomListBox*>(this)->MeasureItem(index, h);
  return std::max(1, h);
}

void TCustomListBox::MeasureItem(int index, int& height) {
  if (OnMeasureItem) OnMeasureItem(this, index, height);
}

TRect TCustomListBox::ItemRect(int index) const {
  int w = ClientWidth();
  if (style_ != lbOwnerDrawVariable) {
    int h = ItemHeight();
    // Example: top 3, height 16, index 5 gives y = 32. Items above the top get negative y.
    return Bounds(0, (index - topIndex_) * h, w, h);
  }
  int y = 0;
  // In the variable style the heights are summed from the top down to the item, or subtracted for
  // items above the top.
  if (index >= topIndex_) {
    for (int i = topIndex_; i < index; ++i) y += ItemHeightOf(i);
  } else {
    for (int i = index; i < topIndex_; ++i) y -= ItemHeightOf(i);
  }
  return Bounds(0, y, w, ItemHeightOf(index));
}

int TCustomListBox::ItemAtPos(TPoint pos, bool existing) const {
  if (pos.X < 0 || pos.X >= ClientWidth() || pos.Y < 0) return -1;
  int y = 0;
  int i = topIndex_;
  for (; i < Count(); ++i) {
    int h = ItemHeightOf(i);
    if (pos.Y < y + h) return i;
    y += h;
  }
  // Below the last item, existing asks for -1; otherwise Count() is returned, one past the end.
  return existing ? -1 : Count();
}

int TCustomListBox::VisibleItemCount() const {
  int ch = ClientHeight();
  // Only whole rows are counted, at least 1. In the variable style an item cut off at the bottom
  // is not counted.
  if (style_ != lbOwnerDrawVariable) return std::max(1, ch / ItemHeight());
  int n = 0;
  int y = 0;
  for (int i = topIndex_; i < Count(); ++i) {
    y += ItemHeightOf(i);
    if (y > ch) break;
    ++n;
  }
  return std::max(1, n);
}

int TCustomListBox::MaxTopIndex() const {
  int ch = ClientHeight();
  // Example: 20 items in a 100-pixel client with 16-pixel items show 6 rows, so the top can reach
  // 14.
  if (style_ != lbOwnerDrawVariable) return std::max(0, Count() - std::max(1, ch / ItemHeight()));
  // The highest top that still shows the last item whole.
  int y = 0;
  int top = Count();
  while (top > 0 && y + ItemHeightOf(top - 1) <= ch) y += ItemHeightOf(--top);
  // When the last item alone is taller than the client, the top stops on that item. An empty list
  // gives 0.
  return std::min(top, std::max(0, Count() - 1));
}

void TCustomListBox::MakeVisible(int index) {
  // An item above the view becomes the new top. Below the view, the top moves down one item at a
  // time until the item's bottom fits, the top reaches the item or the maximum top is hit.
  if (index < topIndex_) {
    SetTopIndex(index);
    return;
  }
  int top = topIndex_;
  while (top < index && ItemRect(index).Bottom > ClientHeight() && top < MaxTopIndex()) {
    // topIndex_ is written directly, so nothing is invalidated here; the callers SetItemIndex and
    // SelectByUser repaint afterwards.
    topIndex_ = ++top;
  }
  topIndex_ = std::clamp(topIndex_, 0, MaxTopIndex());
  UpdateScrollBar();
}

void TCustomListBox::UpdateScrollBar() {
  // Without a handle there is no scroll bar, so CreateWnd calls this again later.
  if (!HandleAllocated()) return;
  int max = MaxTopIndex();
  int curMin = 0, curMax = 0;
  GetScrollRange(WindowHandle(), SB_VERT, &curMin, &curMax);
  // The range is counted in items, from 0 to the highest top, and is set only when it changed.
  if (curMax != max) SetScrollRange(WindowHandle(), SB_VERT, 0, max, true);
  // The position follows topIndex_ only while the list can scroll at all.
  if (max > 0 && GetScrollPos(WindowHandle(), SB_VERT) != topIndex_) SetScrollPos(WindowHandle(), SB_VERT, topIndex_, true);
}

void TCustomListBox::WMSize(TMessage& m) {
  TCustomControl::WMSize(m);
  // A new client height changes how many items fit, and with it the highest top.
  topIndex_ = std::clamp(topIndex_, 0, MaxTopIndex());
  UpdateScrollBar();
  Invalidate();
}

void TCustomListBox::WMVScroll(TMessage& m) {
  TWMScroll s{m};
  // A page is one less than the visible rows, so one item of the previous page stays in view.
  // Example: 6 visible rows give a page of 5.
  int page = std::max(1, VisibleItemCount() - 1);
  switch (s.ScrollCode()) {
    case SB_LINEUP: SetTopIndex(topIndex_ - 1); break;
    case SB_LINEDOWN: SetTopIndex(topIndex_ + 1); break;
    case SB_PAGEUP: SetTopIndex(topIndex_ - page); break;
    case SB_PAGEDOWN: SetTopIndex(topIndex_ + page); break;
    case SB_THUMBPOSITION:
    // The thumb position is already an item index, because the range is in items.
    case SB_THUMBTRACK: SetTopIndex(s.Pos()); break;
    case SB_TOP: SetTopIndex(0); break;
    case SB_BOTTOM: SetTopIndex(MaxTopIndex()); break;
    default: break;
  }
  m.Result = 0;
}

// --- Painting ---------------------------------------------------------------------

void TCustomListBox::Paint() {
  TCanvas& c = *Canvas();
  TRect client = GetClientRect();
  c.GetBrush().SetColor(Color());
  c.GetBrush().SetStyle(bsSolid);
  c.FillRect(client);
  // With no selection the focus rectangle goes on item 0.
  int caret = itemIndex_ >= 0 ? itemIndex_ : 0;
  bool focused = Focused();
  for (int i = topIndex_; i < Count(); ++i) {
    TRect r = ItemRect(i);
    // Drawing stops at the first item that starts below the client area.
    if (r.Top >= client.Bottom) break;
    TOwnerDrawState state;
    if (i == itemIndex_) state.Include(odSelected);
    if (focused && i == caret) state.Include(odFocused);
    if (!Enabled()) state.Include(odDisabled);
    c.GetFont().Assign(*Font());
    // The brush and font colours are set before DrawItem, so OnDrawItem receives a prepared
    // canvas.
    if (state.Contains(odSelected)) {
      c.GetBrush().SetColor(clHighlight);
      c.GetFont().SetColor(clHighlightText);
    } else {
      c.GetBrush().SetColor(Color());
      if (!Enabled()) c.GetFont().SetColor(clGrayText);
    }
    c.GetBrush().SetStyle(bsSolid);
    c.FillRect(r);
    DrawItem(i, r, state);
    if (state.Contains(odFocused)) c.DrawFocusRect(r);
  }
  // A focused empty list still shows a focus rectangle one row high.
  if (focused && Count() == 0) c.DrawFocusRect(Bounds(0, 0, client.Width(), ItemHeight()));
}

void TCustomListBox::DrawItem(int index, TRect rect, TOwnerDrawState state) {
  // Owner-draw styles without an OnDrawItem handler fall back to plain text.
  if (style_ != lbStandard && OnDrawItem) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  TCanvas& c = *Canvas();
  std::string text = items_->Get(index);
  // The text is centred vertically. Empty text is measured as "0" so the line height stays the
  // same.
  int y = rect.Top + (rect.Height() - c.TextHeight(text.empty() ? "0" : text)) / 2;
  // TextRect clips the text to the item, two pixels in from the left.
  c.TextRect(rect, rect.Left + 2, y, text);
}

// --- Input ------------------------------------------------------------------------

void TCustomListBox::WMGetDlgCode(TMessage& m) { m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

void TCustomListBox::WMSetFocus(TMessage& m) {
  TCustomControl::WMSetFocus(m);
  // The focus rectangle depends on Focused(), so both focus changes repaint.
  Invalidate();
}

void TCustomListBox::WMKillFocus(TMessage& m) {
  TCustomControl::WMKillFocus(m);
  Invalidate();
}

// Click fires only when the index changes; choosing the selected item again only scrolls it into
// view.
void TCustomListBox::SelectByUser(int index) {
  if (index < 0 || index >= Count()) return;
  bool changed = index != itemIndex_;
  itemIndex_ = index;
  MakeVisible(index);
  Invalidate();
  if (changed) Click();
}

void TCustomListBox::NavigateByKey(uint16_t key, TShiftState shift) {
  if (Count() == 0) return;
  int page = std::max(1, VisibleItemCount() - 1);
  int cur = itemIndex_;
  int next = cur;
  switch (key) {
    case VK_UP:
    // With no selection, any of these keys selects item 0. Left and Right act like Up and Down.
    case VK_LEFT: next = cur < 0 ? 0 : cur - 1; break;
    case VK_DOWN:
    case VK_RIGHT: next = cur < 0 ? 0 : cur + 1; break;
    case VK_PRIOR: next = cur < 0 ? 0 : cur - page; break;
    case VK_NEXT: next = cur < 0 ? 0 : cur + page; break;
    case VK_HOME: next = 0; break;
    case VK_END: next = Count() - 1; break;
    default: return;
  }
  // Every move is clamped. Example: at item 2 with a page of 5, Page Down asks for 7; at item 1,
  // Page Up asks for -4 and lands on 0.
  SelectByUser(std::clamp(next, 0, Count() - 1));
}

void TCustomListBox::SearchByChar(char32_t ch) {
  // Find gets the current index, the typed character and the tick count; a negative result leaves
  // the selection unchanged.
  int found = search_.Find(*items_, itemIndex_, ch, GetTickCount());
  if (found >= 0) SelectByUser(found);
}

void TCustomListBox::DefaultHandler(TMessage& m) {
  switch (m.Msg) {
    case WM_KEYDOWN:
      // The popup-menu key is tried first, and only if no menu opens does the key navigate.
      if (!ShowPopupMenuByKey(this, static_cast<uint16_t>(m.WParam), KeyDataToShiftState(m.LParam)))
        NavigateByKey(static_cast<uint16_t>(m.WParam), KeyDataToShiftState(m.LParam));
      // Keys and characters are fully handled here and are not passed to the base handler.
      m.Result = 0;
      return;
    case WM_CHAR:
      SearchByChar(static_cast<char32_t>(m.WParam));
      m.Result = 0;
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (CanFocus() && !Focused()) SetFocus();
      TWMMouse mm{m};
      // A click below the last item selects nothing but still starts tracking.
      int i = ItemAtPos({mm.XPos(), mm.YPos()}, true);
      if (i >= 0) SelectByUser(i);
      tracking_ = true;
      if (m.Msg == WM_LBUTTONDBLCLK) DblClick();
      m.Result = 0;
      return;
    }
    case WM_MOUSEMOVE:
      // Once a drag begins, tracking ends, so moving the mouse no longer changes the selection.
      if (tracking_ && Dragging()) tracking_ = false;
      if (tracking_ && MouseCapture() && Count() > 0) {
        TWMMouse mm{m};
        int y = mm.YPos();
        int i;
        // Above the client area the item before the top is selected, and below it the item just
        // past the visible rows. MakeVisible then scrolls one step.
        if (y < 0) {
          i = std::max(0, topIndex_ - 1);
        } else if (y >= ClientHeight()) {
          i = std::min(Count() - 1, topIndex_ + VisibleItemCount());
        } else {
          // x is clamped so the mouse can leave at the side and still select by y. Past the last
          // item, Count() is brought down to the last index.
          i = ItemAtPos({std::clamp(mm.XPos(), 0, ClientWidth() - 1), y}, false);
          i = std::min(i, Count() - 1);
        }
        SelectByUser(i);
      }
      m.Result = 0;
      return;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
      // Releasing the button or cancelling a mode ends tracking; the base handler still processes
      // the message.
      tracking_ = false;
      TCustomControl::DefaultHandler(m);
      return;
    default:
      TCustomControl::DefaultHandler(m);
  }
}

// --- TListBox ---------------------------------------------------------------------

const TClassInfo& TListBox::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TListBox>("TListBox", &TCustomListBox::ClassInfo())
          .Republish("Align").Republish("BorderStyle").Republish("Color").Republish("Ctl3D")
          .Republish("DragCursor").Republish("DragMode").Republish("Enabled").Republish("Font")
          .Republish("IntegralHeight").Republish("ItemHeight").Republish("Items").Republish("ParentColor")
          .Republish("ParentCtl3D").Republish("ParentFont").Republish("ParentShowHint").Republish("PopupMenu")
          .Republish("ShowHint").Republish("Sorted").Republish("Style").Republish("TabOrder")
          .Republish("TabStop").Default(true).Republish("Visible")
          .Republish("OnClick").Republish("OnDblClick").Republish("OnDragDrop").Republish("OnDragOver")
          .Republish("OnDrawItem").Republish("OnEndDrag").Republish("OnEnter").Republish("OnExit")
          .Republish("OnKeyDown").Republish("OnKeyPress").Republish("OnKeyUp").Republish("OnMeasureItem")
          .Republish("OnMouseDown").Republish("OnMouseMove").Republish("OnMouseUp").Republish("OnStartDrag")
          .Build();
  return info;
}

// TListBox adds no behaviour; it only publishes the inherited properties.
TListBox::TListBox(TComponent* owner) : TCustomListBox(owner) {}

}  // namespace ui
