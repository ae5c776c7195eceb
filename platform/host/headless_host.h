// The headless host: windows are offscreen image surfaces on a screen of fixed size,
// the clock is virtual (it moves only when the layer or a test advances it) and input
// is whatever a test or script queues. Everything is deterministic, so it is the host
// of tests and CI.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"

namespace host {

class THeadlessWindow;

class THeadlessHost : public THost {
 public:
  // The screen defaults to 1024 x 768.
  explicit THeadlessHost(int screenWidth = 1024, int screenHeight = 768);
  ~THeadlessHost() override;

  std::string Name() const override { return "headless"; }
  int ScreenWidth() const override { return screenWidth_; }
  int ScreenHeight() const override { return screenHeight_; }
  void SetEventSink(THostEventSink* sink) override { sink_ = sink; }
  std::unique_ptr<THostWindow> CreateWindow(const THostWindowParams& params) override;

  uint32_t TickCount() const override { return clock_; }
  bool HasVirtualClock() const override { return true; }
  void AdvanceClock(uint32_t milliseconds) override { clock_ += milliseconds; }

  bool PumpEvents(int timeoutMs) override;
  void Wake() override {}

  std::string ClipboardText() override { return clipboard_; }
  void SetClipboardText(const std::string& utf8) override { clipboard_ = utf8; }
  void Beep() override { ++beeps_; }

  // Queues input as a desktop would send it; PumpEvents delivers it in order.
  void QueueEvent(std::function<void(THostEventSink&)> event);
  size_t PendingEvents() const { return queue_.size(); }
  int Beeps() const { return beeps_; }

  // The visible windows, bottom to top.
  std::vector<THostWindow*> Windows() const;
  // A picture of the whole screen: the desktop colour with the visible windows drawn
  // bottom to top. The caller destroys the surface.
  cairo_surface_t* ComposeScreen() const;

 private:
  friend class THeadlessWindow;
  void Forget(THeadlessWindow* window);
  void BringToFront(THeadlessWindow* window);

  int screenWidth_;
  int screenHeight_;
  THostEventSink* sink_ = nullptr;
  uint32_t clock_ = 0;
  std::string clipboard_;
  int beeps_ = 0;
  std::deque<std::function<void(THostEventSink&)>> queue_;
  std::vector<THeadlessWindow*> windows_;  // z-order, bottom first
};

// Registers the headless host under "headless" with the layer's host registry.
void RegisterHeadlessHost();

}  // namespace host
