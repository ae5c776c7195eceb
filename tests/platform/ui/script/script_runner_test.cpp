// Running scripts in-process against a small form: input, answers, print/set/expect
// in the form-file syntax, failures and their exit status.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "host/headless_host.h"
#include "ui/controls/button.h"
#include "ui/controls/dialogs.h"
#include "ui/controls/form.h"
#include "ui/controls/panel.h"
#include "ui/controls/timer.h"
#include "ui/controls/window_system.h"
#include "ui/script/script_runner.h"

namespace ui {
namespace {

// Each test installs a headless host and adds a 300 x 200 Form1 with a top-aligned Panel1. It also
// adds a Button1 whose click asks OK/Cancel and writes the outcome into the panel.
class ScriptRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHost(std::make_unique<host::THeadlessHost>());
    form_ = new TForm(nullptr);
    form_->SetName("Form1");
    form_->SetBounds(0, 0, 300, 200);
    panel_ = new TPanel(form_);
    panel_->SetName("Panel1");
    panel_->SetParent(form_);
    panel_->SetAlign(alTop);
    panel_->SetCaption("Ready");
    button_ = new TButton(form_);
    button_->SetName("Button1");
    button_->SetParent(form_);
    button_->SetBounds(10, 60, 75, 25);
    button_->OnClick = [this](rtl::TObject*) {
      panel_->SetCaption("Asking");
      int r = MessageBox("Proceed?", "Test", MB_OKCANCEL);
      panel_->SetCaption(r == IDOK ? "Hello" : "Cancelled");
    };
    Application->AddForm(form_);
  }
  // Forms, driver and application state are reset, and the host shut down, so the next test starts
  // from nothing.
  void TearDown() override {
    Application->DestroyForms();
    Application->SetDriver(nullptr);
    Application->Restart();
    ShutdownHost();
  }
  // Runs the script as a program would; returns the exit status.
  int Run(const std::string& script) {
    TScriptRunner runner("test.ui", ParseScript(script));
    runner.SetOutput(&out_, &err_);
    Application->SetDriver(&runner);
    int status = Application->Run();
    Application->SetDriver(nullptr);
    return status;
  }

  TForm* form_ = nullptr;
  TPanel* panel_ = nullptr;
  TButton* button_ = nullptr;
  std::ostringstream out_;
  std::ostringstream err_;
};

// print quotes strings. LastMessageBox confirms which question the click raised.
TEST_F(ScriptRunnerTest, ClickAnswerAndExpect) {
  EXPECT_EQ(Run("click Button1\n"
                "answer OK\n"
                "expect Panel1.Caption = 'Hello'\n"
                "print Panel1.Caption\n"),
            0)
      << err_.str();
  EXPECT_EQ(out_.str(), "'Hello'\n");
  EXPECT_EQ(LastMessageBox().Text, "Proceed?");
}

// An answer given before any box is open is held until the next box appears.
TEST_F(ScriptRunnerTest, AnswerGivenBeforeTheBoxIsKept) {
  EXPECT_EQ(Run("answer Cancel\n"
                "click Button1\n"
                "expect Panel1.Caption = 'Cancelled'\n"),
            0)
      << err_.str();
}

// Space on the focused button clicks it, which opens the box. A dotted path through Form1 finds
// the panel too.
TEST_F(ScriptRunnerTest, KeysReachTheFocusedControl) {
  EXPECT_EQ(Run("key Button1 Space\n"
                "answer OK\n"
                "expect Form1.Panel1.Caption = 'Hello'\n"),
            0)
      << err_.str();
}

// The width is 292, the 300-pixel form less 4 pixels of frame on each side. Text is not published
// but can still be read; it mirrors Caption.
TEST_F(ScriptRunnerTest, PrintUsesTheFormFileSyntax) {
  EXPECT_EQ(Run("set Panel1.Caption = 'It''s'\n"
                "print Panel1.Caption\n"
                "print Panel1.Width\n"  // the client width of a sizeable 300-pixel form

                "print Panel1.Visible\n"
                "print Panel1.Align\n"
                "print Panel1.Color\n"
                "set Panel1.BevelOuter = bvLowered\n"
                "print Panel1.BevelOuter\n"
                "print Panel1.Text\n"),
            0)
      << err_.str();
  EXPECT_EQ(out_.str(), "'It''s'\n292\nTrue\nalTop\nclBtnFace\nbvLowered\n'It''s'\n");
}

