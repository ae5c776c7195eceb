// The SDL2 host: display, event loop, clock, clipboard and bell.
#include "host/sdl/sdl_host.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "host/sdl/desktop_settings.h"
#include "host/sdl/sdl_keys.h"
#include "host/sdl/sdl_window.h"
#include "ui/controls/host_registry.h"

#ifdef KORVANE_SDL_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace host {

namespace {

// The desktop's scale factor: KORVANE_SCALE (any positive number), else GDK_SCALE
// (a whole number, as GTK desktops set it), else 1.
double DesktopScale() {
  for (const char* name : {"KORVANE_SCALE", "GDK_SCALE"}) {
    const char* v = std::getenv(name);
    if (!v || !*v) continue;
    char* end = nullptr;
    double s = std::strtod(v, &end);
    if (end && *end == '\0' && s >= 1.0 && s <= 8.0) return s;
  }
  return 1.0;
}

THostButton ButtonOf(Uint8 sdlButton, bool& known) {
  known = true;
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return THostButton::Left;
    case SDL_BUTTON_RIGHT: return THostButton::Right;
    case SDL_BUTTON_MIDDLE: return THostButton::Middle;
    default: known = false; return THostButton::Left;
  }
}

unsigned ButtonBit(THostButton b) {
  switch (b) {
    case THostButton::Left: return hsLeft;
    case THostButton::Right: return hsRight;
    default: return hsMiddle;
  }
}

bool hostOpen = false;  // SDL's video state is process-wide: one host at a time

// The desktops the environment names, as SDL's driver list ("x11,wayland"), and the
// display meant (DISPLAY, else WAYLAND_DISPLAY); both empty when it names none.
struct TDesktopDisplay {
  std::string drivers;
  std::string name;
};
TDesktopDisplay NamedDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  TDesktopDisplay d;
  if (x11 && *x11) {
    d.drivers = "x11";
    d.name = x11;
  }
  if (wayland && *wayland) {
    d.drivers += d.drivers.empty() ? "wayland" : ",wayland";
    if (d.name.empty()) d.name = wayland;
  }
  return d;
}

#ifdef KORVANE_SDL_X11
XErrorHandler previousXErrorHandler = nullptr;

// Windows of other programs come and go as they please: a program that asked for
// our clipboard may be gone by the time the answer is sent, and a wake-up may be
// addressed to a window just destroyed. Xlib's own handler ends the process on any
// error; these ones are harmless and ignored, every other goes on to the previous
// handler.
int TolerateVanishedWindows(Display* display, XErrorEvent* e) {
  if (e->error_code == BadWindow && (e->request_code == X_SendEvent || e->request_code == X_ChangeProperty))
    return 0;
  return previousXErrorHandler ? previousXErrorHandler(display, e) : 0;
}
#endif

// Tells the window manager whether a window is modal (EWMH _NET_WM_STATE_MODAL), so
// that it keeps the window above the one it belongs to. The state is kept in the
// window's property, which managers read when the window is mapped; a window already
// mapped asks the manager through the root window as well.
void MarkModal(SDL_Window* window, bool modal) {
#ifdef KORVANE_SDL_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* d = info.info.x11.display;
  Window w = info.info.x11.window;
  Atom stateAtom = XInternAtom(d, "_NET_WM_STATE", False);
  Atom modalAtom = XInternAtom(d, "_NET_WM_STATE_MODAL", False);
  std::vector<Atom> states;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, stateAtom, 0, 1024, False, XA_ATOM, &type, &format, &items, &after, &data) == Success &&
      data) {
    if (type == XA_ATOM && format == 32) {
      const auto* atoms = reinterpret_cast<const unsigned long*>(data);  // Xlib's format 32 is long
      for (unsigned long i = 0; i < items; ++i)
        if (atoms[i] != modalAtom) states.push_back(static_cast<Atom>(atoms[i]));
    }
    XFree(data);
  }
  if (modal) states.push_back(modalAtom);
  XChangeProperty(d, w, stateAtom, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(states.data()),
                  static_cast<int>(states.size()));
  if (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = stateAtom;
    e.xclient.format = 32;
    e.xclient.data.l[0] = modal ? 1 : 0;  // _NET_WM_STATE_ADD or _NET_WM_STATE_REMOVE
    e.xclient.data.l[1] = static_cast<long>(modalAtom);
    e.xclient.data.l[3] = 1;  // a normal application
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  }
  XFlush(d);
