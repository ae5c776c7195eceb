// What a user typed into bound edit boxes when the form closes or goes away (saved
// first; a failed save is shown and keeps the form open with the entry), when the data
// control itself goes with a save that fails (reported), texts that the engine could
// not convert as typed (an empty number, currency with its sign and separators), and
// typing on an empty recordset.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BoundControlFixture.h"
#include "controls/DAOEdit.h"
#include "engine/DaoConst.h"

namespace korvane::test {
namespace {

class PendingInputTest : public BoundControlTest {
 protected:
  void SetUp() override {
    BoundControlTest::SetUp();
    ExecSql(db_, "CREATE TABLE Needs(Id INTEGER PRIMARY KEY, Name TEXT NOT NULL, Count LONG NOT NULL);"
                 "CREATE TABLE Vacant(Id INTEGER PRIMARY KEY, Name TEXT);");
    ui::Application->OnException = [this](rtl::TObject*, const std::exception& e) { shown_.push_back(e.what()); };
  }
  void TearDown() override {
    ui::Application->OnException = nullptr;
    BoundControlTest::TearDown();
  }

  // A second form, shown, owning a data control over source and one edit per field
  // (in the order given, 30 pixels apart); the data control is activated.
  ui::TForm* OwnForm(const std::string& source, const std::vector<std::string>& fields) {
    auto* f = new ui::TForm(nullptr);
    f->SetBounds(20, 20, 400, 300);
    control_ = new TDAOData(f);
    control_->SetParent(f);
    control_->SetDatabaseName(db_.string());
    control_->SetRecordSource(source);
    control_->SetConfirmDelete(false);
    edits_.clear();
    for (size_t i = 0; i < fields.size(); ++i) {
      auto* e = new TDAOEdit(f);
      e->SetParent(f);
      e->SetBounds(10, 40 + 30 * static_cast<int>(i), 150, 24);
      e->SetDataControl(control_);
      e->SetDataFieldName(fields[i]);
      e->SetReadOnly(false);
      edits_.push_back(e);
    }
    f->Show();
    control_->SetActive(true);
    ui::ProcessPendingMessages();
    return f;
  }
  // Replaces the text of edit i the way a user does: click, select all, type.
  void Retype(size_t i, const std::string& text) {
    Click(edits_.at(i), 5, 5);
    edits_.at(i)->SelectAll();
    if (text.empty()) {
      Key(ui::VK_BACK);
    } else {
      Type(text);
    }
  }
  int EditMode() {
    control_->SetInternalDispatch(true);
    const int mode = control_->GetRecordset().Get("EditMode").AsInteger();
    control_->SetInternalDispatch(false);
    return mode;
  }

