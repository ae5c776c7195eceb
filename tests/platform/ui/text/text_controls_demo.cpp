// A form with the text controls: edits, a memo with a scroll bar and a rich edit
// showing an RTF file. Run with the platform options, e.g.
//   text_controls_demo --host=headless --screenshot=text_controls.png [file.rtf]
// (the RTF file defaults to rtf/pandoc_sample.rtf under KORVANE_TEST_DATA).
#include <cstdlib>
#include <iostream>
#include <string>

#include "ui/controls/application.h"
#include "ui/controls/form.h"
#include "ui/script/platform_options.h"
#include "ui/text/custom_memo.h"
#include "ui/text/rich_edit.h"

int main(int argc, char** argv) {
  using namespace ui;
  try {
    InitializePlatform(argc, argv);
    std::string rtf;
    if (argc > 1) rtf = argv[1];
    else if (const char* data = std::getenv("KORVANE_TEST_DATA")) rtf = std::string(data) + "/rtf/pandoc_sample.rtf";

    auto* form = Application->CreateForm<TForm>();
    form->SetCaption("Text controls");
    form->SetBounds(40, 40, 560, 420);
    auto* edit = new TEdit(form);
    edit->SetBounds(12, 12, 250, 21);
    edit->SetParent(form);
    edit->SetText("A single-line edit with a long text that scrolls");
    auto* password = new TEdit(form);
    password->SetBounds(280, 12, 120, 21);
    password->SetPasswordChar('*');
    password->SetText("secret");
    password->SetParent(form);
    auto* memo = new TMemo(form);
    memo->SetBounds(12, 44, 250, 130);
    memo->SetScrollBars(ssVertical);
    memo->SetParent(form);
    for (int i = 1; i <= 12; ++i)
      memo->Lines()->Add("Line " + std::to_string(i) + " of a memo that wraps its long lines at the edge");
    auto* rich = new TRichEdit(form);
    rich->SetBounds(12, 186, 528, 190);
    rich->SetScrollBars(ssVertical);
    rich->SetParent(form);
    if (!rtf.empty()) rich->RichLines()->LoadFromFile(rtf);
    rich->SetSelStart(7);
    rich->SetSelLength(7);
    edit->SetSelStart(2);
    edit->SetSelLength(11);
    form->SetActiveControl(rich);
    int status = RunPlatform();
    FinalizePlatform();
    return status;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
}
