// THintWindow and the application's hints: resting the mouse on a control whose
// ShowHint is on shows its Hint after HintPause milliseconds in a small pop-up
// window under the pointer; moving to another control, pressing a button or a key,
// or HintHidePause milliseconds hide it.
#pragma once

#include <string>

#include "ui/controls/custom_control.h"

namespace ui {

class THintWindow : public TCustomControl {
  KORVANE_PUBLISHED
 public:
  explicit THintWindow(TComponent* owner);
  // Shows text with its top-left corner at the screen point (kept on the screen).
  void ActivateHint(TPoint screen, const std::string& text);
  void ReleaseHint();

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
};

// The hint machinery the input router drives.
class THintController {
 public:
  // The pointer rests on control at a screen point (null: on nothing of ours).
  void MouseOver(TControl* control, TPoint screen);
  // A button or key was pressed: any hint goes away.
  void Cancel();
  // The hint window, while a hint shows; null otherwise.
  THintWindow* Shown() const;
  // The control whose hint is shown or waited for.
  TControl* Control() const;
  void Forget(TControl* control);
  // Drops the hint window (before the host goes away).
  void Reset();

 private:
  void Show();
};

THintController& Hints();

}  // namespace ui
