// TDAODataButton: the repeat timer of Prior and Next (400 ms to the first repeat,
// then every 100 ms while the button stays pressed and holds the mouse) and the
// focus rectangle of the navigator's focused button.
#include "data/DAODataButton.h"

#include "data/DAOData.h"
#include "ui/core/class_builder.h"
#include "ui/graphics/canvas.h"

namespace korvane {

const ui::TClassInfo& TDAODataButton::ClassInfo() {
  static const ui::TClassInfo info =
      ui::TClassBuilder<TDAODataButton>("TDAODataButton", &ui::TSpeedButton::ClassInfo()).Build();
  return info;
}

TDAODataButton::TDAODataButton(ui::TComponent* AOwner) : ui::TSpeedButton(AOwner) {}

TDAODataButton::~TDAODataButton() {
  // The timer is owned by this button; stop it before the component tree frees it.
  if (RepeatTimer_) RepeatTimer_->SetEnabled(false);
}

void TDAODataButton::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TSpeedButton::MouseDown(Button, Shift, X, Y);
  if (!Style_.Contains(bsAllowTimer)) return;
  if (!RepeatTimer_) RepeatTimer_ = new ui::TTimer(this);
  RepeatTimer_->OnTimer = [this](rtl::TObject* sender) { TimerExpired(sender); };
  RepeatTimer_->SetInterval(kInitRepeatPause);
  RepeatTimer_->SetEnabled(true);
}

void TDAODataButton::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TSpeedButton::MouseUp(Button, Shift, X, Y);
  if (RepeatTimer_) RepeatTimer_->SetEnabled(false);
}

void TDAODataButton::TimerExpired(rtl::TObject*) {
  RepeatTimer_->SetInterval(kRepeatPause);
  if (State() == ui::bsDown && MouseCapture()) {
    try {
      Click();
    } catch (...) {
      RepeatTimer_->SetEnabled(false);
      throw;
    }
  }
}

void TDAODataButton::Paint() {
  ui::TSpeedButton::Paint();
  auto* navigator = dynamic_cast<TDAOData*>(Parent());
  if (!navigator || !navigator->Focused() || navigator->GetFocusedButton() != Index_) return;
  ui::TRect r = ui::InflateRect(ui::Rect(0, 0, Width(), Height()), -3, -3);
  if (State() == ui::bsDown) r = ui::OffsetRect(r, 1, 1);
  Canvas()->DrawFocusRect(r);
}

}  // namespace korvane
