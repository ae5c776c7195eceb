// The classic window services on the layer's windows: metrics, non-client sizes,
// scroll-bar state, geometry, invalidation, placement and visibility.
#include <algorithm>

#include "ui/controls/window_internal.h"
#include "ui/controls/win_control.h"
#include "ui/controls/window.h"
#include "ui/controls/window_system.h"

namespace ui {

// Implements the classic window calls on the layer's windows, with sizes from a fixed metrics
// table and, for the screen, the host; any other index gives 0. NonClientInsets turns style bits
// into frame, caption and edge widths, and window-rect adjustment, scroll-bar placement and frame
// painting build on it. Scroll-bar calls keep each bar's position in range and show or hide the
// bar as its range and page demand, which changes the client area and sends WM_SIZE. Invalidation
// only grows the top-level window's Dirty rectangle; painting happens in UpdateWindow or a later
// painting pass.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return CurrentHost().ScreenWidth();
    case SM_CYSCREEN: return CurrentHost().ScreenHeight();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 18;
    case SM_CYSMCAPTION: return 15;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 19;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    default: return 0;
  }
}

unsigned GetDoubleClickTime() {
  // Without an installed host 500 ms is returned instead of creating one, as CurrentHost would.
  return HostInstalled() ? static_cast<unsigned>(CurrentHost().DoubleClickTime()) : 500u;
}

// Widths per side in a TRect, thicknesses rather than coordinates; one frame kind applies, thick
// first. E.g. WS_THICKFRAME with a caption and WS_EX_CLIENTEDGE gives 4+2 = 6 on the sides and
// bottom and 4+18+2 = 24 on top.
TRect NonClientInsets(uint32_t style, uint32_t exStyle) {
  int frame = 0;
  if (style & WS_THICKFRAME) {
    frame = GetSystemMetrics(SM_CXFRAME);
  } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    frame = GetSystemMetrics(SM_CXDLGFRAME);
  } else if (style & WS_BORDER) {
    frame = GetSystemMetrics(SM_CXBORDER);
  }
  TRect r{frame, frame, frame, frame};
  // Every bit of WS_CAPTION must be set for a caption.
  if ((style & WS_CAPTION) == WS_CAPTION)
    r.Top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  int edge = 0;
  if (exStyle & WS_EX_CLIENTEDGE) edge += GetSystemMetrics(SM_CXEDGE);
  if (exStyle & WS_EX_STATICEDGE) edge += GetSystemMetrics(SM_CXBORDER);
  r.Left += edge;
  r.Top += edge;
  r.Right += edge;
  r.Bottom += edge;
  return r;
}

bool AdjustWindowRectEx(TRect& rect, uint32_t style, bool hasMenu, uint32_t exStyle) {
  TRect in = NonClientInsets(style, exStyle);
  rect.Left -= in.Left;
  rect.Top -= in.Top;
  rect.Right += in.Right;
  rect.Bottom += in.Bottom;
  // A menu bar adds to the top only; the call reports success in every case.
  if (hasMenu) rect.Top -= GetSystemMetrics(SM_CYMENU);
  return true;
}

// --- Scroll bars -------------------------------------------------------------------

namespace {

bool ValidBar(HWND wnd, int bar) { return IsWindow(wnd) && (bar == SB_HORZ || bar == SB_VERT); }

// The largest position the bar allows: with a page, the last page's first line.
int MaxScrollPos(const TScrollBarState& sb) {
  int maxPos = sb.Max;
  // E.g. Max 99, Page 25 gives 75; a page larger than the range falls back to Min.
  if (sb.Page > 0) maxPos = sb.Max - static_cast<int>(sb.Page) + 1;
  return std::max(sb.Min, maxPos);
}

// Shows or hides a bar after its range changed; the window's client area changes
// with it, so the control hears WM_SIZE as from a resize.
void UpdateBarVisibility(HWND wnd, int bar, bool redraw) {
  TScrollBarState& sb = wnd->ScrollBar(bar);
  // With a page the bar shows when the range holds more than one page: Min 0, Max 99 with Page 100
  // stays hidden, with Page 99 it shows. Without a page any non-empty range shows it.
  bool show = sb.Page > 0 ? (sb.Max - sb.Min + 1) > static_cast<int>(sb.Page) : sb.Max > sb.Min;
  uint32_t flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  if (show != sb.Visible) {
    sb.Visible = show;
    wnd->SetStyle(show ? (wnd->Style() | flag) : (wnd->Style() & ~flag));
    TWinControl* c = wnd->Control();
    TRect cr = c->GetClientRect();
    // The control hears WM_SIZE with the client size read after the change, reported as a restore.
    c->Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(cr.Width(), cr.Height()));
    InvalidateWindowFrame(wnd);
  } else if (redraw) {
    InvalidateWindowFrame(wnd);
  }
}

}  // namespace

