// A bound edit when another process changes or deletes the record between the
// user's typing and the save: the Update button's error reaches OnError, the typed
// text stays in the control and in the record's edit buffer, Cancel shows the
// stored record, and the next save of that edit (Update again, a move, deactivation,
// a closing form) writes the typed text over the other user's only when the user
// answers Yes to the question it asks. Right after the conflict the controls show
// the other user's values in the fields the user left alone, the typed text as typed.
#include <gtest/gtest.h>

#include <string>

#include "controls/DAOEdit.h"
#include "engine/DaoConst.h"
#include "support/package_fixtures.h"
#include "ui/controls/application.h"
#include "ui/controls/dialogs.h"
#include "ui/controls/messages.h"

namespace korvane::test {
namespace {

struct ConflictCase {
  const char* name;
  const char* otherUsersSql;  // run by the sqlite3 program: another process
  int error;                  // what the user's save meets
  const char* shownAfterCancel;
  const char* storedAfterSecondUpdate;  // Name of record 1 after the second Update
};

class BoundEditConflictBase : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = dir_.Path() / "shared.db";
    ExecSql(db_, "CREATE TABLE People(Id INTEGER PRIMARY KEY, Name TEXT, City TEXT);"
                 "INSERT INTO People VALUES(1, 'Ann', 'Paris'), (2, 'Bob', 'Rome');");
    data_ = MakeDataControl(db_, "People");
    edit_ = std::make_unique<TDAOEdit>(nullptr);
    edit_->SetDataControl(data_.get());
    edit_->SetDataFieldName("Name");
    edit_->SetReadOnly(false);
    data_->SetActive(true);
    data_->OnError = [this](rtl::TObject*, int dataErr, int& response) {
      errors_.push_back(dataErr);
      response = erIgnoreError;  // the program offers its own choice
    };
  }
  void TearDown() override {
    edit_.reset();
    data_.reset();
  }
  void OtherProcess(const std::string& sql) {
    int status = 0;
    const std::string out = Sqlite3(db_, sql, status);
    ASSERT_EQ(status, 0) << sql << "\n" << out;
  }
  std::string StoredName() {
    return QueryValue(db_, "SELECT coalesce((SELECT Name FROM People WHERE Id = 1), '(none)')");
  }
  // Name in the record's edit buffer, read the way bookkeeping reads it.
  std::string BufferedName() {
    data_->SetInternalDispatch(true);
    std::string name = data_->GetRecordset().Get("Fields", "Name").Get("Value").AsString();
    data_->SetInternalDispatch(false);
    return name;
  }
  void TypeIntoEdit(const std::string& chars) {
    for (char ch : chars) edit_->Perform(ui::WM_CHAR, static_cast<unsigned char>(ch));
  }

  TempDir dir_;
  std::filesystem::path db_;
  std::unique_ptr<TDAOData> data_;
  std::unique_ptr<TDAOEdit> edit_;
  std::vector<int> errors_;
};

class BoundEditConflict : public BoundEditConflictBase, public ::testing::WithParamInterface<ConflictCase> {};

