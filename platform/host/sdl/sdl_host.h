// The SDL2 host: every top-level form is a real window on the desktop, pop-up
// windows are borderless windows that never take the focus, input comes from the
// real mouse and keyboard, the clipboard is the desktop's and the clock is real time.
// The message loop sleeps in SDL_WaitEventTimeout while nothing happens. While a
// modal window is shown, the program's other top-level windows get no input.
//
// The layer works in logical pixels; on a HiDPI desktop (KORVANE_SCALE or GDK_SCALE
// above 1) windows are that many times larger on the screen and their surfaces carry
// a Cairo device scale, so lines and text are drawn at the screen's resolution.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"

namespace host {

class TSdlWindow;

class TSdlHost : public THost {
 public:
  // Opens the desktop's display. Without one the host does not start: ui::EHostError
  // with a one-line message, which programs report before ending with a non-zero
  // status. There is deliberately no quiet fallback to the headless host or to SDL's
  // invisible drivers: a program asked to show windows that showed none and waited
  // for input that can never come would only seem to hang. (SDL's offscreen or dummy
  // driver is used when SDL_VIDEODRIVER names it.) Also EHostError while another SDL
  // host is open in this process.
  TSdlHost();
  ~TSdlHost() override;
  TSdlHost(const TSdlHost&) = delete;
  TSdlHost& operator=(const TSdlHost&) = delete;

  std::string Name() const override { return "sdl"; }
  int ScreenWidth() const override;
  int ScreenHeight() const override;
  void SetEventSink(THostEventSink* sink) override { sink_ = sink; }
  std::unique_ptr<THostWindow> CreateWindow(const THostWindowParams& params) override;

  uint32_t TickCount() const override;
  bool HasVirtualClock() const override { return false; }
  void AdvanceClock(uint32_t) override {}

  bool PumpEvents(int timeoutMs) override;
  void Wake() override;
  bool DecoratesWindows() const override { return true; }

  std::string ClipboardText() override;
  void SetClipboardText(const std::string& utf8) override;
  void Beep() override;

  // The longest interval between the clicks of a double click, in milliseconds: the
  // desktop's (XSETTINGS Net/DoubleClickTime), else SDL's 500.
  int DoubleClickTime() const override { return doubleClickMs_; }

  // Screen pixels per logical pixel (1 on an ordinary desktop).
  double Scale() const { return scale_; }
  // Logical to screen pixels and back; sizes round up so nothing is cut off.
  int ToScreen(int logical) const;
  int ToLogical(int screen) const;

  // The modal window shown last and still shown, or null.
  TSdlWindow* ModalWindow() const { return modal_.empty() ? nullptr : modal_.back(); }

  // Used by the windows.
  SDL_Cursor* SystemCursor(THostCursor cursor);
  void Forget(TSdlWindow* window);
  // A modal window is about to be shown, or was hidden.
  void ModalShown(TSdlWindow* window);
  void ModalHidden(TSdlWindow* window);
  // Called before an SDL window is destroyed: SDL may still hold the window it woke
  // from its last timed-out wait and would send the next wake-up there, to a window
  // that no longer exists (a fatal X error). Queuing an event spends that wake-up
  // while the window is still alive.
  void SpendPendingWakeup();

 private:
  // Delivers one SDL event; true when it reached the sink.
  bool Dispatch(const SDL_Event& e);
  TSdlWindow* WindowOf(Uint32 windowId) const;
  // Keys reach the focused control whatever window SDL names; this is the window
  // handed to the sink when SDL names none.
  TSdlWindow* KeyWindow(Uint32 windowId) const;
  // True when a modal window keeps input away from w.
  bool Blocked(const TSdlWindow* w) const;
  // Input meant for a blocked window: the modal window comes forward instead.
  void Refuse(bool beep);

  THostEventSink* sink_ = nullptr;
  double scale_ = 1.0;
  int doubleClickMs_ = 500;                        // SDL's own interval
  uint64_t startTicks_ = 0;
  Uint32 wakeEvent_ = 0;                          // SDL event type Wake pushes
  std::map<Uint32, TSdlWindow*> windows_;          // by SDL window id
  std::vector<TSdlWindow*> modal_;                 // shown modal windows, in showing order
  std::array<SDL_Cursor*, 10> cursors_{};          // by THostCursor, made on first use
  unsigned buttons_ = 0;                           // hsLeft/hsRight/hsMiddle held
};

// Registers the SDL host under "sdl" with the layer's host registry.
void RegisterSdlHost();

}  // namespace host
