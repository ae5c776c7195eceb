// Mouse: hit testing, capture, speed-button pressing and clicking, double clicks.
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "ui/controls/form.h"
#include "ui/controls/panel.h"
#include "ui/controls/speed_button.h"

namespace ui::testing {
namespace {

// Records the mouse messages it gets, in client coordinates.
class TRecorder : public TCustomControl {
 public:
  // Each override logs first and then calls the base, so normal handling such as capture and
  // clicking still runs.
  explicit TRecorder(TComponent* owner) : TCustomControl(owner) {}
  std::vector<std::string> log;

 protected:
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
    // ssDouble in the shift state marks the second press of a double click.
    log.push_back(std::string(s.Contains(ssDouble) ? "dbl " : "down ") + std::to_string(x) + "," + std::to_string(y));
    TCustomControl::MouseDown(b, s, x, y);
  }
  void MouseMove(TShiftState s, int x, int y) override {
    log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    TCustomControl::MouseMove(s, x, y);
  }
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override {
    log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    TCustomControl::MouseUp(b, s, x, y);
  }
};

// Fixture with two recorders, each 100x100, at x 10 and x 200 on the form.
class MouseTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    form_ = Application->CreateForm<TForm>();
    form_->SetBounds(0, 0, 400, 300);
    left_ = new TRecorder(form_);
    left_->SetBounds(10, 10, 100, 100);
    left_->SetParent(form_);
    right_ = new TRecorder(form_);
    right_->SetBounds(200, 10, 100, 100);
    right_->SetParent(form_);
    form_->Show();
  }
  TForm* form_ = nullptr;
  TRecorder* left_ = nullptr;
  TRecorder* right_ = nullptr;
};

// right_'s point (5,5) lies at (200+5-10, 10+5-10) = (195,5) in left_'s coordinates, which is what
// the captured left_ logs. The release frees capture, and the next move goes to right_.
TEST_F(MouseTest, CaptureRoutesMovesOutsideTheControl) {
  Down(left_, 50, 50);
  EXPECT_TRUE(left_->MouseCapture());
  // Over the other control, but the captured one hears it, in its own coordinates.
  Move(right_, 5, 5);
  Up(right_, 5, 5);
  EXPECT_EQ(left_->log, (std::vector<std::string>{"down 50,50", "move 195,5", "up 195,5"}));
  EXPECT_TRUE(right_->log.empty());
  EXPECT_FALSE(left_->MouseCapture());
  // Without capture, moves go to the control under the pointer.
  Move(right_, 7, 8);
  EXPECT_EQ(right_->log, (std::vector<std::string>{"move 7,8"}));
}

// Without csCaptureMouse a press does not capture, so the move over right_ goes to right_. The
// final release only tidies up.
TEST_F(MouseTest, ControlWithoutCaptureStyleDoesNotCapture) {
  left_->SetControlStyle(left_->ControlStyle() - TControlStyle{csCaptureMouse});
  Down(left_, 50, 50);
  EXPECT_FALSE(left_->MouseCapture());
  Move(right_, 5, 5);
  EXPECT_EQ(right_->log, (std::vector<std::string>{"move 5,5"}));
  Up(right_, 5, 5);
}

// A release at x 150 is outside left_'s 100-pixel width, so no click fires.
TEST_F(MouseTest, ClickFiresOnlyWhenReleasedInside) {
  int clicks = 0;
  left_->OnClick = [&](rtl::TObject*) { ++clicks; };
  Click(left_, 10, 10);
  EXPECT_EQ(clicks, 1);
  Down(left_, 10, 10);
  Up(left_, 150, 10);
  EXPECT_EQ(clicks, 1);
}

// The last argument, 2, marks the second press as a double click: OnDblClick fires once, and the
// third log entry, after down and up, is "dbl 3,4". Without csDoubleClicks the same press arrives
// as a plain down.
TEST_F(MouseTest, DoubleClickNeedsTheStyle) {
  int dbl = 0;
  left_->OnDblClick = [&](rtl::TObject*) { ++dbl; };
  TPoint s = left_->ClientToScreen({3, 4});
  InputRouter().MouseButtonAt(s, host::THostButton::Left, true, 0, 1);
  InputRouter().MouseButtonAt(s, host::THostButton::Left, false, 0, 1);
  InputRouter().MouseButtonAt(s, host::THostButton::Left, true, 0, 2);
  InputRouter().MouseButtonAt(s, host::THostButton::Left, false, 0, 2);
  EXPECT_EQ(dbl, 1);
  EXPECT_EQ(left_->log[2], "dbl 3,4");
  left_->log.clear();
  left_->SetControlStyle(left_->ControlStyle() - TControlStyle{csDoubleClicks});
  InputRouter().MouseButtonAt(s, host::THostButton::Left, true, 0, 2);
  InputRouter().MouseButtonAt(s, host::THostButton::Left, false, 0, 2);
  EXPECT_EQ(dbl, 1);
  EXPECT_EQ(left_->log[0], "down 3,4");
}

