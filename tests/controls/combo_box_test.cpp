// The field-bound combo box over a real table: the edit part shows free text and takes
// typed text; the list-only styles select entries; the read-only state of the edit part
// before and after activation; a read-only drop-down list shows the stored value again.
#include <string>

#include "BoundControlFixture.h"
#include "controls/daocombo.h"
#include "engine/Dao.h"
#include "ui/text/custom_edit.h"

namespace korvane::test {
namespace {

class DAOComboBoxTest : public BoundControlTest {
 protected:
  TDAOComboBox* MakeCombo(ui::TComboBoxStyle style, const std::string& field = "Name") {
    auto* combo = Place<TDAOComboBox>(field, 20, 20, 150, 24);
    combo->SetStyle(style);
    for (const char* s : {"Apple", "Banana", "Cherry"}) combo->Items()->Add(s);
    combo->OnChange = [this](rtl::TObject*) { ++changes_; };
    return combo;
  }
  int changes_ = 0;
};

TEST_F(DAOComboBoxTest, TheEditPartShowsTheFieldAndTypedTextIsSaved) {
  TDAOComboBox* combo = MakeCombo(ui::csDropDown);
  ExecSql(db_, "UPDATE Things SET Name = 'Durian' WHERE Id = 1");
  Open();
  EXPECT_EQ(combo->GetText(), "Durian");  // not among the entries
  Button(btNext);
  EXPECT_EQ(combo->GetText(), "banana");  // shown as stored, not as the entry
  Button(btNext);
  EXPECT_EQ(combo->GetText(), "");
  EXPECT_EQ(changes_, 0);
  Button(btFirst);
  combo->EditPart()->SetFocus();
  combo->EditPart()->SelectAll();
  Type("Elder");
  EXPECT_GT(changes_, 0);
  Button(btUpdate);
  EXPECT_EQ(Stored("Name", 1), "Elder");
}

TEST_F(DAOComboBoxTest, AnEmptiedEditPartSavesAnEmptyStringNotNull) {
  TDAOComboBox* combo = MakeCombo(ui::csDropDown);
  Open();
  combo->EditPart()->SetFocus();
  combo->EditPart()->SelectAll();
  Key(ui::VK_DELETE);
  Button(btUpdate);
  EXPECT_EQ(QueryRows(db_, "SELECT Name IS NULL, length(Name) FROM Things WHERE Id = 1").at(0), "0|0");
}

TEST_F(DAOComboBoxTest, ListStylesSelectTheEntryLetterCaseIgnored) {
  TDAOComboBox* combo = MakeCombo(ui::csDropDownList);
  Open();
  EXPECT_EQ(combo->ItemIndex(), 0);
  Button(btNext);
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->GetText(), "Banana");
  Button(btUpdate);
  EXPECT_EQ(Stored("Name", 2), "banana");  // nothing written without a change
  combo->SetFocus();
  Key(ui::VK_DOWN);
  EXPECT_EQ(combo->ItemIndex(), 2);
  Button(btUpdate);
  EXPECT_EQ(Stored("Name", 2), "Cherry");
}

TEST_F(DAOComboBoxTest, AReadOnlyDropDownListShowsTheStoredValueAgain) {
  TDAOComboBox* combo = MakeCombo(ui::csDropDownList);
  Open();
  combo->SetReadOnly(true);
  combo->SetFocus();
  Key(ui::VK_DOWN);
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(changes_, 0);
  EXPECT_EQ(data_->GetEditMode(), 0);
}

TEST_F(DAOComboBoxTest, TheEditPartIsWritableUntilActivationSetsIt) {
  TDAOComboBox* combo = MakeCombo(ui::csDropDown);
  ASSERT_NE(combo->EditPart(), nullptr);
  EXPECT_FALSE(combo->EditPart()->ReadOnly());
  combo->SetReadOnly(true);  // inactive: the edit part becomes read-only
  EXPECT_TRUE(combo->EditPart()->ReadOnly());
  combo->SetReadOnly(false);  // still read-only until activation applies the flag
  EXPECT_TRUE(combo->EditPart()->ReadOnly());
  Open();
  EXPECT_FALSE(combo->EditPart()->ReadOnly());
  combo->SetReadOnly(true);
  EXPECT_TRUE(combo->EditPart()->ReadOnly());
  data_->SetActive(false);
  EXPECT_FALSE(combo->EditPart()->ReadOnly());
}

TEST_F(DAOComboBoxTest, ASnapshotOrAGuidFieldForcesReadOnly) {
  struct Case {
    int recordsetType;
    const char* field;
    const char* shown;
  };
  for (const Case& c : {Case{4, "Name", "Apple"}, Case{2, "Tag", "<GUID>"}, Case{2, "Photo", "<Long Binary>"}}) {
    SCOPED_TRACE(c.field);
    TDAOComboBox* combo = MakeCombo(ui::csDropDown, c.field);
    data_->SetRecordsetType(c.recordsetType);
    Open();
    EXPECT_TRUE(combo->GetReadOnly());
    EXPECT_TRUE(combo->EditPart()->ReadOnly());
    EXPECT_EQ(combo->GetText(), c.shown);
    data_->SetActive(false);
    delete combo;
  }
}

TEST_F(DAOComboBoxTest, AClosedComboShowsItsNameOnlyAtDesignTime) {
  struct Case {
    ui::TComboBoxStyle style;
    bool designing;
    bool nameListed;  // an entry "combofruit" follows Apple, Banana, Cherry
    const char* text;
    int index;
  };
  const Case cases[] = {
      {ui::csDropDown, true, false, "ComboFruit", -1},   // the edit part shows the name
      {ui::csSimple, true, false, "ComboFruit", -1},
      {ui::csDropDownList, true, true, "combofruit", 3},  // the entry, letter case ignored
      {ui::csDropDownList, true, false, "", -1},
      {ui::csOwnerDrawFixed, true, true, "combofruit", 3},
      {ui::csDropDown, false, true, "", -1},             // run time: empty
      {ui::csDropDownList, false, true, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << (c.designing ? ", designing" : ", running"));
    TDAOComboBox* combo = MakeCombo(c.style);
    if (c.nameListed) combo->Items()->Add("combofruit");
    combo->SetName("ComboFruit");
    combo->SetDesigning(c.designing);
    Open();
    EXPECT_EQ(combo->GetText(), "Apple");
    data_->SetActive(false);
    EXPECT_EQ(combo->GetText(), c.text);
    EXPECT_EQ(combo->ItemIndex(), c.index);
    delete combo;
  }
}

}  // namespace
}  // namespace korvane::test
