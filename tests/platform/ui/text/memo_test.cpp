// The memo: Lines, Enter and Tab, caret movement by line and page, word wrap,
// scroll bars and scrolling.
#include <string>

#include "text_test_support.h"
#include "ui/controls/button.h"
#include "ui/text/custom_memo.h"

namespace ui::testing {
namespace {

// Fixture that puts a 200x120 memo at 10,10 on the test form for each test and hooks its change
// events into the changes_ counter.
class MemoTest : public TextControlTest {
 protected:
  // The base SetUp runs first because it provides form_, which the memo is created on and added
  // to.
  void SetUp() override {
    TextControlTest::SetUp();
    memo_ = Add(new TMemo(form_), 10, 10, 200, 120);
    CountChanges(memo_);
  }
  // EM_GETLINECOUNT counts laid-out lines, so with word wrap it can exceed Lines()->Count(), which
  // counts only text broken at line feeds.
  int LineCount() { return static_cast<int>(memo_->Perform(EM_GETLINECOUNT)); }
  TMemo* memo_ = nullptr;
};

// Lines is a live view of the memo's text: each Add appends the line with a trailing "\n", and
// edits made through either side show on the other.
TEST_F(MemoTest, LinesFollowTheTextAndChangeIt) {
  rtl::TStrings& lines = *memo_->Lines();
  EXPECT_EQ(lines.Count(), 0);
  lines.Add("one");
  lines.Add("two");
  EXPECT_EQ(memo_->GetText(), "one\ntwo\n");
  EXPECT_EQ(lines.Count(), 2);
  lines.Insert(1, "one and a half");
  lines.Put(2, "TWO");
  EXPECT_EQ(memo_->GetText(), "one\none and a half\nTWO\n");
  lines.Delete(0);
  EXPECT_EQ(lines.GetText(), "one and a half\nTWO\n");
  memo_->SetText("a\r\nb\nc");  // a text without a last break has its last line counted
  EXPECT_EQ(lines.Count(), 3);
  EXPECT_EQ(lines[2], "c");
  // Deleting the last line of "a\r\nb\nc" removes the "\nc" before it and leaves the CRLF between
  // a and b as it was, giving "a\r\nb".
  lines.Delete(2);
  EXPECT_EQ(memo_->GetText(), "a\r\nb");
  // Adding to a text without a final break puts one in first, so "z" becomes a third line rather
  // than joining "b".
  lines.Add("z");
  EXPECT_EQ(lines.Count(), 3);
  EXPECT_EQ(lines[2], "z");
  // Indexes past the end and negative indexes both throw EStringListError instead of being
  // clamped.
  EXPECT_THROW(lines.Get(3), rtl::EStringListError);
  EXPECT_THROW(lines.Delete(-1), rtl::EStringListError);
  lines.SetText("x\ny\n");
  EXPECT_EQ(memo_->GetText(), "x\ny\n");
  // Nine edits ran above through Lines and SetText, so more than five counted changes is a loose
  // lower bound.
  EXPECT_GT(changes_, 5);
  lines.Clear();
  EXPECT_EQ(memo_->GetText(), "");
}

// With WantReturns on, Enter inserts a line feed; Tab is typed only when WantTabs is on, otherwise
// it moves the focus.
TEST_F(MemoTest, EnterAndTabFollowWantReturnsAndWantTabs) {
  Type("a");
  Press(VK_RETURN);
  Type("b");
  EXPECT_EQ(memo_->GetText(), "a\nb");
  Press(VK_TAB);  // without WantTabs the form moves the focus on
  EXPECT_EQ(memo_->GetText(), "a\nb");
  // The Tab above moved the focus away, so it must come back before the memo receives keys again.
  memo_->SetFocus();
  memo_->SetWantTabs(true);
  Press(VK_TAB);
  EXPECT_EQ(memo_->GetText(), "a\nb\t");
  // A default button shows whether Enter reaches the form: while the memo wants returns it keeps
  // Enter, and once it does not the default button is clicked.
  auto* ok = new TButton(form_);
  ok->SetBounds(10, 200, 60, 25);
  ok->SetDefault(true);
  ok->SetParent(form_);
  int clicks = 0;
  ok->OnClick = [&](rtl::TObject*) { ++clicks; };
  memo_->SetFocus();
  Press(VK_RETURN);
  EXPECT_EQ(clicks, 0);
  memo_->SetWantReturns(false);
  Press(VK_RETURN);
  EXPECT_EQ(clicks, 1);
  // Only one "\n" was added: the Enter pressed after WantReturns was cleared clicked the button
  // and typed nothing.
  EXPECT_EQ(memo_->GetText(), "a\nb\t\n");
}

// CRLF and a lone CR both become a single LF on paste, so the three pasted lines stay three lines.
TEST_F(MemoTest, PasteKeepsLineBreaksAsLineFeeds) {
  Clipboard()->SetAsText("x\r\ny\rz");
  Ctrl('V');
  EXPECT_EQ(memo_->GetText(), "x\ny\nz");
  EXPECT_EQ(memo_->Lines()->Count(), 3);
}

TEST_F(MemoTest, UpAndDownKeepTheColumnAndHomeEndWorkPerLine) {
  // Without wrap each text line is one visual line, so CaretPos().Y matches the line index used
  // below.
  memo_->SetWordWrap(false);
  memo_->SetText("0123456789\nab\n0123456789");
  memo_->SetCaretPos({7, 0});
  Press(VK_DOWN);
  EXPECT_EQ(memo_->CaretPos(), (TPoint{2, 1}));  // short line: its end
  Press(VK_DOWN);
  EXPECT_EQ(memo_->CaretPos().Y, 2);
  EXPECT_NEAR(memo_->CaretPos().X, 7, 1);  // back to the remembered column
  Press(VK_UP, host::hsShift);
  EXPECT_EQ(memo_->SelText(), "\n0123456");  // the short line ends before the column
  Press(VK_HOME);
  EXPECT_EQ(memo_->CaretPos(), (TPoint{0, 1}));
  Press(VK_END);
  EXPECT_EQ(memo_->CaretPos(), (TPoint{2, 1}));
  Press(VK_HOME, host::hsCtrl);
  EXPECT_EQ(memo_->CaretPosition(), 0);
  // Up on the first line leaves the caret at position 0.
  Press(VK_UP);
  EXPECT_EQ(memo_->CaretPosition(), 0);
  // CaretPosition counts characters and size() counts bytes; they agree here because the text is
  // ASCII.
  Press(VK_END, host::hsCtrl);
  EXPECT_EQ(memo_->CaretPosition(), static_cast<int>(memo_->GetText().size()));
  // Down on the last line leaves the caret at that line's end, column 10.
  Press(VK_DOWN);
  EXPECT_EQ(memo_->CaretPos(), (TPoint{10, 2}));
}

// Page keys move by one line less than fits, so one line of context stays in view; if eight lines
// fit, Page Down goes 0 to 7 to 14 and Page Up returns to 7.
TEST_F(MemoTest, PageKeysMoveByTheVisibleLines) {
  memo_->SetWordWrap(false);
  std::string text;
  for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\n";
  memo_->SetText(text);
  int visible = memo_->VisibleLineCount();
  ASSERT_GT(visible, 2);
  Press(VK_NEXT);
  EXPECT_EQ(memo_->CaretPos().Y, visible - 1);
  EXPECT_GT(memo_->TopLine(), 0);
  Press(VK_NEXT);
  EXPECT_EQ(memo_->CaretPos().Y, 2 * (visible - 1));
  Press(VK_PRIOR);
  EXPECT_EQ(memo_->CaretPos().Y, visible - 1);
  // The caret line is always in view.
  int line = memo_->CaretPos().Y;
  // The caret line must lie in [TopLine, TopLine + visible).
  EXPECT_GE(line, memo_->TopLine());
  EXPECT_LT(line, memo_->TopLine() + visible);
}

// Thirty "word " make a 150-character paragraph that must wrap in the 200-pixel memo; wrapping
// adds visual lines but no entries to Lines.
TEST_F(MemoTest, WordWrapSplitsLongLinesAtTheClientWidth) {
  std::string para;
  for (int i = 0; i < 30; ++i) para += "word ";
  memo_->SetText(para + "\nshort");
  EXPECT_EQ(memo_->Lines()->Count(), 2);  // wrapping does not make lines
  int wrapped = LineCount();
  EXPECT_GT(wrapped, 3);
  EXPECT_LE(memo_->ViewLayout().Width(), memo_->ClientWidth());
  // A wider memo needs fewer wrapped lines for the same paragraph.
  memo_->SetWidth(400);
  EXPECT_LT(LineCount(), wrapped);
  memo_->SetWordWrap(false);
  EXPECT_EQ(LineCount(), 2);
  // Without wrap the long paragraph is wider than the client area.
  EXPECT_GT(memo_->ViewLayout().Width(), memo_->ClientWidth());
  // Down in a wrapped paragraph goes to its next visual line.
  memo_->SetWidth(200);
  memo_->SetWordWrap(true);
  memo_->SetSelStart(0);
  Press(VK_DOWN);
  EXPECT_EQ(memo_->CaretPos().Y, 0);
  EXPECT_GT(memo_->CaretPos().X, 0);
  EXPECT_EQ(memo_->ViewLayout().LineOfPos(static_cast<size_t>(memo_->CaretPosition())), 1);
}

// The bar shows only once there is more text than fits; Max is the last visual line and Page the
// visible count, so the thumb covers whole lines.
TEST_F(MemoTest, VerticalScrollBarFollowsAndScrollsTheText) {
  memo_->SetScrollBars(ssVertical);
  HWND h = memo_->Handle();
  EXPECT_FALSE(h->ScrollBar(SB_VERT).Visible);  // nothing to scroll yet
  std::string text;
  for (int i = 0; i < 40; ++i) text += "row " + std::to_string(i) + "\n";
  memo_->SetText(text);
  ASSERT_TRUE(h->ScrollBar(SB_VERT).Visible);
  EXPECT_EQ(h->ScrollBar(SB_VERT).Max, LineCount() - 1);
  EXPECT_EQ(static_cast<int>(h->ScrollBar(SB_VERT).Page), memo_->VisibleLineCount());
  // SB_LINEDOWN scrolls one line and SB_PAGEDOWN one line less than a page, so after both TopLine
  // is 1 + visible - 1.
  memo_->Perform(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(memo_->TopLine(), 1);
  EXPECT_EQ(GetScrollPos(h, SB_VERT), 1);
  memo_->Perform(WM_VSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(memo_->TopLine(), 1 + memo_->VisibleLineCount() - 1);
  memo_->Perform(WM_VSCROLL, SB_BOTTOM);
  int bottom = memo_->TopLine();
  EXPECT_EQ(bottom + memo_->VisibleLineCount(), LineCount());
  // At the bottom, a further line down is clamped and TopLine does not move.
  memo_->Perform(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(memo_->TopLine(), bottom);
  memo_->Perform(WM_VSCROLL, SB_TOP);
  EXPECT_EQ(memo_->TopLine(), 0);
  // One wheel notch down, a delta of -120, scrolls three lines.
  memo_->Perform(WM_MOUSEWHEEL, MakeWParam(0, -120));
  EXPECT_EQ(memo_->TopLine(), 3);
  // Scrolling leaves the caret; typing brings it back into view.
  memo_->SetSelStart(0);
  memo_->Perform(WM_VSCROLL, SB_BOTTOM);
  Type("x");
  EXPECT_EQ(memo_->TopLine(), 0);
  // The text area shrinks by the bar.
  EXPECT_EQ(memo_->ClientWidth(), memo_->Width() - 4 - GetSystemMetrics(SM_CXVSCROLL));
}

// The click goes through the input router at a screen point rather than as WM_VSCROLL, which also
// tests hit-testing of the bar.
TEST_F(MemoTest, ClickingTheScrollBarArrowScrolls) {
  memo_->SetScrollBars(ssVertical);
  std::string text;
  for (int i = 0; i < 40; ++i) text += "row " + std::to_string(i) + "\n";
  memo_->SetText(text);
  // Pending messages from SetText are handled first so the bar exists before it is clicked.
  ProcessPendingMessages();
  // The down arrow is the bar's bottom square, right of the client area.
  TPoint arrow = memo_->ClientToScreen({memo_->ClientWidth() + 8, memo_->ClientHeight() - 8});
  // A press followed by a release is one click, which scrolls one line.
  InputRouter().MouseButtonAt(arrow, host::THostButton::Left, true, 0, 1);
  InputRouter().MouseButtonAt(arrow, host::THostButton::Left, false, 0, 1);
  EXPECT_EQ(memo_->TopLine(), 1);
}

// A horizontal bar keeps the 150-character paragraph on one line, so it can be scrolled sideways.
TEST_F(MemoTest, HorizontalScrollBarTurnsWrappingOff) {
  memo_->SetScrollBars(ssHorizontal);
  std::string para;
  for (int i = 0; i < 30; ++i) para += "word ";
  memo_->SetText(para);
  HWND h = memo_->Handle();
  EXPECT_EQ(LineCount(), 1);
  ASSERT_TRUE(h->ScrollBar(SB_HORZ).Visible);
  memo_->Perform(WM_HSCROLL, SB_PAGERIGHT);
  EXPECT_GT(memo_->HorzScrollOffset(), 0);
  // The bar position and HorzScrollOffset are expected to be the same number.
  EXPECT_EQ(GetScrollPos(h, SB_HORZ), memo_->HorzScrollOffset());
  memo_->Perform(WM_HSCROLL, SB_LEFT);
  EXPECT_EQ(memo_->HorzScrollOffset(), 0);
  // End moves the caret past the right edge, and the view scrolls to show it.
  Press(VK_END);
  EXPECT_GT(memo_->HorzScrollOffset(), 0);
}

// The caret rectangle of position 0 shows where the line starts: left, centre and right alignment
// must give increasing x, with right in the right half.
TEST_F(MemoTest, AlignmentPlacesTheLines) {
  memo_->SetText("ab");
  int left = memo_->ViewLayout().CaretRect(0).Left;
  memo_->SetAlignment(taRightJustify);
  int right = memo_->ViewLayout().CaretRect(0).Left;
  memo_->SetAlignment(taCenter);
  int centre = memo_->ViewLayout().CaretRect(0).Left;
  EXPECT_LT(left, centre);
  EXPECT_LT(centre, right);
  EXPECT_GT(right, memo_->ClientWidth() / 2);
}

// By default WantReturns gives DLGC_WANTALLKEYS, so the dialog does not take Enter, and WantTabs
// off leaves Tab for focus moves; swapping both options swaps both flags.
TEST_F(MemoTest, MemoWantsAllKeysOnlyWithWantReturns) {
  auto code = static_cast<unsigned>(memo_->Perform(WM_GETDLGCODE));
  EXPECT_TRUE(code & DLGC_WANTALLKEYS);
  EXPECT_FALSE(code & DLGC_WANTTAB);
  memo_->SetWantTabs(true);
  memo_->SetWantReturns(false);
  code = static_cast<unsigned>(memo_->Perform(WM_GETDLGCODE));
  EXPECT_FALSE(code & DLGC_WANTALLKEYS);
  EXPECT_TRUE(code & DLGC_WANTTAB);
}

}  // namespace
}  // namespace ui::testing
