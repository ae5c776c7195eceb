// Scroll bars: range and position, visibility, and the WM_VSCROLL codes that clicks,
// held buttons and thumb drags send.
#include <utility>
#include <vector>

#include "headless_fixture.h"
#include "ui/controls/custom_control.h"
#include "ui/controls/form.h"
#include "ui/controls/window_internal.h"

namespace ui::testing {
namespace {

// Instead of scrolling, this control records each WM_VSCROLL as a (code, position) pair and counts
// WM_SIZE messages, so tests can check exactly what the bar sent.
class TScrolled : public TCustomControl {
 public:
  explicit TScrolled(TComponent* owner) : TCustomControl(owner) {}
  std::vector<std::pair<unsigned, int>> scrolls;  // (code, position)
  int sizes = 0;

 protected:
  // The inherited handler is not called, so nothing moves; only the log changes.
  void WMVScroll(TMessage& m) override {
    TWMScroll s{m};
    scrolls.emplace_back(s.ScrollCode(), s.Pos());
  }
  // The count goes up before the base handler runs, so normal resizing is kept.
  void WMSize(TMessage& m) override {
    ++sizes;
    TCustomControl::WMSize(m);
  }
};

// Each test gets a 100x200 box at (10, 10) on a shown 300x300 form, and h_ caches the box's
// handle.
class ScrollBarTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    form_ = Application->CreateForm<TForm>();
    form_->SetBounds(0, 0, 300, 300);
    box_ = new TScrolled(form_);
    box_->SetBounds(10, 10, 100, 200);
    box_->SetParent(form_);
    form_->Show();
    h_ = box_->Handle();
  }
  // A point in window coordinates of the vertical bar's part, in the box's client
  // coordinates (negative or beyond the client area: the bar is outside it).
  TPoint PartPoint(TRect part, int dy = 0) const {
    // Returns the centre of the part, shifted down by dy. For example, a part with Left 100, Top 0
    // and size 16x16 gives (108, 8).
    return {part.Left + part.Width() / 2, part.Top + part.Height() / 2 + dy};
  }
  // Only the codes are kept, so sequences can be compared without the positions.
  std::vector<unsigned> Codes() const {
    std::vector<unsigned> c;
    for (auto& s : box_->scrolls) c.push_back(s.first);
    return c;
  }
  TForm* form_ = nullptr;
  TScrolled* box_ = nullptr;
  HWND h_ = nullptr;
};

TEST_F(ScrollBarTest, EmptyRangeHidesTheBarAndClientAreaFollows) {
  EXPECT_EQ(box_->ClientWidth(), 100);
  int sizes = box_->sizes;
  ASSERT_TRUE(SetScrollRange(h_, SB_VERT, 0, 1000, false));
  // Showing the bar narrows the client from 100 to 84 pixels, even with redraw false, and sends
  // exactly one WM_SIZE.
  EXPECT_EQ(box_->ClientWidth(), 84);
  EXPECT_EQ(box_->sizes, sizes + 1);
  // The empty range 0..0 hides the bar and gives the width back.
  SetScrollRange(h_, SB_VERT, 0, 0, true);
  EXPECT_EQ(box_->ClientWidth(), 100);
  int mn = -1;
  int mx = -1;
  EXPECT_TRUE(GetScrollRange(h_, SB_VERT, &mn, &mx));
  EXPECT_EQ(mn, 0);
  EXPECT_EQ(mx, 0);
}

TEST_F(ScrollBarTest, PositionStaysInsideTheRange) {
  SetScrollRange(h_, SB_VERT, 0, 100, false);
  // SetScrollPos returns the previous position (0, then 40). The 500 is clamped to the maximum of
  // 100.
  EXPECT_EQ(SetScrollPos(h_, SB_VERT, 40, true), 0);
  EXPECT_EQ(SetScrollPos(h_, SB_VERT, 500, true), 40);
  EXPECT_EQ(GetScrollPos(h_, SB_VERT), 100);
  // Below the minimum, the position is clamped to 0.
  SetScrollPos(h_, SB_VERT, -5, true);
  EXPECT_EQ(GetScrollPos(h_, SB_VERT), 0);
  SetScrollPos(h_, SB_VERT, 80, true);
  SetScrollRange(h_, SB_VERT, 0, 50, true);  // shrinking the range pulls the position in
  SCROLLINFO si;
  // SIF_ALL asks for range and position together.
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(h_, SB_VERT, si));
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, 50);
  EXPECT_EQ(si.nPos, 50);
  // A null window handle makes the call fail.
  EXPECT_FALSE(GetScrollInfo(nullptr, SB_VERT, si));
}

