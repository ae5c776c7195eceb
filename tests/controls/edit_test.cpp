// The field-bound edit box over a real data control and SQLite table: display after
// activation and position, the key filter of every field type, write-back only for
// links whose edit started, cancel, Null and empty texts, placeholders and forced
// read-only, the ReadOnly rule and its message, design-time name display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/DAOEdit.h"
#include "engine/Dao.h"
#include "engine/DaoConst.h"
#include "support/package_fixtures.h"
#include "ui/controls/messages.h"

namespace korvane::test {
namespace {

// Sends each byte as a WM_CHAR message through Perform, so the edit's own key filter and
// edit-start handling run as they do for real typing; the cast to unsigned char keeps bytes above
// 127 from becoming negative codes.
void TypeChars(ui::TControl& c, const std::string& chars) {
  for (char ch : chars) c.Perform(ui::WM_CHAR, static_cast<unsigned char>(ch));
}

// Each test gets a fresh temporary directory, an AllTypes SQLite database built in it, and a data
// control over that table that is not yet active.
class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = MakeAllTypesDb(dir_);
    data_ = MakeDataControl(db_, "AllTypes");
  }
  // An edit bound to field of the fixture table (the data control still closed).
  std::unique_ptr<TDAOEdit> Bound(const std::string& field) {
    // The edit has a null owner and belongs only to the returned pointer; it is bound before any
    // activation so each test decides when the first notifications arrive.
    auto e = std::make_unique<TDAOEdit>(nullptr);
    e->SetDataControl(data_.get());
    e->SetDataFieldName(field);
    return e;
  }

  // Members are destroyed in reverse order, so the data control goes first and the temporary
  // directory last, after nothing uses the database file any more.
  TempDir dir_;
  std::filesystem::path db_;
  std::unique_ptr<TDAOData> data_;
};

TEST_F(EditTest, ValueIsShownOnThePositionNotificationNotOnActivation) {
  auto e = Bound("Name");
  std::vector<std::string> seen;
  // The link's existing handler is saved and called first inside the wrapper, so the recorded text
  // is what the edit shows after its own handling.
  auto activated = e->DataLink().OnActiveChanged;
  e->DataLink().OnActiveChanged = [&](rtl::TObject* s) {
    activated(s);
    seen.push_back("active:" + e->GetText());
  };
  auto positioned = e->DataLink().OnRecordPositionChanged;
  e->DataLink().OnRecordPositionChanged = [&](rtl::TObject* s) {
    positioned(s);
    seen.push_back("position:" + e->GetText());
  };
  data_->SetActive(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"active:", "position:Alpha"}));
  data_->BtnClick(btNext);
  EXPECT_EQ(e->GetText(), "");  // record 2 is Null everywhere
  data_->BtnClick(btNext);
  EXPECT_EQ(e->GetText(), "Beta & Co");
}

// Long binary, memo and GUID fields show a fixed placeholder instead of their value; the other
// types show the stored value as text.
TEST_F(EditTest, ShowsEachTypeOrItsPlaceholder) {
  struct Case {
    const char* field;
    int type;
    const char* text;
  };
  const Case cases[] = {
      {"Small", dbByte, "7"},         {"Short", dbInteger, "-12"},   {"Num", dbLong, "123456"},
      {"Amount", dbDouble, "2.25"},   {"Name", dbText, "Alpha"},     {"Blob", dbLongBinary, "<Long Binary>"},
      {"Notes", dbMemo, "<Memo>"},    {"Uid", dbGUID, "<GUID>"},
  };
  std::vector<std::unique_ptr<TDAOEdit>> edits;
  for (const auto& c : cases) edits.push_back(Bound(c.field));
  data_->SetActive(true);
  for (size_t i = 0; i < edits.size(); ++i) {
    EXPECT_EQ(edits[i]->GetFieldType(), cases[i].type) << cases[i].field;
    EXPECT_EQ(edits[i]->GetText(), cases[i].text) << cases[i].field;
  }
  data_->BtnClick(btNext);  // all Null: empty text, placeholders stay
  for (size_t i = 0; i < edits.size(); ++i) {
    // A Null record empties the value-bearing fields, but the three placeholder types keep their
    // placeholder.
    bool placeholder = cases[i].type == dbLongBinary || cases[i].type == dbMemo || cases[i].type == dbGUID;
    EXPECT_EQ(edits[i]->GetText(), placeholder ? cases[i].text : "") << cases[i].field;
  }
}

