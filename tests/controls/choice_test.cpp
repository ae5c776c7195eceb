// The field-bound check box and radio group over a real data control: value lists
// (items with spaces, both lists, letter case), boolean fields, grayed saves, the
// user's toggle and choice starting the edit, write-back only after a user change,
// cancel, the ReadOnly rule with its message, values versus items.
#include <gtest/gtest.h>

#include <string>

#include "controls/DAOCheck.h"
#include "controls/DAORadio.h"
#include "engine/Dao.h"
#include "engine/DaoConst.h"
#include "rtl/classes.h"
#include "support/package_fixtures.h"
#include "ui/controls/messages.h"

namespace korvane::test {
namespace {

// The toggle a click or Space runs.
class UserCheckBox : public TDAOCheckBox {
 public:
  using TDAOCheckBox::TDAOCheckBox;
  // Public wrapper over the protected Toggle, so the tests run the same path as a click or Space;
  // CheckBoxWritesBackAfterTheUserToggles expects that path to have started the data link's edit.
  void UserToggle() { Toggle(); }
};

// The cases show that the split keeps spaces and keeps empty items before and between semicolons,
// but drops one trailing empty item: "Yes;" gives one item while ";Yes" gives two.
TEST(ValueList, SplitsAtEachSemicolonKeepingSpaces) {
  struct Case {
    const char* list;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"", {}},
      {"Yes", {"Yes"}},
      {"Yes;Y", {"Yes", "Y"}},
      {"Yes; Y", {"Yes", " Y"}},
      {"Yes;", {"Yes"}},
      {";Yes", {"", "Yes"}},
      {"a;;b", {"a", "", "b"}},
  };
  // Streaming c.list into the failure message names the list that split wrongly.
  for (const auto& c : cases) EXPECT_EQ(SplitValueList(c.list), c.items) << c.list;
  EXPECT_TRUE(MatchesValueList("yes", "Yes;Y"));
  EXPECT_TRUE(MatchesValueList("\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"));  // letter case beyond ASCII
  // Items are compared whole, ignoring letter case but not spaces, so "Y" does not match the item
  // " Y" with its leading space.
  EXPECT_FALSE(MatchesValueList("Y", "Yes; Y"));
  EXPECT_FALSE(MatchesValueList("", "Yes;Y"));
  // An empty value matches only a list holding an empty item, which ";Yes" has and "Yes;Y" lacks.
  EXPECT_TRUE(MatchesValueList("", ";Yes"));
}

// Each test gets a new database file in its own temporary directory, with five rows covering true,
// false, Null, mixed letter case and text that appears in no list; data_ is built inactive, so
// controls bind while closed and each test activates it.
class ChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = dir_.Path() / "choice.db";
    ExecSql(db_,
            "CREATE TABLE T(Id INTEGER PRIMARY KEY, Flag BOOLEAN, Answer TEXT(10), Level LONG, Colour TEXT(10));"
            "INSERT INTO T VALUES(1, 1, 'yes', 1, 'R');"
            "INSERT INTO T VALUES(2, 0, 'n', 0, 'Green');"
            "INSERT INTO T VALUES(3, NULL, 'maybe', 2, 'r');"
            "INSERT INTO T VALUES(4, NULL, NULL, NULL, NULL);"
            "INSERT INTO T VALUES(5, 1, 'Y', 1, 'Blue');");
    data_ = MakeDataControl(db_, "T");
  }
  // The box is bound but shows grayed until data_ is activated; the caller owns it through the
  // returned pointer.
  std::unique_ptr<UserCheckBox> Check(const std::string& field, const std::string& on, const std::string& off) {
    auto c = std::make_unique<UserCheckBox>(nullptr);
    c->SetValueCheck(on);
    c->SetValueUncheck(off);
    c->SetDataControl(data_.get());
    c->SetDataFieldName(field);
    return c;
  }
  // Green's value is empty, so that button's value is its item text, as GetButtonValue(1)
  // returning "Green" shows below.
  std::unique_ptr<TDAORadioGroup> Radio() {
    auto r = std::make_unique<TDAORadioGroup>(nullptr);
    rtl::TStringList items, values;
    items.Add("Red");
    items.Add("Green");
    values.Add("R");
    values.Add("");
    r->SetItems(&items);
    r->SetValues(&values);
    r->SetDataControl(data_.get());
    r->SetDataFieldName("Colour");
    return r;
  }

  TempDir dir_;
  std::filesystem::path db_;
  std::unique_ptr<TDAOData> data_;
};

