// File dialog: filter texts and patterns, the file list filtered by the chosen
// filter, folder navigation, and OK refusing a missing file or path with a message
// while the dialog stays open.
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "stdctrls_fixture.h"
#include "ui/controls/dialogs.h"
#include "ui/stdctrls/file_dialog.h"
#include "ui/stdctrls/file_dialog_form.h"
#include "support/step_driver.h"

namespace fs = std::filesystem;

namespace ui::testing {
namespace {

TEST(FileFilterTest, FiltersSplitIntoDescriptionsAndPatterns) {
  // A filter string alternates descriptions and patterns, separated by '|'.
  auto f = ParseFileFilter("Access Databases (*.MDB)|*.MDB|All Files (*.*)|*.*");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].Description, "Access Databases (*.MDB)");
  EXPECT_EQ(f[0].Patterns, std::vector<std::string>{"*.MDB"});
  EXPECT_EQ(f[1].Patterns, std::vector<std::string>{"*.*"});
  // Several patterns in one entry are split at ';' and lose their surrounding spaces. A trailing
  // description with no pattern ("broken") yields no entry.
  f = ParseFileFilter("Data|*.db; *.sqlite|broken");
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].Patterns, (std::vector<std::string>{"*.db", "*.sqlite"}));
  EXPECT_TRUE(ParseFileFilter("").empty());
}

