// The edit box through messages and properties: typing, caret and selection,
// clipboard, undo, the character filter of a derived class, Change, read-only,
// MaxLength, CharCase, PasswordChar, AutoSelect, AutoSize, mouse selection and
// horizontal scrolling.
#include <string>
#include <vector>

#include "text_test_support.h"
#include "ui/controls/button.h"

namespace ui::testing {
namespace {

// Each test starts with a 200 by 21 edit at (10, 10) on the fixture's form, with its changes
// counted into changes_.
class EditTest : public TextControlTest {
 protected:
  void SetUp() override {
    TextControlTest::SetUp();
    edit_ = Add(new TEdit(form_), 10, 10, 200, 21);
    CountChanges(edit_);
  }
  TEdit* edit_ = nullptr;
};

// After "hello" the caret is at 5, and two Lefts bring it to 3, where X goes in. Backspace at the
// end removes '>', and Delete at the start removes '<'.
TEST_F(EditTest, TypingInsertsAtTheCaret) {
  Type("hello");
  EXPECT_EQ(edit_->GetText(), "hello");
  EXPECT_EQ(edit_->CaretPosition(), 5);
  Press(VK_LEFT);
  Press(VK_LEFT);
  Type("X");
  EXPECT_EQ(edit_->GetText(), "helXlo");
  Press(VK_HOME);
  Type("<");
  Press(VK_END);
  Type(">");
  EXPECT_EQ(edit_->GetText(), "<helXlo>");
  Press(VK_BACK);
  Press(VK_HOME);
  Press(VK_DELETE);
  EXPECT_EQ(edit_->GetText(), "helXlo");
}

// Eleven bytes give a caret of 7: positions count code points. The two Shift+Lefts select the last
// two characters, the blank and a three-byte character, and Backspace deletes the selection.
TEST_F(EditTest, NonAsciiTextCountsCharactersNotBytes) {
  Type("Gr\xC3\xB6\xC3\x9F" "e \xE6\x9D\xB1");
  EXPECT_EQ(edit_->CaretPosition(), 7);
  Press(VK_LEFT, host::hsShift);
  Press(VK_LEFT, host::hsShift);
  EXPECT_EQ(edit_->SelText(), " \xE6\x9D\xB1");
  Press(VK_BACK);
  EXPECT_EQ(edit_->GetText(), "Gr\xC3\xB6\xC3\x9F" "e");
}

// One keystroke from a caret position, with the selection start and length expected after it.
struct SelectionCase {
  const char* name;
  int startCaret;
  int vk;
  unsigned shift;
  int selStart;
  int selLength;
};

TEST_F(EditTest, KeysMoveAndExtendTheSelection) {
  // In "alpha beta, gam", "beta" spans 6 to 10, the comma is at 10, "gam" starts at 12 and the
  // text ends at 15. Word moves skip the blank after a word and stop at the comma. A selection
  // extended leftwards still reports its lower end as SelStart.
  const SelectionCase cases[] = {
      {"shift+left", 5, VK_LEFT, host::hsShift, 4, 1},
      {"shift+home", 5, VK_HOME, host::hsShift, 0, 5},
      {"shift+end", 2, VK_END, host::hsShift, 2, 13},
      {"ctrl+left to word start", 8, VK_LEFT, host::hsCtrl, 6, 0},
      {"ctrl+right to next word", 1, VK_RIGHT, host::hsCtrl, 6, 0},
      {"ctrl+shift+right selects a word", 6, VK_RIGHT, host::hsCtrl | host::hsShift, 6, 4},
      {"ctrl+right stops at punctuation", 10, VK_RIGHT, host::hsCtrl, 12, 0},
      {"ctrl+shift+left from the end", 15, VK_LEFT, host::hsCtrl | host::hsShift, 12, 3},
  };
  edit_->SetText("alpha beta, gam");
  for (const auto& c : cases) {
    // Each case sets its own start caret, so no case builds on the one before.
    edit_->SetSelStart(c.startCaret);
    Press(c.vk, c.shift);
    EXPECT_EQ(edit_->SelStart(), c.selStart) << c.name;
    EXPECT_EQ(edit_->SelLength(), c.selLength) << c.name;
  }
}

TEST_F(EditTest, TypingReplacesTheSelectionAndArrowsCollapseIt) {
  edit_->SetText("one two three");
  edit_->SetSelStart(4);
  edit_->SetSelLength(3);
  // The selection 4..7 is "two", replaced by "2"; the result is 11 characters long, which is where
  // Right collapses the full selection.
  Type("2");
  EXPECT_EQ(edit_->GetText(), "one 2 three");
  edit_->SelectAll();
  Press(VK_LEFT);
  EXPECT_EQ(edit_->SelLength(), 0);
  EXPECT_EQ(edit_->SelStart(), 0);
  edit_->SelectAll();
  Press(VK_RIGHT);
  EXPECT_EQ(edit_->SelStart(), 11);
}

TEST_F(EditTest, ClipboardShortcutsAndMessages) {
  edit_->SetText("copy cut paste");
  edit_->SetSelStart(0);
  edit_->SetSelLength(4);
  Ctrl('C');
  EXPECT_EQ(Clipboard()->AsText(), "copy");
  EXPECT_EQ(edit_->GetText(), "copy cut paste");

  edit_->SetSelStart(5);
  edit_->SetSelLength(4);
  // Positions 5..9 take "cut " with its blank, leaving "copy paste".
  Ctrl('X');
  EXPECT_EQ(Clipboard()->AsText(), "cut ");
  EXPECT_EQ(edit_->GetText(), "copy paste");
  Press(VK_END);
  Ctrl('V');
  EXPECT_EQ(edit_->GetText(), "copy pastecut ");

  edit_->SelectAll();
  // Ctrl+Insert copies, Shift+Delete cuts and Shift+Insert pastes, like the letter shortcuts.
  Press(VK_INSERT, host::hsCtrl);
  EXPECT_EQ(Clipboard()->AsText(), "copy pastecut ");
  edit_->SetSelStart(0);
  edit_->SetSelLength(5);
  Press(VK_DELETE, host::hsShift);
  EXPECT_EQ(Clipboard()->AsText(), "copy ");
  EXPECT_EQ(edit_->GetText(), "pastecut ");
  Press(VK_END);
  Press(VK_INSERT, host::hsShift);
  EXPECT_EQ(edit_->GetText(), "pastecut copy ");

  edit_->SetSelStart(0);
  edit_->SetSelLength(5);
  // WM_CUT removes "paste", and the two pastes insert it twice at 0, leaving the caret at 10, so a
  // length of 3 selects "cut".
  edit_->Perform(WM_CUT);
  EXPECT_EQ(Clipboard()->AsText(), "paste");
  edit_->Perform(WM_PASTE);
  edit_->Perform(WM_PASTE);
  EXPECT_EQ(edit_->GetText(), "pastepastecut copy ");
  edit_->SetSelLength(3);
  edit_->Perform(WM_COPY);
  EXPECT_EQ(Clipboard()->AsText(), "cut");
}

TEST_F(EditTest, PasteIntoOneLineTakesTheFirstLine) {
  Clipboard()->SetAsText("first\r\nsecond");
  // Only the text before the first line break is inserted.
  Ctrl('V');
  EXPECT_EQ(edit_->GetText(), "first");
}

TEST_F(EditTest, UndoRevertsTheLastChangeAndUndoAgainRedoes) {
  edit_->SetText("base");
  EXPECT_FALSE(edit_->CanUndo());
  Press(VK_END);
  Type(" words");  // consecutive typing is one step
  EXPECT_TRUE(edit_->CanUndo());
  // The whole typed run is undone at once and the caret returns to 4, the end of "base"; the next
  // Ctrl+Z redoes it.
  Ctrl('Z');
  EXPECT_EQ(edit_->GetText(), "base");
  EXPECT_EQ(edit_->CaretPosition(), 4);
  Ctrl('Z');
  EXPECT_EQ(edit_->GetText(), "base words");

  edit_->SetSelStart(0);
  edit_->SetSelLength(4);
  Clipboard()->SetAsText("new");
  Ctrl('V');
  EXPECT_EQ(edit_->GetText(), "new words");
  // Undo restores both the replaced text and its selection 0..4; EM_UNDO returns 1 and, as the
  // second undo in a row, redoes the paste.
  edit_->Undo();
  EXPECT_EQ(edit_->GetText(), "base words");
  EXPECT_EQ(edit_->SelStart(), 0);
  EXPECT_EQ(edit_->SelLength(), 4);
  EXPECT_EQ(edit_->Perform(EM_UNDO), 1);
  EXPECT_EQ(edit_->GetText(), "new words");
}

// A derived edit that takes digits and Backspace only, the way a field-bound edit
// filters the characters of a numeric field: before the base sees them.
class TDigitsEdit : public TEdit {
 public:
  explicit TDigitsEdit(TComponent* owner) : TEdit(owner) {}
  std::vector<char32_t> seen;

