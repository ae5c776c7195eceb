// TDesignedForm: the form the designer works on. The designer shows it, yet the form
// file must keep the Visible it had before designing: the form's Visible in its
// property table (what form files read and write, what the inspector shows and sets)
// is a stored value of its own, kept apart from whether the window shows, so that
// neither saving nor the inspector hides the window being designed. ActiveControl is
// kept the same way: the focus the designer moves between the designed controls is
// its own, and the file holds only the ActiveControl that was read or set in the
// inspector. Changes of its
// bounds (the user moving or sizing its window through the host, or code setting
// them) are reported, so that the designer can count them as changes of the design.
#pragma once

#include <functional>

#include "ui/controls/form.h"

namespace formdesigner {

class TDesignedForm : public ui::TForm {
  KORVANE_PUBLISHED
 public:
  explicit TDesignedForm(ui::TComponent* owner);

  // The Visible the form file holds (false, the default, for a new form).
  bool StoredVisible() const { return storedVisible_; }
  void SetStoredVisible(bool value) { storedVisible_ = value; }
  // The ActiveControl the form file holds (none for a new form).
  ui::TWinControl* StoredActiveControl() const { return storedActiveControl_; }
  void SetStoredActiveControl(ui::TWinControl* value);

  void SetBounds(int left, int top, int width, int height) override;
  void Notification(ui::TComponent* component, ui::TOperation operation) override;

  // After the bounds changed.
  std::function<void()> OnBoundsChanged;

 private:
  bool storedVisible_ = false;  // Visible as stored, not as shown
  ui::TWinControl* storedActiveControl_ = nullptr;  // ActiveControl as stored, not the focus
};

}  // namespace formdesigner
