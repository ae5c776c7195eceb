// The classic 3-D look: bevel colours ring by ring, Frame3D, and the combo-box button
// in its plain, inactive and flat-pushed states.
#include <gtest/gtest.h>

#include "test_surfaces.h"
#include "ui/graphics/canvas.h"

namespace ui {
namespace {

using test::ColorAt;
using test::CountColor;

// Each test gets a fresh 30 x 20 surface filled with fuchsia, so a pixel that is still fuchsia
// after a call was never painted.
class Bevels : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = test::SolidSurface(30, 20, clFuchsia);
    canvas_.SetDevice(surface_);
  }
  void TearDown() override { cairo_surface_destroy(surface_); }
  TColor At(int x, int y) { return ColorAt(surface_, x, y); }
  // System colours are passed through ColorToRGB before comparing, because the surface holds
  // resolved RGB values. Plain colours such as clFuchsia compare directly.
  TColor Rgb(TColor c) { return ColorToRGB(c); }

  cairo_surface_t* surface_ = nullptr;
  TCanvas canvas_;
};

// EDGE_RAISED paints two rings: the outer one highlight top-left and dark shadow bottom-right, the
// inner one 3D light top-left and shadow bottom-right. BF_ADJUST then shrinks r by one pixel per
// ring on every side, so the 10 x 8 rectangle becomes its 6 x 4 interior at (2,2).
TEST_F(Bevels, RaisedButtonEdgeRingByRing) {
  TRect r = Rect(0, 0, 10, 8);
  canvas_.DrawEdge(r, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE | BF_ADJUST);
  EXPECT_EQ(r, Rect(2, 2, 8, 6));
  EXPECT_EQ(At(0, 0), Rgb(clBtnHighlight));   // outer top-left: white
  EXPECT_EQ(At(0, 6), Rgb(clBtnHighlight));
  EXPECT_EQ(At(9, 0), Rgb(cl3DDkShadow));     // the far corners belong to bottom-right
  EXPECT_EQ(At(0, 7), Rgb(cl3DDkShadow));
  EXPECT_EQ(At(9, 7), Rgb(cl3DDkShadow));
  EXPECT_EQ(At(1, 1), Rgb(cl3DLight));        // inner top-left
  EXPECT_EQ(At(8, 1), Rgb(clBtnShadow));      // inner bottom-right
  EXPECT_EQ(At(1, 6), Rgb(clBtnShadow));
  // BF_MIDDLE fills what both rings leave, 6 x 4 = 24 pixels of button face.
  EXPECT_EQ(CountColor(surface_, Rect(2, 2, 8, 6), clBtnFace), 24);
  // Right is exclusive, so column 10 lies just outside the edge and keeps its fuchsia.
  EXPECT_EQ(At(10, 0), clFuchsia);
}

// The sunken edge swaps the roles: the outer ring is shadow top-left and highlight bottom-right,
// and the inner ring is dark shadow top-left and 3D light bottom-right.
TEST_F(Bevels, SunkenClientEdge) {
  TRect r = Rect(0, 0, 10, 8);
  canvas_.DrawEdge(r, EDGE_SUNKEN, BF_RECT);
  EXPECT_EQ(r, Rect(0, 0, 10, 8));            // no BF_ADJUST: unchanged
  EXPECT_EQ(At(0, 0), Rgb(clBtnShadow));
  EXPECT_EQ(At(9, 7), Rgb(clBtnHighlight));
  EXPECT_EQ(At(1, 1), Rgb(cl3DDkShadow));
  EXPECT_EQ(At(8, 6), Rgb(cl3DLight));
  EXPECT_EQ(At(4, 4), clFuchsia);             // no BF_MIDDLE: inside untouched
}

TEST_F(Bevels, SidesAndFlatFrames) {
  TRect r = Rect(0, 0, 10, 8);
  // Only the bottom side is drawn, and only one ring, so BF_ADJUST moves Bottom alone from 8 to 7.
  canvas_.DrawEdge(r, BDR_RAISEDINNER, BF_BOTTOM | BF_ADJUST);
  EXPECT_EQ(r, Rect(0, 0, 10, 7));
  // Counting over the whole surface proves the 10 pixels of the bottom row are the only shadow
  // drawn, with no other side touched.
  EXPECT_EQ(CountColor(surface_, Rect(0, 0, 30, 20), clBtnShadow), 10);
  TRect flat = Rect(12, 0, 20, 8);
  // BF_FLAT gives the outer ring one shadow colour on all four sides, and the inner ring comes out
  // in the face colour, so (13,1) is face rather than a bevel tone.
  canvas_.DrawEdge(flat, EDGE_SUNKEN, BF_RECT | BF_FLAT);
  EXPECT_EQ(At(12, 0), Rgb(clBtnShadow));
  EXPECT_EQ(At(19, 7), Rgb(clBtnShadow));
  EXPECT_EQ(At(13, 1), Rgb(clBtnFace));
}

