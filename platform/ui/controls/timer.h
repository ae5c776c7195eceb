// TTimer: a component that fires OnTimer every Interval milliseconds of the host's
// clock while Enabled.
#pragma once

#include "ui/controls/control_types.h"
#include "ui/core/component.h"

namespace ui {

class TTimer : public TComponent {
  KORVANE_PUBLISHED
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Milliseconds; setting it restarts the count from now.
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned value);
  TNotifyEvent OnTimer;

 protected:
  // Fires OnTimer.
  virtual void Timer();
  // A timer on a form in a designer stands still; it runs again at run time.
  void DesigningChanged() override { UpdateTimer(); }

 private:
  void UpdateTimer();

  bool enabled_ = true;
  unsigned interval_ = 1000;
};

}  // namespace ui