// The same eight characters are typed into every field, and accepted lists the ones that got
// through, in order: the integer fields keep only "5", Ratio and Amount keep "5.", and Price also
// keeps "$" and ",". A null entry means typing leaves the text as it was.
TEST_F(EditTest, KeyFilterFollowsTheFieldType) {
  struct Case {
    const char* field;
    const char* accepted;  // of the typed "5-+.a$,x"
  };
  const Case cases[] = {
      {"Flag", "5-+.a$,x"}, {"Small", "5"},   {"Short", "5"},       {"Num", "5"},
      {"Price", "5.$,"},    {"Ratio", "5."},  {"Amount", "5."},     {"Stamp", "5-+.a$,x"},
      {"Name", "5-+.a$,x"}, {"Blob", nullptr}, {"Notes", nullptr},  {"Uid", nullptr},
  };
  data_->SetActive(true);
  // On record 2 every field starts empty, so the final text is exactly the accepted characters.
  MoveTo(*data_, 2);  // Null everywhere: the text is what got through
  for (const auto& c : cases) {
    auto e = Bound(c.field);
    std::string before = e->GetText();
    TypeChars(*e, "5-+.a$,x");
    EXPECT_EQ(e->GetText(), c.accepted ? c.accepted : before) << c.field;
    if (c.accepted) {
      // The backspace removes the last accepted character; for example "5." becomes "5".
      TypeChars(*e, "\b");  // backspace is accepted everywhere it types
      EXPECT_EQ(e->GetText(), std::string(c.accepted).substr(0, std::string(c.accepted).size() - 1)) << c.field;
    }
    // Cancelling drops the pending edit, so the next field's typing starts again from the
    // untouched Null record.
    data_->BtnClick(btCancel);
  }
}

// Code 24 is the character Ctrl+X produces. The numeric field discards it, so the selected
// "123456" is not cut.
TEST_F(EditTest, ClipboardShortcutCharactersAreDiscardedInNumericFields) {
  auto e = Bound("Num");
  data_->SetActive(true);
  e->SelectAll();
  e->Perform(ui::WM_CHAR, 24);  // Ctrl+X
  EXPECT_EQ(e->GetText(), "123456");
}

// Typing is discarded both before the first activation and after a deactivation.
TEST_F(EditTest, ClosedDataControlDiscardsTyping) {
  auto e = Bound("Name");
  TypeChars(*e, "abc");
  EXPECT_EQ(e->GetText(), "");
  data_->SetActive(true);
  data_->SetActive(false);
  TypeChars(*e, "abc");
  EXPECT_EQ(e->GetText(), "");
}

TEST_F(EditTest, SaveWritesOnlyTheEditsWhoseEditStarted) {
  auto name = Bound("Name");
  auto stamp = Bound("Stamp");
  auto amount = Bound("Amount");
  data_->SetActive(true);
  // The stored form is read before the save, so the later check compares against exactly what the
  // engine had.
  std::string storedStamp = QueryValue(db_, "SELECT Stamp FROM AllTypes WHERE Id=1");
  name->SelectAll();
  TypeChars(*name, "Gamma");
  EXPECT_TRUE(name->DataLink().GetEditStarted());
  EXPECT_FALSE(stamp->DataLink().GetEditStarted());
  data_->BtnClick(btUpdate);
  // The two selected columns come back joined by a bar. Amount still reads 2.25 because its edit
  // never started.
  EXPECT_EQ(QueryValue(db_, "SELECT Name, Amount FROM AllTypes WHERE Id=1"), "Gamma|2.25");
  // The date's text form was never written back over the stored value.
  EXPECT_EQ(QueryValue(db_, "SELECT Stamp FROM AllTypes WHERE Id=1"), storedStamp);
  EXPECT_EQ(name->GetText(), "Gamma");
}

// "42" is typed as text, yet SQLite reports the stored value as an integer, so the engine converts
// it before writing.
TEST_F(EditTest, TypedNumberIsConvertedByTheEngine) {
  auto num = Bound("Num");
  data_->SetActive(true);
  num->SelectAll();
  TypeChars(*num, "42");
  data_->BtnClick(btNext);  // a move saves the pending edit
  EXPECT_EQ(QueryValue(db_, "SELECT Num, typeof(Num) FROM AllTypes WHERE Id=1"), "42|integer");
}

