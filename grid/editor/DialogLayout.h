// The column editor's dialogs keep their layouts as text form resources: each dialog
// reads its resource into itself when it is made, so the controls, their places and
// their handlers come from one declaration that reads like the form file it is.
#pragma once

#include <string_view>

#include "ui/controls/form.h"
#include "ui/core/component.h"

namespace korvane {

// Reads the text form layout into root (an already constructed form): creates the
// controls it names, sets their properties and binds the handlers by method name.
// The layout is the package's own, so a failure here is a fault of the package and
// raises the form reader's error.
void ReadDialogLayout(ui::TComponent& root, std::string_view layout);

// Shows dialog modally while shown (the unit's global form variable) points at it;
// shown is null again afterwards, also when showing fails.
template <class Form>
ui::TModalResult ShowDialogAs(Form& dialog, Form*& shown) {
  struct Reset {
    Form*& shown;
    ~Reset() { shown = nullptr; }
  } reset{shown};
  shown = &dialog;
  return dialog.ShowModal();
}

}  // namespace korvane