#else
  (void)window;
  (void)modal;
#endif
}

// Xlib's handler as it was before the host opened.
void RestoreXErrorHandler() {
#ifdef KORVANE_SDL_X11
  XSetErrorHandler(previousXErrorHandler);
  previousXErrorHandler = nullptr;
#endif
}

}  // namespace

TSdlHost::TSdlHost() {
  if (hostOpen) throw ui::EHostError("Host 'sdl' is already open in this process");
  // A form program is an ordinary desktop program: the screen saver stays on, the
  // compositor keeps compositing, closing the last window is the program's business,
  // and a click that activates a window also reaches it.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
  // SIGINT and SIGTERM keep their usual effect: SDL would catch them and post a quit
  // event, which a form program has no use for (its windows decide when it ends).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Windows are presented from their own framebuffer (shared memory on X11): no
  // OpenGL context is made, and no hidden probe window comes and goes at the first
  // present to decide otherwise.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Only the desktops the environment names are tried: SDL would otherwise go on to
  // drivers whose windows nobody sees. SDL_VIDEODRIVER, when set, still decides.
  const char* askedDriver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const bool driverNamed = askedDriver && *askedDriver;
  TDesktopDisplay display = NamedDisplay();
  if (!driverNamed) {
    if (display.drivers.empty())
      throw ui::EHostError("Host 'sdl' needs a desktop, but DISPLAY is not set (use --host=headless to run without one)");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, display.drivers.c_str());
  }
#ifdef KORVANE_SDL_X11
  // Installed before SDL opens its connections, so that SDL chains to it while open
  // and puts it back when it closes them: errors still queued on a connection then
  // (a wake-up that found its window gone) are reported at that very moment.
  previousXErrorHandler = XSetErrorHandler(TolerateVanishedWindows);
#endif
  bool opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!driverNamed) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!opened) {
    RestoreXErrorHandler();
    std::string which = display.name.empty() ? "" : " '" + display.name + "'";
    throw ui::EHostError("Host 'sdl' cannot open the display" + which + ": " + SDL_GetError());
  }
  std::string driver = SDL_GetCurrentVideoDriver();
  hostOpen = true;
  // Double clicks follow the desktop's interval and distance where it publishes them
  // (SDL counts the clicks), else SDL's own (or what SDL's variables say). What an
  // earlier host of this process set does not linger.
  TDesktopSettings desktop;
  if (driver == "x11") desktop = ReadDesktopSettings();
  if (desktop.doubleClickMs > 0) {
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, std::to_string(desktop.doubleClickMs).c_str());
  } else {
    SDL_ResetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME);
  }
  if (desktop.doubleClickDistance >= 0) {
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, std::to_string(desktop.doubleClickDistance).c_str());
  } else {
    SDL_ResetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS);
  }
  const char* interval = SDL_GetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME);
  if (interval && std::atoi(interval) > 0) doubleClickMs_ = std::atoi(interval);
  scale_ = DesktopScale();
  startTicks_ = SDL_GetTicks64();
  wakeEvent_ = SDL_RegisterEvents(1);
  SDL_StartTextInput();
}

TSdlHost::~TSdlHost() {
  SpendPendingWakeup();
  for (auto& [id, w] : windows_) w->Detach();
  for (SDL_Cursor* c : cursors_)
    if (c) SDL_FreeCursor(c);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
  RestoreXErrorHandler();
  hostOpen = false;
}

int TSdlHost::ToScreen(int logical) const {
  return scale_ == 1.0 ? logical : static_cast<int>(std::lround(logical * scale_));
}

int TSdlHost::ToLogical(int screen) const {
  return scale_ == 1.0 ? screen : static_cast<int>(std::lround(screen / scale_));
}

int TSdlHost::ScreenWidth() const {
  SDL_Rect r{};
  if (SDL_GetDisplayBounds(0, &r) != 0) return 0;
  return ToLogical(r.w);
}

int TSdlHost::ScreenHeight() const {
  SDL_Rect r{};
  if (SDL_GetDisplayBounds(0, &r) != 0) return 0;
  return ToLogical(r.h);
}

std::unique_ptr<THostWindow> TSdlHost::CreateWindow(const THostWindowParams& params) {
  auto w = std::make_unique<TSdlWindow>(this, params);
  windows_[w->Id()] = w.get();
  return w;
}

