// TScreen: the screen as the application sees it: its size, the forms, the active
// form and control, and the modal forms in the order they were shown.
#pragma once

#include <vector>

#include "ui/controls/control_types.h"

namespace ui {

class TCustomForm;
class TWinControl;

class TScreen : public rtl::TObject {
 public:
  int Width() const;
  int Height() const;
  int FormCount() const { return static_cast<int>(forms_.size()); }
  TCustomForm* Forms(int index) const { return forms_.at(static_cast<size_t>(index)); }
  TCustomForm* ActiveForm() const { return activeForm_; }
  TWinControl* ActiveControl() const { return activeControl_; }
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor value) { cursor_ = value; }
  // The modal form on top, or null.
  TCustomForm* ModalForm() const { return modal_.empty() ? nullptr : modal_.back(); }

 private:
  friend class TCustomForm;
  void AddForm(TCustomForm* form) { forms_.push_back(form); }
  void RemoveForm(TCustomForm* form);

  std::vector<TCustomForm*> forms_;   // creation order
  std::vector<TCustomForm*> modal_;   // modal forms, innermost last
  TCustomForm* activeForm_ = nullptr;
  TWinControl* activeControl_ = nullptr;
  TCursor cursor_ = crDefault;
};

extern TScreen* Screen;

}  // namespace ui
