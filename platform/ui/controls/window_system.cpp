// Process-wide window state: host, windows, focus, capture, timers, posted messages.
#include "ui/controls/window_system.h"

#include <algorithm>
#include <deque>
#include <unordered_set>
#include <vector>

#include "ui/controls/control.h"
#include "ui/controls/hint_window.h"
#include "ui/controls/host_registry.h"
#include "ui/controls/input_router.h"
#include "ui/controls/win_control.h"
#include "ui/controls/window_internal.h"

namespace ui {

// Keeps the process-wide window state in one object made on first use: the host, registered
// windows in creation order, focus, active window, mouse capture, timers and the posted-message
// queue. ProcessPendingMessages delivers the messages posted before the pass, fires due timers,
// then paints each hosted window with a pending Dirty or unpresented area. With a virtual clock,
// AdvanceTime steps the clock from timer to timer and runs messages after each. Unregistering a
// window drops its timers, posted messages, focus and active status, and deliveries check IsWindow
// because handlers can destroy windows.
void PaintTopLevelWindow(HWND top);  // window_painter.cpp

namespace {

struct TTimerEntry {
  const void* key;       // the window, or the owner of a callback timer
  unsigned id;
  unsigned interval;
  uint32_t due;          // host clock time of the next tick
  uint64_t order;        // creation order breaks ties
  std::function<void()> callback;  // empty: WM_TIMER to the window
};

struct TPosted {
  HWND wnd;
  TMessage message;
};

struct TWindowState {
  std::unique_ptr<host::THost> host;
  std::unordered_set<HWND> windows;
  std::vector<HWND> windowOrder;  // creation order, for painting passes
  HWND focus = nullptr;
  HWND active = nullptr;
  TControl* capture = nullptr;
  std::vector<TTimerEntry> timers;
  uint64_t timerOrder = 0;
  std::deque<TPosted> posted;
  // Held key and button flags from the host, read by GetKeyState.
  unsigned shift = 0;
};

TWindowState& State() {
  static TWindowState state;
  return state;
}

TTimerEntry* FindTimer(const void* key, unsigned id) {
  for (auto& t : State().timers)
    if (t.key == key && t.id == id) return &t;
  return nullptr;
}

void StartTimer(const void* key, unsigned id, unsigned ms, std::function<void()> callback) {
  uint32_t now = CurrentHost().TickCount();
  // A zero interval would fire endlessly within one pass; the classic minimum applies.
  unsigned interval = std::max(ms, 1u);
  // Restarting an existing key/id keeps its creation order and only resets interval, due time and
  // callback.
  if (TTimerEntry* t = FindTimer(key, id)) {
    t->interval = interval;
    t->due = now + interval;
    t->callback = std::move(callback);
    return;
  }
  State().timers.push_back({key, id, interval, now + interval, State().timerOrder++, std::move(callback)});
}

bool StopTimer(const void* key, unsigned id) {
  auto& timers = State().timers;
  auto it = std::find_if(timers.begin(), timers.end(), [&](const TTimerEntry& t) { return t.key == key && t.id == id; });
  if (it == timers.end()) return false;
  timers.erase(it);
  return true;
}

// Signed distance between clock values, so wrapping tick counts compare correctly.
int32_t ClockDiff(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b); }

// The timer due first (ties by creation order), or null.
TTimerEntry* EarliestTimer() {
  TTimerEntry* best = nullptr;
  for (auto& t : State().timers) {
    if (!best || ClockDiff(t.due, best->due) < 0 || (t.due == best->due && t.order < best->order)) best = &t;
  }
  return best;
}

void FireTimer(TTimerEntry& t) {
  const void* key = t.key;
  unsigned id = t.id;
  // The next tick is counted from this one; a handler that restarts the timer
  // replaces it.
  t.due += t.interval;
  // A timer that fell behind resumes one interval from now instead of firing repeatedly: interval
  // 10, due 100, fired at 135 gives 110, already past, so 145.
  if (ClockDiff(t.due, CurrentHost().TickCount()) <= 0) t.due = CurrentHost().TickCount() + t.interval;
  if (t.callback) {
    auto callback = t.callback;  // the handler may kill or restart the timer
    callback();
  } else {
    // An empty callback means the key is the window given to SetTimer.
    HWND wnd = static_cast<HWND>(const_cast<void*>(key));
    if (IsWindow(wnd)) SendMessage(wnd, WM_TIMER, id, 0);
  }
}

}  // namespace