bool SetScrollRange(HWND wnd, int bar, int min, int max, bool redraw) {
  if (!ValidBar(wnd, bar)) return false;
  TScrollBarState& sb = wnd->ScrollBar(bar);
  sb.Min = min;
  // Max is raised to at least min, then the current position is pulled into the new range.
  sb.Max = std::max(min, max);
  sb.Pos = std::clamp(sb.Pos, sb.Min, MaxScrollPos(sb));
  UpdateBarVisibility(wnd, bar, redraw);
  return true;
}

bool GetScrollRange(HWND wnd, int bar, int* min, int* max) {
  if (!ValidBar(wnd, bar)) return false;
  const TScrollBarState& sb = wnd->ScrollBar(bar);
  if (min) *min = sb.Min;
  if (max) *max = sb.Max;
  return true;
}

int SetScrollPos(HWND wnd, int bar, int pos, bool redraw) {
  if (!ValidBar(wnd, bar)) return 0;
  TScrollBarState& sb = wnd->ScrollBar(bar);
  int old = sb.Pos;
  // The old position is returned; the new one is clamped, e.g. Min 0, Max 99, Page 25 and pos 90
  // stores 75. Only a visible bar is repainted.
  sb.Pos = std::clamp(pos, sb.Min, MaxScrollPos(sb));
  if (redraw && sb.Visible) InvalidateWindowFrame(wnd);
  return old;
}

int GetScrollPos(HWND wnd, int bar) { return ValidBar(wnd, bar) ? wnd->ScrollBar(bar).Pos : 0; }

int SetScrollInfo(HWND wnd, int bar, const SCROLLINFO& info, bool redraw) {
  if (!ValidBar(wnd, bar)) return 0;
  TScrollBarState& sb = wnd->ScrollBar(bar);
  // Fields not named in fMask keep their values; the position is clamped after every change, so a
  // new range or page can move it even without SIF_POS. The resulting position is returned.
  if (info.fMask & SIF_RANGE) {
    sb.Min = info.nMin;
    sb.Max = std::max(info.nMin, info.nMax);
  }
  if (info.fMask & SIF_PAGE) sb.Page = info.nPage;
  if (info.fMask & SIF_POS) sb.Pos = info.nPos;
  sb.Pos = std::clamp(sb.Pos, sb.Min, MaxScrollPos(sb));
  UpdateBarVisibility(wnd, bar, redraw);
  return sb.Pos;
}

bool GetScrollInfo(HWND wnd, int bar, SCROLLINFO& info) {
  if (!ValidBar(wnd, bar)) return false;
  const TScrollBarState& sb = wnd->ScrollBar(bar);
  if (info.fMask & SIF_RANGE) {
    info.nMin = sb.Min;
    info.nMax = sb.Max;
  }
  if (info.fMask & SIF_PAGE) info.nPage = sb.Page;
  if (info.fMask & SIF_POS) info.nPos = sb.Pos;
  // While dragging, the tracked position; otherwise the committed one.
  if (info.fMask & SIF_TRACKPOS) info.nTrackPos = sb.Tracking ? sb.TrackPos : sb.Pos;
  return true;
}

bool ShowScrollBar(HWND wnd, int bar, bool show) {
  if (!IsWindow(wnd)) return false;
  for (int b : {SB_HORZ, SB_VERT}) {
    // SB_BOTH takes both bars. Forcing visibility here skips the range rule, so a later range or
    // page change may flip it back.
    if (bar != b && bar != SB_BOTH) continue;
    TScrollBarState& sb = wnd->ScrollBar(b);
    if (sb.Visible == show) continue;
    sb.Visible = show;
    uint32_t flag = b == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    wnd->SetStyle(show ? (wnd->Style() | flag) : (wnd->Style() & ~flag));
    TRect cr = wnd->Control()->GetClientRect();
    wnd->Control()->Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(cr.Width(), cr.Height()));
  }
  // The frame is invalidated even when no bar changed.
  InvalidateWindowFrame(wnd);
  return true;
}

