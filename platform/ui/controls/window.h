// Windows of the layer: a TWindow is what a windowed control's handle points to. It
// holds the style bits its control asked for in CreateParams, the two scroll bars of
// its non-client area and, for top-level and pop-up windows, the host window it is
// shown in. The free functions are the classic window services on these handles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/host.h"
#include "ui/controls/messages.h"
#include "ui/graphics/geometry.h"

namespace ui {

class TWinControl;

// Window styles.
enum : uint32_t {
  WS_OVERLAPPED = 0x00000000,
  WS_POPUP = 0x80000000,
  WS_CHILD = 0x40000000,
  WS_MINIMIZE = 0x20000000,
  WS_VISIBLE = 0x10000000,
  WS_DISABLED = 0x08000000,
  WS_CLIPSIBLINGS = 0x04000000,
  WS_CLIPCHILDREN = 0x02000000,
  WS_MAXIMIZE = 0x01000000,
  WS_CAPTION = 0x00C00000,  // WS_BORDER | WS_DLGFRAME
  WS_BORDER = 0x00800000,
  WS_DLGFRAME = 0x00400000,
  WS_VSCROLL = 0x00200000,
  WS_HSCROLL = 0x00100000,
  WS_SYSMENU = 0x00080000,
  WS_THICKFRAME = 0x00040000,
  WS_GROUP = 0x00020000,
  WS_TABSTOP = 0x00010000,
  WS_MINIMIZEBOX = 0x00020000,
  WS_MAXIMIZEBOX = 0x00010000,
};

// Extended window styles.
enum : uint32_t {
  WS_EX_DLGMODALFRAME = 0x00000001,
  WS_EX_TOPMOST = 0x00000008,
  WS_EX_TOOLWINDOW = 0x00000080,
  WS_EX_WINDOWEDGE = 0x00000100,
  WS_EX_CLIENTEDGE = 0x00000200,
  WS_EX_STATICEDGE = 0x00020000,
  WS_EX_APPWINDOW = 0x00040000,
};

// Window class styles.
enum : uint32_t {
  CS_VREDRAW = 0x0001,
  CS_HREDRAW = 0x0002,
  CS_DBLCLKS = 0x0008,
  CS_SAVEBITS = 0x0800,
};

// What CreateParams fills in before a control's window is made.
struct TCreateParams {
  std::string Caption;
  uint32_t Style = 0;
  uint32_t ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  TWinControl* WndParent = nullptr;
  uint32_t WindowClassStyle = 0;
  std::string WinClassName;
};

// One scroll bar of a window.
struct TScrollBarState {
  int Min = 0;
  int Max = 0;
  unsigned Page = 0;
  int Pos = 0;
  int TrackPos = 0;       // thumb position while it is dragged
  bool Visible = false;
  bool Tracking = false;  // the thumb is being dragged
};

class TWindow {
 public:
  explicit TWindow(TWinControl* control) : control_(control) {}
  TWinControl* Control() const { return control_; }
  uint32_t Style() const { return style_; }
  uint32_t ExStyle() const { return exStyle_; }
  uint32_t ClassStyle() const { return classStyle_; }
  void SetStyles(uint32_t style, uint32_t exStyle, uint32_t classStyle) {
    style_ = style;
    exStyle_ = exStyle;
    classStyle_ = classStyle;
  }
  void SetStyle(uint32_t style) { style_ = style; }
  bool IsPopup() const { return (style_ & WS_POPUP) != 0; }
  TScrollBarState& ScrollBar(int bar) { return bar == 1 ? vert_ : horz_; }
  const TScrollBarState& ScrollBar(int bar) const { return bar == 1 ? vert_ : horz_; }

  host::THostWindow* HostWindow() const { return hostWindow_.get(); }
  void SetHostWindow(std::unique_ptr<host::THostWindow> w) { hostWindow_ = std::move(w); }

  // The region waiting to be painted, in surface coordinates (top-level windows only).
  TRect& Dirty() { return dirty_; }
  // The region drawn outside a paint pass, waiting only to be shown.
  TRect& Unpresented() { return unpresented_; }