// --- Host --------------------------------------------------------------------------

void InstallHost(std::unique_ptr<host::THost> h) {
  // Posted messages are dropped whichever host comes in; installing no host also drops the timers.
  State().posted.clear();
  State().host = std::move(h);
  if (!State().host) {
    State().timers.clear();
    return;
  }
  // The host's input events go to the input router.
  State().host->SetEventSink(&InputRouter());
  // Running timers carry over to the new clock, each a whole interval from now.
  uint32_t now = State().host->TickCount();
  for (auto& t : State().timers) t.due = now + t.interval;
}

host::THost& CurrentHost() {
  // The first use without a host installs the default one.
  if (!State().host) InstallHost(CreateHost(DefaultHostName()));
  return *State().host;
}

bool HostInstalled() { return State().host != nullptr; }

void ShutdownHost() {
  // Unlike installing no host, shutdown also resets the hint window state.
  Hints().Reset();
  State().timers.clear();
  State().posted.clear();
  State().host.reset();
}

unsigned HeldShift() { return State().shift; }
void SetHeldShift(unsigned shift) { State().shift = shift; }

int16_t GetKeyState(int virtualKey) {
  unsigned s = State().shift;
  bool down = false;
  switch (virtualKey) {
    case VK_SHIFT: down = s & host::hsShift; break;
    case VK_CONTROL: down = s & host::hsCtrl; break;
    case VK_MENU: down = s & host::hsAlt; break;
    case VK_LBUTTON: down = s & host::hsLeft; break;
    case VK_RBUTTON: down = s & host::hsRight; break;
    case VK_MBUTTON: down = s & host::hsMiddle; break;
    default: break;
  }
  // A held key or button gives a negative value (high bit set); no toggle state is reported.
  return down ? static_cast<int16_t>(-128) : 0;
}

// --- Windows -----------------------------------------------------------------------

std::vector<HWND> HostedWindows() {
  std::vector<HWND> out;
  // Only windows with their own host window, in creation order.
  for (HWND w : State().windowOrder)
    if (w->HostWindow()) out.push_back(w);
  return out;
}

bool IsWindow(HWND wnd) { return wnd && State().windows.count(wnd) != 0; }

namespace detail {

void RegisterWindow(HWND wnd) {
  // Each window is registered once: the set ignores a repeat but windowOrder would hold it twice.
  State().windows.insert(wnd);
  State().windowOrder.push_back(wnd);
}

void UnregisterWindow(HWND wnd) {
  auto& s = State();
  s.windows.erase(wnd);
  s.windowOrder.erase(std::remove(s.windowOrder.begin(), s.windowOrder.end(), wnd), s.windowOrder.end());
  // Only timers keyed by this window go; callback timers of other owners stay.
  s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(), [&](const TTimerEntry& t) { return t.key == wnd; }),
                 s.timers.end());
  s.posted.erase(std::remove_if(s.posted.begin(), s.posted.end(), [&](const TPosted& p) { return p.wnd == wnd; }),
                 s.posted.end());
  if (s.focus == wnd) s.focus = nullptr;
  if (s.active == wnd) s.active = nullptr;
}

void ClearFocusIf(HWND wnd) {
  if (State().focus == wnd) State().focus = nullptr;
}
// The raw setters change state without sending any focus messages.
void SetFocusRaw(HWND wnd) { State().focus = wnd; }
void SetActiveRaw(HWND wnd) { State().active = wnd; }

}  // namespace detail

HWND TopLevelWindow(HWND wnd) {
  if (!wnd) return nullptr;
  TWinControl* c = wnd->Control();
  // Walks up the parents to the first control whose handle has its own host window, is a pop-up or
  // has no parent; controls without a handle are passed over.
  while (c) {
    HWND h = c->WindowHandle();
    if (h && (h->HostWindow() || h->IsPopup() || !c->Parent())) return h;
    c = c->Parent();
  }
  return nullptr;
}

bool FramedByHost(HWND top) {
  // Pop-ups with a caption (dialog forms) get the desktop's frame like other forms;
  // drop-down lists and menus have none.
  if (!top || !HostInstalled() || !CurrentHost().DecoratesWindows() || top->Control()->Parent()) return false;
  return !top->IsPopup() || (top->Style() & WS_CAPTION) == WS_CAPTION;
}