TEST_P(BoundEditConflict, TheTypedTextIsNeverLostNorReportedAsSaved) {
  const ConflictCase& c = GetParam();
  ASSERT_EQ(edit_->GetText(), "Ann");
  edit_->SetSelStart(3);
  TypeIntoEdit("ie");
  ASSERT_EQ(data_->GetEditMode(), dbEditInProgress);
  OtherProcess(c.otherUsersSql);
  const std::string otherUsers = StoredName();

  data_->GetButton(btUpdate)->Click();
  EXPECT_EQ(errors_, std::vector<int>{c.error});
  EXPECT_EQ(StoredName(), otherUsers);
  EXPECT_EQ(edit_->GetText(), "Annie");
  EXPECT_EQ(data_->GetEditMode(), dbEditInProgress);
  EXPECT_EQ(BufferedName(), "Annie");
  EXPECT_TRUE(data_->GetButton(btUpdate)->Enabled());
  EXPECT_TRUE(data_->GetButton(btCancel)->Enabled());

  // The user presses Update again knowing of the conflict: an explicit overwrite of a
  // changed record; a deleted record refuses again, never a silent success.
  // Overwriting a changed record is the user's answer to a question; a deleted record
  // has nothing to write over, so nothing is asked.
  errors_.clear();
  const int boxes = ui::LastMessageBox().Count;
  if (c.error == 3197) ui::Application->QueueModalAnswer(ui::mrYes);
  data_->GetButton(btUpdate)->Click();
  EXPECT_EQ(ui::LastMessageBox().Count, boxes + (c.error == 3197 ? 1 : 0));
  EXPECT_EQ(StoredName(), c.storedAfterSecondUpdate);
  if (c.error == 3167) {
    EXPECT_EQ(errors_, std::vector<int>{3167});
    EXPECT_EQ(data_->GetEditMode(), dbEditInProgress);
    EXPECT_EQ(edit_->GetText(), "Annie");
  } else {
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(data_->GetEditMode(), dbEditNone);
    EXPECT_EQ(edit_->GetText(), "Annie");
    // Start over for Cancel: another change by the other process, a new edit.
    OtherProcess(c.otherUsersSql);
    data_->BtnClick(btFirst);  // the position notification shows the stored record
    edit_->SetSelStart(static_cast<int>(edit_->GetText().size()));
    TypeIntoEdit("!");
    OtherProcess("UPDATE People SET Name = 'Anna' WHERE Id = 1");
    errors_.clear();
    data_->GetButton(btUpdate)->Click();
    EXPECT_EQ(errors_, std::vector<int>{c.error});
  }

  // Cancel gives the typed text up and shows what the file holds.
  data_->GetButton(btCancel)->Click();
  EXPECT_EQ(data_->GetEditMode(), dbEditNone);
  EXPECT_EQ(edit_->GetText(), c.shownAfterCancel);
  EXPECT_EQ(StoredName(), c.error == 3167 ? "(none)" : "Anna");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundEditConflict,
    ::testing::Values(ConflictCase{"Changed", "UPDATE People SET Name = 'Ann-Marie' WHERE Id = 1", 3197, "Anna",
                                   "Annie"},
                      // The deleted record shows nothing once the user gives the edit up.
                      ConflictCase{"Deleted", "DELETE FROM People WHERE Id = 1", 3167, "", "(none)"}),
    [](const auto& info) { return std::string(info.param.name); });

// How the user saves again after the conflict was reported.
enum class SaveAgain { kUpdateButton, kNextButton, kDeactivate, kFormClose };

struct SaveAgainCase {
  const char* name;
  SaveAgain how;
  ui::TModalResult answer;  // to the question whether to overwrite
};

class BoundEditSaveAfterConflict : public BoundEditConflictBase,
                                   public ::testing::WithParamInterface<SaveAgainCase> {
 protected:
  // Runs the save; the DAO error it raised (through OnError for the buttons), 0 for none.
  int Save(SaveAgain how) {
    errors_.clear();
    int raised = 0;
    try {
      switch (how) {
        case SaveAgain::kUpdateButton: data_->GetButton(btUpdate)->Click(); break;
        case SaveAgain::kNextButton: data_->GetButton(btNext)->Click(); break;
        case SaveAgain::kDeactivate: data_->SetActive(false); break;
        case SaveAgain::kFormClose: data_->SavePendingInput(); break;
      }
    } catch (const rtl::EOleException& e) {
      raised = e.ErrorCode();
    }
    if (!errors_.empty()) raised = errors_.front();
    return raised;
  }
  int CurrentId() {
    data_->SetInternalDispatch(true);
    const int id = data_->GetRecordset().Get("Fields", "Id").Get("Value").AsInteger();
    data_->SetInternalDispatch(false);
    return id;
  }
};