 protected:
  // Characters other than digits and Backspace (code 8) return without reaching TEdit::WMChar, so
  // neither OnKeyPress nor OnChange sees them.
  void WMChar(TMessage& m) override {
    char32_t c = TWMChar{m}.CharCode();
    if (!((c >= '0' && c <= '9') || c == 8)) return;
    TEdit::WMChar(m);
  }
};

TEST_F(EditTest, DerivedCharacterFilterStopsCharactersBeforeTheTextChanges) {
  auto* digits = Add(new TDigitsEdit(form_), 10, 40, 100, 21);
  std::vector<char32_t> pressed;
  digits->OnKeyPress = [&](rtl::TObject*, char32_t& key) { pressed.push_back(key); };
  int changes = 0;
  digits->OnChange = [&](rtl::TObject*) { ++changes; };
  // Of "1a-2.e3" only the three digits pass, one change each. Backspace makes the fourth change,
  // and the refused Ctrl+V and Ctrl+X add none.
  Type("1a-2.e3");
  EXPECT_EQ(digits->GetText(), "123");
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(pressed, (std::vector<char32_t>{'1', '2', '3'}));
  Press(VK_BACK);
  EXPECT_EQ(digits->GetText(), "12");
  // The clipboard shortcuts are characters too, and are filtered with them.
  Clipboard()->SetAsText("99");
  Ctrl('V');
  EXPECT_EQ(digits->GetText(), "12");
  digits->SelectAll();
  Ctrl('X');
  EXPECT_EQ(digits->GetText(), "12");
  EXPECT_EQ(changes, 4);
}

TEST_F(EditTest, KeyPressCanDropOrReplaceACharacter) {
  // Setting key to 0 drops the character, and a changed key is inserted instead, so "xaxb" becomes
  // "Ab".
  edit_->OnKeyPress = [](rtl::TObject*, char32_t& key) {
    if (key == 'x') key = 0;
    if (key == 'a') key = 'A';
  };
  Type("xaxb");
  EXPECT_EQ(edit_->GetText(), "Ab");
}

// Trace of changes_: 1 for the first SetText, 2 and 3 for the typed letters, 4 when Delete removes
// the whole selection, 5 for the undo and 6 for SetSelText. Text set by code leaves Modified
// false; typing sets it.
TEST_F(EditTest, ChangeFiresForCodeAndUserChangesOnly) {
  edit_->SetText("code");
  EXPECT_EQ(changes_, 1);
  edit_->SetText("code");  // the same text is no change
  EXPECT_EQ(changes_, 1);
  EXPECT_FALSE(edit_->Modified());
  Press(VK_END);
  Type("ab");
  EXPECT_EQ(changes_, 3);
  EXPECT_TRUE(edit_->Modified());
  Press(VK_LEFT);
  edit_->SelectAll();  // moving the caret and selecting change nothing
  EXPECT_EQ(changes_, 3);
  Press(VK_DELETE);
  EXPECT_EQ(changes_, 4);
  Ctrl('Z');
  EXPECT_EQ(changes_, 5);
  Press(VK_END);
  edit_->SetSelText("!");
  EXPECT_EQ(changes_, 6);
  EXPECT_EQ(edit_->GetText(), "codeab!");
}

// A derived edit that counts through the virtual Change, as a field-bound edit
// starts its edit there.
class TCountingEdit : public TEdit {
 public:
  explicit TCountingEdit(TComponent* owner) : TEdit(owner) {}
  int changes = 0;

