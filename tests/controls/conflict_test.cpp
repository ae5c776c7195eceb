// A bound edit when another process changes or deletes the record between the
// user's typing and the save: the Update button's error reaches OnError, the typed
// text stays in the control and in the record's edit buffer, Cancel shows the
// stored record, and a second Update writes the typed text on purpose.
#include <gtest/gtest.h>

#include <string>

#include "controls/DAOEdit.h"
#include "engine/DaoConst.h"
#include "support/package_fixtures.h"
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

class BoundEditConflict : public ::testing::TestWithParam<ConflictCase> {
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
  errors_.clear();
  data_->GetButton(btUpdate)->Click();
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

}  // namespace
}  // namespace korvane::test