TPoint SurfaceOffset(HWND top) {
  // A host-framed surface starts at the client area, so window coordinates shift by the insets,
  // e.g. a thick frame with caption gives (4,22).
  if (!FramedByHost(top)) return {0, 0};
  TRect in = NonClientInsets(top->Style(), top->ExStyle());
  return {in.Left, in.Top};
}

host::TScreenRect HostRectOf(HWND top) {
  TWinControl* c = top->Control();
  TPoint o = WindowScreenOrigin(top);
  // A host-framed window gives the host only its client area; the host draws the frame around it.
  if (FramedByHost(top)) {
    TPoint co = c->ClientOrigin();
    TRect cr = c->GetClientRect();
    return {co.X, co.Y, co.X + cr.Width(), co.Y + cr.Height()};
  }
  return {o.X, o.Y, o.X + c->Width(), o.Y + c->Height()};
}

HWND GetFocus() { return State().focus; }
HWND GetActiveWindow() { return State().active; }

HWND SetFocus(HWND wnd) {
  auto& s = State();
  HWND old = s.focus;
  // Re-setting the same focus sends nothing.
  if (old == wnd) return old;
  if (wnd && !IsWindow(wnd)) return nullptr;
  s.focus = wnd;
  if (wnd) {
    HWND top = TopLevelWindow(wnd);
    // Focus inside a non-pop-up top-level window makes it active; pop-ups leave the active window
    // as it was.
    if (top && !top->IsPopup()) s.active = top;
  }
  // WM_KILLFOCUS goes first; if its handler moves focus elsewhere, WM_SETFOCUS below is not sent,
  // as it requires focus to still be wnd.
  if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(wnd), 0);
  if (wnd && s.focus == wnd && IsWindow(wnd)) SendMessage(wnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

// --- Capture -----------------------------------------------------------------------

void SetCaptureControl(TControl* control) {
  auto& s = State();
  TControl* old = s.capture;
  if (old == control) return;
  s.capture = control;
  // Capture goes to the host window of the control's tree; a control without a window handle uses
  // its parent's.
  auto hostOf = [](TControl* c) -> host::THostWindow* {
    TWinControl* w = dynamic_cast<TWinControl*>(c);
    if (!w) w = c ? c->Parent() : nullptr;
    HWND top = w && w->WindowHandle() ? TopLevelWindow(w->WindowHandle()) : nullptr;
    return top ? top->HostWindow() : nullptr;
  };
  if (old) {
    if (auto* hw = hostOf(old)) hw->SetMouseCapture(false);
    // The old control hears WM_CAPTURECHANGED after capture has already moved.
    old->Perform(WM_CAPTURECHANGED, 0, 0);
  }
  if (control)
    if (auto* hw = hostOf(control)) hw->SetMouseCapture(true);
}

TControl* GetCaptureControl() { return State().capture; }

HWND SetCapture(HWND wnd) {
  HWND old = GetCapture();
  SetCaptureControl(wnd && IsWindow(wnd) ? wnd->Control() : nullptr);
  return old;
}

bool ReleaseCapture() {
  SetCaptureControl(nullptr);
  return true;
}

HWND GetCapture() {
  TControl* c = State().capture;
  if (!c) return nullptr;
  // A windowed control reports its own handle; any other reports its parent's.
  if (auto* w = dynamic_cast<TWinControl*>(c); w && w->HandleAllocated()) return w->WindowHandle();
  return c->Parent() ? c->Parent()->WindowHandle() : nullptr;
}

// --- Timers ------------------------------------------------------------------------

unsigned SetTimer(HWND wnd, unsigned id, unsigned ms) {
  // Unknown windows get 0; otherwise the id itself is returned.
  if (!IsWindow(wnd)) return 0;
  StartTimer(wnd, id, ms, nullptr);
  return id;
}

bool KillTimer(HWND wnd, unsigned id) { return StopTimer(wnd, id); }

void SetTimerCallback(const void* key, unsigned id, unsigned ms, std::function<void()> callback) {
  StartTimer(key, id, ms, std::move(callback));
}

void KillTimerCallback(const void* key, unsigned id) { StopTimer(key, id); }

uint32_t GetTickCount() { return CurrentHost().TickCount(); }

// -1 when no timer runs, 0 when one is overdue, else milliseconds until the earliest is due.
int NextTimerDelay() {
  TTimerEntry* t = EarliestTimer();
  if (!t) return -1;
  return std::max(0, static_cast<int>(ClockDiff(t->due, CurrentHost().TickCount())));
}

int RunDueTimers() {
  uint32_t now = CurrentHost().TickCount();
  // Each timer due now fires once in this pass, in due order.
  std::vector<std::pair<const void*, unsigned>> fired;
  int count = 0;
  for (;;) {
    TTimerEntry* next = nullptr;
    for (auto& t : State().timers) {
      if (ClockDiff(t.due, now) > 0) continue;
      // Each key/id fires at most once per pass, even if a handler restarts it.
      if (std::find(fired.begin(), fired.end(), std::make_pair(t.key, t.id)) != fired.end()) continue;
      if (!next || ClockDiff(t.due, next->due) < 0 || (t.due == next->due && t.order < next->order)) next = &t;
    }
    if (!next) break;
    fired.emplace_back(next->key, next->id);
    FireTimer(*next);
    ++count;
  }
  return count;
}

void AdvanceTime(uint32_t ms) {
  host::THost& h = CurrentHost();
  // Without a virtual clock only the timers already due run; ms is ignored.
  if (!h.HasVirtualClock()) {
    RunDueTimers();
    return;
  }
  uint32_t target = h.TickCount() + ms;
  for (;;) {
    TTimerEntry* t = EarliestTimer();
    // Stops at the first timer due after the target.
    if (!t || ClockDiff(t->due, target) > 0) break;
    int32_t step = ClockDiff(t->due, h.TickCount());
    // The clock jumps to each timer's due time, so handlers see the time they were due. E.g. 100
    // ms with a 30 ms timer fires at 30, 60 and 90, then moves the clock 10 more.
    if (step > 0) h.AdvanceClock(static_cast<uint32_t>(step));
    FireTimer(*t);
    ProcessPendingMessages();
  }
  int32_t rest = ClockDiff(target, h.TickCount());
  if (rest > 0) h.AdvanceClock(static_cast<uint32_t>(rest));
  ProcessPendingMessages();
}

// --- Messages ----------------------------------------------------------------------

LRESULT SendMessage(HWND wnd, unsigned msg, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(wnd)) return 0;
  // Delivered synchronously; an unknown window gets 0.
  return wnd->Control()->Perform(msg, wParam, lParam);
}

