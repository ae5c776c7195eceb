// Helpers of the text-control tests: a shown form in the headless host, typing and
// keys as the desktop gives them, and the count of OnChange calls.
#pragma once

#include <string>

#include "../controls/headless_fixture.h"
#include "ui/controls/clipboard.h"
#include "ui/controls/form.h"
#include "ui/text/custom_edit.h"

namespace ui::testing {

class TextControlTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    form_ = Application->CreateForm<TForm>();
    form_->SetName("Form1");
    form_->SetBounds(10, 10, 420, 320);
    form_->Show();
    ProcessPendingMessages();
  }
  // Puts control on the form and gives it the focus.
  template <class T>
  T* Add(T* control, int x, int y, int w, int h) {
    control->SetBounds(x, y, w, h);
    control->SetParent(form_);
    control->SetFocus();
    return control;
  }
  // Text as the desktop's text input delivers it.
  static void Type(const std::string& utf8) { InputRouter().HostText(nullptr, utf8); }
  static void Press(int vk, unsigned shift = 0) { Key(vk, shift); }
  static void Ctrl(char letter) { Key(letter, host::hsCtrl); }
  void CountChanges(TCustomEdit* edit) {
    edit->OnChange = [this](rtl::TObject*) { ++changes_; };
  }

  TForm* form_ = nullptr;
  int changes_ = 0;
};

}  // namespace ui::testing
