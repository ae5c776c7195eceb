// A small form program for the SDL host's end-to-end tests: a panel, an edit box and
// three buttons. It takes the platform options (--host, --script, --screenshot) and
// one argument of its own: a UI script that runs when "Done" is pressed, so what a
// user typed from outside can be printed and checked by the program itself. "Close"
// closes the form (exit status 0). At start it prints where its controls lie in the
// window ("at Edit1 X Y", the centre in window pixels) for the driver of the input.
#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>

#include "ui/controls/application.h"
#include "ui/controls/button.h"
#include "ui/controls/form.h"
#include "ui/controls/panel.h"
#include "ui/script/platform_options.h"
#include "ui/script/script_runner.h"
#include "ui/text/custom_edit.h"

namespace {

using namespace ui;

// Runs the "Done" script command by command, as the script runner would.
void RunClickScript(const std::string& path) {
  try {
    TScriptRunner runner = TScriptRunner::FromFile(path);
    runner.SetOutput(&std::cout, &std::cerr);
    // Each command runs now: the runner's Step would wait for idle turns.
    while (!runner.Finished() && !Application->Terminated()) runner.Step();
  } catch (const EScriptError& e) {
    std::cerr << e.Message() << std::endl;
    Application->SetExitCode(kExitScriptError);
    Application->Terminate();
  }
}

void PrintCentre(TCustomForm* form, TControl* c) {
  TPoint p = c->ClientToScreen({c->Width() / 2, c->Height() / 2});
  TPoint o = form->ClientOrigin();
  std::cout << "at " << c->Name() << ' ' << p.X - o.X << ' ' << p.Y - o.Y << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    InitializePlatform(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return 2;
  }
  std::string clickScript = argc > 1 ? argv[1] : "";

  auto* form = new TForm(nullptr);
  form->SetName("Form1");
  form->SetCaption("Korvane SDL " + std::to_string(::getpid()));
  form->SetBounds(40, 40, 320, 170);
  auto* panel = new TPanel(form);
  panel->SetName("Panel1");
  panel->SetParent(form);
  panel->SetAlign(alTop);
  panel->SetHeight(36);
  panel->SetCaption("Type into the box");
  auto* edit = new TEdit(form);
  edit->SetName("Edit1");
  edit->SetParent(form);
  edit->SetBounds(16, 50, 200, 24);
  auto* done = new TButton(form);
  done->SetName("Button1");
  done->SetParent(form);
  done->SetBounds(16, 90, 90, 28);
  done->SetCaption("&Done");
  done->OnClick = [clickScript](rtl::TObject*) {
    if (!clickScript.empty()) RunClickScript(clickScript);
  };
  // "Dialog" shows a modal dialog with an edit box and an OK button; when it closes
  // the program prints "modal R 'text'" (the modal result and the box's text).
  auto* dialogButton = new TButton(form);
  dialogButton->SetName("Button3");
  dialogButton->SetParent(form);
  dialogButton->SetBounds(224, 90, 80, 28);
  dialogButton->SetCaption("D&ialog");
  dialogButton->OnClick = [form](rtl::TObject*) {
    TForm dialog(nullptr);
    dialog.SetName("Dialog1");
    dialog.SetCaption("Korvane SDL dialog " + std::to_string(::getpid()));
    dialog.SetBorderStyle(bsSingle);
    dialog.SetBounds(form->Left() + form->Width() + 40, form->Top(), 240, 120);
    auto* text = new TEdit(&dialog);
    text->SetName("DialogEdit");
    text->SetParent(&dialog);
    text->SetBounds(16, 16, 200, 24);
    auto* ok = new TButton(&dialog);
    ok->SetName("DialogOK");
    ok->SetParent(&dialog);
    ok->SetBounds(16, 56, 90, 28);
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    PrintCentre(&dialog, text);
    PrintCentre(&dialog, ok);
    TModalResult result = dialog.ShowModal();
    std::cout << "modal " << result << " '" << text->GetText() << "'" << std::endl;
  };
  auto* close = new TButton(form);
  close->SetName("Button2");
  close->SetParent(form);
  close->SetBounds(120, 90, 90, 28);
  close->SetCaption("&Close");
  close->OnClick = [form](rtl::TObject*) { form->Close(); };

  Application->AddForm(form);
  // Button2 comes last: its line tells the driver that all of them were printed.
  for (TControl* c : {static_cast<TControl*>(edit), static_cast<TControl*>(done), static_cast<TControl*>(dialogButton),
                      static_cast<TControl*>(close)})
    PrintCentre(form, c);
  int status = RunPlatform();
  FinalizePlatform();
  return status;
}
