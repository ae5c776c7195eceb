// TButtonControl and TButton: the push button. Pressed while the left button is held
// over it (or Space is held), clicked on release; a click sets the parent form's
// ModalResult. The default button answers Enter and the cancel button Escape from
// anywhere in the form; '&' in the caption marks the Alt accelerator.
#pragma once

#include "ui/controls/custom_control.h"

namespace ui {

class TButtonControl : public TCustomControl {
  KORVANE_PUBLISHED
 public:
  explicit TButtonControl(TComponent* owner);
};

class TButton : public TButtonControl {
  KORVANE_PUBLISHED
 public:
  explicit TButton(TComponent* owner);

  bool Default() const { return default_; }
  void SetDefault(bool value);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult value) { modalResult_ = value; }
  // Drawn pressed.
  bool Pressed() const { return pressed_; }

  void Click() override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyUp(uint16_t& key, TShiftState shift) override;
  void WMGetDlgCode(TMessage& m) override;
  void WMSetFocus(TMessage& m) override;
  void WMKillFocus(TMessage& m) override;
  void CMDialogKey(TMessage& m) override;
  void CMDialogChar(TMessage& m) override;
  void CMTextChanged(TMessage& m) override;
  void CMEnabledChanged(TMessage& m) override;
  void WMCancelMode(TMessage& m) override;

 private:
  // This button answers Enter: it has the focus, or it is the default button and no
  // other button has the focus.
  bool AnswersEnter() const;
  void SetPressed(bool value);

  bool default_ = false;
  bool cancel_ = false;
  TModalResult modalResult_ = mrNone;
  bool pressed_ = false;
  bool tracking_ = false;   // the left button went down on it
  bool spaceDown_ = false;  // Space is held on it
};

// The accelerator character of a caption ("&Yes" -> 'y'), or 0.
char32_t AcceleratorOf(const std::string& caption);
// The caption marks ch (letter case ignored) as its accelerator.
bool IsAccel(char32_t ch, const std::string& caption);

}  // namespace ui