void TSdlHost::Forget(TSdlWindow* window) {
  windows_.erase(window->Id());
  modal_.erase(std::remove(modal_.begin(), modal_.end(), window), modal_.end());
}

void TSdlHost::ModalShown(TSdlWindow* window) {
  modal_.erase(std::remove(modal_.begin(), modal_.end(), window), modal_.end());
  // The window it belongs to: the modal window it opens from, else the active window,
  // else any other shown top-level window.
  TSdlWindow* parent = ModalWindow();
  if (!parent) {
    if (SDL_Window* focus = SDL_GetKeyboardFocus()) parent = WindowOf(SDL_GetWindowID(focus));
    if (parent && (parent == window || parent->IsPopup() || !parent->Visible())) parent = nullptr;
  }
  for (auto it = windows_.begin(); !parent && it != windows_.end(); ++it)
    if (it->second != window && it->second->Visible() && !it->second->IsPopup()) parent = it->second;
  modal_.push_back(window);
  if (parent) SDL_SetWindowModalFor(window->Handle(), parent->Handle());
  MarkModal(window->Handle(), true);
}

void TSdlHost::ModalHidden(TSdlWindow* window) {
  modal_.erase(std::remove(modal_.begin(), modal_.end(), window), modal_.end());
  MarkModal(window->Handle(), false);
}

bool TSdlHost::Blocked(const TSdlWindow* w) const {
  const TSdlWindow* modal = ModalWindow();
  return modal && w != modal && !w->IsPopup();
}

void TSdlHost::Refuse(bool beep) {
  if (TSdlWindow* modal = ModalWindow()) modal->Raise();
  if (beep) Beep();
}

uint32_t TSdlHost::TickCount() const { return static_cast<uint32_t>(SDL_GetTicks64() - startTicks_); }

SDL_Cursor* TSdlHost::SystemCursor(THostCursor cursor) {
  auto index = static_cast<size_t>(cursor);
  if (index >= cursors_.size()) return nullptr;
  if (!cursors_[index]) {
    SDL_SystemCursor shape = SDL_SYSTEM_CURSOR_ARROW;
    switch (cursor) {
      case THostCursor::Arrow: shape = SDL_SYSTEM_CURSOR_ARROW; break;
      case THostCursor::IBeam: shape = SDL_SYSTEM_CURSOR_IBEAM; break;
      case THostCursor::Wait: shape = SDL_SYSTEM_CURSOR_WAIT; break;
      case THostCursor::Cross: shape = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
      case THostCursor::SizeWE: shape = SDL_SYSTEM_CURSOR_SIZEWE; break;
      case THostCursor::SizeNS: shape = SDL_SYSTEM_CURSOR_SIZENS; break;
      case THostCursor::SizeAll: shape = SDL_SYSTEM_CURSOR_SIZEALL; break;
      case THostCursor::Hand: shape = SDL_SYSTEM_CURSOR_HAND; break;
      case THostCursor::No: shape = SDL_SYSTEM_CURSOR_NO; break;
      // SDL has no drag cursor; the arrow with the move cross says the same.
      case THostCursor::Drag: shape = SDL_SYSTEM_CURSOR_SIZEALL; break;
    }
    cursors_[index] = SDL_CreateSystemCursor(shape);
  }
  return cursors_[index];
}

TSdlWindow* TSdlHost::WindowOf(Uint32 windowId) const {
  auto it = windows_.find(windowId);
  return it == windows_.end() ? nullptr : it->second;
}

TSdlWindow* TSdlHost::KeyWindow(Uint32 windowId) const {
  if (TSdlWindow* w = WindowOf(windowId)) return Blocked(w) ? ModalWindow() : w;
  if (TSdlWindow* modal = ModalWindow()) return modal;
  for (auto& [id, w] : windows_)
    if (w->Visible() && !w->IsPopup()) return w;
  return nullptr;
}

// --- Events --------------------------------------------------------------------------

bool TSdlHost::PumpEvents(int timeoutMs) {
  SDL_Event e;
  bool any = false;
  // Sleep until the first event or the timeout; then take whatever else is queued.
  if (timeoutMs > 0 && SDL_WaitEventTimeout(&e, timeoutMs)) any = Dispatch(e) || any;
  while (SDL_PollEvent(&e)) any = Dispatch(e) || any;
  return any;
}