  TDAOData* control_ = nullptr;  // owned by its form
  std::vector<TDAOEdit*> edits_;
  std::vector<std::string> shown_;  // messages shown through the application
};

// --- close ---------------------------------------------------------------------------

TEST_F(PendingInputTest, TypedTextIsSavedWhenTheFormClosesOrIsDestroyed) {
  struct Case {
    const char* name;
    std::function<void(ui::TForm*)> end;  // ends the form (deleting it or not)
  };
  const Case cases[] = {
      {"Close", [](ui::TForm* f) {
         f->Close();
         EXPECT_FALSE(f->Visible());
         delete f;
       }},
      {"destroyed without closing", [](ui::TForm* f) { delete f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExecSql(db_, "UPDATE Things SET Name = 'Apple', Count = 7 WHERE Id = 1;");
    ui::TForm* f = OwnForm("Things", {"Name", "Count"});
    Retype(0, "Cherry");
    Retype(1, "12");
    c.end(f);
    EXPECT_EQ(Stored("Name", 1), "Cherry");
    EXPECT_EQ(Stored("Count", 1), "12");
    EXPECT_TRUE(shown_.empty());
  }
}

TEST_F(PendingInputTest, FailedSaveAtCloseIsShownAndTheFormStaysOpenWithTheEdit) {
  ui::TForm* f = OwnForm("Needs", {"Name", "Count"});
  control_->BtnClick(btAdd);
  Retype(1, "5");
  f->Close();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_NE(shown_[0].find("cannot contain a Null value"), std::string::npos) << shown_[0];
  EXPECT_TRUE(f->Visible());
  EXPECT_EQ(EditMode(), dbEditAdd);
  EXPECT_EQ(edits_[1]->GetText(), "5");
  EXPECT_TRUE(control_->GetButton(btUpdate)->Enabled());
  EXPECT_EQ(QueryRows(db_, "SELECT count(*) FROM Needs;").at(0), "0");
  // Mended, the next close saves and closes.
  Retype(0, "Nut");
  f->Close();
  EXPECT_FALSE(f->Visible());
  EXPECT_EQ(QueryRows(db_, "SELECT Name || '|' || Count FROM Needs;"), std::vector<std::string>{"Nut|5"});
  EXPECT_EQ(shown_.size(), 1u);
  delete f;
}

TEST_F(PendingInputTest, DataControlDestroyedWithASaveThatFailsReportsIt) {
  ui::TForm* f = OwnForm("Needs", {"Name", "Count"});
  control_->BtnClick(btAdd);
  Retype(1, "5");
  // Destroyed on its own, without its form closing: the save is tried and its failure
  // shown, not swallowed.
  delete control_;
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_NE(shown_[0].find("cannot contain a Null value"), std::string::npos) << shown_[0];
  EXPECT_EQ(QueryRows(db_, "SELECT count(*) FROM Needs;").at(0), "0");
  delete f;
  EXPECT_EQ(shown_.size(), 1u);
}

// --- conversions ---------------------------------------------------------------------

TEST_F(PendingInputTest, ClearedTextOfANonTextFieldSavesNull) {
  struct Case {
    const char* field;
    const char* stored;  // the column as SQLite reads it after the save
  };
  const Case cases[] = {{"Count", "NULL"}, {"Price", "NULL"}, {"Ratio", "NULL"}, {"Born", "NULL"}, {"Name", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    ui::TForm* f = OwnForm("Things", {c.field});
    Retype(0, "");
    EXPECT_EQ(edits_[0]->GetText(), "");
    control_->BtnClick(btUpdate);
    EXPECT_TRUE(shown_.empty()) << shown_.at(0);
    EXPECT_EQ(EditMode(), dbEditNone);
    EXPECT_EQ(QueryRows(db_, std::string("SELECT ifnull(") + c.field + ", 'NULL') FROM Things WHERE Id = 1;").at(0),
              c.stored);
    delete f;
  }
}

TEST_F(PendingInputTest, ClearedRequiredNumberGivesTheRequiredFieldError) {
  ExecSql(db_, "INSERT INTO Needs VALUES(1, 'a', 3);");
  ui::TForm* f = OwnForm("Needs", {"Count"});
  Retype(0, "");
  EXPECT_THROW(control_->GetRecordset().Call("Update"), std::exception);
  EXPECT_EQ(EditMode(), dbEditInProgress);
  EXPECT_EQ(QueryRows(db_, "SELECT Count FROM Needs;").at(0), "3");
  control_->BtnClick(btCancel);
  delete f;
}

TEST_F(PendingInputTest, CurrencyTextWithItsSignAndSeparatorsIsSaved) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {{"$1,234.50", "1234.5"}, {"1,000", "1000"}, {"$7", "7"}, {"12.25", "12.25"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ui::TForm* f = OwnForm("Things", {"Price"});
    Retype(0, c.typed);
    EXPECT_EQ(edits_[0]->GetText(), c.typed);
    control_->BtnClick(btUpdate);
    EXPECT_TRUE(shown_.empty()) << shown_.at(0);
    EXPECT_EQ(Stored("Price", 1), c.stored);
    delete f;
  }
}

TEST_F(PendingInputTest, CurrencyTextThatIsNoNumberIsRefusedAndKept) {
  ui::TForm* f = OwnForm("Things", {"Price"});
  Retype(0, "$,.");
  EXPECT_THROW(control_->GetRecordset().Call("Update"), std::exception);
  EXPECT_EQ(edits_[0]->GetText(), "$,.");
  EXPECT_EQ(EditMode(), dbEditInProgress);
  EXPECT_EQ(Stored("Price", 1), "1.5");
  control_->BtnClick(btCancel);
  delete f;
}

TEST_F(PendingInputTest, TypingOnAnEmptyRecordsetIsUndone) {
  ui::TForm* f = OwnForm("Vacant", {"Name"});
  Retype(0, "lost");
  EXPECT_EQ(edits_[0]->GetText(), "");
  EXPECT_EQ(EditMode(), dbEditNone);
  EXPECT_FALSE(control_->GetButton(btUpdate)->Enabled());
  // Once a record is added, typing goes into it.
  control_->BtnClick(btAdd);
  Retype(0, "kept");
  control_->BtnClick(btUpdate);
  EXPECT_EQ(QueryRows(db_, "SELECT Name FROM Vacant;"), std::vector<std::string>{"kept"});
  delete f;
}

}  // namespace
}  // namespace korvane::test
