// The "(About)" entry of the data control and the About dialog it opens, worked from
// inside the dialog's modal loop in the headless host.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "DesignTestSupport.h"
#include "data/DAOData.h"
#include "design/DAOAbout.h"
#include "design/DAOabprp.h"
#include "ui/controls/messages.h"
#include "ui/controls/screen.h"
#include "ui/script/script_runner.h"

namespace korvane::test {
namespace {

// Where the script test leaves its picture of the dialog.
std::string ScreenshotPath() {
  // The process id in the name keeps two test runs at the same time from writing the same file.
  return (std::filesystem::temp_directory_path() / ("korvane-about-" + std::to_string(getpid()) + ".png")).string();
}

using designer::paDialog;
using designer::paReadOnly;
using designer::TPropertyAttributes;

// The About entry has no value and no list of values, and it carries paDialog and paReadOnly: it
// can only be opened as a dialog and never typed into.
TEST(AboutProperty, IsAnEllipsisEntryNamedAboutInParentheses) {
  TDAOData control(nullptr);
  auto editor = MakeEditor<TDAOAboutProperty>({&control}, "About");
  EXPECT_EQ(editor->GetName(), "(About)");
  EXPECT_EQ(editor->GetValue(), "");
  EXPECT_EQ(editor->GetAttributes(), (TPropertyAttributes{paDialog, paReadOnly}));
  EXPECT_TRUE(ValuesOf(*editor).empty());
}

using AboutDialogTest = DesignerWindowTest;

TEST_F(AboutDialogTest, EditShowsTheDialogModallyAndFreesIt) {
  TDAOData control(nullptr);
  CountingDesigner designer;
  auto editor = MakeEditor<TDAOAboutProperty>({&control}, "About", &designer);
  // Both keys must close the dialog. Return reaches btnOK as the Default button and Escape reaches
  // it as the Cancel button, as LayoutAndParts checks, and both give mrOk.
  for (int key : {ui::VK_RETURN, ui::VK_ESCAPE}) {
    TDAOAboutBox* seen = nullptr;
    // A new driver is made for each key, so each Edit gets exactly one step, which runs inside the
    // dialog's modal loop while the dialog is shown.
    ModalDriver driver({[&] {
      seen = dynamic_cast<TDAOAboutBox*>(ui::Screen->ModalForm());
      ASSERT_NE(seen, nullptr);
      EXPECT_EQ(seen->Caption(), "About Korvane");
      EXPECT_EQ(seen->lblProductName->Caption(), "Korvane 1.1.5");
      EXPECT_TRUE(seen->Visible());
      PressKey(key);
    }});
    // Edit returns only when the modal loop ends; the driver's key press is what ends it.
    editor->Edit();
    EXPECT_NE(seen, nullptr) << "key " << key;
    EXPECT_EQ(ui::Screen->ModalForm(), nullptr);
    // Every form the screen still knows is checked, so a dialog that was only hidden and not freed
    // fails here.
    for (int i = 0; i < ui::Screen->FormCount(); ++i) {
      EXPECT_EQ(dynamic_cast<TDAOAboutBox*>(ui::Screen->Forms(i)), nullptr) << "the dialog was not freed";
    }
  }
  // Showing the dialog changes nothing: About stays empty and the designer never hears Modified.
  EXPECT_EQ(control.GetAbout(), "");
  EXPECT_EQ(designer.modified, 0);
}

// A UI script reaches the shown dialog's parts by their names and closes it.
TEST_F(AboutDialogTest, AScriptReadsTheDialogAndPressesOK) {
  TDAOData control(nullptr);
  auto editor = MakeEditor<TDAOAboutProperty>({&control}, "About");
  std::ostringstream out;
  std::ostringstream err;
  bool ran = false;
  ModalDriver driver({[&] {
    // The script is parsed and run inside the modal loop, because the dialog's parts are only
    // there to be found while it is shown. Each Step runs one line, and a failed step stops the
    // test with the script's error text.
    ui::TScriptRunner script("about.script", ui::ParseScript("expect DAOAboutBox.Caption = 'About Korvane'\n"
                                                             "print lblProductName.Caption\n"
                                                             "expect btnOK.Caption = '&OK'\n"
                                                             "expect icoProgram.Center = True\n"
                                                             "screenshot " +
                                                             ScreenshotPath() + "\n"
                                                             "click btnOK\n"));
    script.SetOutput(&out, &err);
    while (!script.Finished()) ASSERT_TRUE(script.Step()) << err.str();
    ran = true;
  }});
  // The single driver step runs the whole script, and its last line, click btnOK, ends this modal
  // loop.
  editor->Edit();
  EXPECT_TRUE(ran);
  EXPECT_EQ(err.str(), "");
  // print writes the value quoted, one line per print.
  EXPECT_EQ(out.str(), "'Korvane 1.1.5'\n");
  EXPECT_EQ(ui::Screen->ModalForm(), nullptr);
  // The screenshot line must have written the file; it is removed afterwards.
  EXPECT_TRUE(std::filesystem::exists(ScreenshotPath()));
  std::filesystem::remove(ScreenshotPath());
}

TEST(AboutBox, LayoutAndParts) {
  // The box is built without being shown, so its layout and parts are checked as the constructor
  // leaves them.
  TDAOAboutBox box(nullptr);
  EXPECT_EQ(box.Caption(), "About Korvane");
  EXPECT_EQ(box.ClientWidth(), 346);
  EXPECT_EQ(box.ClientHeight(), 233);
  EXPECT_EQ(box.BorderStyle(), ui::bsDialog);
  EXPECT_EQ(box.Position(), ui::poScreenCenter);
  EXPECT_EQ(box.Font()->GetName(), "MS Sans Serif");
  EXPECT_EQ(box.Font()->GetHeight(), -11);

  ASSERT_NE(box.icoProgram, nullptr);
  EXPECT_EQ(box.icoProgram->BoundsRect(), ui::TRect(8, 8, 52, 52));
  EXPECT_TRUE(box.icoProgram->Center());
  EXPECT_TRUE(box.icoProgram->Transparent());
  EXPECT_EQ(box.icoProgram->Picture()->GetWidth(), 24);
  EXPECT_EQ(box.icoProgram->Picture()->GetHeight(), 24);
  // The image is 44 pixels square (8 to 52) and the picture 24, so centring offsets it by (44 -
  // 24) / 2 = 10, giving 10 to 34 on each axis.
  EXPECT_EQ(box.icoProgram->DestRect(), ui::TRect(10, 10, 34, 34));  // centred in 44 x 44

  ASSERT_NE(box.lblProductName, nullptr);
  EXPECT_EQ(box.lblProductName->BoundsRect(), ui::TRect(68, 8, 337, 30));
  EXPECT_EQ(box.lblProductName->Caption(), "Korvane 1.1.5");
  EXPECT_EQ(box.lblProductName->Font()->GetName(), "Arial");
  EXPECT_EQ(box.lblProductName->Font()->GetHeight(), -19);
  EXPECT_EQ(box.lblProductName->Font()->GetStyle(), ui::TFontStyles{ui::fsBold});
  EXPECT_EQ(box.lblProductName->Font()->GetColor(), ui::clBlack);

  ASSERT_NE(box.btnOK, nullptr);
  EXPECT_EQ(box.btnOK->BoundsRect(), ui::TRect(249, 192, 337, 217));
  EXPECT_EQ(box.btnOK->Caption(), "&OK");
  // btnOK is both the Default and the Cancel button, so Return and Escape both press it and close
  // with mrOk.
  EXPECT_TRUE(box.btnOK->Default());
  EXPECT_TRUE(box.btnOK->Cancel());
  EXPECT_EQ(box.btnOK->ModalResult(), ui::mrOk);
}

TEST(AboutBox, PartsAreFoundByTheirPublishedNames) {
  TDAOAboutBox box(nullptr);
  EXPECT_EQ(box.Name(), "DAOAboutBox");
  const ui::TClassInfo& info = TDAOAboutBox::ClassInfo();
  struct Part {
    const char* name;
    ui::TComponent* component;
  };
  // Each part must be found both by FindComponent on the box and through its published field in
  // the class info, and all three ways must give the same pointer.
  for (Part p : {Part{"icoProgram", box.icoProgram}, Part{"lblProductName", box.lblProductName},
                 Part{"btnOK", box.btnOK}}) {
    EXPECT_EQ(box.FindComponent(p.name), p.component) << p.name;
    ASSERT_NE(info.FindField(p.name), nullptr) << p.name;
    EXPECT_EQ(info.FindField(p.name)->get(box), p.component) << p.name;
  }
  EXPECT_NE(info.FindMethod("FormCreate"), nullptr);
  // FormCreate appends the version to whatever the label holds.
  box.lblProductName->SetCaption("Product");
  // The box passes itself as Sender.
  box.FormCreate(&box);
  EXPECT_EQ(box.lblProductName->Caption(), "Product 1.1.5");
}

}  // namespace
}  // namespace korvane::test