void TSdlHost::SpendPendingWakeup() {
  Wake();
  SDL_FlushEvent(wakeEvent_);
}

void TSdlHost::Wake() {
  SDL_Event e{};
  e.type = wakeEvent_;
  SDL_PushEvent(&e);
}

bool TSdlHost::Dispatch(const SDL_Event& e) {
  if (e.type == wakeEvent_) return true;  // the loop looks at its own work next
  if (!sink_) return false;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      TSdlWindow* w = WindowOf(e.button.windowID);
      bool known = false;
      THostButton b = ButtonOf(e.button.button, known);
      if (!w || !known || e.button.which == SDL_TOUCH_MOUSEID) return false;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (Blocked(w)) {
        if (down) Refuse(true);
        return false;
      }
      unsigned shift = SdlShiftState(SDL_GetModState(), 0) | buttons_;
      buttons_ = down ? (buttons_ | ButtonBit(b)) : (buttons_ & ~ButtonBit(b));
      // SDL counts clicks within the double-click interval and distance.
      sink_->HostMouseButton(w, b, down, ToLogical(e.button.x), ToLogical(e.button.y), shift, e.button.clicks);
      return true;
    }
    case SDL_MOUSEMOTION: {
      TSdlWindow* w = WindowOf(e.motion.windowID);
      if (!w || e.motion.which == SDL_TOUCH_MOUSEID) return false;
      buttons_ = SdlShiftState(0, e.motion.state);
      if (Blocked(w)) return false;
      sink_->HostMouseMove(w, ToLogical(e.motion.x), ToLogical(e.motion.y),
                           SdlShiftState(SDL_GetModState(), e.motion.state));
      return true;
    }
    case SDL_MOUSEWHEEL: {
      TSdlWindow* w = WindowOf(e.wheel.windowID);
      if (!w || e.wheel.y == 0 || Blocked(w)) return false;
      int delta = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      sink_->HostMouseWheel(w, delta, ToLogical(e.wheel.mouseX), ToLogical(e.wheel.mouseY),
                            SdlShiftState(SDL_GetModState(), 0) | buttons_);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int vk = SdlVirtualKey(e.key.keysym.sym, e.key.keysym.scancode);
      TSdlWindow* w = KeyWindow(e.key.windowID);
      if (!vk || !w) return false;
      sink_->HostKey(w, vk, e.type == SDL_KEYDOWN, SdlShiftState(e.key.keysym.mod, 0) | buttons_);
      return true;
    }
    case SDL_TEXTINPUT: {
      TSdlWindow* w = KeyWindow(e.text.windowID);
      if (!w || SdlTextIsKeyOnly(e.text.text, SDL_GetModState())) return false;
      sink_->HostText(w, e.text.text);
      return true;
    }
    case SDL_WINDOWEVENT: {
      TSdlWindow* w = WindowOf(e.window.windowID);
      if (!w) return false;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          if (Blocked(w)) {
            Refuse(true);
            return false;
          }
          sink_->HostCloseRequested(w);
          return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (w->IsPopup()) return false;  // pop-ups never hold the focus for the layer
          if (Blocked(w) && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            Refuse(false);  // the focus goes back to the modal window
            return false;
          }
          sink_->HostActivated(w, e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
          return true;
        case SDL_WINDOWEVENT_EXPOSED: sink_->HostExposed(w); return true;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (!w->TakeDesktopGeometry()) return false;
          sink_->HostMovedOrResized(w, w->Rect());
          return true;
        case SDL_WINDOWEVENT_ENTER: w->ApplyCursor(); return false;
        default: return false;
      }
    }
    default: return false;
  }
}

// --- Clipboard and bell --------------------------------------------------------------

std::string TSdlHost::ClipboardText() {
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  std::string s = text;
  SDL_free(text);
  return s;
}

void TSdlHost::SetClipboardText(const std::string& utf8) { SDL_SetClipboardText(utf8.c_str()); }

void TSdlHost::Beep() {
#ifdef KORVANE_SDL_X11
  // The desktop's bell rings on the display of any of our windows.
  for (auto& [id, w] : windows_) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w->Handle(), &info) && info.subsystem == SDL_SYSWM_X11) {
      XBell(info.info.x11.display, 0);
      XFlush(info.info.x11.display);
      return;
    }
  }
#endif
}

}  // namespace host