TEST(FileFilterTest, PatternsIgnoreLetterCase) {
  struct Case {
    const char* name;
    std::vector<std::string> patterns;
    bool match;
  } cases[] = {
      {"chinook.mdb", {"*.MDB"}, true}, {"Chinook.MDB", {"*.mdb"}, true}, {"chinook.db", {"*.MDB"}, false},
      {"README", {"*.*"}, true},        {"a.db", {"*.mdb", "*.db"}, true}, {"ab.db", {"?.db"}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesFilePattern(c.name, c.patterns), c.match) << c.name;
}

using StepDriver = korvane::testsupport::TStepDriver;

class FileDialogTest : public StdCtrlsTest {
 protected:
  // Builds a fresh folder for each run, named after the process id. It holds two database files
  // whose extensions differ in letter case, one bitmap, and a subfolder with its own database. The
  // driver is installed so that Execute runs each test's steps while the dialog's form is showing.
  void SetUp() override {
    StdCtrlsTest::SetUp();
    dir_ = fs::temp_directory_path() / ("korvane-filedlg-" + std::to_string(::getpid()));
    // Removes anything left over from an earlier run that had the same process id.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
    // "sub/inner.mdb" can only be written because create_directories made "sub" first.
    for (const char* f : {"chinook.mdb", "Notes.MDB", "photo.bmp", "sub/inner.mdb"}) std::ofstream(dir_ / f) << "x";
    Application->SetDriver(&driver_);
    dialog_ = new TOpenDialog(form_);
    dialog_->SetFilter("Access Databases (*.MDB)|*.MDB|All Files (*.*)|*.*");
    dialog_->SetInitialDir(dir_.string());
    dialog_->SetOptions({ofHideReadOnly, ofPathMustExist, ofFileMustExist});
  }
  // The driver is detached before the base teardown, and the folder is removed last.
  void TearDown() override {
    Application->SetDriver(nullptr);
    StdCtrlsTest::TearDown();
    fs::remove_all(dir_);
  }
  TOpenDialogForm* Form() { return dialog_->Form(); }
  // Collects the names in the file list, in the order the list shows them.
  std::vector<std::string> Files() {
    std::vector<std::string> v;
    for (int i = 0; i < Form()->FileList()->Count(); ++i) v.push_back(Form()->FileList()->Items()->Get(i));
    return v;
  }
  fs::path dir_;
  StepDriver driver_;
  TOpenDialog* dialog_ = nullptr;
};

TEST_F(FileDialogTest, TheListShowsTheFilesOfTheChosenFilter) {
  std::vector<std::string> mdb, all, folders;
  driver_.steps = {
      [&] {
        mdb = Files();
        for (int i = 0; i < Form()->FolderList()->Count(); ++i) folders.push_back(Form()->FolderList()->Items()->Get(i));
        // The read-only check box stays hidden because the options include ofHideReadOnly.
        EXPECT_FALSE(Form()->ReadOnlyCheck()->Visible());
        Form()->FilterCombo()->SetFocus();
        Key(VK_DOWN);  // "All Files"
        all = Files();
      },
      [&] { Form()->CancelButton()->Click(); },
  };
  EXPECT_FALSE(dialog_->Execute());
  // The MDB filter keeps both database files whatever their letter case and leaves out the bitmap.
  // The subfolder's file is not listed, and "sub" appears only among the folders, together with
  // "..".
  EXPECT_EQ(mdb, (std::vector<std::string>{"chinook.mdb", "Notes.MDB"}));
  EXPECT_EQ(all, (std::vector<std::string>{"chinook.mdb", "Notes.MDB", "photo.bmp"}));
  EXPECT_EQ(folders, (std::vector<std::string>{"..", "sub"}));
  // Cancel makes Execute return false and leaves FileName empty.
  EXPECT_EQ(dialog_->FileName(), "");
}

TEST_F(FileDialogTest, AChosenFileIsReturnedWithItsPath) {
  driver_.steps = {
      [&] {
        Form()->FileList()->SetFocus();
        Key(VK_DOWN);  // the first file's name goes into the name box
        EXPECT_EQ(Form()->FileNameEdit()->GetText(), "chinook.mdb");
        Form()->OkButton()->Click();
      },
  };
  EXPECT_TRUE(dialog_->Execute());
  EXPECT_EQ(dialog_->FileName(), (dir_ / "chinook.mdb").string());
  // FilterIndex counts from 1, so the first filter reads back as 1.
  EXPECT_EQ(dialog_->FilterIndex(), 1);
}

TEST_F(FileDialogTest, AMissingFileIsRefusedAndTheDialogStays) {
  // Counts the message boxes shown so far, so that only this test's two are checked at the end.
  int boxes = LastMessageBox().Count;
  driver_.steps = {
      [&] {
        // Each refused OK shows one message box. The answer is queued before the click so that box
        // closes without waiting.
        Application->QueueModalAnswer(mrOk);  // the message box that follows
        Form()->FileNameEdit()->SetText("missing.mdb");
        Form()->OkButton()->Click();
      },
      [&] {
        // The refusal leaves ModalResult at mrNone, so the dialog stays open for the next step.
        EXPECT_EQ(Form()->ModalResult(), mrNone);
        Application->QueueModalAnswer(mrOk);
        Form()->FileNameEdit()->SetText("nowhere/x.mdb");
        Form()->OkButton()->Click();
      },
      [&] {
        EXPECT_EQ(Form()->ModalResult(), mrNone);
        Form()->CancelButton()->Click();
      },
  };
  EXPECT_FALSE(dialog_->Execute());
  EXPECT_EQ(LastMessageBox().Count, boxes + 2);
  // The last box belongs to "nowhere/x.mdb", whose folder does not exist.
  EXPECT_NE(LastMessageBox().Text.find("Path does not exist."), std::string::npos);
}

TEST_F(FileDialogTest, FoldersArePatternsAreFollowed) {
  driver_.steps = {
      [&] {
        Form()->FileNameEdit()->SetText("sub");
        // A name that is a folder is entered rather than returned, and the list then shows that
        // folder's files.
        Form()->OkButton()->Click();  // enters the folder
        EXPECT_EQ(Form()->Folder(), (dir_ / "sub").string());
        EXPECT_EQ(Files(), std::vector<std::string>{"inner.mdb"});
        Form()->FolderList()->SetItemIndex(0);  // ".."
        Form()->FolderList()->SetFocus();
        Key(VK_RETURN);
        EXPECT_EQ(Form()->Folder(), dir_.string());
        Form()->FileNameEdit()->SetText("*.bmp");
        // A name containing wildcards refilters the list instead of closing the dialog.
        Form()->OkButton()->Click();  // a pattern filters the list
        EXPECT_EQ(Files(), std::vector<std::string>{"photo.bmp"});
        Form()->FileNameEdit()->SetText("photo.bmp");
        Form()->OkButton()->Click();
      },
  };
  EXPECT_TRUE(dialog_->Execute());
  EXPECT_EQ(dialog_->FileName(), (dir_ / "photo.bmp").string());
}

TEST_F(FileDialogTest, TheDialogOpensOnTheCurrentFile) {
  // With no initial folder, the dialog opens in the folder of the current file and puts that
  // file's name in the name box.
  dialog_->SetFileName((dir_ / "sub" / "inner.mdb").string());
  dialog_->SetInitialDir("");
  driver_.steps = {[&] {
    EXPECT_EQ(Form()->Folder(), (dir_ / "sub").string());
    EXPECT_EQ(Form()->FileNameEdit()->GetText(), "inner.mdb");
    Form()->CancelButton()->Click();
  }};
  EXPECT_FALSE(dialog_->Execute());
  EXPECT_EQ(dialog_->FileName(), (dir_ / "sub" / "inner.mdb").string());  // cancel keeps it
}

}  // namespace
}  // namespace ui::testing
