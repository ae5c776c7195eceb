// TCustomCheckBox and TCheckBox: a box with three states (unchecked, checked and,
// when AllowGrayed is on, grayed) and a caption beside it. A click on the control, or
// Space while it has the focus, runs the virtual Toggle, which moves to the next state
// (unchecked -> grayed -> checked -> unchecked, grayed only with AllowGrayed), and then
// Click. Setting State or Checked in code shows the state without Toggle or Click, and
// State accepts grayed whatever AllowGrayed says.
#pragma once

#include "ui/controls/button.h"

namespace ui {

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
extern const TEnumInfo CheckBoxStateInfo;
// Which side of the box the caption is on: taRightJustify puts it right of the box.
using TLeftRight = TAlignment;
extern const TEnumInfo LeftRightInfo;

class TCustomCheckBox : public TButtonControl {
  KORVANE_PUBLISHED
 public:
  explicit TCustomCheckBox(TComponent* owner);

  TCheckBoxState State() const { return state_; }
  void SetState(TCheckBoxState value);
  bool Checked() const { return state_ == cbChecked; }
  void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool value);
  TLeftRight Alignment() const { return alignment_; }
  void SetAlignment(TLeftRight value);
  // The box is drawn pressed while the mouse or Space holds it.
  bool Pressed() const { return pressed_; }

 protected:
  // The user's toggle: the next state, then Click.
  virtual void Toggle();
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyUp(uint16_t& key, TShiftState shift) override;
  void WMGetDlgCode(TMessage& m) override;
  void WMSetFocus(TMessage& m) override;
  void WMKillFocus(TMessage& m) override;
  void WMCancelMode(TMessage& m) override;
  void CMDialogChar(TMessage& m) override;
  void CMTextChanged(TMessage& m) override;
  void CMEnabledChanged(TMessage& m) override;

 private:
  void SetPressed(bool value);

  TCheckBoxState state_ = cbUnchecked;
  bool allowGrayed_ = false;
  TLeftRight alignment_ = taRightJustify;
  bool pressed_ = false;
  bool tracking_ = false;   // the left button went down on it
  bool spaceDown_ = false;  // Space is held on it
};

class TCheckBox : public TCustomCheckBox {
  KORVANE_PUBLISHED
 public:
  explicit TCheckBox(TComponent* owner);
};

// Draws a check box's box (13 x 13, sunken, white or button face when pressed or
// disabled) with its mark for state at (x, y).
void DrawCheckMarkBox(TCanvas& canvas, int x, int y, TCheckBoxState state, bool pressed, bool enabled);

}  // namespace ui
