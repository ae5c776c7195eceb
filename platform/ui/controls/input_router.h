// TInputRouter: turns the host's input events into messages for the controls. Mouse
// messages go to the control under the pointer (or to the control holding the
// capture), in its client coordinates; clicks on a window's scroll bars drive them
// (WM_VSCROLL/WM_HSCROLL with the scroll codes, auto-repeat, thumb dragging); keys go
// to the focused control after the form had its say about dialog keys (Tab, arrows,
// Enter, Escape, accelerators), and the control characters a key produces follow it
// as WM_CHAR. UI scripts feed it the same way a host does.
#pragma once

#include "host/host.h"
#include "ui/controls/window.h"

namespace ui {

class TControl;
class TWinControl;

class TInputRouter : public host::THostEventSink {
 public:
  void HostMouseButton(host::THostWindow* window, host::THostButton button, bool down, int x, int y,
                       unsigned shift, int clicks) override;
  void HostMouseMove(host::THostWindow* window, int x, int y, unsigned shift) override;
  void HostMouseWheel(host::THostWindow* window, int delta, int x, int y, unsigned shift) override;
  void HostKey(host::THostWindow* window, int virtualKey, bool down, unsigned shift) override;
  void HostText(host::THostWindow* window, const std::string& utf8) override;
  void HostCloseRequested(host::THostWindow* window) override;
  void HostActivated(host::THostWindow* window, bool active) override;
  void HostExposed(host::THostWindow* window) override;
  void HostMovedOrResized(host::THostWindow* window, const host::TScreenRect& rect) override;

  // The same input given in screen coordinates, for drivers that know where a
  // control is rather than which host window shows it.
  void MouseButtonAt(TPoint screen, host::THostButton button, bool down, unsigned shift, int clicks);
  void MouseMoveAt(TPoint screen, unsigned shift);
  // A key or character for the focused control, whatever window shows it.
  void Key(int virtualKey, bool down, unsigned shift);
  void Char(char32_t ch);

  // Where the pointer was last seen (screen coordinates).
  TPoint LastPoint() const { return last_; }

  // The control the mouse would reach at a screen point (ignoring capture).
  TControl* ControlAtScreen(TPoint screen) const;
  // The scroll-bar part held down in wnd's bar (see PressedScrollPart).
  int PressedPart(HWND wnd, int bar) const;

 private:
  void MouseButton(HWND top, TPoint screen, host::THostButton button, bool down, unsigned shift, int clicks);
  void MouseMove(HWND top, TPoint screen, unsigned shift);
  // The deepest enabled, visible window under the point, starting at top.
  HWND WindowAt(HWND top, TPoint screen) const;
  bool BlockedByModal(HWND top) const;
  TWinControl* KeyTarget() const;
  void StartScrollTracking(HWND wnd, int bar, TPoint screen);
  void ScrollRepeat();
  void ScrollTrackMove(TPoint screen);
  void EndScrollTracking();
  void SendScroll(unsigned code, int pos);

  struct TScrollTracking {
    HWND wnd = nullptr;
    int bar = 0;
    int part = 0;          // as PressedScrollPart
    int grabOffset = 0;    // pointer to thumb start, along the bar
    TPoint last;           // last pointer position (screen)
    bool inside = false;   // the pointer is over the pressed part
  } scroll_;
  TPoint last_;
};

// The process's input router (the sink of every host).
TInputRouter& InputRouter();

}  // namespace ui
