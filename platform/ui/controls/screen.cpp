// TScreen: forms, active form and control, modal forms.
#include "ui/controls/screen.h"

#include <algorithm>

#include "ui/controls/form.h"
#include "ui/controls/window.h"

namespace ui {

namespace {
TScreen screenInstance;
}
TScreen* Screen = &screenInstance;

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

void TScreen::RemoveForm(TCustomForm* form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
  modal_.erase(std::remove(modal_.begin(), modal_.end(), form), modal_.end());
  if (activeForm_ == form) activeForm_ = nullptr;
  // The form may have been deactivated already (a closed modal dialog) while its
  // control is still the screen's active one: it must not outlive the form.
  if (activeControl_ && (activeControl_ == form || form->ContainsControl(activeControl_))) activeControl_ = nullptr;
}

}  // namespace ui
