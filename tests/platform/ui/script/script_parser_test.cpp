// Parsing UI scripts: accepted lines, and errors that name their line.
#include <gtest/gtest.h>

#include "ui/controls/messages.h"
#include "ui/script/script.h"

namespace ui {
namespace {

TEST(ScriptParser, ReadsEveryCommandKind) {
  auto cmds = ParseScript(
      "# comment\n"
      "\n"
      "click Button1\n"
      "click Form1.Grid 10 20 double\n"
      "mouse down List1 5 6 right shift\n"
      "key Edit1 PageDown ctrl\n"
      "type Edit1 \"say \"\"hi\"\"\"\n"
      "focus Edit1\n"
      "wait 400\n"
      "answer Yes\n"
      "set Panel1.Caption = 'It''s = fine'\n"
      "print Panel1.Font.Name\n"
      "expect Panel1.Align = alTop\n"
      "screenshot out.png Panel1\n"
      "quit\n");
  ASSERT_EQ(cmds.size(), 13u);
  EXPECT_EQ(cmds[0].line, 3);
  EXPECT_EQ(cmds[1].args, (std::vector<std::string>{"Form1.Grid", "10", "20", "double"}));
  // Inside a double-quoted argument, a doubled quote becomes one quote.
  EXPECT_EQ(cmds[4].args[1], "say \"hi\"");
  // For set, the target is the text before the first '='. Everything after it is kept raw, quotes
  // included, so an '=' inside the string stays in the value.
  EXPECT_EQ(cmds[8].target, "Panel1.Caption");
  EXPECT_EQ(cmds[8].rest, "'It''s = fine'");
  EXPECT_EQ(cmds[9].target, "Panel1.Font.Name");
  EXPECT_EQ(cmds[12].verb, "quit");
  EXPECT_EQ(cmds[12].line, 15);
}

TEST(ScriptParser, BadLinesNameTheirLine) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"click A\nclik B\n", 2, "unknown command 'clik'"},
      {"key A Foo\n", 1, "unknown key name 'Foo'"},
      {"\n\nwait soon\n", 3, "usage: wait MS"},
      {"wait -5\n", 1, "usage: wait MS"},
      {"set Panel1.Caption 'x'\n", 1, "usage: set C.Prop = VALUE"},
      {"expect Panel1.Caption =\n", 1, "usage: expect C.Prop = VALUE"},
      {"answer Maybe\n", 1, "usage: answer Yes|No|OK|Cancel|Abort|Retry|Ignore|All"},
      {"type Edit1 \"open\n", 1, "unterminated string"},
      {"click A 10\n", 1, "usage: click C [X Y] [right|double]"},
      {"mouse press A 1 2\n", 1, "usage: mouse down|move|up C X Y [left|right] [shift|ctrl|alt]"},
      {"quit now\n", 1, "usage: quit"},
  };
  for (const Case& c : cases) {
    try {
      ParseScript(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const EScriptError& e) {
      EXPECT_EQ(e.Line(), c.line) << c.text;
      EXPECT_EQ(e.Message(), c.message) << c.text;
    }
  }
}

// Names match without regard to case. PageDown is VK_NEXT, letters map to their upper-case code,
// and an unknown name such as F13 gives 0.
TEST(ScriptParser, KeyNames) {
  EXPECT_EQ(VirtualKeyOfName("Up"), VK_UP);
  EXPECT_EQ(VirtualKeyOfName("pagedown"), VK_NEXT);
  EXPECT_EQ(VirtualKeyOfName("Enter"), VK_RETURN);
  EXPECT_EQ(VirtualKeyOfName("F4"), VK_F4);
  EXPECT_EQ(VirtualKeyOfName("F13"), 0);
  EXPECT_EQ(VirtualKeyOfName("x"), 'X');
  EXPECT_EQ(VirtualKeyOfName("7"), '7');
  EXPECT_EQ(VirtualKeyOfName("Insert"), VK_INSERT);
}

}  // namespace
}  // namespace ui