TEST_F(EditTest, UntouchedNullRecordStaysNullAndClearedTextSavesEmptyString) {
  auto name = Bound("Name");
  auto other = Bound("Short");
  data_->SetActive(true);
  MoveTo(*data_, 2);
  EXPECT_EQ(name->GetText(), "");
  // Saving with an edit started elsewhere leaves this Null field alone.
  TypeChars(*other, "9");
  data_->BtnClick(btUpdate);
  EXPECT_EQ(QueryValue(db_, "SELECT Name IS NULL, Short FROM AllTypes WHERE Id=2"), "1|9");
  // A text typed and cleared again is an empty string, not Null.
  TypeChars(*name, "x\b");
  EXPECT_EQ(name->GetText(), "");
  data_->BtnClick(btUpdate);
  EXPECT_EQ(QueryValue(db_, "SELECT Name IS NULL, length(Name) FROM AllTypes WHERE Id=2"), "0|0");
}

// Cancel puts back the stored text, clears the link's edit-started state and writes nothing.
TEST_F(EditTest, CancelShowsTheStoredValueAgain) {
  auto name = Bound("Name");
  data_->SetActive(true);
  name->SelectAll();
  TypeChars(*name, "Changed");
  EXPECT_EQ(name->GetText(), "Changed");
  data_->BtnClick(btCancel);
  EXPECT_EQ(name->GetText(), "Alpha");
  EXPECT_FALSE(name->DataLink().GetEditStarted());
  EXPECT_EQ(QueryValue(db_, "SELECT Name FROM AllTypes WHERE Id=1"), "Alpha");
}

// Binding any placeholder field sets both the edit's own flag and the window's read-only flag.
// Re-binding to Name keeps both flags set, and only an explicit SetReadOnly(false) clears them.
// The data control is closed at the end of each pass so the next pass activates it again.
TEST_F(EditTest, PlaceholderFieldForcesReadOnlyThatSurvivesRebinding) {
  for (const char* field : {"Blob", "Notes", "Uid"}) {
    auto e = Bound("Name");
    data_->SetActive(true);
    EXPECT_FALSE(e->GetReadOnly());
    EXPECT_FALSE(e->ui::TCustomEdit::ReadOnly());
    e->SetDataFieldName(field);
    EXPECT_TRUE(e->GetReadOnly()) << field;
    EXPECT_TRUE(e->ui::TCustomEdit::ReadOnly()) << field;
    e->SetDataFieldName("Name");
    EXPECT_EQ(e->GetText(), "Alpha");
    EXPECT_TRUE(e->GetReadOnly()) << field;
    EXPECT_TRUE(e->ui::TCustomEdit::ReadOnly()) << field;
    e->SetReadOnly(false);
    EXPECT_FALSE(e->ui::TCustomEdit::ReadOnly());
    TypeChars(*e, "!");
    EXPECT_TRUE(e->DataLink().GetEditStarted());
    data_->BtnClick(btCancel);
    data_->SetActive(false);
  }
}

// The recordset becomes read-only in three ways: a snapshot, the dbReadOnly bit added to the same
// options value, or a read-only data control. In every case the edit is forced read-only, a
// request for false throws the shown message and leaves the flag set, and a request for true is
// accepted.
TEST_F(EditTest, ReadOnlyRecordsetForcesReadOnlyAndRefusesFalse) {
  struct Case {
    const char* name;
    int recordsetType;
    int options;
    bool controlReadOnly;
  };
  const Case cases[] = {
      {"snapshot", dbOpenSnapshot, 32, false},
      {"read-only option", dbOpenDynaset, 32 | dbReadOnly, false},
      {"read-only data control", dbOpenDynaset, 32, true},
  };
  for (const auto& c : cases) {
    auto data = MakeDataControl(db_, "AllTypes");
    data->SetRecordsetType(c.recordsetType);
    data->SetOptions(c.options);
    data->SetReadOnly(c.controlReadOnly);
    TDAOEdit e(nullptr);
    e.SetDataControl(data.get());
    e.SetDataFieldName("Name");
    data->SetActive(true);
    EXPECT_TRUE(e.GetReadOnly()) << c.name;
    EXPECT_TRUE(e.ui::TCustomEdit::ReadOnly()) << c.name;
    try {
      e.SetReadOnly(false);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const EKorvaneError& err) {
      EXPECT_STREQ(err.what(), "Cannot set ReadOnly to False when underlying Recordset is read only") << c.name;
    }
    EXPECT_TRUE(e.GetReadOnly()) << c.name;
    EXPECT_NO_THROW(e.SetReadOnly(true));
    e.SetDataControl(nullptr);
  }
}

