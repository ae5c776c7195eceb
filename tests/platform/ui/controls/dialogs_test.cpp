// Message boxes and modal forms: answers, Enter and Escape, the modal loop.
#include <functional>
#include <vector>

#include "headless_fixture.h"
#include "ui/controls/button.h"
#include "ui/controls/dialogs.h"
#include "ui/controls/form.h"
#include "ui/controls/screen.h"
#include "support/step_driver.h"

namespace ui::testing {
namespace {

using TStepDriver = korvane::testsupport::TStepDriver;

// Tests of message boxes and modal forms run headlessly. The fixture installs a TStepDriver on the
// application, and each test fills driver_.steps with actions that the modal loop runs one after
// another, such as pressing a key, clicking or setting a modal result. QueueModalAnswer answers a
// box without any steps. Once the modal loop has no driver it ends with mrCancel and leaves the
// application terminated.
class DialogsTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Application->SetDriver(&driver_);
  }
  TStepDriver driver_;
};

TEST_F(DialogsTest, QueuedAnswerPressesTheMatchingButton) {
  // The queued mrNo is answered as the IDNO button of the box.
  Application->QueueModalAnswer(mrNo);
  EXPECT_EQ(MessageBox("Save changes?", "Editor", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(LastMessageBox().Text, "Save changes?");
  EXPECT_EQ(LastMessageBox().Caption, "Editor");
}

TEST_F(DialogsTest, KeysAnswerTheBoxInsideItsModalLoop) {
  struct Case {
    unsigned flags;
    int key;
    int expected;
  };
  // Escape picks Cancel, or No when there is no Cancel, or OK when OK is the only button.
  // MB_DEFBUTTON2 moves Enter to the second button.
  for (Case c : {Case{MB_OKCANCEL, VK_RETURN, IDOK}, Case{MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
                 Case{MB_YESNO, VK_ESCAPE, IDNO}, Case{MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO},
                 Case{MB_OK, VK_ESCAPE, IDOK}}) {
    driver_.steps = {[&] { Key(c.key); }};
    // driver_ is reused for every case, so its position is reset to 0 each time, or later boxes
    // would find the steps already used up.
    driver_.next = 0;
    EXPECT_EQ(MessageBox("Question", "Caption", c.flags), c.expected) << "flags " << c.flags << " key " << c.key;
    EXPECT_EQ(Screen->ModalForm(), nullptr);
  }
}

TEST_F(DialogsTest, MessageDlgCaptionsAndButtons) {
  // The caller owns the returned form and deletes it below. mtConfirmation gives the caption
  // "Confirm", and the buttons carry accelerator captions and matching modal results.
  TCustomForm* form = CreateMessageDialog("Delete record?", mtConfirmation, {mbYes, mbNo});
  EXPECT_EQ(form->Caption(), "Confirm");
  std::vector<std::string> captions;
  std::vector<TModalResult> results;
  for (int i = 0; i < form->ControlCount(); ++i) {
    if (auto* b = dynamic_cast<TButton*>(form->Controls(i))) {
      captions.push_back(b->Caption());
      results.push_back(b->ModalResult());
    }
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"&Yes", "&No"}));
  EXPECT_EQ(results, (std::vector<TModalResult>{mrYes, mrNo}));
  delete form;
  Application->QueueModalAnswer(mrYes);
  EXPECT_EQ(MessageDlg("Delete record?", mtWarning, {mbYes, mbNo}), mrYes);
  // MessageDlg records its box too, and mtWarning gives the caption "Warning".
  EXPECT_EQ(LastMessageBox().Caption, "Warning");
}

TEST_F(DialogsTest, ModalFormBlocksInputToOtherForms) {
  auto* main = Application->CreateForm<TForm>();
  main->SetBounds(0, 0, 300, 200);
  auto* button = new TButton(main);
  button->SetParent(main);
  int clicks = 0;
  button->OnClick = [&](rtl::TObject*) { ++clicks; };
  main->Show();
  TForm dialog(nullptr);
  dialog.SetBounds(400, 300, 200, 100);
  // The first step clicks the main form's button while the dialog is modal, so that click is not
  // delivered; the second step ends the dialog.
  driver_.steps = {[&] { Click(button, 5, 5); }, [&] { dialog.SetModalResult(mrOk); }};
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(dialog.Visible());
  EXPECT_EQ(Screen->ActiveForm(), main);
  Click(button, 5, 5);
  EXPECT_EQ(clicks, 1);
}

TEST_F(DialogsTest, ShowModalOnVisibleFormFails) {
  TForm form(nullptr);
  form.Show();
  EXPECT_THROW(form.ShowModal(), EInvalidOperation);
}

TEST_F(DialogsTest, CloseQueryCanRefuseAModalClose) {
  TForm form(nullptr);
  int asked = 0;
  // The first close query refuses (asked becomes 1) and the second allows, so mrOk is refused and
  // the form ends with mrCancel.
  form.OnCloseQuery = [&](rtl::TObject*, bool& canClose) { canClose = ++asked > 1; };
  driver_.steps = {[&] { form.SetModalResult(mrOk); }, [&] { form.SetModalResult(mrCancel); }};
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(asked, 2);
}

TEST_F(DialogsTest, AClosedDialogLeavesNoActiveControlBehind) {
  // No other form takes the activation back when the dialog closes.
  {
    TForm dialog(nullptr);
    auto* button = new TButton(&dialog);
    button->SetParent(&dialog);
    dialog.SetActiveControl(button);
    driver_.steps = {[&] { dialog.SetModalResult(mrOk); }};
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(Screen->ActiveForm(), nullptr);
  }
  // The dialog has been destroyed by this point, and the screen keeps no active control pointing
  // at its button.
  EXPECT_EQ(Screen->ActiveControl(), nullptr);
  // A form destroyed afterwards must not look at the dialog's freed button.
  TForm other(nullptr);
  auto* b = new TButton(&other);
  b->SetParent(&other);
  delete b;
}

TEST_F(DialogsTest, WithoutDriverTheLoopEndsInsteadOfHanging) {
  Application->SetDriver(nullptr);
  TForm form(nullptr);
  // With no driver there is nothing to end the loop, so ShowModal returns mrCancel and terminates
  // the application.
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_TRUE(Application->Terminated());
}

}  // namespace
}  // namespace ui::testing
