// Window metrics: AdjustWindowRectEx, system metrics, client rectangles.
#include "headless_fixture.h"
#include "ui/controls/form.h"
#include "ui/controls/panel.h"

namespace ui::testing {
namespace {

// One window style combination and the rectangle it should grow the client (0,0,100,50) into.
struct AdjustCase {
  uint32_t style;
  uint32_t exStyle;
  TRect expected;  // for the client rectangle (0, 0, 100, 50)
};

class AdjustWindowRectExTest : public HeadlessTest, public ::testing::WithParamInterface<AdjustCase> {};

TEST_P(AdjustWindowRectExTest, GrowsByTheBorders) {
  TRect r{0, 0, 100, 50};
  EXPECT_TRUE(AdjustWindowRectEx(r, GetParam().style, false, GetParam().exStyle));
  EXPECT_EQ(r, GetParam().expected);
}

// WS_BORDER adds 1 per side and a client edge adds 2, 3 together. Caption with thick frame adds 4
// per side plus an 18-pixel caption on top (22). A modal dialog frame adds 3, plus 18 on top (21).
INSTANTIATE_TEST_SUITE_P(
    BorderStyles, AdjustWindowRectExTest,
    ::testing::Values(AdjustCase{WS_CHILD, 0, {0, 0, 100, 50}},
                      AdjustCase{WS_CHILD | WS_BORDER, 0, {-1, -1, 101, 51}},
                      AdjustCase{WS_CHILD, WS_EX_CLIENTEDGE, {-2, -2, 102, 52}},
                      AdjustCase{WS_CHILD | WS_BORDER, WS_EX_CLIENTEDGE, {-3, -3, 103, 53}},
                      AdjustCase{WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW, {-1, -1, 101, 51}},
                      AdjustCase{WS_CAPTION | WS_THICKFRAME, 0, {-4, -22, 104, 54}},
                      AdjustCase{WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, {-3, -21, 103, 53}}));

// The headless host reports classic values, and its screen size matches the fixture's 800x600.
TEST_F(HeadlessTest, SystemMetricsOfTheClassicLook) {
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
  EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 16);
  EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 18);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
}

// The 100x80 panel loses 2 per side to its client edge (96x76), or 1 per side to a plain border
// (98x78). A vertical scroll range takes 16 from the width. The form's frame is 3 per side plus an
// 18 caption, so a client width of 200 makes the form 206 wide.
TEST_F(HeadlessTest, ClientRectangleExcludesBordersAndScrollBars) {
  auto* form = Application->CreateForm<TForm>();
  form->SetBorderStyle(bsSingle);
  form->SetBounds(0, 0, 300, 200);
  auto* panel = new TPanel(form);
  panel->SetBounds(0, 0, 100, 80);
  panel->SetBorderStyle(bsSingle);
  panel->SetParent(form);
  form->Show();
  EXPECT_EQ(panel->ClientRect(), (TRect{0, 0, 96, 76}));  // client edge of 2
  // NewStyleControls is global. RecreateWnd rebuilds the window so the change applies, and the
  // flag is restored to true straight after.
  NewStyleControls = false;
  panel->RecreateWnd();
  EXPECT_EQ(panel->ClientRect(), (TRect{0, 0, 98, 78}));  // plain border of 1
  NewStyleControls = true;
  SetScrollRange(panel->Handle(), SB_VERT, 0, 10, false);
  EXPECT_EQ(panel->ClientWidth(), 98 - 16);
  // The form's client area sits below its caption, inside its frame.
  EXPECT_EQ(form->ClientWidth(), 300 - 2 * 3);
  EXPECT_EQ(form->ClientHeight(), 200 - 2 * 3 - 18);
  form->SetClientWidth(200);
  EXPECT_EQ(form->Width(), 206);
}

}  // namespace
}  // namespace ui::testing