bool PostMessage(HWND wnd, unsigned msg, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(wnd)) return false;
  // Queued in order and delivered only by a later ProcessPendingMessages pass.
  State().posted.push_back({wnd, {msg, wParam, lParam, 0}});
  return true;
}

bool ProcessPendingMessages() {
  bool any = false;
  // Only the messages posted before this pass: handlers that post again wait a turn.
  size_t n = State().posted.size();
  for (size_t i = 0; i < n && !State().posted.empty(); ++i) {
    TPosted p = State().posted.front();
    State().posted.pop_front();
    // A window destroyed since posting is skipped, though the pass still counts as having work.
    if (IsWindow(p.wnd)) p.wnd->Control()->Perform(p.message.Msg, p.message.WParam, p.message.LParam);
    any = true;
  }
  // Timers run only if a host already exists, so an idle pass never creates one.
  if (HostInstalled() && RunDueTimers() > 0) any = true;
  PaintPendingWindows();
  return any;
}

void PaintPendingWindows() {
  // Painting may create or destroy windows; work on a copy.
  std::vector<HWND> order = State().windowOrder;
  for (HWND w : order) {
    // Re-checked because painting an earlier window may destroy this one.
    if (!IsWindow(w) || !w->HostWindow()) continue;
    if (!w->Dirty().IsEmpty()) PaintTopLevelWindow(w);
    // Unpresented areas recorded apart from Dirty are pushed to the host once, then cleared.
    if (IsWindow(w) && !w->Unpresented().IsEmpty()) {
      TRect r = w->Unpresented();
      w->Unpresented() = {};
      w->HostWindow()->Present({r.Left, r.Top, r.Right, r.Bottom});
    }
  }
}

}  // namespace ui