 private:
  TWinControl* control_;
  uint32_t style_ = 0;
  uint32_t exStyle_ = 0;
  uint32_t classStyle_ = 0;
  TScrollBarState vert_;
  TScrollBarState horz_;
  std::unique_ptr<host::THostWindow> hostWindow_;
  TRect dirty_;
  TRect unpresented_;
};

using HWND = TWindow*;

// --- System metrics ----------------------------------------------------------------

enum : int {
  SM_CXSCREEN = 0,
  SM_CYSCREEN = 1,
  SM_CXVSCROLL = 2,
  SM_CYHSCROLL = 3,
  SM_CYCAPTION = 4,
  SM_CXBORDER = 5,
  SM_CYBORDER = 6,
  SM_CXDLGFRAME = 7,
  SM_CYDLGFRAME = 8,
  SM_CYVTHUMB = 9,
  SM_CXHTHUMB = 10,
  SM_CXICON = 11,
  SM_CYICON = 12,
  SM_CXCURSOR = 13,
  SM_CYCURSOR = 14,
  SM_CYMENU = 15,
  SM_CYVSCROLL = 20,
  SM_CXHSCROLL = 21,
  SM_CXMIN = 28,
  SM_CYMIN = 29,
  SM_CXFRAME = 32,
  SM_CYFRAME = 33,
  SM_CXDOUBLECLK = 36,
  SM_CYDOUBLECLK = 37,
  SM_CXEDGE = 45,
  SM_CYEDGE = 46,
  SM_CYSMCAPTION = 51,
  SM_CXDRAG = 68,
  SM_CYDRAG = 69,
};

// The metric's value: the classic desktop's sizes (16-pixel scroll bars, 18-pixel
// captions, 2-pixel client edges); screen sizes come from the host.
int GetSystemMetrics(int index);
// Milliseconds between two presses that make a double click.
unsigned GetDoubleClickTime();

// Grows rect (client coordinates) to the window rectangle that has it as its client
// area, for the border styles of this layer (borders, dialog and sizing frames,
// captions, client and static edges).
bool AdjustWindowRectEx(TRect& rect, uint32_t style, bool hasMenu, uint32_t exStyle);

// --- Scroll bars -------------------------------------------------------------------

enum : unsigned {
  SIF_RANGE = 0x0001,
  SIF_PAGE = 0x0002,
  SIF_POS = 0x0004,
  SIF_DISABLENOSCROLL = 0x0008,
  SIF_TRACKPOS = 0x0010,
  SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS,
};

struct SCROLLINFO {
  unsigned fMask = 0;
  int nMin = 0;
  int nMax = 0;
  unsigned nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};

// A range of min..max with max > min shows the bar, an empty one (min = max) hides
// it; the position is kept inside the range. Fails (false, 0) on a null handle.
bool SetScrollRange(HWND wnd, int bar, int min, int max, bool redraw);
bool GetScrollRange(HWND wnd, int bar, int* min, int* max);
// Returns the previous position.
int SetScrollPos(HWND wnd, int bar, int pos, bool redraw);
int GetScrollPos(HWND wnd, int bar);
// Returns the new position.
int SetScrollInfo(HWND wnd, int bar, const SCROLLINFO& info, bool redraw);
bool GetScrollInfo(HWND wnd, int bar, SCROLLINFO& info);
bool ShowScrollBar(HWND wnd, int bar, bool show);

// --- Timers, capture, focus, messages ----------------------------------------------

// Starts or restarts timer id of the window: WM_TIMER every ms milliseconds of the
// host clock. Returns id, or 0 on a null handle.
unsigned SetTimer(HWND wnd, unsigned id, unsigned ms);
bool KillTimer(HWND wnd, unsigned id);
// Milliseconds of the host clock.
uint32_t GetTickCount();

HWND SetCapture(HWND wnd);
bool ReleaseCapture();
HWND GetCapture();

HWND GetFocus();
HWND SetFocus(HWND wnd);
HWND GetActiveWindow();

LRESULT SendMessage(HWND wnd, unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
bool PostMessage(HWND wnd, unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);

// --- Geometry and painting ---------------------------------------------------------

// Marks part of the client area (all of it for a null rect) for painting.
bool InvalidateRect(HWND wnd, const TRect* rect, bool erase);
// Paints whatever is marked in the window's top-level window now.
bool UpdateWindow(HWND wnd);
bool GetClientRect(HWND wnd, TRect& rect);
// The window's rectangle in screen coordinates.
bool GetWindowRect(HWND wnd, TRect& rect);
bool ClientToScreen(HWND wnd, TPoint& point);
bool ScreenToClient(HWND wnd, TPoint& point);
bool IsWindowVisible(HWND wnd);
bool IsWindowEnabled(HWND wnd);

inline HWND const HWND_TOP = nullptr;
enum : unsigned {
  SWP_NOSIZE = 0x0001,
  SWP_NOMOVE = 0x0002,
  SWP_NOZORDER = 0x0004,
  SWP_NOREDRAW = 0x0008,
  SWP_NOACTIVATE = 0x0010,
  SWP_SHOWWINDOW = 0x0040,
  SWP_HIDEWINDOW = 0x0080,
};
bool SetWindowPos(HWND wnd, HWND insertAfter, int x, int y, int cx, int cy, unsigned flags);

enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWNOACTIVATE = 4, SW_SHOW = 5, SW_SHOWNA = 8 };
bool ShowWindow(HWND wnd, int command);

// Key state as the classic call reports it: negative (high bit set) while the key is
// held. Only the modifier keys and mouse buttons are tracked.
int16_t GetKeyState(int virtualKey);

// The sizes of the non-client parts of a window with these styles (borders, edges,
// caption) on each side.
TRect NonClientInsets(uint32_t style, uint32_t exStyle);

}  // namespace ui
