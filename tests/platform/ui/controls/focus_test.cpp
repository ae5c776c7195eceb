// Focus: Tab order, clicks, Enter/Exit events, the default and cancel buttons.
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "ui/controls/button.h"
#include "ui/controls/form.h"
#include "ui/controls/panel.h"
#include "ui/controls/screen.h"

namespace ui::testing {
namespace {

// A focusable custom control that records focus events.
class TFocusBox : public TCustomControl {
 public:
  // SetTabStop(true) makes the box a Tab stop. The click test below shows that clicking it still
  // does not give it focus.
  explicit TFocusBox(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
};

// Fixture with three buttons A, B and C, created in that order at x 10, 80 and 150. Each one logs
// its Enter and Exit under its name, so tests can check the order of focus changes.
class FocusTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    form_ = Application->CreateForm<TForm>();
    form_->SetName("Form1");
    form_->SetBounds(10, 10, 300, 200);
    // The handlers capture name by value, because the string reference passed to the lambda does
    // not outlive the call.
    auto add = [&](const std::string& name, int x) {
      auto* b = new TButton(form_);
      b->SetName(name);
      b->SetBounds(x, 10, 60, 25);
      b->SetParent(form_);
      b->OnEnter = [this, name](rtl::TObject*) { log_.push_back("enter " + name); };
      b->OnExit = [this, name](rtl::TObject*) { log_.push_back("exit " + name); };
      return b;
    };
    a_ = add("A", 10);
    b_ = add("B", 80);
    c_ = add("C", 150);
    form_->Show();
  }
  TForm* form_ = nullptr;
  TButton* a_ = nullptr;
  TButton* b_ = nullptr;
  TButton* c_ = nullptr;
  std::vector<std::string> log_;
};

// Showing the form focuses A, the first tab stop. The same control is then active on the form and
// on Screen, and the form is Screen's active form.
TEST_F(FocusTest, ShowingFocusesTheFirstTabStop) {
  EXPECT_TRUE(a_->Focused());
  EXPECT_EQ(form_->ActiveControl(), a_);
  EXPECT_EQ(Screen->ActiveControl(), a_);
  EXPECT_EQ(Screen->ActiveForm(), form_);
}

// Tab follows creation order A, B, C and wraps from C back to A. Shift+Tab goes backwards, from A
// to C.
TEST_F(FocusTest, TabMovesInTabOrderAndWraps) {
  Key(VK_TAB);
  EXPECT_TRUE(b_->Focused());
  Key(VK_TAB);
  EXPECT_TRUE(c_->Focused());
  Key(VK_TAB);
  EXPECT_TRUE(a_->Focused());
  Key(VK_TAB, host::hsShift);
  EXPECT_TRUE(c_->Focused());
}

// A disabled B is skipped. Once it is enabled again but has TabStop false, it is still skipped:
// from C, Tab goes to A and then straight to C.
TEST_F(FocusTest, TabSkipsControlsThatCannotTakeFocus) {
  b_->SetEnabled(false);
  Key(VK_TAB);
  EXPECT_TRUE(c_->Focused());
  b_->SetEnabled(true);
  b_->SetTabStop(false);
  Key(VK_TAB);
  EXPECT_TRUE(a_->Focused());
  Key(VK_TAB);
  EXPECT_TRUE(c_->Focused());
  c_->SetVisible(false);  // hiding the focused control moves the focus away from it
  EXPECT_FALSE(c_->Focused());
}

// Setting C's TabOrder to 0 pushes A to 1. The order then runs C, A, B, so Tab from A goes to B
// and then to C.
TEST_F(FocusTest, TabOrderPropertyDecides) {
  c_->SetTabOrder(0);
  EXPECT_EQ(c_->TabOrder(), 0);
  EXPECT_EQ(a_->TabOrder(), 1);
  a_->SetFocus();
  Key(VK_TAB);
  EXPECT_TRUE(b_->Focused());
  Key(VK_TAB);
  EXPECT_TRUE(c_->Focused());
}

// The log is cleared first so only the click's events count. Focus leaves A before it enters C.
TEST_F(FocusTest, ClickOnButtonTakesFocusWithExitThenEnter) {
  log_.clear();
  Click(c_, 5, 5);
  EXPECT_TRUE(c_->Focused());
  EXPECT_EQ(log_, (std::vector<std::string>{"exit A", "enter C"}));
}

// A plain custom control does not take focus on a click, even as a tab stop, so focus stays on A.
// Only an explicit SetFocus moves it.
TEST_F(FocusTest, ClickOnPlainCustomControlKeepsFocus) {
  auto* box = new TFocusBox(form_);
  box->SetBounds(10, 60, 50, 50);
  box->SetParent(form_);
  Click(box, 5, 5);
  EXPECT_TRUE(a_->Focused());
  box->SetFocus();
  EXPECT_TRUE(box->Focused());
}

// Focusing the button inside the panel enters the panel before the button. Moving to B exits the
// panel. No "exit inner" appears because inner has no OnExit handler.
TEST_F(FocusTest, EnterAndExitFollowNestedContainers) {
  auto* panel = new TPanel(form_);
  panel->SetBounds(10, 60, 200, 80);
  panel->SetParent(form_);
  panel->OnEnter = [this](rtl::TObject*) { log_.push_back("enter panel"); };
  panel->OnExit = [this](rtl::TObject*) { log_.push_back("exit panel"); };
  auto* inner = new TButton(form_);
  inner->SetParent(panel);
  inner->OnEnter = [this](rtl::TObject*) { log_.push_back("enter inner"); };
  log_.clear();
  inner->SetFocus();
  b_->SetFocus();
  EXPECT_EQ(log_, (std::vector<std::string>{"exit A", "enter panel", "enter inner", "exit panel", "enter B"}));
}

// SetFocus on a hidden control throws EInvalidOperation and leaves focus where it was.
TEST_F(FocusTest, FocusingAnInvisibleControlFails) {
  b_->SetVisible(false);
  EXPECT_THROW(b_->SetFocus(), EInvalidOperation);
  EXPECT_TRUE(a_->Focused());
}

// The focused box is not a button, so Enter clicks the Default button B and copies B's mrOk into
// the form's ModalResult. Escape clicks the Cancel button C.
TEST_F(FocusTest, EnterPressesDefaultAndEscapeCancel) {
  int okClicks = 0;
  int cancelClicks = 0;
  auto* box = new TFocusBox(form_);
  box->SetBounds(10, 60, 50, 50);
  box->SetParent(form_);
  b_->SetDefault(true);
  b_->SetModalResult(mrOk);
  b_->OnClick = [&](rtl::TObject*) { ++okClicks; };
  c_->SetCancel(true);
  c_->OnClick = [&](rtl::TObject*) { ++cancelClicks; };
  box->SetFocus();
  Key(VK_RETURN);
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(form_->ModalResult(), mrOk);
  Key(VK_ESCAPE);
  EXPECT_EQ(cancelClicks, 1);
  // A focused button answers Enter itself, not the default one.
  a_->SetFocus();
  // okClicks must stay at 1 afterwards, which shows that the default button was not pressed a
  // second time.
  int aClicks = 0;
  a_->OnClick = [&](rtl::TObject*) { ++aClicks; };
  Key(VK_RETURN);
  EXPECT_EQ(aClicks, 1);
  EXPECT_EQ(okClicks, 1);
}

// InputRouter is called directly to split the key press. The Key helper sends down and up
// together, so it cannot show that a held Space only presses A and that the click comes on
// release.
TEST_F(FocusTest, SpaceClicksTheFocusedButtonOnRelease) {
  int clicks = 0;
  a_->OnClick = [&](rtl::TObject*) { ++clicks; };
  InputRouter().Key(VK_SPACE, true, 0);
  EXPECT_TRUE(a_->Pressed());
  EXPECT_EQ(clicks, 0);
  InputRouter().Key(VK_SPACE, false, 0);
  EXPECT_EQ(clicks, 1);
}

// Alt+C clicks C because "&Close" marks C. In AcceleratorOf, "&&" stands for a literal ampersand,
// so the accelerator is the letter after the single &, returned in lower case. A caption without &
// gives 0.
TEST_F(FocusTest, AltAcceleratorClicksButton) {
  int clicks = 0;
  c_->SetCaption("&Close");
  c_->OnClick = [&](rtl::TObject*) { ++clicks; };
  Key('C', host::hsAlt);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(AcceleratorOf("Save && &Quit"), U'q');
  EXPECT_EQ(AcceleratorOf("No accelerator"), 0u);
}

// Keys the control wants through WM_GETDLGCODE reach it instead of moving focus.
class TArrowBox : public TFocusBox {
 public:
  using TFocusBox::TFocusBox;
  // Hold every key and character that reach KeyDown and KeyPress; both overrides still pass them
  // on to the base class.
  std::vector<uint16_t> keys;
  std::vector<char32_t> chars;

