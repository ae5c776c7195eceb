// List box: keyboard and mouse selection, Click only for user changes, incremental
// search, scrolling, owner drawing, the read-only patterns of derived classes, and
// dragging items as a column editor does.
#include <string>
#include <vector>

#include "stdctrls_fixture.h"
#include "ui/stdctrls/list_box.h"

namespace ui::testing {
namespace {

// A box of 6 visible rows of 16 pixels (2-pixel client edge on each side).
class ListBoxTest : public StdCtrlsTest {
 protected:
  void SetUp() override {
    StdCtrlsTest::SetUp();
    box_ = Place<TListBox>(20, 20, 150, 6 * 16 + 4);
    box_->SetItemHeight(16);
    for (const char* s : {"Apple", "Banana", "Blueberry", "Cherry", "Date", "Elderberry", "Fig", "Grape", "Kiwi",
                          "Lemon"})
      box_->Items()->Add(s);
    box_->OnClick = [this](rtl::TObject*) { ++clicks_; };
    box_->SetFocus();
    ProcessPendingMessages();
  }
  TListBox* box_ = nullptr;
  int clicks_ = 0;
};

TEST_F(ListBoxTest, GeometryFollowsTheItemHeight) {
  EXPECT_EQ(box_->VisibleItemCount(), 6);
  EXPECT_EQ(box_->ItemRect(2), Bounds(0, 32, box_->ClientWidth(), 16));
  EXPECT_EQ(box_->ItemAtPos({5, 40}, true), 2);
  EXPECT_EQ(box_->ItemAtPos({5, 95}, true), 5);
}

struct KeyCase {
  int start;
  uint16_t key;
  int expected;
};

TEST_F(ListBoxTest, KeysMoveTheSelectionAndClickOnlyOnChange) {
  const std::vector<KeyCase> cases = {
      {-1, VK_DOWN, 0}, {0, VK_DOWN, 1},   {3, VK_UP, 2},    {0, VK_UP, 0},     {9, VK_DOWN, 9},
      {2, VK_RIGHT, 3}, {2, VK_LEFT, 1},   {0, VK_NEXT, 5},  {8, VK_NEXT, 9},   {9, VK_PRIOR, 4},
      {1, VK_PRIOR, 0}, {4, VK_HOME, 0},   {4, VK_END, 9},   {-1, VK_END, 9},
  };
  for (const KeyCase& c : cases) {
    box_->SetItemIndex(c.start);
    clicks_ = 0;
    Key(c.key);
    EXPECT_EQ(box_->ItemIndex(), c.expected) << "from " << c.start << " key " << c.key;
    EXPECT_EQ(clicks_, c.expected != c.start ? 1 : 0) << "from " << c.start << " key " << c.key;
  }
}

TEST_F(ListBoxTest, SelectingInCodeDoesNotClickAndRejectsBadIndexes) {
  box_->SetItemIndex(3);
  EXPECT_EQ(box_->ItemIndex(), 3);
  box_->SetItemIndex(10);
  EXPECT_EQ(box_->ItemIndex(), -1);
  box_->SetItemIndex(-7);
  EXPECT_EQ(box_->ItemIndex(), -1);
  EXPECT_EQ(clicks_, 0);
}

TEST_F(ListBoxTest, AClickSelectsTheItemUnderThePointer) {
  std::vector<int> downs;
  box_->OnMouseDown = [&](rtl::TObject*, TMouseButton, TShiftState, int, int y) { downs.push_back(y); };
  Click(box_, 10, 3 * 16 + 5);
  EXPECT_EQ(box_->ItemIndex(), 3);
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(downs, std::vector<int>{53});
  Click(box_, 10, 3 * 16 + 5);
  EXPECT_EQ(clicks_, 1);  // the same item again: no change, no click
}

TEST_F(ListBoxTest, DraggingThePressedMouseFollowsTheItems) {
  Down(box_, 10, 5);
  Move(box_, 10, 40);
  EXPECT_EQ(box_->ItemIndex(), 2);
  Move(box_, 10, 200);  // below the box: one item past the last shown, scrolled in
  EXPECT_EQ(box_->ItemIndex(), 6);
  EXPECT_EQ(box_->TopIndex(), 1);
  Up(box_, 10, 200);
}

TEST_F(ListBoxTest, ItemsMovedOutOfReachDropTheSelection) {
  box_->SetItemIndex(9);
  box_->Items()->Delete(9);
  EXPECT_EQ(box_->ItemIndex(), -1);
  box_->SetItemIndex(2);
  box_->Items()->Clear();
  EXPECT_EQ(box_->ItemIndex(), -1);
  Key(VK_DOWN);
  EXPECT_EQ(box_->ItemIndex(), -1);
}

TEST_F(ListBoxTest, TypedLettersSearchTheItems) {
  Type("b");
  EXPECT_EQ(box_->ItemIndex(), 1);  // Banana
  Type("l");
  EXPECT_EQ(box_->ItemIndex(), 2);  // Blueberry: "bl"
  AdvanceTime(1200);
  Type("c");
  EXPECT_EQ(box_->ItemIndex(), 3);  // a pause started a new search
  AdvanceTime(1200);
  Type("B");
  EXPECT_EQ(box_->ItemIndex(), 1);  // letter case does not matter
  Type("b");
  EXPECT_EQ(box_->ItemIndex(), 2);  // the same letter again steps to the next match
  Type("b");
  EXPECT_EQ(box_->ItemIndex(), 1);  // and wraps around
  AdvanceTime(1200);
  Type("x");
  EXPECT_EQ(box_->ItemIndex(), 1);  // nothing matches: the selection stays
}

TEST_F(ListBoxTest, SelectionScrollsIntoViewAndTheScrollBarScrolls) {
  Key(VK_END);
  EXPECT_EQ(box_->TopIndex(), 4);
  int lo = -1, hi = -1;
  GetScrollRange(box_->WindowHandle(), SB_VERT, &lo, &hi);
  EXPECT_EQ(hi, 4);
  EXPECT_EQ(GetScrollPos(box_->WindowHandle(), SB_VERT), 4);
  box_->Perform(WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(box_->TopIndex(), 3);
  box_->Perform(WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(box_->TopIndex(), 0);
  box_->Perform(WM_VSCROLL, MakeWParam(SB_THUMBPOSITION, 2), 0);
  EXPECT_EQ(box_->TopIndex(), 2);
  EXPECT_EQ(box_->ItemIndex(), 9);  // scrolling does not select
  box_->Items()->Clear();
  GetScrollRange(box_->WindowHandle(), SB_VERT, &lo, &hi);
  EXPECT_EQ(hi, 0);
}

TEST_F(ListBoxTest, IntegralHeightSnapsToWholeItems) {
  box_->SetIntegralHeight(true);
  box_->SetHeight(16 * 3 + 4 + 10);
  EXPECT_EQ(box_->Height(), 16 * 3 + 4);
  EXPECT_EQ(box_->ClientHeight(), 48);
}

// The patterns a read-only derived class uses: keys discarded after the base
// KeyDown, characters after the base KeyPress, a press that does not select.
class ReadOnlyListBox : public TListBox {
 public:
  using TListBox::TListBox;
  bool readOnly = true;

 protected:
  void KeyDown(uint16_t& key, TShiftState shift) override {
    TListBox::KeyDown(key, shift);
    if (readOnly && key >= VK_PRIOR && key <= VK_DOWN) key = 0;
  }
  void KeyPress(char32_t& key) override {
    TListBox::KeyPress(key);
    if (readOnly && key >= 32) key = 0;
  }
  void WMLButtonDown(TMessage& m) override {
    if (!readOnly) {
      TListBox::WMLButtonDown(m);
      return;
    }
    if (CanFocus()) SetFocus();
    TWMMouse mm{m};
    MouseDown(mbLeft, MouseShift(m.WParam), mm.XPos(), mm.YPos());
  }
};

TEST_F(ListBoxTest, DerivedReadOnlyListKeepsItsSelection) {
  auto* ro = Place<ReadOnlyListBox>(200, 20, 150, 100);
  ro->SetItemHeight(16);
  ro->Items()->Assign(*box_->Items());
  ro->SetItemIndex(4);
  int keyDowns = 0, mouseDowns = 0, roClicks = 0;
  std::vector<char32_t> chars;
  ro->OnKeyDown = [&](rtl::TObject*, uint16_t&, TShiftState) { ++keyDowns; };
  ro->OnMouseDown = [&](rtl::TObject*, TMouseButton, TShiftState, int, int) { ++mouseDowns; };
  ro->OnKeyPress = [&](rtl::TObject*, char32_t& ch) { chars.push_back(ch); };
  ro->OnClick = [&](rtl::TObject*) { ++roClicks; };
  ro->SetFocus();
  for (uint16_t k : {VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_LEFT, VK_RIGHT}) Key(k);
  Type("a");
  Click(ro, 10, 5);
  EXPECT_EQ(ro->ItemIndex(), 4);
  EXPECT_EQ(keyDowns, 8);  // the base KeyDown still fired OnKeyDown
  EXPECT_EQ(mouseDowns, 1);
  EXPECT_EQ(chars, std::vector<char32_t>{U'a'});
  EXPECT_EQ(roClicks, 0);
  EXPECT_TRUE(ro->Focused());
  ro->readOnly = false;
  Key(VK_DOWN);
  EXPECT_EQ(ro->ItemIndex(), 5);
  EXPECT_EQ(roClicks, 1);
}

TEST_F(ListBoxTest, OwnerDrawnItemsAreDrawnAndMeasuredByTheOwner) {
  box_->SetStyle(lbOwnerDrawVariable);
  box_->OnMeasureItem = [](rtl::TObject*, int index, int& height) { height = index % 2 == 0 ? 10 : 20; };
  std::vector<std::pair<int, TRect>> drawn;
  box_->OnDrawItem = [&](rtl::TObject*, int index, TRect rect, TOwnerDrawState) { drawn.emplace_back(index, rect); };
  box_->SetItemIndex(0);
  box_->Repaint();
  ProcessPendingMessages();
  ASSERT_GE(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].first, 0);
  EXPECT_EQ(drawn[0].second.Top, 0);
  EXPECT_EQ(drawn[1].second, Bounds(0, 10, box_->ClientWidth(), 20));
  EXPECT_EQ(drawn[2].second.Top, 30);
  EXPECT_EQ(box_->ItemAtPos({5, 35}, true), 2);
  EXPECT_EQ(box_->ItemAtPos({5, 29}, true), 1);
}

// The column editor's pattern: the press starts a drag once the mouse moved, the
// list accepts its own items, and the end of the drag tells where they were dropped.
TEST_F(ListBoxTest, ItemsAreDraggedWithinTheList) {
  std::vector<std::string> log;
  box_->OnMouseDown = [&](rtl::TObject*, TMouseButton button, TShiftState, int, int) {
    if (button == mbLeft) box_->BeginDrag(false);
  };
  box_->OnStartDrag = [&](rtl::TObject*, rtl::TObject*&) { log.push_back("start " + std::to_string(box_->ItemIndex())); };
  box_->OnDragOver = [&](rtl::TObject*, rtl::TObject* source, int, int y, TDragState, bool& accept) {
    accept = source == box_;
  };
  box_->OnEndDrag = [&](rtl::TObject*, rtl::TObject* target, int, int y) {
    log.push_back(target == box_ ? "drop on list row " + std::to_string(y / 16) : "drop elsewhere");
  };
  Down(box_, 10, 5);
  Move(box_, 11, 6);  // within the drag distance: nothing yet
  EXPECT_TRUE(log.empty());
  Move(box_, 10, 60);
  Move(box_, 10, 70);
  EXPECT_TRUE(box_->Dragging());
  Up(box_, 10, 70);
  EXPECT_EQ(log, (std::vector<std::string>{"start 0", "drop on list row 4"}));
  EXPECT_FALSE(box_->Dragging());
  EXPECT_EQ(box_->ItemIndex(), 0);  // dragging does not select

  // Released outside any accepting control: the end says so.
  log.clear();
  Down(box_, 10, 5);
  Move(box_, 10, 60);
  Up(form_, 400, 300);
  EXPECT_EQ(log, (std::vector<std::string>{"start 0", "drop elsewhere"}));

  // Released before the mouse moved far enough: an ordinary click.
  log.clear();
  clicks_ = 0;
  Down(box_, 10, 2 * 16 + 3);
  Up(box_, 10, 2 * 16 + 3);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(box_->ItemIndex(), 2);
}

}  // namespace
}  // namespace ui::testing