// A newly built, closed edit has a read-only window even though its own flag is false. Activation
// applies the own flag to the window, and the flag is then honoured: typing "z" leaves "Alpha".
TEST_F(EditTest, ReadOnlySetWhileClosedKeepsTheWindowReadOnlyUntilActivation) {
  auto e = Bound("Name");
  EXPECT_TRUE(e->ui::TCustomEdit::ReadOnly());  // after construction
  e->SetReadOnly(true);
  e->SetReadOnly(false);
  EXPECT_FALSE(e->GetReadOnly());
  EXPECT_TRUE(e->ui::TCustomEdit::ReadOnly());
  data_->SetActive(true);
  EXPECT_FALSE(e->ui::TCustomEdit::ReadOnly());
  e->SetReadOnly(true);
  EXPECT_TRUE(e->ui::TCustomEdit::ReadOnly());
  TypeChars(*e, "z");
  EXPECT_EQ(e->GetText(), "Alpha");
  data_->SetActive(false);
  EXPECT_FALSE(e->ui::TCustomEdit::ReadOnly());  // a deactivation makes the window writable
  data_->SetActive(true);
  EXPECT_TRUE(e->ui::TCustomEdit::ReadOnly());  // the own flag applies again
}

// At design time the edit shows the field while the data control is open and its component name
// once it is closed. At run time a closed data control leaves the text empty.
TEST_F(EditTest, DesignTimeShowsTheComponentName) {
  auto e = Bound("Name");
  e->SetName("EditName");
  e->SetDesigning(true);
  data_->SetActive(true);
  EXPECT_EQ(e->GetText(), "Alpha");
  data_->SetActive(false);
  EXPECT_EQ(e->GetText(), "EditName");
  e->SetDesigning(false);
  data_->SetActive(true);
  data_->SetActive(false);
  EXPECT_EQ(e->GetText(), "");
}

// OnChange is attached after activation, so only effects of the re-binding are counted. Setting
// the same control or the same name again does nothing, while a name that differs only in letter
// case re-binds and notifies once.
TEST_F(EditTest, SameDataControlOrFieldAgainChangesNothing) {
  auto e = Bound("Name");
  data_->SetActive(true);
  int changes = 0;
  e->OnChange = [&](rtl::TObject*) { ++changes; };
  int notifications = 0;
  auto positioned = e->DataLink().OnRecordPositionChanged;
  e->DataLink().OnRecordPositionChanged = [&](rtl::TObject* s) {
    ++notifications;
    positioned(s);
  };
  e->SetDataControl(data_.get());
  e->SetDataFieldName("Name");
  EXPECT_EQ(notifications, 0);
  EXPECT_EQ(changes, 0);
  e->SetDataFieldName("NAME");  // another spelling re-binds
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(e->GetText(), "Alpha");
}

// Showing values also fires OnChange: once on activation and once on moving to the last record,
// while no edit starts.
TEST_F(EditTest, OnChangeFiresForDisplayedValuesToo) {
  auto e = Bound("Name");
  int changes = 0;
  e->OnChange = [&](rtl::TObject*) { ++changes; };
  data_->SetActive(true);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(e->DataLink().GetEditStarted());
  data_->BtnClick(btLast);
  EXPECT_EQ(changes, 2);
}

// Destroying the data control while the edit is still bound leaves the edit with no data control
// and an empty text.
TEST_F(EditTest, DestroyingTheDataControlFirstLeavesTheEditUnbound) {
  auto e = Bound("Name");
  data_->SetActive(true);
  data_.reset();
  EXPECT_EQ(e->GetDataControl(), nullptr);
  EXPECT_EQ(e->GetText(), "");
}

}  // namespace
}  // namespace korvane::test