TEST_F(Bevels, Frame3DDrawsWidthRingsAndShrinks) {
  TRect r = Rect(0, 0, 10, 10);
  // Frame3D draws Width rings, each with the first colour on top and left and the second on bottom
  // and right, shrinking r by one per ring. Width 2 turns (0,0)-(10,10) into (2,2)-(8,8), and the
  // interior is left unpainted.
  Frame3D(canvas_, r, clWhite, clBlack, 2);
  EXPECT_EQ(r, Rect(2, 2, 8, 8));
  EXPECT_EQ(At(0, 0), clWhite);
  EXPECT_EQ(At(1, 1), clWhite);
  // As with DrawEdge, the top-right corner takes the bottom-right colour.
  EXPECT_EQ(At(9, 0), clBlack);
  EXPECT_EQ(At(8, 8), clBlack);
  EXPECT_EQ(At(2, 2), clFuchsia);
  EXPECT_EQ(canvas_.GetBrush().GetColor(), clWhite);  // the canvas brush is restored
}

// Bounding box of the pixels of one colour.
TRect BoxOf(cairo_surface_t* s, const TRect& area, TColor color) {
  // The box starts inverted so the first match sets all four sides. If no pixel matches, it comes
  // back with Right below Left, giving a non-positive width.
  TRect box{1000, 1000, -1, -1};
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x)
      if (ColorAt(s, x, y) == ColorToRGB(color)) {
        // Colours are compared after ColorToRGB, so system colours such as clBtnShadow can be
        // searched for.
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        // Right and Bottom are exclusive, hence the + 1: a single match at (4,5) gives
        // (4,5)-(5,6), 1 x 1.
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

TEST_F(Bevels, ComboButtonStates) {
  const TRect button = Rect(0, 0, 16, 16);
  // The inner rectangle leaves out the two-pixel bevel of the 16 x 16 button, so only the glyph is
  // searched.
  const TRect inside = Rect(2, 2, 14, 14);
  canvas_.DrawFrameControl(button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
  TRect arrow = BoxOf(surface_, inside, clBlack);
  // A downward arrow, 7 pixels wide at the top and one at the tip, centred.
  EXPECT_EQ(arrow.Width(), 7);
  // The rows are 7, 5, 3 and 1 wide, each two shorter than the one above, which gives a height of
  // 4 and 16 pixels in all.
  EXPECT_EQ(arrow.Height(), 4);
  EXPECT_EQ(CountColor(surface_, inside, clBlack), 7 + 5 + 3 + 1);
  // The tip is the middle of the 7-wide top row, Left + 3, in the last row; the row's left column
  // stays empty.
  EXPECT_EQ(ColorAt(surface_, arrow.Left + 3, arrow.Bottom - 1), clBlack);
  EXPECT_NE(ColorAt(surface_, arrow.Left, arrow.Bottom - 1), clBlack);
  // This button's outer ring uses 3D light top-left, where EDGE_RAISED used highlight, and dark
  // shadow bottom-right.
  EXPECT_EQ(At(0, 0), ColorToRGB(cl3DLight));
  EXPECT_EQ(At(15, 15), ColorToRGB(cl3DDkShadow));

  // Inactive: no black arrow; a grey one over a white one shifted down-right.
  canvas_.DrawFrameControl(button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_INACTIVE);
  // Redrawing repaints the whole interior, so none of the earlier black arrow survives.
  EXPECT_EQ(CountColor(surface_, inside, clBlack), 0);
  TRect grey = BoxOf(surface_, inside, clBtnShadow);
  // The grey arrow has exactly the black arrow's box. The white copy is shifted by (1,1), so the
  // pixel below and right of the tip, (Left + 4, Bottom), is white.
  EXPECT_EQ(grey, arrow);
  EXPECT_EQ(At(arrow.Left + 3 + 1, arrow.Bottom), clWhite);

  // Flat and pushed: a one-pixel shadow frame and the arrow one pixel down-right.
  canvas_.DrawFrameControl(button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_FLAT | DFCS_PUSHED);
  // The flat pushed frame is one ring of shadow: all 16 pixels of the top row and of the right
  // column.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(At(i, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(15, i), ColorToRGB(clBtnShadow));
  }
  // (1,1) is face, so the flat style draws no second ring.
  EXPECT_EQ(At(1, 1), ColorToRGB(clBtnFace));
  // OffsetRect moves the whole earlier box by (1,1), which checks the push offset of the arrow.
  EXPECT_EQ(BoxOf(surface_, inside, clBlack), OffsetRect(arrow, 1, 1));
}

TEST_F(Bevels, ScrollArrowsPointTheirWay) {
  canvas_.DrawFrameControl(Rect(0, 0, 16, 16), DFC_SCROLL, DFCS_SCROLLUP);
  const TRect inside = Rect(2, 2, 14, 14);
  TRect up = BoxOf(surface_, inside, clBlack);
  // The up arrow mirrors the combo arrow: the tip sits in the middle column of the top row and the
  // 7-pixel base is the last row.
  EXPECT_EQ(ColorAt(surface_, up.Left + 3, up.Top), clBlack);  // the tip on top
  EXPECT_EQ(CountColor(surface_, Rect(up.Left, up.Bottom - 1, up.Right, up.Bottom), clBlack), 7);
  canvas_.DrawFrameControl(Rect(0, 0, 16, 16), DFC_SCROLL, DFCS_SCROLLRIGHT);
  TRect right = BoxOf(surface_, inside, clBlack);
  // The right arrow is the same triangle turned: 4 wide and 7 tall, with the tip in the last
  // column at the middle row, Top + 3.
  EXPECT_EQ(right.Width(), 4);
  EXPECT_EQ(right.Height(), 7);
  EXPECT_EQ(ColorAt(surface_, right.Right - 1, right.Top + 3), clBlack);
}

TEST_F(Bevels, CheckBoxAndPushButton) {
  canvas_.DrawFrameControl(Rect(0, 0, 13, 13), DFC_BUTTON, DFCS_BUTTONCHECK);
  // The unchecked box has a shadow outer corner and a white well, and nothing black inside
  // (2,2)-(11,11).
  EXPECT_EQ(At(0, 0), ColorToRGB(clBtnShadow));
  EXPECT_EQ(At(6, 6), clWhite);
  EXPECT_EQ(CountColor(surface_, Rect(2, 2, 11, 11), clBlack), 0);
  canvas_.DrawFrameControl(Rect(0, 0, 13, 13), DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  EXPECT_EQ(CountColor(surface_, Rect(2, 2, 11, 11), clBlack), 21);  // 7 columns of 3
  canvas_.DrawFrameControl(Rect(15, 0, 30, 10), DFC_BUTTON, DFCS_BUTTONPUSH);
  // A plain push button is white top-left and black bottom-right with face in the middle; pushing
  // swaps the two corner colours.
  EXPECT_EQ(At(15, 0), clWhite);
  EXPECT_EQ(At(29, 9), clBlack);
  EXPECT_EQ(At(20, 5), ColorToRGB(clBtnFace));
  canvas_.DrawFrameControl(Rect(15, 0, 30, 10), DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
  EXPECT_EQ(At(15, 0), clBlack);
  EXPECT_EQ(At(29, 9), clWhite);
}

TEST_F(Bevels, RadioButtonHasADotOnlyWhenChecked) {
  canvas_.DrawFrameControl(Rect(0, 0, 12, 12), DFC_BUTTON, DFCS_BUTTONRADIO);
  EXPECT_EQ(At(6, 6), clWhite);
  // (0,0) lies outside the circle, so it stays fuchsia in both states; the centre is white
  // unchecked and black when checked.
  EXPECT_EQ(At(0, 0), clFuchsia);  // corners outside the circle stay
  canvas_.DrawFrameControl(Rect(0, 0, 12, 12), DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
  EXPECT_EQ(At(6, 6), clBlack);
  EXPECT_EQ(At(0, 0), clFuchsia);
}

}  // namespace
}  // namespace ui
