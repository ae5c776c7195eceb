// TScreen: forms, active form and control, modal forms.
#include "ui/controls/screen.h"

#include <algorithm>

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
  if (activeForm_ == form) {
    activeForm_ = nullptr;
    activeControl_ = nullptr;
  }
}

}  // namespace ui
