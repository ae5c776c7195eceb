// TDAODataButton: one of the navigator's eight speed buttons, knowing its kind,
// repeating while held down (Prior and Next) and drawing the navigator's focus
// rectangle.
#pragma once

#include "data/DAODataTypes.h"
#include "ui/controls/speed_button.h"
#include "ui/controls/timer.h"

namespace korvane {

// First repeat after the press, then the interval between repeats.
inline constexpr unsigned kInitRepeatPause = 400;
inline constexpr unsigned kRepeatPause = 100;

class TDAODataButton : public ui::TSpeedButton {
  KORVANE_PUBLISHED
 public:
  explicit TDAODataButton(ui::TComponent* AOwner);
  ~TDAODataButton() override;

  TDAODataBtn GetIndex() const { return index_; }
  void SetIndex(TDAODataBtn Value) { index_ = Value; }
  TDAODataBtnStyle GetStyle() const { return buttonStyle_; }
  void SetStyle(TDAODataBtnStyle Value) { buttonStyle_ = Value; }
  // The repeat timer; null until the first press of a repeating button.
  ui::TTimer* GetRepeatTimer() const { return repeatTimer_; }

 protected:
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void Paint() override;

 private:
  void TimerExpired(rtl::TObject* Sender);

  TDAODataBtn index_ = btFirst;
  TDAODataBtnStyle buttonStyle_;
  ui::TTimer* repeatTimer_ = nullptr;  // owned by this button
};

}  // namespace korvane
