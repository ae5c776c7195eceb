// The process-wide state of the window layer: the host in use, the windows that
// exist, focus, capture, timers, posted messages and the windows waiting to be
// painted. Everything runs on the UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/host.h"
#include "ui/controls/window.h"

namespace ui {

class TControl;

// Installs the host the layer uses from now on (the previous one is destroyed; its
// windows must be gone). Without an installed host the first window that needs one
// installs the host DefaultHostName() names.
void InstallHost(std::unique_ptr<host::THost> h);
// The host in use, installing the default one when needed.
host::THost& CurrentHost();
bool HostInstalled();
// Destroys the host (at the end of a program or test).
void ShutdownHost();

// The control that gets every mouse message while set (a graphic control may hold it;
// the classic SetCapture works on its window).
void SetCaptureControl(TControl* control);
TControl* GetCaptureControl();

// A timer that calls a function instead of sending WM_TIMER (TTimer uses it); key
// identifies the owner. Restarting an existing (key, id) timer resets its interval.
void SetTimerCallback(const void* key, unsigned id, unsigned ms, std::function<void()> callback);
void KillTimerCallback(const void* key, unsigned id);
// Milliseconds until the next timer is due (-1 when none runs).
int NextTimerDelay();
// Fires every timer due at the host clock's present time, each once, in due order.
// Returns the number fired.
int RunDueTimers();
// Moves a virtual clock forward by ms, firing each timer at its due time in order
// (with the posted messages and paints that follow each); a real clock just runs the
// timers due by now.
void AdvanceTime(uint32_t ms);

// Delivers posted messages, fires due timers and paints the windows waiting for it.
// Returns true when it did anything.
bool ProcessPendingMessages();
// Paints every window with a marked region.
void PaintPendingWindows();

// The windows shown in host windows of their own (forms and pop-ups), in creation
// order.
std::vector<HWND> HostedWindows();

// True while the window exists (handles can outlive their window in posted messages).
bool IsWindow(HWND wnd);
// The top-level or pop-up window a window is shown in.
HWND TopLevelWindow(HWND wnd);
// Where the window's surface lies in the window's own coordinates: (0, 0) when the
// surface holds the whole window, the client area's corner when the host draws the
// frame.
TPoint SurfaceOffset(HWND topLevel);
// The screen rectangle the window's host window covers.
host::TScreenRect HostRectOf(HWND topLevel);
// The host draws this window's frame and caption (so the layer does not).
bool FramedByHost(HWND topLevel);

// The modifier keys and buttons held, as the input router last saw them (host::hs*).
unsigned HeldShift();
void SetHeldShift(unsigned shift);

namespace detail {
// Bookkeeping for TWinControl: windows come and go here.
void RegisterWindow(HWND wnd);
void UnregisterWindow(HWND wnd);
// The keyboard focus without messages (used when a window goes away).
void ClearFocusIf(HWND wnd);
void SetFocusRaw(HWND wnd);
void SetActiveRaw(HWND wnd);
}  // namespace detail

}  // namespace ui