TEST_P(BoundEditSaveAfterConflict, OnlyTheUsersYesWritesOverTheOtherUsersChange) {
  const SaveAgainCase& c = GetParam();
  edit_->SetSelStart(3);
  TypeIntoEdit("ie");
  OtherProcess("UPDATE People SET Name = 'Ann-Marie' WHERE Id = 1");
  const int boxes = ui::LastMessageBox().Count;
  ASSERT_EQ(Save(SaveAgain::kUpdateButton), 3197);
  EXPECT_EQ(ui::LastMessageBox().Count, boxes);  // the conflict itself is reported, not asked about

  ui::Application->QueueModalAnswer(c.answer);
  const int again = Save(c.how);
  EXPECT_EQ(ui::LastMessageBox().Count, boxes + 1);
  EXPECT_EQ(ui::LastMessageBox().Text, kConfirmOverwriteChanged);
  if (c.answer == ui::mrYes) {
    EXPECT_EQ(again, 0);
    EXPECT_EQ(StoredName(), "Annie");
    if (c.how == SaveAgain::kDeactivate) {
      EXPECT_FALSE(data_->GetActive());
    } else {
      EXPECT_EQ(data_->GetEditMode(), dbEditNone);
      EXPECT_EQ(CurrentId(), c.how == SaveAgain::kNextButton ? 2 : 1);
    }
    return;
  }
  // Anything but Yes: the conflict is reported again and nothing is lost or written.
  EXPECT_EQ(again, 3197);
  EXPECT_EQ(StoredName(), "Ann-Marie");
  ASSERT_TRUE(data_->GetActive());
  EXPECT_EQ(data_->GetEditMode(), dbEditInProgress);
  EXPECT_EQ(CurrentId(), 1);  // the move did not happen
  EXPECT_EQ(edit_->GetText(), "Annie");
  EXPECT_EQ(BufferedName(), "Annie");
  // Asked again on the next try; Cancel then gives the edit up without a question.
  ui::Application->QueueModalAnswer(ui::mrNo);
  EXPECT_EQ(Save(c.how), 3197);
  EXPECT_EQ(ui::LastMessageBox().Count, boxes + 2);
  data_->GetButton(btCancel)->Click();
  EXPECT_EQ(edit_->GetText(), "Ann-Marie");
  EXPECT_EQ(StoredName(), "Ann-Marie");
  EXPECT_EQ(ui::LastMessageBox().Count, boxes + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundEditSaveAfterConflict,
    ::testing::Values(SaveAgainCase{"UpdateYes", SaveAgain::kUpdateButton, ui::mrYes},
                      SaveAgainCase{"UpdateNo", SaveAgain::kUpdateButton, ui::mrNo},
                      SaveAgainCase{"NextYes", SaveAgain::kNextButton, ui::mrYes},
                      SaveAgainCase{"NextNo", SaveAgain::kNextButton, ui::mrNo},
                      SaveAgainCase{"DeactivateNo", SaveAgain::kDeactivate, ui::mrNo},
                      SaveAgainCase{"DeactivateYes", SaveAgain::kDeactivate, ui::mrYes},
                      SaveAgainCase{"FormCloseNo", SaveAgain::kFormClose, ui::mrNo},
                      // A box closed without an answer is not a Yes.
                      SaveAgainCase{"FormCloseClosed", SaveAgain::kFormClose, ui::mrCancel}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoundEditConflictBase, ANewEditAfterAGivenUpConflictSavesWithoutAQuestion) {
  edit_->SetSelStart(3);
  TypeIntoEdit("ie");
  OtherProcess("UPDATE People SET Name = 'Ann-Marie' WHERE Id = 1");
  data_->GetButton(btUpdate)->Click();
  ASSERT_EQ(errors_, std::vector<int>{3197});
  data_->GetButton(btCancel)->Click();
  const int boxes = ui::LastMessageBox().Count;
  edit_->SetSelStart(static_cast<int>(edit_->GetText().size()));
  TypeIntoEdit("!");
  errors_.clear();
  data_->GetButton(btUpdate)->Click();
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(ui::LastMessageBox().Count, boxes);
  EXPECT_EQ(StoredName(), "Ann-Marie!");
}


// The user answers the question seeing what the other user wrote: the untouched
// field's edit shows the other user's value at once, the typed edit keeps its text
// and caret, and Yes writes both.
TEST_F(BoundEditConflictBase, TheUntouchedFieldShowsTheOtherUsersValueBeforeTheQuestion) {
  TDAOEdit city(nullptr);
  city.SetDataControl(data_.get());
  city.SetDataFieldName("City");
  ASSERT_EQ(city.GetText(), "Paris");
  edit_->SetSelStart(3);
  TypeIntoEdit("ie");
  OtherProcess("UPDATE People SET Name = 'Ann-Marie', City = 'Lyon' WHERE Id = 1");
  data_->GetButton(btUpdate)->Click();
  ASSERT_EQ(errors_, std::vector<int>{3197});
  EXPECT_EQ(city.GetText(), "Lyon");
  EXPECT_EQ(edit_->GetText(), "Annie");
  EXPECT_EQ(edit_->SelStart(), 5);
  EXPECT_EQ(BufferedName(), "Annie");
  EXPECT_EQ(data_->GetEditMode(), dbEditInProgress);

  errors_.clear();
  ui::Application->QueueModalAnswer(ui::mrYes);
  data_->GetButton(btUpdate)->Click();
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(QueryValue(db_, "SELECT Name || '|' || City FROM People WHERE Id = 1"), "Annie|Lyon");
  EXPECT_EQ(city.GetText(), "Lyon");
  EXPECT_EQ(edit_->GetText(), "Annie");
}

}  // namespace
}  // namespace korvane::test
