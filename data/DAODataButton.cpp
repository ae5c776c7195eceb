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
  if (repeatTimer_) repeatTimer_->SetEnabled(false);
}

void TDAODataButton::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TSpeedButton::MouseDown(Button, Shift, X, Y);
  if (!buttonStyle_.Contains(bsAllowTimer)) return;
  if (!repeatTimer_) repeatTimer_ = new ui::TTimer(this);
  repeatTimer_->OnTimer = [this](rtl::TObject* sender) { TimerExpired(sender); };
  repeatTimer_->SetInterval(kInitRepeatPause);
  repeatTimer_->SetEnabled(true);
}

void TDAODataButton::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TSpeedButton::MouseUp(Button, Shift, X, Y);
  if (repeatTimer_) repeatTimer_->SetEnabled(false);
}

void TDAODataButton::TimerExpired(rtl::TObject*) {
  repeatTimer_->SetInterval(kRepeatPause);
  if (State() == ui::bsDown && MouseCapture()) {
    try {
      Click();
    } catch (...) {
      repeatTimer_->SetEnabled(false);
      throw;
    }
  }
}

void TDAODataButton::Paint() {
  ui::TSpeedButton::Paint();
  auto* navigator = dynamic_cast<TDAOData*>(Parent());
  if (!navigator || !navigator->Focused() || navigator->GetFocusedButton() != index_) return;
  ui::TRect r = ui::InflateRect(ui::Rect(0, 0, Width(), Height()), -3, -3);
  if (State() == ui::bsDown) r = ui::OffsetRect(r, 1, 1);
  Canvas()->DrawFocusRect(r);
}

}  // namespace korvane