TEST_F(ChoiceTest, CheckBoxStatesFollowTheFieldRecordByRecord) {
  using ui::cbChecked, ui::cbGrayed, ui::cbUnchecked;
  struct Column {
    const char* field;
    const char* on;
    const char* off;
    // Indexed by Id minus one; MoveTo positions on the record with that Id.
    ui::TCheckBoxState states[5];  // records 1..5
  };
  // Row "Yes; Y" leaves record 5 ('Y') grayed because " Y" keeps its space; row "yes;n"/"N" checks
  // record 2 ('n') though it matches both lists; empty lists on a text field gray every record,
  // while on the boolean Flag they use the stored truth value.
  const Column columns[] = {
      {"Flag", "", "", {cbChecked, cbUnchecked, cbGrayed, cbGrayed, cbChecked}},
      {"Answer", "Yes;Y", "No;N", {cbChecked, cbUnchecked, cbGrayed, cbGrayed, cbChecked}},
      {"Answer", "Yes; Y", "No;N", {cbChecked, cbUnchecked, cbGrayed, cbGrayed, cbGrayed}},
      {"Answer", "", "", {cbGrayed, cbGrayed, cbGrayed, cbGrayed, cbGrayed}},
      {"Answer", "yes;n", "N", {cbChecked, cbChecked, cbGrayed, cbGrayed, cbGrayed}},  // both lists: checked
      {"Level", "1", "0", {cbChecked, cbUnchecked, cbGrayed, cbGrayed, cbChecked}},
  };
  for (const auto& col : columns) {
    auto c = Check(col.field, col.on, col.off);
    // A closed data control shows grayed, and deactivating returns to grayed after any record.
    EXPECT_EQ(c->State(), cbGrayed);  // closed
    data_->SetActive(true);
    for (int id = 1; id <= 5; ++id) {
      MoveTo(*data_, id);
      EXPECT_EQ(c->State(), col.states[id - 1]) << col.field << " [" << col.on << "] record " << id;
    }
    data_->SetActive(false);
    EXPECT_EQ(c->State(), cbGrayed);
  }
}

TEST_F(ChoiceTest, CheckBoxWritesBackAfterTheUserToggles) {
  struct Case {
    const char* field;
    int record;
    bool allowGrayed;
    int toggles;
    const char* stored;  // SELECT field, typeof(field)
  };
  // With AllowGrayed one toggle from unchecked lands on grayed, which saves false to the boolean
  // field and an empty string, not Null, to the text field; text fields get the first item of the
  // matching list.
  const Case cases[] = {
      {"Flag", 2, false, 1, "1|integer"},       // unchecked -> checked
      {"Flag", 1, false, 1, "0|integer"},       // checked -> unchecked
      {"Flag", 2, true, 1, "0|integer"},        // unchecked -> grayed saves false
      {"Answer", 2, false, 1, "Yes|text"},      // first item of ValueChecked
      {"Answer", 1, false, 1, "No|text"},       // first item of ValueUnchecked
      {"Answer", 2, true, 1, "|text"},          // grayed: empty string, not Null
      {"Level", 2, false, 1, "1|integer"},      // text converted by the engine
  };
  for (const auto& c : cases) {
    // Each case writes to its own copy of the database, so one case's saved value never becomes
    // the next case's starting state.
    TempDir dir;
    auto db = dir.Path() / "c.db";
    std::filesystem::copy_file(db_, db);
    auto data = MakeDataControl(db, "T");
    UserCheckBox box(nullptr);
    box.SetValueCheck(std::string(c.field) == "Level" ? "1" : "Yes;Y");
    box.SetValueUncheck(std::string(c.field) == "Level" ? "0" : "No;N");
    box.SetAllowGrayed(c.allowGrayed);
    box.SetDataControl(data.get());
    box.SetDataFieldName(c.field);
    data->SetActive(true);
    MoveTo(*data, c.record);
    for (int i = 0; i < c.toggles; ++i) box.UserToggle();
    EXPECT_TRUE(box.DataLink().GetEditStarted()) << c.field;
    data->BtnClick(btUpdate);
    std::string f = c.field;
    EXPECT_EQ(QueryValue(db, "SELECT " + f + ", typeof(" + f + ") FROM T WHERE Id=" + std::to_string(c.record)),
              c.stored)
        << c.field << " record " << c.record;
    box.SetDataControl(nullptr);
  }
}

