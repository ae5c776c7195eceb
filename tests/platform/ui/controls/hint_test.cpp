// Hints: shown after the pointer rests, hidden on leaving, pressing or timing out.
#include "headless_fixture.h"
#include "ui/controls/button.h"
#include "ui/controls/form.h"
#include "ui/controls/hint_window.h"

namespace ui::testing {
namespace {

// Fixture: button_ has a hint and ShowHint set; other_ has neither.
class HintTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    form_ = Application->CreateForm<TForm>();
    form_->SetBounds(0, 0, 300, 200);
    button_ = new TButton(form_);
    button_->SetBounds(10, 10, 75, 25);
    button_->SetParent(form_);
    button_->SetHint("Saves the record");
    button_->SetShowHint(true);
    other_ = new TButton(form_);
    other_->SetBounds(100, 10, 75, 25);
    other_->SetParent(form_);
    form_->Show();
  }
  // Moves the pointer to client point (5,5) with no button held (shift 0).
  void Hover(TControl* c) { InputRouter().MouseMoveAt(c->ClientToScreen({5, 5}), 0); }
  TForm* form_ = nullptr;
  TButton* button_ = nullptr;
  TButton* other_ = nullptr;
};

// The hint appears exactly at 500 ms: at 499 there is none, and one more millisecond shows it.
// Moving to other_ hides it, and waiting brings no new hint.
TEST_F(HintTest, ShownAfterThePauseAndHiddenOnLeaving) {
  Hover(button_);
  AdvanceTime(499);
  EXPECT_EQ(Hints().Shown(), nullptr);
  AdvanceTime(1);
  THintWindow* hint = Hints().Shown();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->Caption(), "Saves the record");
  EXPECT_TRUE(hint->Showing());
  Hover(other_);  // no hint of its own
  EXPECT_EQ(Hints().Shown(), nullptr);
  AdvanceTime(1000);
  EXPECT_EQ(Hints().Shown(), nullptr);
}

// A shown hint hides after 2500 ms more. Leaving and returning restarts the pause, and pressing
// Shift hides the hint at once.
TEST_F(HintTest, PressAndTimeOutHide) {
  Hover(button_);
  AdvanceTime(500);
  ASSERT_NE(Hints().Shown(), nullptr);
  AdvanceTime(2500);
  EXPECT_EQ(Hints().Shown(), nullptr);
  Hover(other_);
  Hover(button_);
  AdvanceTime(500);
  ASSERT_NE(Hints().Shown(), nullptr);
  Key(VK_SHIFT);
  EXPECT_EQ(Hints().Shown(), nullptr);
}

// Both the control's and the Application's ShowHint are needed. Hovering other_ first makes the
// pointer enter button_ again. The global setting is restored at the end.
TEST_F(HintTest, NoHintWithoutShowHint) {
  button_->SetShowHint(false);
  Hover(button_);
  AdvanceTime(1000);
  EXPECT_EQ(Hints().Shown(), nullptr);
  button_->SetShowHint(true);
  Application->SetShowHint(false);
  Hover(other_);
  Hover(button_);
  AdvanceTime(1000);
  EXPECT_EQ(Hints().Shown(), nullptr);
  Application->SetShowHint(true);
}

// Deleting the control during the pause also clears Hints().Control().
TEST_F(HintTest, DestroyedControlLeavesNoDanglingHint) {
  Hover(button_);
  delete button_;
  AdvanceTime(1000);  // the pending hint finds no control and shows nothing
  EXPECT_EQ(Hints().Shown(), nullptr);
  EXPECT_EQ(Hints().Control(), nullptr);
}

}  // namespace
}  // namespace ui::testing
