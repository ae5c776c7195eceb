// The field-bound list box over a real table: matching the field's text to an entry,
// writing only after a user change, read-only mouse and keys, the read-only rule and
// placeholders, re-matching when the entries change.
#include <string>
#include <vector>

#include "BoundControlFixture.h"
#include "controls/FieldBinding.h"
#include "controls/daolist.h"
#include "engine/Dao.h"

namespace korvane::test {
namespace {

class DAOListBoxTest : public BoundControlTest {
 protected:
  TDAOListBox* MakeBox(const std::string& field = "Name") {
    auto* box = Place<TDAOListBox>(field, 20, 20, 150, 5 * 16 + 4);
    box->SetItemHeight(16);
    for (const char* s : {"Apple", "Banana", "Cherry", "<Memo>"}) box->Items()->Add(s);
    box->OnClick = [this](rtl::TObject*) { ++clicks_; };
    return box;
  }
  int clicks_ = 0;
};

TEST_F(DAOListBoxTest, TheEntryEqualToTheFieldIsSelectedLetterCaseIgnored) {
  TDAOListBox* box = MakeBox();
  EXPECT_EQ(box->ItemIndex(), -1);
  Open();
  EXPECT_EQ(box->ItemIndex(), 0);
  EXPECT_EQ(box->GetText(), "Apple");
  Button(btNext);  // "banana" matches "Banana"
  EXPECT_EQ(box->ItemIndex(), 1);
  Button(btNext);  // Null selects nothing
  EXPECT_EQ(box->ItemIndex(), -1);
  EXPECT_EQ(box->GetText(), "");
  EXPECT_EQ(clicks_, 0);  // showing values is no click
}

TEST_F(DAOListBoxTest, SavingWithoutAChangeWritesNothingAndAChosenEntryWritesItsText) {
  TDAOListBox* box = MakeBox();
  Open();
  Button(btNext);
  Button(btUpdate);
  EXPECT_EQ(Stored("Name", 2), "banana");
  box->SetFocus();
  Click(box, 10, 1 * 16 + 5);  // Banana again: no selection change, no edit
  Button(btUpdate);
  EXPECT_EQ(Stored("Name", 2), "banana");
  Click(box, 10, 2 * 16 + 5);
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(data_->GetEditMode(), 1);
  Button(btUpdate);
  EXPECT_EQ(Stored("Name", 2), "Cherry");
}

TEST_F(DAOListBoxTest, CancelShowsTheStoredEntryAgain) {
  TDAOListBox* box = MakeBox();
  Open();
  Click(box, 10, 2 * 16 + 5);
  EXPECT_EQ(box->ItemIndex(), 2);
  Button(btCancel);
  EXPECT_EQ(box->ItemIndex(), 0);
  EXPECT_EQ(Stored("Name", 1), "Apple");
}

TEST_F(DAOListBoxTest, AReadOnlyBoxIgnoresClicksNavigationKeysAndLettersButReportsTheMouse) {
  TDAOListBox* box = MakeBox();
  Open();
  box->SetReadOnly(true);
  box->SetFocus();
  std::vector<int> downs;
  box->OnMouseDown = [&](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int y) { downs.push_back(y); };
  Click(box, 10, 2 * 16 + 5);
  EXPECT_EQ(box->ItemIndex(), 0);
  EXPECT_EQ(downs, std::vector<int>{37});
  EXPECT_TRUE(box->Focused());
  for (int vk : {ui::VK_DOWN, ui::VK_UP, ui::VK_NEXT, ui::VK_PRIOR, ui::VK_END, ui::VK_HOME, ui::VK_LEFT,
                 ui::VK_RIGHT}) {
    Key(vk);
    EXPECT_EQ(box->ItemIndex(), 0) << "key " << vk;
  }
  std::vector<char32_t> pressed;
  box->OnKeyPress = [&](rtl::TObject*, char32_t& k) { pressed.push_back(k); };
  Type("ch");  // would search for Cherry
  EXPECT_EQ(box->ItemIndex(), 0);
  EXPECT_EQ(pressed.size(), 2u);  // OnKeyPress still sees them
  EXPECT_EQ(clicks_, 0);
  EXPECT_EQ(data_->GetEditMode(), 0);
}

TEST_F(DAOListBoxTest, AWritableBoxFollowsKeysAndStartsTheEdit) {
  TDAOListBox* box = MakeBox();
  Open();
  box->SetFocus();
  Key(ui::VK_DOWN);
  EXPECT_EQ(box->ItemIndex(), 1);
  EXPECT_EQ(data_->GetEditMode(), 1);
  Button(btUpdate);
  EXPECT_EQ(Stored("Name", 1), "Banana");
}

TEST_F(DAOListBoxTest, AMemoFieldIsReadOnlyAndMatchesOnlyItsPlaceholder) {
  TDAOListBox* box = MakeBox("Notes");
  Open();
  EXPECT_TRUE(box->GetReadOnly());
  EXPECT_EQ(box->GetText(), "<Memo>");
  box->SetDataFieldName("Name");  // the forced flag survives rebinding
  EXPECT_TRUE(box->GetReadOnly());
  EXPECT_EQ(box->GetText(), "Apple");
  box->SetReadOnly(false);
  EXPECT_FALSE(box->GetReadOnly());
}

TEST_F(DAOListBoxTest, ReadOnlyFalseOverASnapshotRaisesTheMessage) {
  TDAOListBox* box = MakeBox();
  data_->SetRecordsetType(4);
  Open();
  EXPECT_TRUE(box->GetReadOnly());
  try {
    box->SetReadOnly(false);
    FAIL() << "no error";
  } catch (const EKorvaneError& e) {
    EXPECT_STREQ(e.what(), "Cannot set ReadOnly to False when underlying Recordset is read only");
  }
  EXPECT_TRUE(box->GetReadOnly());
}

TEST_F(DAOListBoxTest, NewEntriesAreMatchedAgainstTheField) {
  TDAOListBox* box = MakeBox();
  Open();
  rtl::TStringList other;
  other.Add("Pear");
  other.Add("APPLE");
  box->SetItems(&other);
  EXPECT_EQ(box->ItemIndex(), 1);
  EXPECT_EQ(data_->GetEditMode(), 0);
}

TEST_F(DAOListBoxTest, NothingIsSelectedOrWrittenWhileClosed) {
  TDAOListBox* box = MakeBox();
  Open();
  data_->SetActive(false);
  EXPECT_EQ(box->ItemIndex(), -1);
  box->SetFocus();
  Click(box, 10, 5);
  EXPECT_EQ(box->ItemIndex(), 0);  // the box still works as a list
  EXPECT_EQ(Stored("Name", 1), "Apple");
}

TEST_F(DAOListBoxTest, AtDesignTimeAClosedBoxSelectsTheEntryNamedAsTheComponent) {
  TDAOListBox* box = MakeBox();
  box->Items()->Add("listfruit");
  box->SetName("ListFruit");
  box->SetDesigning(true);
  Open();
  EXPECT_EQ(box->GetText(), "Apple");  // open: the field, also at design time
  data_->SetActive(false);
  EXPECT_EQ(box->ItemIndex(), 4);  // the name, letter case ignored
  EXPECT_EQ(box->GetText(), "listfruit");
  rtl::TStringList withoutName;
  withoutName.Add("Apple");
  withoutName.Add("Banana");
  box->SetItems(&withoutName);
  EXPECT_EQ(box->ItemIndex(), -1);
  rtl::TStringList withName;
  withName.Add("Pear");
  withName.Add("LISTFRUIT");
  box->SetItems(&withName);  // new entries are matched against the name
  EXPECT_EQ(box->ItemIndex(), 1);
  EXPECT_EQ(clicks_, 0);

  box->SetDesigning(false);
  Open();
  data_->SetActive(false);
  EXPECT_EQ(box->ItemIndex(), -1);  // run time: nothing, even with the name listed
  EXPECT_EQ(Stored("Name", 1), "Apple");
}

}  // namespace
}  // namespace korvane::test