TEST_F(ChoiceTest, CheckBoxUntouchedWritesNothingAndCancelRestores) {
  auto box = Check("Answer", "Yes;Y", "No;N");
  auto flag = Check("Flag", "", "");
  data_->SetActive(true);
  // Record 3 has Flag Null, so one toggle without AllowGrayed checks it and Update stores 1, while
  // the untouched Answer box leaves 'maybe' unwritten.
  MoveTo(*data_, 3);  // 'maybe' shows grayed
  flag->UserToggle();
  data_->BtnClick(btUpdate);
  EXPECT_EQ(QueryValue(db_, "SELECT Answer, Flag FROM T WHERE Id=3"), "maybe|1");
  box->UserToggle();
  EXPECT_EQ(box->State(), ui::cbChecked);
  // Cancel redisplays the stored 'maybe', which matches neither list, so the box returns to
  // grayed.
  data_->BtnClick(btCancel);
  EXPECT_EQ(box->State(), ui::cbGrayed);
  EXPECT_EQ(QueryValue(db_, "SELECT Answer FROM T WHERE Id=3"), "maybe");
}

TEST_F(ChoiceTest, CheckBoxReadOnlyIgnoresTogglesAndFollowsTheRule) {
  auto box = Check("Flag", "", "");
  // Set before activation; the toggle on record 1 then leaves the stored checked state and starts
  // no edit.
  box->SetReadOnly(true);
  data_->SetActive(true);
  box->UserToggle();
  EXPECT_EQ(box->State(), ui::cbChecked);
  EXPECT_FALSE(box->DataLink().GetEditStarted());
  box->SetReadOnly(false);
  data_->SetActive(false);
  // A snapshot makes the recordset read-only; setting true then false throws, and ReadOnly stays
  // true after the throw.
  data_->SetRecordsetType(dbOpenSnapshot);
  data_->SetActive(true);
  try {
    box->SetReadOnly(true);
    box->SetReadOnly(false);
    ADD_FAILURE() << "no error";
  } catch (const EKorvaneError& e) {
    EXPECT_STREQ(e.what(), "Cannot set ReadOnly to False when underlying Recordset is read only");
  }
  EXPECT_TRUE(box->GetReadOnly());
}

// Unlike the radio group, a snapshot does not force the check box read-only, so the toggle tries
// an edit that is refused and the state goes back to the stored checked value.
TEST_F(ChoiceTest, CheckBoxOnReadOnlyRecordsetFlipsBack) {
  data_->SetRecordsetType(dbOpenSnapshot);
  auto box = Check("Flag", "", "");
  data_->SetActive(true);
  EXPECT_FALSE(box->GetReadOnly());  // the check box has no forced rule
  box->UserToggle();                 // DAO refuses the edit: the stored state again
  EXPECT_EQ(box->State(), ui::cbChecked);
}

TEST_F(ChoiceTest, CheckBoxSameDataControlAgainReattaches) {
  auto box = Check("Flag", "", "");
  data_->SetActive(true);
  int positions = 0;
  // The new handler chains to the old one so the display still updates while the count records
  // each notification.
  auto shown = box->DataLink().OnRecordPositionChanged;
  box->DataLink().OnRecordPositionChanged = [&](rtl::TObject* s) {
    ++positions;
    shown(s);
  };
  // Assigning the same data control again refreshes once through the position notification;
  // assigning the same field name again does not.
  box->SetDataControl(data_.get());
  EXPECT_EQ(positions, 1);
  box->SetDataFieldName("Flag");
  EXPECT_EQ(positions, 1);
}

// Matching tries Values first, then Items for buttons with an empty value, and is case-sensitive:
// 'r' on record 3 matches neither "R" nor an item.
TEST_F(ChoiceTest, RadioGroupSelectsByValueThenItem) {
  auto r = Radio();
  int changes = 0;
  r->OnChange = [&](rtl::TObject*) { ++changes; };
  data_->SetActive(true);
  const struct {
    int record;
    int index;
  } cases[] = {{1, 0}, {2, 1}, {3, -1}, {4, -1}, {5, -1}};  // R, Green, r, Null, Blue
  for (const auto& c : cases) {
    MoveTo(*data_, c.record);
    EXPECT_EQ(r->ItemIndex(), c.index) << "record " << c.record;
  }
  EXPECT_GT(changes, 0);
  EXPECT_EQ(r->GetButtonValue(0), "R");
  EXPECT_EQ(r->GetButtonValue(1), "Green");
  // An index past the last button gives an empty value rather than failing.
  EXPECT_EQ(r->GetButtonValue(2), "");
}