// --- Geometry ----------------------------------------------------------------------

bool GetClientRect(HWND wnd, TRect& rect) {
  if (!IsWindow(wnd)) return false;
  TRect cr = wnd->Control()->GetClientRect();
  rect = {0, 0, cr.Width(), cr.Height()};
  return true;
}

bool GetWindowRect(HWND wnd, TRect& rect) {
  if (!IsWindow(wnd)) return false;
  TWinControl* c = wnd->Control();
  TPoint origin{c->Left(), c->Top()};
  // A child's Left/Top are relative to its parent's client area; a pop-up's are already screen
  // coordinates.
  if (c->Parent() && !wnd->IsPopup()) origin = c->Parent()->ClientToScreen(origin);
  rect = Bounds(origin.X, origin.Y, c->Width(), c->Height());
  return true;
}

bool ClientToScreen(HWND wnd, TPoint& point) {
  if (!IsWindow(wnd)) return false;
  point = wnd->Control()->ClientToScreen(point);
  return true;
}

bool ScreenToClient(HWND wnd, TPoint& point) {
  if (!IsWindow(wnd)) return false;
  point = wnd->Control()->ScreenToClient(point);
  return true;
}

bool IsWindowVisible(HWND wnd) { return IsWindow(wnd) && wnd->Control()->Showing(); }

bool IsWindowEnabled(HWND wnd) { return IsWindow(wnd) && wnd->Control()->Enabled(); }

bool InvalidateRect(HWND wnd, const TRect* rect, bool) {
  // The erase flag is ignored. The rectangle is in client coordinates and clipped to the client
  // area; an empty result or a tree without a host surface still reports success.
  if (!IsWindow(wnd)) return false;
  TWinControl* c = wnd->Control();
  TRect cr = c->GetClientRect();
  TRect r = rect ? IntersectRect(*rect, cr) : cr;
  if (r.IsEmpty()) return true;
  HWND top = TopLevelWindow(wnd);
  if (!top || !top->HostWindow()) return true;
  // Client coordinates of wnd to the top-level window's surface.
  TPoint origin = c->ClientOrigin();
  TPoint topOrigin = WindowScreenOrigin(top);
  TRect onSurface = OffsetRect(r, origin.X - topOrigin.X, origin.Y - topOrigin.Y);
  top->Dirty() = UnionRect(top->Dirty(), onSurface);
  return true;
}

bool UpdateWindow(HWND wnd) {
  HWND top = TopLevelWindow(wnd);
  // With nothing pending no painting is done, and the result is just whether wnd exists.
  if (!top || !top->HostWindow() || top->Dirty().IsEmpty()) return IsWindow(wnd);
  PaintTopLevelWindow(top);
  return true;
}

// The insert-after window is ignored; any z-order change only raises the host window, and only if
// it is visible.
bool SetWindowPos(HWND wnd, HWND, int x, int y, int cx, int cy, unsigned flags) {
  if (!IsWindow(wnd)) return false;
  TWinControl* c = wnd->Control();
  int nx = (flags & SWP_NOMOVE) ? c->Left() : x;
  int ny = (flags & SWP_NOMOVE) ? c->Top() : y;
  int nw = (flags & SWP_NOSIZE) ? c->Width() : cx;
  int nh = (flags & SWP_NOSIZE) ? c->Height() : cy;
  // SetBounds is called only when position or size actually changes.
  if (nx != c->Left() || ny != c->Top() || nw != c->Width() || nh != c->Height()) c->SetBounds(nx, ny, nw, nh);
  if (flags & SWP_SHOWWINDOW) ShowWindow(wnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(wnd, SW_HIDE);
  if (!(flags & SWP_NOZORDER))
    if (auto* hw = wnd->HostWindow(); hw && hw->Visible()) hw->Raise();
  return true;
}

bool ShowWindow(HWND wnd, int command) {
  if (!IsWindow(wnd)) return false;
  bool wasVisible = wnd->Control()->Visible();
  // Every command except SW_HIDE shows the control; the prior visibility is returned, not success.
  wnd->Control()->SetVisible(command != SW_HIDE);
  return wasVisible;
}

}  // namespace ui