TEST_F(ScriptRunnerTest, UnpublishedTextIsSettable) {
  EXPECT_EQ(Run("set Panel1.Text = 'Direct'\nexpect Panel1.Caption = 'Direct'\n"), 0) << err_.str();
  EXPECT_EQ(panel_->Caption(), "Direct");
}

// Expect compares values rather than text: enum names match in any case, string expressions are
// evaluated, and true equals True.
TEST_F(ScriptRunnerTest, ExpectComparesByMeaning) {
  EXPECT_EQ(Run("expect Panel1.Align = ALTOP\n"
                "expect Panel1.Caption = 'Re' + 'ady'\n"
                "expect Panel1.Visible = true\n"),
            0)
      << err_.str();
}

TEST_F(ScriptRunnerTest, FailedExpectEndsWithStatus3NamingTheLine) {
  EXPECT_EQ(Run("click Button1\n"
                "answer OK\n"
                "\n"
                "expect Panel1.Caption = 'Nope'\n"
                "set Panel1.Caption = 'not reached'\n"),
            kExitExpectFailed);
  EXPECT_EQ(err_.str(), "test.ui:4: expect Panel1.Caption: expected 'Nope' but found 'Hello'\n");
  EXPECT_EQ(panel_->Caption(), "Hello");
}

// Each case restarts the application and clears both streams. The bad enum value's message is not
// fixed here, so only its "test.ui:1: " prefix is checked.
TEST_F(ScriptRunnerTest, ScriptErrorsEndWithStatus2NamingTheLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"click Missing1\n", "test.ui:1: component 'Missing1' not found\n"},
      {"wait 10\nprint Panel1.Nothing\n", "test.ui:2: Property Nothing does not exist in TPanel\n"},
      {"set Panel1.Align = alSideways\n", nullptr},
  };
  for (const Case& c : cases) {
    out_.str("");
    err_.str("");
    Application->Restart();
    EXPECT_EQ(Run(c.script), kExitScriptError) << c.script;
    if (c.message) {
      EXPECT_EQ(err_.str(), c.message);
    } else {
      EXPECT_EQ(err_.str().rfind("test.ui:1: ", 0), 0u) << err_.str();
    }
  }
}

// wait advances a virtual clock. 350 ms with a 100 ms interval fires 3 ticks, and 50 ms more
// reaches 400 ms and a fourth.
TEST_F(ScriptRunnerTest, WaitRunsTimersOnTheVirtualClock) {
  auto* timer = new TTimer(form_);
  timer->SetInterval(100);
  timer->OnTimer = [&](rtl::TObject*) { form_->SetTag(form_->Tag() + 1); };
  EXPECT_EQ(Run("wait 350\nexpect Form1.Tag = 3\nwait 50\nexpect Form1.Tag = 4\n"), 0) << err_.str();
}

// quit ends the run with status 0, and the rest of the script is skipped.
TEST_F(ScriptRunnerTest, QuitStopsTheScript) {
  EXPECT_EQ(Run("quit\nset Panel1.Caption = 'late'\n"), 0);
  EXPECT_EQ(panel_->Caption(), "Ready");
}

// The move and release at x 400 lie outside the panel yet still reach it. The right button and the
// shift state arrive as given.
TEST_F(ScriptRunnerTest, MouseDownMoveUpReachTheControl) {
  std::vector<std::string> log;
  panel_->OnMouseDown = [&](rtl::TObject*, TMouseButton b, TShiftState s, int x, int y) {
    log.push_back((b == mbRight ? "rdown " : "down ") + std::to_string(x) + "," + std::to_string(y) +
                  (s.Contains(ssShift) ? " shift" : ""));
  };
  panel_->OnMouseMove = [&](rtl::TObject*, TShiftState, int x, int y) {
    log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  };
  panel_->OnMouseUp = [&](rtl::TObject*, TMouseButton, TShiftState, int x, int y) {
    log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
  };
  EXPECT_EQ(Run("mouse down Panel1 3 4 shift\nmouse move Panel1 400 5\nmouse up Panel1 400 5\n"
                "mouse down Panel1 1 1 right\n"),
            0)
      << err_.str();
  EXPECT_EQ(log, (std::vector<std::string>{"down 3,4 shift", "move 400,5", "up 400,5", "rdown 1,1"}));
}

}  // namespace
}  // namespace ui