TEST_F(ScrollBarTest, ArrowClickSendsLineCodesAndRepeatsWhileHeld) {
  SetScrollRange(h_, SB_VERT, 0, 1000, false);
  TScrollBarParts parts = ScrollBarParts(h_, SB_VERT);
  TPoint down = PartPoint(parts.Arrow2);
  TPoint screen = box_->ClientToScreen({down.X - 0, down.Y - 0});
  // Pressing the down arrow sends SB_LINEDOWN at once, before any time passes.
  InputRouter().MouseButtonAt(screen, host::THostButton::Left, true, 0, 1);
  EXPECT_EQ(Codes(), (std::vector<unsigned>{SB_LINEDOWN}));
  // There is no repeat at 399 ms. The one at 400 ms and the ones at 500 and 600 ms make four codes
  // in all.
  AdvanceTime(399);
  EXPECT_EQ(box_->scrolls.size(), 1u);
  AdvanceTime(1);  // first repeat at 400 ms, then every 100 ms
  AdvanceTime(200);
  EXPECT_EQ(Codes(), (std::vector<unsigned>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN}));
  // Releasing the button sends SB_ENDSCROLL and stops repeating, so after 1000 more ms the log
  // still holds 4 line codes plus the end code.
  InputRouter().MouseButtonAt(screen, host::THostButton::Left, false, 0, 1);
  EXPECT_EQ(Codes().back(), static_cast<unsigned>(SB_ENDSCROLL));
  AdvanceTime(1000);
  EXPECT_EQ(box_->scrolls.size(), 5u);
}

TEST_F(ScrollBarTest, ClicksOnEachPartSendTheirCodes) {
  SetScrollRange(h_, SB_VERT, 0, 100, false);
  // Position 50 puts the thumb mid-track, which leaves track above and below it for the page
  // clicks.
  SetScrollPos(h_, SB_VERT, 50, true);
  TScrollBarParts parts = ScrollBarParts(h_, SB_VERT);
  struct Case {
    TPoint at;
    unsigned code;
  };
  // The page cases click 4 pixels in from the track's left, 3 pixels above the thumb and 3 pixels
  // below it.
  std::vector<Case> cases{{PartPoint(parts.Arrow1), SB_LINEUP},
                          {PartPoint(parts.Arrow2), SB_LINEDOWN},
                          {{parts.Track.Left + 4, parts.Thumb.Top - 3}, SB_PAGEUP},
                          {{parts.Track.Left + 4, parts.Thumb.Bottom + 3}, SB_PAGEDOWN}};
  for (const Case& c : cases) {
    // Clearing the log lets each case be checked on its own.
    box_->scrolls.clear();
    TPoint screen = box_->ClientToScreen(c.at);
    InputRouter().MouseButtonAt(screen, host::THostButton::Left, true, 0, 1);
    InputRouter().MouseButtonAt(screen, host::THostButton::Left, false, 0, 1);
    EXPECT_EQ(Codes(), (std::vector<unsigned>{c.code, SB_ENDSCROLL})) << "code " << c.code;
  }
}

TEST_F(ScrollBarTest, ThumbDragTracksThenSetsThePosition) {
  SetScrollRange(h_, SB_VERT, 0, 1000, false);
  TScrollBarParts parts = ScrollBarParts(h_, SB_VERT);
  // room is how far the thumb can travel. Moving by room / 2 maps to about half the range, near
  // 500 of 1000.
  int room = parts.Track.Height() - parts.Thumb.Height();
  TPoint grab = PartPoint(parts.Thumb);
  InputRouter().MouseButtonAt(box_->ClientToScreen(grab), host::THostButton::Left, true, 0, 1);
  // Pressing on the thumb sends nothing until the mouse moves.
  EXPECT_TRUE(box_->scrolls.empty());
  InputRouter().MouseMoveAt(box_->ClientToScreen({grab.X, grab.Y + room / 2}), host::hsLeft);
  // Dragging 50 pixels past the end of the track clamps the tracked position to the maximum of
  // 1000.
  InputRouter().MouseMoveAt(box_->ClientToScreen({grab.X, grab.Y + room + 50}), host::hsLeft);
  InputRouter().MouseButtonAt(box_->ClientToScreen({grab.X, grab.Y + room + 50}), host::THostButton::Left, false, 0,
                              1);
  // Expected: two SB_THUMBTRACK codes, then SB_THUMBPOSITION on release, then SB_ENDSCROLL.
  ASSERT_EQ(box_->scrolls.size(), 4u);
  EXPECT_EQ(box_->scrolls[0].first, static_cast<unsigned>(SB_THUMBTRACK));
  EXPECT_NEAR(box_->scrolls[0].second, 500, 10);
  EXPECT_EQ(box_->scrolls[1], (std::pair<unsigned, int>{SB_THUMBTRACK, 1000}));  // dragged past the end
  EXPECT_EQ(box_->scrolls[2], (std::pair<unsigned, int>{SB_THUMBPOSITION, 1000}));
  EXPECT_EQ(box_->scrolls[3].first, static_cast<unsigned>(SB_ENDSCROLL));
  // The bar's own position is the program's to set.
  EXPECT_EQ(GetScrollPos(h_, SB_VERT), 0);
}

TEST_F(ScrollBarTest, ThumbFollowsThePosition) {
  SetScrollRange(h_, SB_VERT, 0, 100, false);
  TScrollBarParts top = ScrollBarParts(h_, SB_VERT);
  // At the minimum position the thumb touches the track's top; at the maximum, position 100, it
  // touches the track's bottom.
  EXPECT_EQ(top.Thumb.Top, top.Track.Top);
  SetScrollPos(h_, SB_VERT, 100, true);
  TScrollBarParts bottom = ScrollBarParts(h_, SB_VERT);
  EXPECT_EQ(bottom.Thumb.Bottom, bottom.Track.Bottom);
}

}  // namespace
}  // namespace ui::testing