 protected:
  // Claims the arrow keys only. Other navigation keys, such as Tab, are still handled by the form.
  void WMGetDlgCode(TMessage& m) override { m.Result = DLGC_WANTARROWS; }
  void KeyDown(uint16_t& key, TShiftState shift) override {
    keys.push_back(key);
    TFocusBox::KeyDown(key, shift);
  }
  void KeyPress(char32_t& key) override {
    chars.push_back(key);
    TFocusBox::KeyPress(key);
  }
};

// Both arrows reach the box, and it keeps focus. The box does not claim Tab, so the form moves
// focus and the box records no third key and no character.
TEST_F(FocusTest, DialogCodeDecidesWhoGetsArrowsAndTab) {
  auto* box = new TArrowBox(form_);
  box->SetBounds(10, 60, 50, 50);
  box->SetParent(form_);
  box->SetFocus();
  Key(VK_RIGHT);
  Key(VK_LEFT);
  EXPECT_TRUE(box->Focused());
  EXPECT_EQ(box->keys, (std::vector<uint16_t>{VK_RIGHT, VK_LEFT}));
  Key(VK_TAB);  // not wanted: the form moves the focus, the box sees nothing
  EXPECT_FALSE(box->Focused());
  EXPECT_EQ(box->keys.size(), 2u);
  EXPECT_TRUE(box->chars.empty());
}

// Ctrl+C reaches KeyPress as character 3 and Backspace as 8, in key order and before the typed
// 'x'.
TEST_F(FocusTest, ControlCharactersFollowTheirKeys) {
  auto* box = new TArrowBox(form_);
  box->SetBounds(10, 60, 50, 50);
  box->SetParent(form_);
  box->SetFocus();
  Key('C', host::hsCtrl);
  Key(VK_BACK);
  InputRouter().Char(U'x');
  EXPECT_EQ(box->chars, (std::vector<char32_t>{3, 8, U'x'}));
}

// Deleting the focused B clears both the form's ActiveControl and GetFocus. A Tab afterwards lands
// on one of the remaining buttons.
TEST_F(FocusTest, DestroyingTheFocusedControlLeavesNoDanglingFocus) {
  b_->SetFocus();
  delete b_;
  EXPECT_EQ(form_->ActiveControl(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  Key(VK_TAB);
  EXPECT_TRUE(a_->Focused() || c_->Focused());
}

}  // namespace
}  // namespace ui::testing
