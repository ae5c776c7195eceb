// Routing of host input to controls: hit testing, capture, activation, double
// clicks, scroll-bar tracking, dialog keys and character translation.
#include "ui/controls/input_router.h"

#include <algorithm>
#include <cwctype>

#include "ui/controls/application.h"
#include "ui/controls/drag_drop.h"
#include "ui/controls/form.h"
#include "ui/controls/hint_window.h"
#include "ui/controls/screen.h"
#include "ui/controls/win_control.h"
#include "ui/controls/window_internal.h"
#include "ui/controls/window_system.h"

namespace ui {

// The process has one router, created on the first call as a function-local static and returned by
// reference to every caller after that.
TInputRouter& InputRouter() {
  static TInputRouter router;
  return router;
}

// Free-function wrapper so scroll-bar painting can ask which part is held without reaching the
// router object; the answer comes from PressedPart.
int PressedScrollPart(HWND wnd, int bar) { return InputRouter().PressedPart(wnd, bar); }

namespace {

// Timer id for the scroll auto-repeat, registered with &scroll_ as its owner. The first repeat
// waits kScrollFirstDelay and later repeats wait kScrollRepeatDelay, in the units SetTimerCallback
// takes.
constexpr unsigned kScrollRepeatId = 1;
constexpr unsigned kScrollFirstDelay = 400;
constexpr unsigned kScrollRepeatDelay = 100;

// Maps host shift bits onto the MK_ flags of mouse messages; for example hsLeft|hsCtrl gives
// MK_LBUTTON|MK_CONTROL = 0x0009.
WPARAM MouseKeys(unsigned shift) {
  WPARAM k = 0;
  if (shift & host::hsLeft) k |= MK_LBUTTON;
  if (shift & host::hsRight) k |= MK_RBUTTON;
  if (shift & host::hsMiddle) k |= MK_MBUTTON;
  if (shift & host::hsShift) k |= MK_SHIFT;
  if (shift & host::hsCtrl) k |= MK_CONTROL;
  if (shift & host::hsAlt) k |= MK_ALT;
  return k;
}

// Any button other than Left or Right counts as the middle one.
unsigned ButtonBit(host::THostButton b) {
  switch (b) {
    case host::THostButton::Left: return host::hsLeft;
    case host::THostButton::Right: return host::hsRight;
    default: return host::hsMiddle;
  }
}

// The cursor a control shows: its own, else its parent's (crDefault passes it on).
host::THostCursor HostCursorOf(const TControl* c) {
  // If c is null, or every ancestor keeps crDefault, the loop ends with crDefault and the switch's
  // default case yields Arrow.
  TCursor cursor = crDefault;
  for (; c && cursor == crDefault; c = c->Parent()) cursor = c->Cursor();
  switch (cursor) {
    case crIBeam: return host::THostCursor::IBeam;
    case crHourGlass:
    case crSQLWait:
    case crAppStart: return host::THostCursor::Wait;
    case crCross: return host::THostCursor::Cross;
    case crSizeWE:
    case crHSplit: return host::THostCursor::SizeWE;
    case crSizeNS:
    case crVSplit: return host::THostCursor::SizeNS;
    case crSizeAll: return host::THostCursor::SizeAll;
    case crHandPoint: return host::THostCursor::Hand;
    case crNo:
    case crNoDrop: return host::THostCursor::No;
    case crDrag:
    case crMultiDrag: return host::THostCursor::Drag;
    default: return host::THostCursor::Arrow;
  }
}

// The window's rectangle in screen coordinates, built from its screen origin and its control's
// width and height.
TRect WindowScreenRect(HWND w) {
  TPoint o = WindowScreenOrigin(w);
  return Bounds(o.X, o.Y, w->Control()->Width(), w->Control()->Height());
}

// Runs an input handler; exceptions go to the application's display.
template <class F>
void Guarded(F&& f) {
  // Only std::exception is caught, so anything else still propagates to the host's caller. The
  // handler gets no sender (nullptr).
  try {
    f();
  } catch (const std::exception& e) {
    Application->HandleException(nullptr, e);
  }
}

}  // namespace

int TInputRouter::PressedPart(HWND wnd, int bar) const {
  // Reports nothing unless wnd and bar are the ones being tracked.
  if (scroll_.wnd != wnd || scroll_.bar != bar) return 0;
  // The thumb (5) stays pressed while it is dragged even if the pointer leaves it. The arrows and
  // track parts count as pressed only while the pointer is over them.
  if (scroll_.part == 5) return 5;
  return scroll_.inside ? scroll_.part : 0;
}

// --- Hit testing ---------------------------------------------------------------------

HWND TInputRouter::WindowAt(HWND top, TPoint screen) const {
  // Descends one level at a time. A point outside a window's client rect belongs to that window's
  // non-client area, so the walk stops there. Children are tried from the last index down, and the
  // first one whose screen rect holds the point wins. Pop-ups are skipped because ControlAtScreen
  // treats them as tops of their own.
  HWND w = top;
  for (;;) {
    TWinControl* c = w->Control();
    TPoint client = c->ScreenToClient(screen);
    if (!c->GetClientRect().Contains(client)) return w;
    HWND next = nullptr;
    for (int i = c->ControlCount() - 1; i >= 0 && !next; --i) {
      auto* child = dynamic_cast<TWinControl*>(c->Controls(i));
      if (!child || !child->DisplayVisible() || !child->HandleAllocated()) continue;
      // In a designer a disabled control still takes the pointer (the designer's hook
      // gets it); at run time its parent does.
      if (!child->Enabled() && !child->ComponentState().Contains(csDesigning)) continue;
      HWND ch = child->WindowHandle();
      if (ch->IsPopup()) continue;
      if (WindowScreenRect(ch).Contains(screen)) next = ch;
    }
    if (!next) return w;
    w = next;
  }
}

TControl* TInputRouter::ControlAtScreen(TPoint screen) const {
  // Pop-ups lie above every form; then the modal form, the active form and the rest,
  // the latest first.
  std::vector<HWND> order;
  // Only pop-ups with a parent control are taken, walking HostedWindows from its end; addForm
  // skips a handle already in the list, so a form that is both modal and active is tried once.
  std::vector<HWND> hosted = HostedWindows();
  for (auto it = hosted.rbegin(); it != hosted.rend(); ++it)
    if ((*it)->IsPopup() && (*it)->Control()->Parent()) order.push_back(*it);
  auto addForm = [&](TCustomForm* f) {
    if (f && f->HandleAllocated() && std::find(order.begin(), order.end(), f->WindowHandle()) == order.end())
      order.push_back(f->WindowHandle());
  };
  addForm(Screen->ModalForm());
  addForm(Screen->ActiveForm());
  for (int i = Screen->FormCount() - 1; i >= 0; --i) addForm(Screen->Forms(i));
  // The first showing top whose rectangle holds the point decides the result. Within it the answer
  // is a non-windowed child at the point if ControlAtPos finds one, else the windowed control
  // itself, also when the point lies in its non-client area.
  for (HWND top : order) {
    if (!top->Control()->Showing() || !WindowScreenRect(top).Contains(screen)) continue;
    HWND w = WindowAt(top, screen);
    TWinControl* c = w->Control();
    TPoint client = c->ScreenToClient(screen);
    if (!c->GetClientRect().Contains(client)) return c;
    if (TControl* g = c->ControlAtPos(client)) return g;
    return c;
  }
  return nullptr;
}

// A top with no form at all compares nullptr against the modal form and so counts as blocked.
bool TInputRouter::BlockedByModal(HWND top) const {
  TCustomForm* modal = Screen->ModalForm();
  if (!modal) return false;
  TWinControl* c = top->Control();
  // Pop-up windows belong to the form their parent is on.
  TCustomForm* form = dynamic_cast<TCustomForm*>(c);
  if (!form) form = c->GetParentForm();
  return form != modal;
}

// --- Mouse ---------------------------------------------------------------------------

void TInputRouter::HostMouseButton(host::THostWindow* window, host::THostButton button, bool down, int x, int y,
                                   unsigned shift, int clicks) {
  // LayerData carries the top-level HWND. IsWindow drops events for a window already destroyed.
  // Host coordinates are relative to the surface, so screen = origin + surface offset + x; for
  // example origin (100,50), offset (4,24) and x,y = (10,5) give (114,79).
  auto top = static_cast<HWND>(window->LayerData());
  if (!IsWindow(top)) return;
  TPoint o = WindowScreenOrigin(top);
  TPoint off = SurfaceOffset(top);
  MouseButton(top, {o.X + off.X + x, o.Y + off.Y + y}, button, down, shift, clicks);
}

void TInputRouter::HostMouseMove(host::THostWindow* window, int x, int y, unsigned shift) {
  auto top = static_cast<HWND>(window->LayerData());
  if (!IsWindow(top)) return;
  TPoint o = WindowScreenOrigin(top);
  TPoint off = SurfaceOffset(top);
  MouseMove(top, {o.X + off.X + x, o.Y + off.Y + y}, shift);
}

void TInputRouter::MouseButtonAt(TPoint screen, host::THostButton button, bool down, unsigned shift, int clicks) {
  // While a scroll bar is tracked, every button goes to the tracked window's top, so the release
  // there can end the tracking.
  if (scroll_.wnd) {
    if (HWND top = TopLevelWindow(scroll_.wnd)) MouseButton(top, screen, button, down, shift, clicks);
    return;
  }
  TControl* c = GetCaptureControl();
  if (!c) c = ControlAtScreen(screen);
  if (!c) return;
  auto* w = dynamic_cast<TWinControl*>(c);
  // Controls without a handle of their own are reached through their parent's window.
  if (!w || !w->HandleAllocated()) w = c->Parent();
  if (!w || !w->HandleAllocated()) return;
  HWND top = TopLevelWindow(w->WindowHandle());
  if (top) MouseButton(top, screen, button, down, shift, clicks);
}

void TInputRouter::MouseMoveAt(TPoint screen, unsigned shift) {
  TControl* c = GetCaptureControl();
  if (!c) c = ControlAtScreen(screen);
  // With no target, only an ongoing scroll-bar track lets the move through.
  if (!c && !scroll_.wnd) return;
  HWND top = nullptr;
  if (scroll_.wnd) {
    top = TopLevelWindow(scroll_.wnd);
  } else {
    auto* w = dynamic_cast<TWinControl*>(c);
    if (!w || !w->HandleAllocated()) w = c->Parent();
    if (!w || !w->HandleAllocated()) return;
    top = TopLevelWindow(w->WindowHandle());
  }
  if (top) MouseMove(top, screen, shift);
}

void TInputRouter::MouseButton(HWND top, TPoint screen, host::THostButton button, bool down, unsigned shift,
                               int clicks) {
  // The held state is the state after this event: a press adds the button's bit and a release
  // clears it. For example, a left release with hsLeft|hsShift leaves hsShift, so the message
  // carries MK_SHIFT.
  unsigned held = down ? (shift | ButtonBit(button)) : (shift & ~ButtonBit(button));
  SetHeldShift(held);
  last_ = screen;
  if (down) Hints().Cancel();
  // A left release finishes a pending drag first. If the drag had become active, the source's
  // press and click flags are cleared and nothing more happens. A drag that was only pending falls
  // through, and the release is delivered as usual.
  if (!down && button == host::THostButton::Left && DragManager().Pending()) {
    bool wasActive = DragManager().Active();
    TControl* source = DragManager().Source();
    Guarded([&] { DragManager().Finish(screen, true); });
    if (wasActive) {
      // The release ended the drag; the source does not see it as a click.
      if (source) source->SetControlState(source->ControlState() - TControlState{csLButtonDown, csClicked});
      return;
    }
  }
  // During scroll tracking all buttons are swallowed; only a left release ends the tracking.
  if (scroll_.wnd) {
    if (!down && button == host::THostButton::Left) Guarded([&] { EndScrollTracking(); });
    return;
  }
  TControl* target = GetCaptureControl();
  HWND wnd = nullptr;
  if (!target) {
    // Without capture, a modal-blocked or disabled top beeps on a press; a release is dropped
    // without a sound.
    if (BlockedByModal(top) || !top->Control()->Enabled()) {
      if (down) CurrentHost().Beep();
      return;
    }
    wnd = WindowAt(top, screen);
    TWinControl* wc = wnd->Control();
    TPoint client = wc->ScreenToClient(screen);
    if (!wc->GetClientRect().Contains(client)) {
      // The non-client area: only the scroll bars answer (to the left button).
      if (down && button == host::THostButton::Left) {
        // The vertical bar is tested before the horizontal. The bar rectangles are in window
        // coordinates, hence the subtraction of WindowScreenOrigin(wnd).
        for (int bar : {SB_VERT, SB_HORZ}) {
          if (!wnd->ScrollBar(bar).Visible) continue;
          TScrollBarParts parts = ScrollBarParts(wnd, bar);
          TPoint o = WindowScreenOrigin(wnd);
          if (parts.Bar.Contains({screen.X - o.X, screen.Y - o.Y})) {
            Guarded([&] { StartScrollTracking(wnd, bar, screen); });
            return;
          }
        }
      }
      return;
    }
    target = wc->ControlAtPos(client);
    if (!target) target = wc;
  }
  Guarded([&] {
    if (down) {
      // A press activates the form (unless the window says otherwise), as a click on
      // an inactive window does.
      HWND targetWnd = wnd ? wnd : top;
      TCustomForm* form = dynamic_cast<TCustomForm*>(top->Control());
      if (form && !form->Active() && !top->IsPopup()) {
        if (SendMessage(targetWnd, WM_MOUSEACTIVATE, 0, 0) != static_cast<LRESULT>(MA_NOACTIVATE)) form->Activate();
      }
    }
    TPoint p = target->ScreenToClient(screen);
    LPARAM lp = MakeLParam(p.X, p.Y);
    WPARAM keys = MouseKeys(held);
    // Without csDoubleClicks, a second click arrives as a plain down message. The middle button
    // never gets a double-click message.
    bool dbl = down && clicks >= 2 && target->ControlStyle().Contains(csDoubleClicks);
    unsigned msg = 0;
    switch (button) {
      case host::THostButton::Left: msg = down ? (dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP; break;
      case host::THostButton::Right: msg = down ? (dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP; break;
      case host::THostButton::Middle: msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
    }
    target->Perform(msg, keys, lp);
  });
}

void TInputRouter::MouseMove(HWND top, TPoint screen, unsigned shift) {
  SetHeldShift(shift);
  last_ = screen;
  // A pending drag takes every move before scroll tracking or control routing sees it.
  if (DragManager().Pending()) {
    Guarded([&] { DragManager().Move(screen); });
    return;
  }
  if (scroll_.wnd) {
    Guarded([&] { ScrollTrackMove(screen); });
    return;
  }
  TControl* target = GetCaptureControl();
  if (!target) {
    if (BlockedByModal(top)) return;
    HWND wnd = WindowAt(top, screen);
    TWinControl* wc = wnd->Control();
    TPoint client = wc->ScreenToClient(screen);
    if (!wc->GetClientRect().Contains(client)) return;
    target = wc->ControlAtPos(client);
    if (!target) target = wc;
  }
  TPoint p = target->ScreenToClient(screen);
  // The pointer shape follows the target's own cursor or the nearest ancestor's.
  if (auto* hw = top->HostWindow()) hw->SetCursor(HostCursorOf(target));
  // Hints follow the pointer only while no button is held and no control holds the capture.
  if (!(shift & (host::hsLeft | host::hsRight | host::hsMiddle)) && !GetCaptureControl()) Hints().MouseOver(target, screen);
  Guarded([&] { target->Perform(WM_MOUSEMOVE, MouseKeys(shift), MakeLParam(p.X, p.Y)); });
}

// The wheel goes first to the focused control, with delta scaled by 120 in the high word, so one
// notch sends 120. Only when that returns 0 does the window under the pointer scroll.
void TInputRouter::HostMouseWheel(host::THostWindow* window, int delta, int x, int y, unsigned shift) {
  auto top = static_cast<HWND>(window->LayerData());
  if (!IsWindow(top) || BlockedByModal(top)) return;
  TPoint o = WindowScreenOrigin(top);
  TPoint off = SurfaceOffset(top);
  TPoint screen{o.X + off.X + x, o.Y + off.Y + y};
  Guarded([&] {
    TWinControl* target = KeyTarget();
    LRESULT handled = 0;
    if (target)
      handled = target->Perform(WM_MOUSEWHEEL, MakeWParam(static_cast<int>(MouseKeys(shift)), delta * 120),
                                MakeLParam(screen.X, screen.Y));
    if (handled) return;
    // Unhandled: the window under the pointer scrolls three lines per notch.
    HWND w = WindowAt(top, screen);
    // Climbs from the window under the pointer to the nearest one showing a vertical scroll bar.
    while (w && !w->ScrollBar(SB_VERT).Visible) {
      TWinControl* p = w->Control()->Parent();
      w = p ? p->WindowHandle() : nullptr;
    }
    if (!w) return;
    // For example, delta -2 sends six SB_LINEDOWN messages and then one SB_ENDSCROLL.
    for (int i = 0; i < 3 * std::abs(delta); ++i)
      SendMessage(w, WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    SendMessage(w, WM_VSCROLL, SB_ENDSCROLL, 0);
  });
}

// --- Scroll bars ---------------------------------------------------------------------

void TInputRouter::SendScroll(unsigned code, int pos) {
  // The code goes in the low word and pos in the high word; the receiver reads pos back through
  // TWMScroll::Pos as a signed 16-bit value.
  if (!IsWindow(scroll_.wnd)) return;
  unsigned msg = scroll_.bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  SendMessage(scroll_.wnd, msg, MakeWParam(static_cast<int>(code), pos), 0);
}

// Part numbers: 1 is the first arrow, 2 the second arrow, 3 the track before the thumb, 4 the
// track after it, and 5 the thumb. For the thumb, grabOffset keeps the thumb under the same spot
// of the pointer; a press at 52 on a thumb starting at 40 gives 12. A track press when no thumb is
// drawn resets the state and starts nothing.
void TInputRouter::StartScrollTracking(HWND wnd, int bar, TPoint screen) {
  TScrollBarParts parts = ScrollBarParts(wnd, bar);
  TPoint o = WindowScreenOrigin(wnd);
  TPoint p{screen.X - o.X, screen.Y - o.Y};
  bool vert = bar == SB_VERT;
  scroll_ = {};
  scroll_.wnd = wnd;
  scroll_.bar = bar;
  scroll_.last = screen;
  scroll_.inside = true;
  if (parts.Arrow1.Contains(p)) {
    scroll_.part = 1;
  } else if (parts.Arrow2.Contains(p)) {
    scroll_.part = 2;
  } else if (!parts.Thumb.IsEmpty() && parts.Thumb.Contains(p)) {
    scroll_.part = 5;
    scroll_.grabOffset = vert ? p.Y - parts.Thumb.Top : p.X - parts.Thumb.Left;
    TScrollBarState& sb = wnd->ScrollBar(bar);
    sb.Tracking = true;
    sb.TrackPos = sb.Pos;
  } else if (!parts.Thumb.IsEmpty()) {
    scroll_.part = (vert ? p.Y < parts.Thumb.Top : p.X < parts.Thumb.Left) ? 3 : 4;
  } else {
    scroll_ = {};
    return;
  }
  // Releases any control capture, so later input takes the scroll-tracking paths.
  SetCaptureControl(nullptr);
  InvalidateWindowFrame(wnd);
  // Arrows and track act once at once. After the first delay the callback sets the same owner and
  // id to the shorter delay and acts again.
  if (scroll_.part != 5) {
    ScrollRepeat();
    SetTimerCallback(&scroll_, kScrollRepeatId, kScrollFirstDelay, [this] {
      SetTimerCallback(&scroll_, kScrollRepeatId, kScrollRepeatDelay, [this] { ScrollRepeat(); });
      ScrollRepeat();
    });
  }
}

void TInputRouter::ScrollRepeat() {
  // The window may have gone while the timer was pending; tracking then ends.
  if (!IsWindow(scroll_.wnd)) {
    EndScrollTracking();
    return;
  }
  // Parts are recomputed each time because each scroll moves the thumb. Paging therefore stops by
  // itself once the thumb reaches the pointer: for part 4 with the pointer at y=200, PAGEDOWN is
  // sent only while Thumb.Bottom <= 200.
  TScrollBarParts parts = ScrollBarParts(scroll_.wnd, scroll_.bar);
  TPoint o = WindowScreenOrigin(scroll_.wnd);
  TPoint p{scroll_.last.X - o.X, scroll_.last.Y - o.Y};
  bool vert = scroll_.bar == SB_VERT;
  switch (scroll_.part) {
    case 1: scroll_.inside = parts.Arrow1.Contains(p); if (scroll_.inside) SendScroll(SB_LINEUP, 0); break;
    case 2: scroll_.inside = parts.Arrow2.Contains(p); if (scroll_.inside) SendScroll(SB_LINEDOWN, 0); break;
    case 3:
      // Paging goes on while the pointer stays in the track before the thumb.
      scroll_.inside = parts.Track.Contains(p) && (vert ? p.Y < parts.Thumb.Top : p.X < parts.Thumb.Left);
      if (scroll_.inside) SendScroll(SB_PAGEUP, 0);
      break;
    case 4:
      scroll_.inside = parts.Track.Contains(p) && (vert ? p.Y >= parts.Thumb.Bottom : p.X >= parts.Thumb.Right);
      if (scroll_.inside) SendScroll(SB_PAGEDOWN, 0);
      break;
    default: break;
  }
  // IsWindow is checked again because the scroll message's handler may have destroyed the window.
  if (IsWindow(scroll_.wnd)) InvalidateWindowFrame(scroll_.wnd);
}

void TInputRouter::ScrollTrackMove(TPoint screen) {
  scroll_.last = screen;
  if (!IsWindow(scroll_.wnd)) return;
  // For arrows and track the move only updates the pressed look; the repeat timer does the
  // scrolling. Parts 3 and 4 here test the whole track, not the side of the thumb.
  if (scroll_.part != 5) {
    TScrollBarParts parts = ScrollBarParts(scroll_.wnd, scroll_.bar);
    TPoint o = WindowScreenOrigin(scroll_.wnd);
    TPoint p{screen.X - o.X, screen.Y - o.Y};
    bool inside = scroll_.part == 1 ? parts.Arrow1.Contains(p) : scroll_.part == 2 ? parts.Arrow2.Contains(p)
                                                                                     : parts.Track.Contains(p);
    if (inside != scroll_.inside) {
      scroll_.inside = inside;
      InvalidateWindowFrame(scroll_.wnd);
    }
    return;
  }
  TScrollBarParts parts = ScrollBarParts(scroll_.wnd, scroll_.bar);
  TPoint o = WindowScreenOrigin(scroll_.wnd);
  bool vert = scroll_.bar == SB_VERT;
  // along is the pointer's offset from the start of the track; minus grabOffset it is where the
  // thumb would start, which ScrollPosFromThumb turns into a position.
  int along = vert ? screen.Y - o.Y - parts.Track.Top : screen.X - o.X - parts.Track.Left;
  int pos = ScrollPosFromThumb(scroll_.wnd, scroll_.bar, along - scroll_.grabOffset);
  TScrollBarState& sb = scroll_.wnd->ScrollBar(scroll_.bar);
  // SB_THUMBTRACK is sent only when the position actually changes.
  if (pos == sb.TrackPos) return;
  sb.TrackPos = pos;
  InvalidateWindowFrame(scroll_.wnd);
  SendScroll(SB_THUMBTRACK, pos);
}

void TInputRouter::EndScrollTracking() {
  // The timer is killed first so no repeat fires during the closing messages.
  KillTimerCallback(&scroll_, kScrollRepeatId);
  HWND wnd = scroll_.wnd;
  int part = scroll_.part;
  // Tracking is cleared before SB_THUMBPOSITION, so its handler sees the final TrackPos with the
  // bar no longer tracking.
  if (IsWindow(wnd) && part == 5) {
    TScrollBarState& sb = wnd->ScrollBar(scroll_.bar);
    int pos = sb.TrackPos;
    sb.Tracking = false;
    SendScroll(SB_THUMBPOSITION, pos);
  }
  if (IsWindow(wnd)) {
    SendScroll(SB_ENDSCROLL, 0);
    InvalidateWindowFrame(wnd);
  }
  // Reset last: SendScroll above still reads scroll_.wnd and scroll_.bar.
  scroll_ = {};
}

// --- Keys ----------------------------------------------------------------------------

TWinControl* TInputRouter::KeyTarget() const {
  // The focused window's control, else the active form. While a modal form is up, only a target on
  // that form is returned. nullptr means the key or character is dropped.
  HWND f = GetFocus();
  TWinControl* target = f && IsWindow(f) ? f->Control() : nullptr;
  if (!target) target = Screen->ActiveForm();
  if (!target) return nullptr;
  if (TCustomForm* modal = Screen->ModalForm()) {
    TCustomForm* form = dynamic_cast<TCustomForm*>(target);
    if (!form) form = target->GetParentForm();
    if (form != modal) return nullptr;
  }
  return target;
}

void TInputRouter::HostKey(host::THostWindow*, int virtualKey, bool down, unsigned shift) {
  // The host window is ignored; keys go to the focus, whatever window reported them.
  Key(virtualKey, down, shift);
}

void TInputRouter::Key(int virtualKey, bool down, unsigned shift) {
  // Keeps the mouse buttons held from earlier mouse events and takes the modifiers from this key
  // event.
  SetHeldShift((HeldShift() & (host::hsLeft | host::hsRight | host::hsMiddle)) |
               (shift & (host::hsShift | host::hsCtrl | host::hsAlt)));
  if (down) Hints().Cancel();
  // Escape cancels a pending drag and is consumed.
  if (down && virtualKey == VK_ESCAPE && DragManager().Pending()) {
    Guarded([&] { DragManager().Cancel(); });
    return;
  }
  TWinControl* target = KeyTarget();
  if (!target) return;
  bool alt = shift & host::hsAlt;
  // Alt marks the key data with KF_ALTDOWN and selects the WM_SYS* messages.
  LPARAM keyData = alt ? KF_ALTDOWN : 0;
  auto vk = static_cast<uint16_t>(virtualKey);
  if (!down) {
    Guarded([&] { target->Perform(alt ? WM_SYSKEYUP : WM_KEYUP, vk, keyData); });
    return;
  }
  Guarded([&] {
    TCustomForm* form = dynamic_cast<TCustomForm*>(target);
    if (!form) form = target->GetParentForm();
    unsigned mask = 0;
    // mask is the dialog code that would let the control keep this key; keys without one skip the
    // form's dialog-key step.
    switch (vk) {
      case VK_TAB: mask = DLGC_WANTTAB; break;
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN: mask = DLGC_WANTARROWS; break;
      case VK_RETURN:
      case VK_EXECUTE:
      case VK_ESCAPE:
      case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
      default: break;
    }
    // The form gets CM_DIALOGKEY only when the control claims the key neither by CM_WANTSPECIALKEY
    // nor by its dialog code. If the form answers nonzero, the key down is never sent.
    if (mask && target->Perform(CM_WANTSPECIALKEY, vk, keyData) == 0 &&
        (static_cast<unsigned>(target->Perform(WM_GETDLGCODE, 0, 0)) & mask) == 0 && form &&
        form->Perform(CM_DIALOGKEY, vk, keyData) != 0)
      return;
    // Alt with a letter or digit: the form's accelerators.
    bool alnum = (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z');
    // Letters are lowered before the form sees them; Alt+A (0x41) is offered as 'a'.
    if (alt && alnum && form && form->Perform(CM_DIALOGCHAR, static_cast<WPARAM>(std::towlower(vk)), keyData) != 0)
      return;
    target->Perform(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, keyData);
    // The characters a key makes by itself; printable text arrives on its own.
    char32_t ch = 0;
    bool ctrl = shift & host::hsCtrl;
    // Ctrl+letter without Alt makes the codes 1 to 26; Ctrl+C gives 'C'-'A'+1 = 3. These go
    // through Char, so the form's dialog-char check applies to them too.
    if (vk == VK_RETURN) ch = 13;
    else if (vk == VK_ESCAPE) ch = 27;
    else if (vk == VK_BACK) ch = 8;
    else if (vk == VK_TAB) ch = 9;
    else if (ctrl && !alt && vk >= 'A' && vk <= 'Z') ch = static_cast<char32_t>(vk - 'A' + 1);
    if (ch) Char(ch);
  });
}

// The lead byte gives the count of continuation bytes. For "é" (0xC3 0xA9) extra is 1, cp = 0xC3 &
// 0x1F = 3, and then (3 << 6) | 0x29 = 0xE9.
void TInputRouter::HostText(host::THostWindow*, const std::string& utf8) {
  // Decode UTF-8 into code points; invalid bytes stand for themselves.
  size_t i = 0;
  while (i < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[i]);
    char32_t cp = b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (extra && i + static_cast<size_t>(extra) < utf8.size() + 0) {
      cp = b & (0x3F >> extra);
      for (int k = 1; k <= extra && i + static_cast<size_t>(k) < utf8.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    Char(cp);
  }
}

// Alt comes from the held shift that Key last recorded, not from the text event.
void TInputRouter::Char(char32_t ch) {
  TWinControl* target = KeyTarget();
  if (!target) return;
  bool alt = HeldShift() & host::hsAlt;
  LPARAM keyData = alt ? KF_ALTDOWN : 0;
  Guarded([&] {
    TCustomForm* form = dynamic_cast<TCustomForm*>(target);
    if (!form) form = target->GetParentForm();
    // The form may take the character as an accelerator only when the control lacks
    // DLGC_WANTCHARS; a nonzero answer suppresses WM_CHAR.
    if ((static_cast<unsigned>(target->Perform(WM_GETDLGCODE, 0, 0)) & DLGC_WANTCHARS) == 0 && form &&
        form->Perform(CM_DIALOGCHAR, ch, keyData) != 0)
      return;
    target->Perform(alt ? WM_SYSCHAR : WM_CHAR, ch, keyData);
  });
}

// --- Windows -------------------------------------------------------------------------

void TInputRouter::HostCloseRequested(host::THostWindow* window) {
  auto top = static_cast<HWND>(window->LayerData());
  // The close is posted, not sent, so it runs after the current event; it is ignored while another
  // form is modal.
  if (IsWindow(top) && !BlockedByModal(top)) Guarded([&] { PostMessage(top, WM_CLOSE, 0, 0); });
}

void TInputRouter::HostActivated(host::THostWindow* window, bool active) {
  auto top = static_cast<HWND>(window->LayerData());
  // Deactivation needs no action here; only activation of a form not blocked by a modal one is
  // passed on.
  if (!IsWindow(top) || !active) return;
  if (auto* form = dynamic_cast<TCustomForm*>(top->Control()); form && !BlockedByModal(top))
    Guarded([&] { form->Activate(); });
}

void TInputRouter::HostExposed(host::THostWindow* window) {
  auto top = static_cast<HWND>(window->LayerData());
  // Exposure repaints by invalidating the whole window frame.
  if (IsWindow(top)) InvalidateWindowFrame(top);
}

void TInputRouter::HostMovedOrResized(host::THostWindow* window, const host::TScreenRect& rect) {
  auto top = static_cast<HWND>(window->LayerData());
  if (!IsWindow(top)) return;
  Guarded([&] {
    TWinControl* c = top->Control();
    // For example, insets 4,24,4,4 with a host rect at (100,80) of 200x150 give bounds (96,56) of
    // 208x178.
    if (FramedByHost(top)) {
      // The host reports the client area; the window is that plus its frame.
      TRect in = NonClientInsets(top->Style(), top->ExStyle());
      c->SetBounds(rect.Left - in.Left, rect.Top - in.Top, rect.Width() + in.Left + in.Right,
                   rect.Height() + in.Top + in.Bottom);
    } else {
      c->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
    }
  });
}

}  // namespace ui
