// TTimer on the layer's timer service.
#include "ui/controls/timer.h"

#include "ui/controls/application.h"
#include "ui/controls/window_system.h"
#include "ui/core/class_builder.h"

namespace ui {

const TClassInfo& TTimer::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TTimer>("TTimer", &TComponent::ClassInfo())
          .Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true)
          .Property("Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000u)
          .Event("OnTimer", &TTimer::OnTimer)
          .Build();
  return info;
}

// A new timer has Enabled true and Interval 1000, so it runs from construction unless it is
// designing.
TTimer::TTimer(TComponent* owner) : TComponent(owner) { UpdateTimer(); }

// The callback under id 1 is removed, so no tick is delivered to a destroyed timer.
TTimer::~TTimer() {
  if (HostInstalled()) KillTimerCallback(this, 1);
}

void TTimer::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned value) {
  if (interval_ == value) return;
  interval_ = value;
  UpdateTimer();
}

// Without a host it returns unless a running timer is wanted. Every change kills the callback
// under id 1 and sets a new one, which restarts the count; Interval 0, Enabled false or designing
// leave it stopped.
void TTimer::UpdateTimer() {
  if (!HostInstalled() && !(enabled_ && interval_ > 0)) return;
  KillTimerCallback(this, 1);
  // The handler is looked up at each tick, so one assigned after enabling counts.
  if (enabled_ && interval_ > 0 && !IsDesigning()) SetTimerCallback(this, 1, interval_, [this] { Timer(); });
}

// An exception from the handler goes to Application->HandleException instead of leaving the
// callback.
void TTimer::Timer() {
  if (!OnTimer) return;
  try {
    OnTimer(this);
  } catch (const std::exception& e) {
    Application->HandleException(this, e);
  }
}

}  // namespace ui
