// The host interface: what the window layer asks of a screen. A host puts top-level
// and pop-up windows on a screen of some size, gives each a 32-bit Cairo image
// surface to draw on, delivers input to the layer through THostEventSink, keeps the
// clock the layer's timers run by, and holds the desktop's clipboard text.
//
// Hosts: headless (offscreen surfaces, a virtual clock advanced by tests and scripts)
// and SDL2 (real windows). The layer never includes a host's own header; programs
// choose a host by name through the host registry (ui/controls/host_registry.h).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

namespace host {

// Screen rectangle: left/top included, right/bottom excluded.
struct TScreenRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  friend bool operator==(const TScreenRect&, const TScreenRect&) = default;
};

// Modifier keys and buttons held while an input event happened.
enum THostShift : unsigned {
  hsShift = 1,
  hsCtrl = 2,
  hsAlt = 4,
  hsLeft = 8,    // left button held
  hsRight = 16,  // right button held
  hsMiddle = 32,
};

enum class THostButton { Left, Right, Middle };

// Cursor shapes the layer asks for (the layer's crDefault ... map onto these).
enum class THostCursor { Arrow, IBeam, Wait, Cross, SizeWE, SizeNS, SizeAll, Hand, No, Drag };

class THostWindow;

// The layer's side: the host calls these from PumpEvents, on the UI thread. Points are
// in the window's surface coordinates.
class THostEventSink {
 public:
  virtual void HostMouseButton(THostWindow* window, THostButton button, bool down, int x, int y,
                               unsigned shift, int clicks) = 0;
  virtual void HostMouseMove(THostWindow* window, int x, int y, unsigned shift) = 0;
  // Vertical wheel: positive away from the user.
  virtual void HostMouseWheel(THostWindow* window, int delta, int x, int y, unsigned shift) = 0;
  // Keys use the layer's virtual-key codes (VK_*). Text input arrives separately as
  // UTF-8 through HostText; control characters (Enter, Escape, Backspace, Tab, Ctrl
  // combinations) come only as keys, and the layer makes their characters itself.
  virtual void HostKey(THostWindow* window, int virtualKey, bool down, unsigned shift) = 0;
  virtual void HostText(THostWindow* window, const std::string& utf8) = 0;
  // The user asked to close the window (its close box).
  virtual void HostCloseRequested(THostWindow* window) = 0;
  // The window got or lost the keyboard focus of the desktop.
  virtual void HostActivated(THostWindow* window, bool active) = 0;
  // Part of the surface must be drawn again (after an expose).
  virtual void HostExposed(THostWindow* window) = 0;
  // The user resized or moved the window; rect is the new surface rectangle.
  virtual void HostMovedOrResized(THostWindow* window, const TScreenRect& rect) = 0;

 protected:
  ~THostEventSink() = default;
};

enum class THostWindowKind {
  TopLevel,  // a form: takes the focus, has a caption
  Popup,     // a drop-down list or menu: borderless, never takes the focus
};

struct THostWindowParams {
  THostWindowKind kind = THostWindowKind::TopLevel;
  TScreenRect rect;        // where the surface lies on the screen
  std::string title;
  bool modal = false;      // blocks input to the other top-level windows while shown
  bool toolWindow = false;
};

class THostWindow {
 public:
  virtual ~THostWindow() = default;
  // The surface the layer draws on: ARGB32, exactly the window's size, in screen
  // pixels. It may be replaced after SetRect; ask for it each time.
  virtual cairo_surface_t* Surface() = 0;
  virtual TScreenRect Rect() const = 0;
  virtual void SetRect(const TScreenRect& rect) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool Visible() const = 0;
  // Brings the window to the front (and, for top-level windows, gives it the desktop's
  // keyboard focus).
  virtual void Raise() = 0;
  virtual void SetCursor(THostCursor cursor) = 0;
  // The layer finished drawing the given part of the surface: show it.
  virtual void Present(const TScreenRect& dirty) = 0;
  // Mouse capture beyond the window's edge while a button is held.
  virtual void SetMouseCapture(bool on) = 0;
  // The window became modal (shown by ShowModal) or stopped being so: a host with
  // windows of its own blocks input to the other top-level windows meanwhile.
  virtual void SetModal(bool modal) {}
  // Whether the user may resize a top-level window with its frame (sizeable forms);
  // others keep the size the layer gives them.
  virtual void SetResizable(bool resizable) {}

  // The layer's own pointer for this window.
  void* LayerData() const { return layerData_; }
  void SetLayerData(void* data) { layerData_ = data; }

 private:
  void* layerData_ = nullptr;
};

class THost {
 public:
  virtual ~THost() = default;
  // "headless" or "sdl".
  virtual std::string Name() const = 0;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;

  // The sink gets every input event from now on.
  virtual void SetEventSink(THostEventSink* sink) = 0;
  virtual std::unique_ptr<THostWindow> CreateWindow(const THostWindowParams& params) = 0;

  // Milliseconds since the host started (wraps after 49 days, as tick counts do).
  virtual uint32_t TickCount() const = 0;
  // True for hosts whose clock moves only when told (the headless host).
  virtual bool HasVirtualClock() const = 0;
  // Moves a virtual clock forward; real-time hosts ignore it.
  virtual void AdvanceClock(uint32_t milliseconds) = 0;

  // Delivers pending input to the sink. With timeoutMs > 0, first waits up to that
  // long for input (a real host sleeps; the headless host returns at once). Returns
  // true when at least one event was delivered.
  virtual bool PumpEvents(int timeoutMs) = 0;
  // Wakes a PumpEvents that is waiting (from the UI thread or another thread).
  virtual void Wake() = 0;

  // True when the desktop draws top-level windows' frames and captions itself: the
  // surface of a top-level window then holds only its client area, and input points
  // are relative to that. Pop-up windows always hold their whole window.
  virtual bool DecoratesWindows() const { return false; }

  // The desktop's double-click interval in milliseconds.
  virtual int DoubleClickTime() const { return 500; }

  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(const std::string& utf8) = 0;
  virtual void Beep() = 0;
};

}  // namespace host