// Changing Items or Values rematches the shown field value without starting an edit: adding "Blue"
// selects it by item text, then giving it the value "B" unmatches it.
TEST_F(ChoiceTest, RadioGroupListsChangedLaterRematchTheShownValue) {
  auto r = Radio();
  data_->SetActive(true);
  MoveTo(*data_, 5);  // Blue: no button yet
  EXPECT_EQ(r->ItemIndex(), -1);
  rtl::TStringList items;
  items.Add("Red");
  items.Add("Green");
  items.Add("Blue");
  r->SetItems(&items);
  EXPECT_EQ(r->ItemIndex(), 2);
  rtl::TStringList values;
  values.Add("R");
  values.Add("");
  values.Add("B");
  r->SetValues(&values);
  EXPECT_EQ(r->ItemIndex(), -1);
  EXPECT_FALSE(r->DataLink().GetEditStarted());
}

TEST_F(ChoiceTest, RadioGroupChoiceWritesTheButtonValue) {
  auto r = Radio();
  data_->SetActive(true);
  MoveTo(*data_, 1);
  // WM_CHAR Space on a button is the user's choice path; it starts the edit and writes the button
  // value, here Green's item text.
  r->Buttons(1)->Perform(ui::WM_CHAR, ' ');  // Space on the second button
  EXPECT_EQ(r->ItemIndex(), 1);
  EXPECT_EQ(r->GetValue(), "Green");
  EXPECT_TRUE(r->DataLink().GetEditStarted());
  data_->BtnClick(btUpdate);
  EXPECT_EQ(QueryValue(db_, "SELECT Colour FROM T WHERE Id=1"), "Green");
  r->Buttons(0)->Perform(ui::WM_CHAR, ' ');
  // Moving to the next record saves the pending choice, so "R" is stored without Update.
  data_->BtnClick(btNext);
  EXPECT_EQ(QueryValue(db_, "SELECT Colour FROM T WHERE Id=1"), "R");
}

// Blue matches no button, and saving the check box's edit must not overwrite it with the group's
// empty selection.
TEST_F(ChoiceTest, RadioGroupUnmatchedValueIsNotWrittenWithoutAClick) {
  auto r = Radio();
  auto box = Check("Flag", "", "");
  data_->SetActive(true);
  MoveTo(*data_, 5);  // Blue matches no button
  EXPECT_EQ(r->ItemIndex(), -1);
  box->UserToggle();
  data_->BtnClick(btUpdate);
  EXPECT_EQ(QueryValue(db_, "SELECT Colour FROM T WHERE Id=5"), "Blue");
}

TEST_F(ChoiceTest, RadioGroupCancelShowsTheStoredValue) {
  auto r = Radio();
  data_->SetActive(true);
  MoveTo(*data_, 2);
  r->Buttons(0)->Perform(ui::WM_CHAR, ' ');
  EXPECT_EQ(r->ItemIndex(), 0);
  // Cancel rematches the stored 'Green', selecting the second button again.
  data_->BtnClick(btCancel);
  EXPECT_EQ(r->ItemIndex(), 1);
  EXPECT_EQ(QueryValue(db_, "SELECT Colour FROM T WHERE Id=2"), "Green");
}

TEST_F(ChoiceTest, RadioGroupReadOnlyRecordsetForcesReadOnlyAndIgnoresChoices) {
  data_->SetRecordsetType(dbOpenSnapshot);
  auto r = Radio();
  data_->SetActive(true);
  // Here the snapshot forces ReadOnly at activation, so the Space below neither moves the
  // selection from 'R' nor starts an edit.
  EXPECT_TRUE(r->GetReadOnly());
  r->Buttons(1)->Perform(ui::WM_CHAR, ' ');
  EXPECT_EQ(r->ItemIndex(), 0);
  EXPECT_FALSE(r->DataLink().GetEditStarted());
  try {
    r->SetReadOnly(false);
    ADD_FAILURE() << "no error";
  } catch (const EKorvaneError& e) {
    EXPECT_STREQ(e.what(), "Cannot set ReadOnly to False when underlying Recordset is read only");
  }
  data_->SetActive(false);
  EXPECT_TRUE(r->GetReadOnly());  // forced, not undone
  EXPECT_EQ(r->ItemIndex(), -1);  // inactive: the empty value matches no button
}

}  // namespace
}  // namespace korvane::test
