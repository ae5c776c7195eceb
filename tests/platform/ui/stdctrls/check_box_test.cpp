// Check box: the user's toggle by mouse and Space through the virtual Toggle, the
// grayed state only with AllowGrayed, and states set in code.
#include <vector>

#include "stdctrls_fixture.h"
#include "ui/stdctrls/check_box.h"

namespace ui::testing {
namespace {

class CheckBoxTest : public StdCtrlsTest {
 protected:
  void SetUp() override {
    StdCtrlsTest::SetUp();
    box_ = Place<TCheckBox>(20, 20, 120, 17);
    box_->SetCaption("&Active");
    box_->OnClick = [this](rtl::TObject*) { states_.push_back(box_->State()); };
  }
  TCheckBox* box_ = nullptr;
  std::vector<TCheckBoxState> states_;  // the state at each OnClick
};

TEST_F(CheckBoxTest, ClicksCycleThroughTheStatesAllowGrayedPermits) {
  for (int i = 0; i < 3; ++i) Click(box_, 5, 8);
  EXPECT_EQ(states_, (std::vector<TCheckBoxState>{cbChecked, cbUnchecked, cbChecked}));
  states_.clear();
  box_->SetAllowGrayed(true);
  box_->SetState(cbUnchecked);
  for (int i = 0; i < 3; ++i) Click(box_, 5, 8);
  EXPECT_EQ(states_, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
}

TEST_F(CheckBoxTest, SpaceTogglesTheFocusedBox) {
  box_->SetFocus();
  Key(VK_SPACE);
  EXPECT_TRUE(box_->Checked());
  Key(VK_SPACE);
  EXPECT_FALSE(box_->Checked());
  EXPECT_EQ(states_.size(), 2u);
}

TEST_F(CheckBoxTest, StatesSetInCodeShowWithoutAClick) {
  box_->SetState(cbGrayed);  // shown even though the user could not reach it
  EXPECT_EQ(box_->State(), cbGrayed);
  box_->SetChecked(true);
  EXPECT_EQ(box_->State(), cbChecked);
  EXPECT_TRUE(states_.empty());
  // A release outside the box does not toggle.
  Down(box_, 5, 8);
  Up(form_, 400, 300);
  EXPECT_TRUE(box_->Checked());
  EXPECT_TRUE(states_.empty());
}

// A derived box that refuses the user's toggle keeps its state.
class LockedCheckBox : public TCheckBox {
 public:
  using TCheckBox::TCheckBox;
  bool locked = true;

 protected:
  void Toggle() override {
    if (!locked) TCheckBox::Toggle();
  }
};

TEST_F(CheckBoxTest, AnOverriddenToggleDecides) {
  auto* locked = Place<LockedCheckBox>(20, 60, 120, 17);
  Click(locked, 5, 8);
  EXPECT_EQ(locked->State(), cbUnchecked);
  locked->locked = false;
  Click(locked, 5, 8);
  EXPECT_EQ(locked->State(), cbChecked);
}

TEST_F(CheckBoxTest, TheAcceleratorTogglesTheBox) {
  Key('A', host::hsAlt);
  EXPECT_TRUE(box_->Checked());
  EXPECT_TRUE(box_->Focused());
}

}  // namespace
}  // namespace ui::testing