 protected:
  // Counts before calling the base, so inside OnChange the count already includes the current
  // change; the test checks that they agree for a code change, a typed change and a paste.
  void Change() override {
    ++changes;
    TEdit::Change();
  }
};

TEST_F(EditTest, VirtualChangeSeesEveryChangeBeforeOnChange) {
  auto* e = Add(new TCountingEdit(form_), 10, 40, 100, 21);
  int events = 0;
  e->OnChange = [&](rtl::TObject*) {
    ++events;
    EXPECT_EQ(e->changes, events);
  };
  e->SetText("a");
  Type("b");
  Clipboard()->SetAsText("c");
  e->PasteFromClipboard();
  EXPECT_EQ(e->changes, 3);
  EXPECT_EQ(events, 3);
}

TEST_F(EditTest, ReadOnlyRefusesChangesButAllowsCopy) {
  edit_->SetText("fixed text");
  changes_ = 0;
  edit_->SetReadOnly(true);
  EXPECT_TRUE(edit_->ReadOnly());
  // Refused edits beep; only a rising count is checked.
  int beeps = host_->Beeps();
  Press(VK_END);
  Type("x");
  Press(VK_BACK);
  Press(VK_HOME);
  Press(VK_DELETE);
  Clipboard()->SetAsText("pasted");
  Ctrl('V');
  edit_->Perform(WM_PASTE);
  edit_->SelectAll();
  Ctrl('X');
  edit_->Perform(WM_CUT);
  edit_->Perform(WM_CLEAR);
  EXPECT_EQ(edit_->GetText(), "fixed text");
  EXPECT_EQ(changes_, 0);
  EXPECT_GT(host_->Beeps(), beeps);
  // The refused cuts left the clipboard untouched, while copying still works.
  EXPECT_EQ(Clipboard()->AsText(), "pasted");
  Ctrl('C');
  EXPECT_EQ(Clipboard()->AsText(), "fixed text");
  // Code may still set the text.
  edit_->SetText("by code");
  EXPECT_EQ(edit_->GetText(), "by code");
}

TEST_F(EditTest, ReadOnlyStateIsTheEditWindowsOwnThroughEmSetReadOnly) {
  // EM_SETREADONLY returns 1 and drives ReadOnly both ways.
  EXPECT_EQ(edit_->Perform(EM_SETREADONLY, 1), 1);
  EXPECT_TRUE(edit_->ReadOnly());
  Type("a");
  EXPECT_EQ(edit_->GetText(), "");
  edit_->Perform(EM_SETREADONLY, 0);
  EXPECT_FALSE(edit_->ReadOnly());
  Type("a");
  EXPECT_EQ(edit_->GetText(), "a");
  // The state survives a new window.
  edit_->SetReadOnly(true);
  edit_->SetBorderStyle(bsNone);
  EXPECT_TRUE(edit_->ReadOnly());
}

TEST_F(EditTest, MaxLengthLimitsTheUserButNotCode) {
  edit_->SetMaxLength(5);
  Type("abcdefg");
  EXPECT_EQ(edit_->GetText(), "abcde");
  Clipboard()->SetAsText("123");
  edit_->SetSelStart(1);
  // Replacing one of five characters leaves room for one, so only "1" of "123" goes in.
  edit_->SetSelLength(1);  // replacing one character leaves room for one
  Ctrl('V');
  EXPECT_EQ(edit_->GetText(), "a1cde");
  edit_->SetText("longer than five");
  EXPECT_EQ(edit_->GetText(), "longer than five");
  // Over the limit, the user can only delete.
  Type("!");
  EXPECT_EQ(edit_->GetText(), "longer than five");
  // After SetText the caret is at 0, so Delete removes the first letter.
  Press(VK_DELETE);
  EXPECT_EQ(edit_->GetText(), "onger than five");
  // A MaxLength of 0 removes the limit, so typing succeeds on the 15-character text.
  edit_->SetMaxLength(0);
  Type("L");
  EXPECT_EQ(edit_->GetText(), "Longer than five");
}

TEST_F(EditTest, CharCaseConvertsTypedSetAndExistingText) {
  edit_->SetText("Mixed");
  // Setting CharCase converts the text already there; typed characters, non-ASCII ones too, and
  // text set by code are converted afterwards.
  edit_->SetCharCase(ecUpperCase);
  EXPECT_EQ(edit_->GetText(), "MIXED");
  Press(VK_END);
  Type("\xC3\xA4x");
  EXPECT_EQ(edit_->GetText(), "MIXED\xC3\x84X");
  edit_->SetCharCase(ecLowerCase);
  edit_->SetText("ABC");
  EXPECT_EQ(edit_->GetText(), "abc");
}

TEST_F(EditTest, PasswordCharHidesTheTextAndKeepsItOffTheClipboard) {
  edit_->SetPasswordChar('*');
  Type("secret");
  EXPECT_EQ(edit_->GetText(), "secret");
  Clipboard()->SetAsText("before");
  edit_->SelectAll();
  Ctrl('C');
  Ctrl('X');
  edit_->Perform(WM_COPY);
  EXPECT_EQ(Clipboard()->AsText(), "before");
  EXPECT_EQ(edit_->GetText(), "secret");
  // What is laid out (and drawn) is the password character.
  EXPECT_EQ(edit_->ViewLayout().CaretRect(6).Left,
            edit_->ViewLayout().CaretRect(3).Left * 2 - edit_->ViewLayout().CaretRect(0).Left);
}

TEST_F(EditTest, AutoSelectSelectsAllWhenTheKeyboardBringsTheFocus) {
  auto* other = Add(new TEdit(form_), 10, 40, 100, 21);
  edit_->SetText("all of it");
  other->SetFocus();
  // Shift+Tab from other moves the focus back to edit_, and AutoSelect then selects all 9
  // characters.
  Press(VK_TAB, host::hsShift);
  ASSERT_TRUE(edit_->Focused());
  EXPECT_EQ(edit_->SelLength(), 9);
  // A click puts the caret where it clicked instead.
  other->SetFocus();
  Click(edit_, 2, 5);
  EXPECT_TRUE(edit_->Focused());
  EXPECT_EQ(edit_->SelLength(), 0);
  // With AutoSelect off, keyboard focus keeps the collapsed caret at 3.
  edit_->SetAutoSelect(false);
  edit_->SetSelStart(3);
  other->SetFocus();
  Press(VK_TAB, host::hsShift);
  EXPECT_EQ(edit_->SelLength(), 0);
}

// With AutoSize on, the height is the font's tmHeight plus 8 and follows a font change. Once it is
// off, a set height of 50 survives the font change.
TEST_F(EditTest, AutoSizeFitsTheHeightToTheFont) {
  int small = edit_->Height();
  EXPECT_EQ(small, GetFontMetrics(*edit_->Font()).tmHeight + 8);
  edit_->Font()->SetSize(20);
  EXPECT_GT(edit_->Height(), small);
  EXPECT_EQ(edit_->Height(), GetFontMetrics(*edit_->Font()).tmHeight + 8);
  edit_->SetAutoSize(false);
  edit_->SetHeight(50);
  edit_->Font()->SetSize(8);
  EXPECT_EQ(edit_->Height(), 50);
}

TEST_F(EditTest, MouseClickDragAndDoubleClickSelect) {
  edit_->SetText("first second third");
  const TTextViewLayout& layout = edit_->ViewLayout();
  TPoint o = edit_->TextOrigin();
  // Client x of the boundary before a position is the text origin plus the layout's caret left;
  // clicking 1 pixel right of it lands on that position.
  auto xOf = [&](int pos) { return o.X + layout.CaretRect(static_cast<size_t>(pos)).Left; };
  Click(edit_, xOf(6) + 1, 5);
  EXPECT_EQ(edit_->CaretPosition(), 6);
  Down(edit_, xOf(6) + 1, 5);
  Move(edit_, xOf(12) + 1, 5);
  Up(edit_, xOf(12) + 1, 5);
  EXPECT_EQ(edit_->SelStart(), 6);
  EXPECT_EQ(edit_->SelText(), "second");
  // Shift+click extends from the anchor at 6 to 16, giving "second thi".
  Click(edit_, xOf(16), 5, host::hsShift);
  EXPECT_EQ(edit_->SelText(), "second thi");
  // A double click selects the word with the blank after it.
  TPoint s = edit_->ClientToScreen({xOf(8), 5});
  // Two presses at position 8, inside "second", with click counts 1 then 2, make the double click.
  InputRouter().MouseButtonAt(s, host::THostButton::Left, true, 0, 1);
  InputRouter().MouseButtonAt(s, host::THostButton::Left, false, 0, 1);
  InputRouter().MouseButtonAt(s, host::THostButton::Left, true, 0, 2);
  InputRouter().MouseButtonAt(s, host::THostButton::Left, false, 0, 2);
  EXPECT_EQ(edit_->SelText(), "second ");
}

TEST_F(EditTest, LongTextScrollsToKeepTheCaretInView) {
  std::string text;
  // Forty "wordN " pieces are far wider than the 200-pixel edit.
  for (int i = 0; i < 40; ++i) text += "word" + std::to_string(i) + " ";
  edit_->SetText(text);
  EXPECT_EQ(edit_->HorzScrollOffset(), 0);
  Press(VK_END);
  EXPECT_GT(edit_->HorzScrollOffset(), 0);
  TRect caret = edit_->ViewLayout().CaretRect(static_cast<size_t>(edit_->CaretPosition()));
  // Caret x in client coordinates is layout x plus the text origin, which carries the scroll
  // offset.
  int shown = caret.Left + edit_->TextOrigin().X;
  EXPECT_GE(shown, 0);
  EXPECT_LT(shown, edit_->ClientWidth());
  Press(VK_HOME);
  EXPECT_EQ(edit_->HorzScrollOffset(), 0);
}

TEST_F(EditTest, EmGetSelAndEmSetSel) {
  edit_->SetText("0123456789");
  edit_->Perform(EM_SETSEL, 2, 5);
  EXPECT_EQ(edit_->SelText(), "234");
  LRESULT r = edit_->Perform(EM_GETSEL);
  // EM_GETSEL packs the start into the low word and the end into the high word.
  EXPECT_EQ(LoWord(static_cast<uintptr_t>(r)), 2);
  EXPECT_EQ(HiWord(static_cast<uintptr_t>(r)), 5);
  // An end of -1 means the end of the text, selecting all 10 characters.
  edit_->Perform(EM_SETSEL, 0, static_cast<LPARAM>(-1));
  EXPECT_EQ(edit_->SelLength(), 10);
  edit_->Perform(EM_SETSEL, 3, 100);  // past the end: clamped
  EXPECT_EQ(edit_->SelText(), "3456789");
}

TEST_F(EditTest, TheEditAsksForCharactersAndArrowsButLeavesTabAndEnterToTheForm) {
  // The edit asks for characters and arrows only, so Tab and Enter stay with the form; Enter then
  // clicks the default button and inserts nothing.
  auto code = static_cast<unsigned>(edit_->Perform(WM_GETDLGCODE));
  EXPECT_TRUE(code & DLGC_WANTCHARS);
  EXPECT_TRUE(code & DLGC_WANTARROWS);
  EXPECT_FALSE(code & DLGC_WANTTAB);
  EXPECT_FALSE(code & DLGC_WANTALLKEYS);
  auto* ok = new TButton(form_);
  ok->SetBounds(10, 80, 60, 25);
  ok->SetDefault(true);
  ok->SetParent(form_);
  int clicks = 0;
  ok->OnClick = [&](rtl::TObject*) { ++clicks; };
  edit_->SetFocus();
  Press(VK_RETURN);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(edit_->GetText(), "");
}

}  // namespace
}  // namespace ui::testing