// The disabled left_ logs nothing, and the form gets the press at the same screen point in its own
// client coordinates.
TEST_F(MouseTest, DisabledControlsPassTheMouseToTheirParent) {
  std::vector<std::string> formLog;
  form_->OnMouseDown = [&](rtl::TObject*, TMouseButton, TShiftState, int x, int y) {
    formLog.push_back(std::to_string(x) + "," + std::to_string(y));
  };
  left_->SetEnabled(false);
  Click(left_, 5, 5);
  EXPECT_TRUE(left_->log.empty());
  TPoint p = form_->ScreenToClient(left_->ClientToScreen({5, 5}));
  EXPECT_EQ(formLog, (std::vector<std::string>{std::to_string(p.X) + "," + std::to_string(p.Y)}));
}

// WM_CANCELMODE ends the capture and gives the recorder a MouseUp at (-1,-1).
TEST_F(MouseTest, CancelModeEndsCapture) {
  Down(left_, 10, 10);
  ASSERT_TRUE(left_->MouseCapture());
  left_->Perform(WM_CANCELMODE);
  EXPECT_FALSE(left_->MouseCapture());
  EXPECT_EQ(left_->log.back(), "up -1,-1");
}

// Fixture with one 30x25 speed button that counts its clicks in clicks_.
class SpeedButtonTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    form_ = Application->CreateForm<TForm>();
    form_->SetBounds(0, 0, 200, 100);
    button_ = new TSpeedButton(form_);
    button_->SetBounds(10, 10, 30, 25);
    button_->SetParent(form_);
    button_->OnClick = [this](rtl::TObject*) { ++clicks_; };
    form_->Show();
  }
  TForm* form_ = nullptr;
  TSpeedButton* button_ = nullptr;
  int clicks_ = 0;
};

// While held, the state follows the pointer: x 50 is outside the 30-pixel width, so bsUp, and back
// inside gives bsDown. A release inside clicks once and frees capture.
TEST_F(SpeedButtonTest, PressedOnlyWhileHeldInside) {
  Down(button_, 5, 5);
  EXPECT_EQ(button_->State(), bsDown);
  EXPECT_TRUE(button_->MouseCapture());
  Move(button_, 50, 5);
  EXPECT_EQ(button_->State(), bsUp);
  Move(button_, 6, 6);
  EXPECT_EQ(button_->State(), bsDown);
  Up(button_, 6, 6);
  EXPECT_EQ(button_->State(), bsUp);
  EXPECT_EQ(clicks_, 1);
  EXPECT_FALSE(button_->MouseCapture());
}

// A release at x 100, outside the button, leaves it up and does not click.
TEST_F(SpeedButtonTest, ReleaseOutsideDoesNotClick) {
  Down(button_, 5, 5);
  Up(button_, 100, 5);
  EXPECT_EQ(clicks_, 0);
  EXPECT_EQ(button_->State(), bsUp);
}

// A disabled button does not click.
TEST_F(SpeedButtonTest, DisabledButtonNeitherPressesNorClicks) {
  button_->SetEnabled(false);
  Click(button_, 5, 5);
  EXPECT_EQ(clicks_, 0);
}

// Buttons that share GroupIndex 1 act as a set: clicking one leaves it down and raises the other.
TEST_F(SpeedButtonTest, GroupedButtonsStayDownExclusively) {
  auto* other = new TSpeedButton(form_);
  other->SetBounds(50, 10, 30, 25);
  other->SetParent(form_);
  button_->SetGroupIndex(1);
  other->SetGroupIndex(1);
  Click(button_, 5, 5);
  EXPECT_TRUE(button_->Down());
  Click(other, 5, 5);
  EXPECT_TRUE(other->Down());
  EXPECT_FALSE(button_->Down());
  Click(other, 5, 5);  // without AllowAllUp a down button stays down
  EXPECT_TRUE(other->Down());
}

}  // namespace
}  // namespace ui::testing
