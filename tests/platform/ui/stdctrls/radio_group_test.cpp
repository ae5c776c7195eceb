// Radio group: choosing buttons by mouse, Space and arrow keys runs Click; a group
// whose CanModify refuses keeps its choice; ItemIndex in code; items and columns.
#include <vector>

#include "stdctrls_fixture.h"
#include "ui/stdctrls/radio_group.h"

namespace ui::testing {
namespace {

// Counts each CanModify call in asked and answers with modifiable, so a test can refuse changes
// and then check that the control actually consulted the hook.
class GuardedRadioGroup : public TRadioGroup {
 public:
  using TRadioGroup::TRadioGroup;
  bool modifiable = true;
  int asked = 0;

 protected:
  bool CanModify() override {
    ++asked;
    return modifiable;
  }
};

class RadioGroupTest : public StdCtrlsTest {
 protected:
  void SetUp() override {
    StdCtrlsTest::SetUp();
    group_ = Place<GuardedRadioGroup>(20, 20, 200, 110);
    for (const char* s : {"Red", "Green", "Blue"}) group_->Items()->Add(s);
    group_->OnClick = [this](rtl::TObject*) { clicks_.push_back(group_->ItemIndex()); };
    ProcessPendingMessages();
  }
  // Clicks 5 pixels in from the button's left edge, halfway down its height, in the button's own
  // client coordinates.
  void ClickButton(int i) {
    TGroupButton* b = group_->Buttons(i);
    Click(b, 5, b->Height() / 2);
  }
  GuardedRadioGroup* group_ = nullptr;
  std::vector<int> clicks_;
};

TEST_F(RadioGroupTest, ClickingAButtonChoosesIt) {
  ASSERT_EQ(group_->ButtonCount(), 3);
  ClickButton(1);
  ClickButton(1);  // already chosen: nothing changes
  ClickButton(2);
  EXPECT_EQ(group_->ItemIndex(), 2);
  EXPECT_EQ(clicks_, (std::vector<int>{1, 2}));
  EXPECT_TRUE(group_->Buttons(2)->Checked());
  EXPECT_FALSE(group_->Buttons(1)->Checked());
  EXPECT_TRUE(group_->Buttons(2)->TabStop());
  EXPECT_FALSE(group_->Buttons(0)->TabStop());
}

TEST_F(RadioGroupTest, ArrowKeysMoveBetweenButtonsAndChoose) {
  ClickButton(0);
  Key(VK_DOWN);
  EXPECT_EQ(group_->ItemIndex(), 1);
  EXPECT_TRUE(group_->Buttons(1)->Focused());
  Key(VK_RIGHT);
  Key(VK_DOWN);  // past the last button: back to the first
  EXPECT_EQ(group_->ItemIndex(), 0);
  Key(VK_UP);
  EXPECT_EQ(group_->ItemIndex(), 2);
  // Traced: clicking button 0 gives 0, Down gives 1, Right gives 2, Down wraps from the last to 0,
  // and Up wraps from the first back to 2.
  EXPECT_EQ(clicks_, (std::vector<int>{0, 1, 2, 0, 2}));
}

TEST_F(RadioGroupTest, CanModifyRefusingKeepsTheChoice) {
  group_->SetItemIndex(0);
  group_->modifiable = false;
  ClickButton(2);
  group_->Buttons(0)->SetFocus();
  Key(VK_DOWN);
  Type(" ");
  EXPECT_EQ(group_->ItemIndex(), 0);
  EXPECT_TRUE(group_->Buttons(0)->Checked());
  EXPECT_FALSE(group_->Buttons(2)->Checked());
  EXPECT_TRUE(clicks_.empty());
  // Both the mouse click and the Down key reach CanModify, so at least two calls are expected even
  // though neither changed the choice.
  EXPECT_GE(group_->asked, 2);
}

TEST_F(RadioGroupTest, CodeAndItemChangesKeepButtonsInStep) {
  group_->SetItemIndex(1);
  EXPECT_TRUE(group_->Buttons(1)->Checked());
  // Setting ItemIndex from code checks the button but leaves clicks_ empty, so OnClick only
  // follows user input.
  EXPECT_TRUE(clicks_.empty());
  // An index past the three items does not clamp; it clears the choice to -1.
  group_->SetItemIndex(7);
  EXPECT_EQ(group_->ItemIndex(), -1);
  group_->SetItemIndex(2);
  // Deleting the chosen item also clears the choice rather than moving it to a neighbour.
  group_->Items()->Delete(2);
  EXPECT_EQ(group_->ItemIndex(), -1);
  EXPECT_EQ(group_->ButtonCount(), 2);
  group_->Items()->Add("Yellow");
  group_->Items()->Add("Black");
  group_->SetColumns(2);
  // Two columns of two rows: the third button starts the second column.
  EXPECT_EQ(group_->Buttons(2)->Top(), group_->Buttons(0)->Top());
  EXPECT_GT(group_->Buttons(2)->Left(), group_->Buttons(0)->Left());
  EXPECT_EQ(group_->Buttons(2)->GetText(), "Yellow");
}

}  // namespace
}  // namespace ui::testing
