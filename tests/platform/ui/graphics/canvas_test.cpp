// Canvas drawing: exact pixels of areas, outlines and lines, pen mix modes, the
// inverting focus rectangle, clipping and origin, text placement and copying.
#include <gtest/gtest.h>

#include <vector>

#include "test_surfaces.h"
#include "ui/graphics/bitmap.h"
#include "ui/graphics/canvas.h"
#include "ui/graphics/graphics_errors.h"

namespace ui {
namespace {

using test::ColorAt;
using test::CountColor;
using test::Pixels;

// The default surface is 40 x 30 white. Tests that need a different starting image pass it to Use.
class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override { Use(test::SolidSurface(40, 30, clWhite)); }
  void TearDown() override { cairo_surface_destroy(surface_); }
  // Use destroys the previous surface and points the canvas at the new one, so TearDown frees only
  // the last. Assigning surface_ directly would leave the canvas drawing on the old surface.
  void Use(cairo_surface_t* s) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = s;
    canvas_.SetDevice(s);
  }
  TColor At(int x, int y) { return ColorAt(surface_, x, y); }

  cairo_surface_t* surface_ = nullptr;
  TCanvas canvas_;
};

// Right and bottom are exclusive: (2,3)-(6,8) covers x 2..5 and y 3..7, which is 4 x 5 = 20
// pixels.
TEST_F(CanvasTest, FillRectCoversLeftTopButNotRightBottom) {
  canvas_.GetBrush().SetColor(clRed);
  canvas_.FillRect(Rect(2, 3, 6, 8));
  EXPECT_EQ(CountColor(surface_, Rect(0, 0, 40, 30), clRed), 4 * 5);
  EXPECT_EQ(At(2, 3), clRed);
  EXPECT_EQ(At(5, 7), clRed);
  EXPECT_EQ(At(6, 7), clWhite);
  EXPECT_EQ(At(5, 8), clWhite);
}

// clBtnFace is a palette entry, not an RGB value; it is resolved to the classic 192,192,192 when
// painted.
TEST_F(CanvasTest, SystemColoursResolveWhenDrawing) {
  canvas_.GetBrush().SetColor(clBtnFace);
  canvas_.FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(At(0, 0), RGB(192, 192, 192));
}

TEST_F(CanvasTest, ClearBrushFillsNothing) {
  // With bsClear, all 1200 pixels stay white.
  canvas_.GetBrush().SetStyle(bsClear);
  canvas_.FillRect(Rect(0, 0, 40, 30));
  EXPECT_EQ(CountColor(surface_, Rect(0, 0, 40, 30), clWhite), 40 * 30);
}

TEST_F(CanvasTest, FrameRectIsOnePixelInBrushColour) {
  // FrameRect paints with the brush, not the pen. For (1,1)-(6,5), the top and bottom rows give 5
  // each and the side columns 2 each between them, 14 in all, ending at column 5 and row 4.
  canvas_.GetBrush().SetColor(clBlue);
  canvas_.FrameRect(Rect(1, 1, 6, 5));
  EXPECT_EQ(CountColor(surface_, Rect(0, 0, 40, 30), clBlue), 2 * 5 + 2 * 2);
  EXPECT_EQ(At(3, 3), clWhite);
  EXPECT_EQ(At(5, 4), clBlue);
}

TEST_F(CanvasTest, RectangleHasPenOutlineAndBrushInside) {
  canvas_.GetPen().SetColor(clBlack);
  canvas_.GetBrush().SetColor(clLime);
  // The pen outline also stops short of the exclusive edges: for (2,2)-(8,7) it lies on x 2..7 and
  // y 2..6, and the brush fills the 4 x 3 inside.
  canvas_.Rectangle(2, 2, 8, 7);
  for (int x = 2; x < 8; ++x) {
    EXPECT_EQ(At(x, 2), clBlack) << x;
    EXPECT_EQ(At(x, 6), clBlack) << x;
  }
  for (int y = 2; y < 7; ++y) {
    EXPECT_EQ(At(2, y), clBlack) << y;
    EXPECT_EQ(At(7, y), clBlack) << y;
  }
  EXPECT_EQ(CountColor(surface_, Rect(3, 3, 7, 6), clLime), 4 * 3);
  EXPECT_EQ(At(8, 7), clWhite);
  // Two rows of 6 plus two columns of 3 between them make 18 black pixels, so the brush did not
  // cover the pen.
  EXPECT_EQ(CountColor(surface_, Rect(0, 0, 40, 30), clBlack), 2 * 6 + 2 * 3);
}

TEST_F(CanvasTest, LineToLeavesOutTheLastPixelAndMovesThePen) {
  canvas_.MoveTo(1, 1);
  // The end point is left out: x 1..9 is 9 pixels, and the pen then rests at (10,1).
  canvas_.LineTo(10, 1);
  EXPECT_EQ(CountColor(surface_, Rect(0, 0, 40, 30), clBlack), 9);
  EXPECT_EQ(At(10, 1), clWhite);
  EXPECT_EQ(canvas_.GetPenPos(), Point(10, 1));
  canvas_.LineTo(10, 6);  // goes on from the pen position, drawing (10,1)..(10,5)
  EXPECT_EQ(At(10, 1), clBlack);
  EXPECT_EQ(At(10, 5), clBlack);
  EXPECT_EQ(At(10, 6), clWhite);
  canvas_.MoveTo(20, 20);
  canvas_.LineTo(25, 25);  // a diagonal: one pixel per step
  for (int i = 0; i < 5; ++i) EXPECT_EQ(At(20 + i, 20 + i), clBlack);
  // Counting over a box one pixel wider on each side shows no extra pixels, and that the end point
  // (25,25) stayed white.
  EXPECT_EQ(CountColor(surface_, Rect(19, 19, 27, 27), clBlack), 5);
}

TEST_F(CanvasTest, DottedPenLeavesGaps) {
  // The dot pattern is one pixel on and one off, starting on, so 12 pixels give 6 black ones at
  // even x and (3,0) is a gap.
  canvas_.GetPen().SetStyle(psDot);
  canvas_.MoveTo(0, 0);
  canvas_.LineTo(12, 0);
  EXPECT_EQ(CountColor(surface_, Rect(0, 0, 12, 1), clBlack), 6);
  EXPECT_EQ(At(0, 0), clBlack);
  EXPECT_EQ(At(3, 0), clWhite);
}

TEST_F(CanvasTest, InvertingPenModesRestoreWhenDrawnTwice) {
  // Noise makes every colour bit matter. Not, Xor and NotXor are each their own inverse, and
  // Xor-type mixing cancels in any order, so the overlapping shapes still restore every pixel on
  // the second pass.
  Use(test::NoiseSurface(40, 30));
  std::vector<uint32_t> before = Pixels(surface_);
  for (TPenMode mode : {pmNot, pmXor, pmNotXor}) {
    SCOPED_TRACE(static_cast<int>(mode));
    canvas_.GetPen().SetMode(mode);
    canvas_.GetPen().SetColor(RGB(0x12, 0x34, 0x56));
    // The clear brush keeps the shapes to outlines, so only pen mixing is tested.
    canvas_.GetBrush().SetStyle(bsClear);
    canvas_.Rectangle(3, 3, 30, 20);
    canvas_.MoveTo(0, 29);
    canvas_.LineTo(39, 0);
    canvas_.Ellipse(5, 5, 25, 25);
    EXPECT_NE(Pixels(surface_), before);
    canvas_.Rectangle(3, 3, 30, 20);
    canvas_.MoveTo(0, 29);
    canvas_.LineTo(39, 0);
    canvas_.Ellipse(5, 5, 25, 25);
    EXPECT_EQ(Pixels(surface_), before);
  }
}

TEST_F(CanvasTest, XorPenMixesBitwise) {
  canvas_.GetPen().SetMode(pmXor);
  canvas_.GetPen().SetColor(RGB(0x0F, 0xF0, 0x55));
  canvas_.MoveTo(0, 0);
  canvas_.LineTo(2, 0);
  // Each channel of white is XORed with the pen colour: 0xFF^0x0F = 0xF0, 0xFF^0xF0 = 0x0F and
  // 0xFF^0x55 = 0xAA.
  EXPECT_EQ(At(0, 0), RGB(0xF0, 0x0F, 0xAA));
  canvas_.GetPen().SetMode(pmNot);
  canvas_.MoveTo(0, 1);
  canvas_.LineTo(2, 1);
  // pmNot ignores the pen colour and inverts white to black.
  EXPECT_EQ(At(0, 1), clBlack);
}

TEST_F(CanvasTest, FocusRectDrawnTwiceRestoresEveryPixel) {
  Use(test::NoiseSurface(40, 30));
  std::vector<uint32_t> before = Pixels(surface_);
  // The rectangles include a 1 x 1 one, a one-row strip across the full width, and one larger than
  // the surface on every side, so tiny and clipped outlines must cancel too.
  const TRect rects[] = {Rect(2, 2, 20, 15), Rect(5, 5, 6, 6), Rect(0, 10, 40, 11), Rect(-5, -5, 50, 50)};
  for (const TRect& r : rects) {
    canvas_.DrawFocusRect(r);
    canvas_.DrawFocusRect(r);
    EXPECT_EQ(Pixels(surface_), before) << r.Left << "," << r.Top;
  }
}

TEST_F(CanvasTest, FocusRectInvertsEveryOtherOutlinePixelOnly) {
  canvas_.DrawFocusRect(Rect(2, 2, 12, 8));
  // Outline of 10 x 6: 2*10 + 2*4 = 28 pixels, half of them inverted to black.
  EXPECT_EQ(CountColor(surface_, Rect(0, 0, 40, 30), clBlack), 14);
  EXPECT_EQ(CountColor(surface_, Rect(3, 3, 11, 7), clBlack), 0);
  // The dot pattern starts on at the top-left corner (2,2), and the next pixel along the top is
  // skipped.
  EXPECT_EQ(At(2, 2), clBlack);
  EXPECT_EQ(At(3, 2), clWhite);
}

TEST_F(CanvasTest, ClipRectLimitsDrawing) {
  canvas_.SetClipRect(Rect(10, 10, 20, 20));
  EXPECT_EQ(canvas_.GetClipRect(), Rect(10, 10, 20, 20));
  canvas_.GetBrush().SetColor(clRed);
  canvas_.FillRect(Rect(0, 0, 40, 30));
  // The clip is 10 x 10, so exactly 100 pixels turn red.
  EXPECT_EQ(CountColor(surface_, Rect(0, 0, 40, 30), clRed), 100);
  // The outline of (0,0)-(40,30) lies on the surface border, all outside the clip, so nothing is
  // inverted.
  canvas_.DrawFocusRect(Rect(0, 0, 40, 30));  // entirely outside the clip
  EXPECT_EQ(CountColor(surface_, Rect(0, 0, 40, 30), clBlack), 0);
  // Inside the surface but outside the clip, reads give -1 and writes are ignored.
  EXPECT_EQ(canvas_.GetPixel(5, 5), -1);
  canvas_.SetPixel(5, 5, clBlue);
  EXPECT_EQ(At(5, 5), clWhite);
  // An empty clip rectangle restores the full 40 x 30 surface.
  canvas_.SetClipRect({});
  EXPECT_EQ(canvas_.GetClipRect(), Rect(0, 0, 40, 30));
}

TEST_F(CanvasTest, OriginAndDeviceClipPlaceAControlOnItsWindow) {
  // A "control" at (10, 5), 8 x 6 pixels, drawing in its own coordinates.
  canvas_.SetDevice(surface_, Point(10, 5), Bounds(10, 5, 8, 6));
  // The origin maps canvas (0,0) to surface (10,5), and the clip is reported in canvas
  // coordinates.
  EXPECT_EQ(canvas_.GetClipRect(), Rect(0, 0, 8, 6));
  canvas_.GetBrush().SetColor(clNavy);
  canvas_.FillRect(Rect(-5, -5, 100, 100));
  // Even the oversized fill paints only the 8 x 6 device clip, 48 pixels at surface x 10..17 and y
  // 5..10.
  EXPECT_EQ(CountColor(surface_, Rect(0, 0, 40, 30), clNavy), 48);
  EXPECT_EQ(At(10, 5), clNavy);
  EXPECT_EQ(At(17, 10), clNavy);
  EXPECT_EQ(At(18, 10), clWhite);
  canvas_.SetPixel(0, 0, clRed);
  EXPECT_EQ(At(10, 5), clRed);
  EXPECT_EQ(canvas_.GetPixel(0, 0), clRed);
}

TEST_F(CanvasTest, PixelsReadAndWrite) {
  canvas_.SetPixel(3, 4, RGB(1, 2, 3));
  EXPECT_EQ(canvas_.GetPixel(3, 4), RGB(1, 2, 3));
  // x = 40 is one past the last column and gives -1, as a negative x does.
  EXPECT_EQ(canvas_.GetPixel(40, 0), -1);
  EXPECT_EQ(canvas_.GetPixel(-1, 0), -1);
}

TEST_F(CanvasTest, TextOutPaintsInsideItsExtentAndMovesThePen) {
  canvas_.GetFont().SetColor(clBlack);
  canvas_.GetBrush().SetStyle(bsClear);
  TSize e = canvas_.TextExtent("Mg");
  canvas_.TextOut(4, 3, "Mg");
  // TextOut leaves the pen at the end of the text, advanced by the extent's width.
  EXPECT_EQ(canvas_.GetPenPos(), Point(4 + e.cx, 3));
  int dark = 0, outside = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      TColor c = At(x, y);
      // With a clear brush, only glyph pixels are non-white, and all of them must fall in the
      // extent box at (4,3).
      bool inside = x >= 4 && x < 4 + e.cx && y >= 3 && y < 3 + e.cy;
      if (c != clWhite) (inside ? dark : outside)++;
    }
  EXPECT_GT(dark, 10);
  EXPECT_EQ(outside, 0);
}

TEST_F(CanvasTest, TextOutWithSolidBrushFillsTheTextBox) {
  canvas_.GetBrush().SetColor(clYellow);
  TSize e = canvas_.TextExtent("ab");
  canvas_.TextOut(0, 0, "ab");
  // A solid brush fills the extent box behind the glyphs. The box is exclusive, so column e.cx and
  // row e.cy stay white.
  EXPECT_EQ(At(0, 0), clYellow);
  // The whole box is background or glyph: nothing of the white surface shows.
  EXPECT_EQ(CountColor(surface_, Rect(0, 0, e.cx, e.cy), clWhite), 0);
  EXPECT_EQ(At(e.cx, 0), clWhite);
  EXPECT_EQ(At(0, e.cy), clWhite);
}

TEST_F(CanvasTest, TextRectClipsToItsRectangle) {
  canvas_.GetBrush().SetColor(clAqua);
  canvas_.TextRect(Rect(5, 5, 15, 12), 5, 5, "A long line of text");
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      // The text is longer than the rectangle, yet every pixel outside (5,5)-(15,12) must stay
      // white.
      if (x < 5 || x >= 15 || y < 5 || y >= 12) {
        ASSERT_EQ(At(x, y), clWhite) << x << "," << y;
      }
    }
  }
  EXPECT_GT(CountColor(surface_, Rect(5, 5, 15, 12), clAqua), 0);
  // The rectangle holds 10 x 7 = 70 pixels: the brush fills some and the glyphs cover others, so
  // the aqua count lies strictly between 0 and 70.
  EXPECT_LT(CountColor(surface_, Rect(5, 5, 15, 12), clAqua), 70);
}

TEST_F(CanvasTest, DrawTextMeasuresStripsPrefixesAndAligns) {
  TRect r = Rect(0, 0, 0, 0);
  // DT_CALCRECT only measures: it sets the rectangle to the text's size and returns the height.
  int h = canvas_.DrawText("File", r, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(r.Width(), canvas_.TextWidth("File"));
  EXPECT_EQ(h, canvas_.TextHeight("File"));
  TRect p = Rect(0, 0, 0, 0);
  canvas_.DrawText("&File", p, DT_CALCRECT | DT_SINGLELINE);
  // A single & marks a prefix and adds no width. && stands for one &, and DT_NOPREFIX keeps the
  // text as typed.
  EXPECT_EQ(p.Width(), r.Width());
  TRect amp = Rect(0, 0, 0, 0);
  canvas_.DrawText("A&&B", amp, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(amp.Width(), canvas_.TextWidth("A&B"));
  TRect raw = Rect(0, 0, 0, 0);
  canvas_.DrawText("A&&B", raw, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(raw.Width(), canvas_.TextWidth("A&&B"));
  // Word wrapping makes the text taller.
  TRect wrap = Rect(0, 0, 30, 0);
  int wrapped = canvas_.DrawText("one two three four", wrap, DT_CALCRECT | DT_WORDBREAK);
  // At 30 pixels wide the four words need at least three lines.
  EXPECT_GT(wrapped, 2 * h);
  // Centred text: as much white on the left as on the right, within a pixel.
  canvas_.GetBrush().SetStyle(bsClear);
  TRect box = Rect(0, 0, 40, 30);
  canvas_.DrawText("II", box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  int first = 40, last = -1;
  for (int x = 0; x < 40; ++x)
    for (int y = 0; y < 30; ++y)
      if (At(x, y) != clWhite) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  ASSERT_LE(first, last);
  // 39 - last is the number of white columns right of the text, which must match those on the left
  // within 2.
  EXPECT_NEAR(first, 39 - last, 2);
}

TEST_F(CanvasTest, CopyRectCopiesAndScrollsWithinOneSurface) {
  Use(test::NoiseSurface(40, 30));
  cairo_surface_t* target = test::SolidSurface(40, 30, clWhite);
  TCanvas other(target);
  other.CopyRect(Rect(5, 5, 15, 10), canvas_, Rect(0, 0, 10, 5));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(test::PixelAt(target, 5 + x, 5 + y), test::PixelAt(surface_, x, y));
  EXPECT_EQ(ColorAt(target, 15, 5), clWhite);
  // Scrolling up by 3 rows on the same surface.
  std::vector<uint32_t> before = Pixels(surface_);
  // Source and destination overlap. Each row y must end up holding the old row y + 3, so the copy
  // must not read rows it has already overwritten.
  canvas_.CopyRect(Rect(0, 0, 40, 27), canvas_, Rect(0, 3, 40, 30));
  for (int y = 0; y < 27; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(test::PixelAt(surface_, x, y), before[(y + 3) * 40 + x]);
  cairo_surface_destroy(target);
}

TEST_F(CanvasTest, DrawsBitmapsWithAndWithoutTransparency) {
  TBitmap glyph(4, 4);
  glyph.GetCanvas().GetBrush().SetColor(clOlive);
  glyph.GetCanvas().FillRect(Rect(0, 0, 4, 4));
  glyph.SetPixel(1, 1, clBlack);
  canvas_.Draw(0, 0, glyph);
  // One of the 16 pixels is black, so 15 olive pixels land when drawn without transparency.
  EXPECT_EQ(CountColor(surface_, Rect(0, 0, 4, 4), clOlive), 15);
  glyph.SetTransparent(true);  // bottom-left pixel (olive) is the transparent colour
  canvas_.Draw(10, 0, glyph);
  // With transparency on, the 15 olive pixels are skipped and the surface shows through.
  EXPECT_EQ(CountColor(surface_, Rect(10, 0, 14, 4), clWhite), 15);
  EXPECT_EQ(At(11, 1), clBlack);
  // Stretching 4 x 4 to 8 x 8 doubles each pixel, so source (1,1) covers (22,2)-(24,4).
  canvas_.StretchDraw(Rect(20, 0, 28, 8), glyph);  // doubled: the black pixel is 2 x 2
  EXPECT_EQ(CountColor(surface_, Rect(20, 0, 28, 8), clBlack), 4);
  EXPECT_EQ(At(22, 2), clBlack);
}

TEST_F(CanvasTest, BrushCopyPaintsTheKeyColourWithTheBrush) {
  TBitmap b(3, 1);
  b.SetPixel(0, 0, clRed);
  b.SetPixel(1, 0, clGreen);
  b.SetPixel(2, 0, clRed);
  canvas_.GetBrush().SetColor(clBlue);
  // Pixels of the key colour are painted with the brush, and the others are copied as they are.
  canvas_.BrushCopy(Rect(0, 0, 3, 1), b, Rect(0, 0, 3, 1), clRed);
  EXPECT_EQ(At(0, 0), clBlue);
  EXPECT_EQ(At(1, 0), clGreen);
  canvas_.GetBrush().SetStyle(bsClear);
  canvas_.BrushCopy(Rect(0, 1, 3, 2), b, Rect(0, 0, 3, 1), clRed);
  // With a clear brush, key-colour pixels keep what the destination had.
  EXPECT_EQ(At(0, 1), clWhite);
  EXPECT_EQ(At(1, 1), clGreen);
}

TEST_F(CanvasTest, HatchBrushDrawsLinesOnly) {
  canvas_.GetBrush().SetColor(clBlack);
  canvas_.GetBrush().SetStyle(bsHorizontal);
  canvas_.FillRect(Rect(0, 0, 16, 16));
  // bsHorizontal draws a line every 8 rows, at y 0 and y 8, each 16 pixels wide: 32 in all.
  EXPECT_EQ(CountColor(surface_, Rect(0, 0, 16, 16), clBlack), 32);
  EXPECT_EQ(At(5, 0), clBlack);
  EXPECT_EQ(At(5, 8), clBlack);
  EXPECT_EQ(At(5, 4), clWhite);
}

TEST_F(CanvasTest, DrawingFiresChangeEvents) {
  int changing = 0, changed = 0;
  canvas_.OnChanging = [&](rtl::TObject*) { ++changing; };
  canvas_.OnChange = [&](rtl::TObject*) { ++changed; };
  canvas_.FillRect(Rect(0, 0, 5, 5));
  canvas_.Rectangle(0, 0, 5, 5);  // brush and pen: still one change
  canvas_.TextOut(0, 0, "x");
  // There are three drawing calls, and each fires OnChanging and OnChange exactly once.
  EXPECT_EQ(changing, 3);
  EXPECT_EQ(changed, 3);
}

// Without a device, drawing does nothing, GetPixel returns -1 and Handle throws, but text can
// still be measured.
TEST(CanvasWithoutDevice, DrawsNothingAndHasNoHandle) {
  TCanvas c;
  EXPECT_FALSE(c.HandleAllocated());
  c.FillRect(Rect(0, 0, 10, 10));
  c.TextOut(0, 0, "text");
  EXPECT_EQ(c.GetPixel(0, 0), -1);
  try {
    c.Handle();
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidGraphicOperation& e) {
    EXPECT_EQ(e.Message(), "Canvas does not allow drawing");
  }
  EXPECT_GT(c.TextWidth("text"), 0);  // measuring needs no device
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

TEST_F(CanvasTest, HugeCoordinatesCostOnlyWhatShows) {
  // A line and a focus rectangle a billion pixels long: drawn in their visible part,
  // promptly (pixel-by-pixel work over their whole length would not finish).
  canvas_.MoveTo(-1000000000, 5);
  canvas_.LineTo(1000000000, 5);
  // The line is cut to the 40 visible columns of row 5, with nothing drawn anywhere else.
  EXPECT_EQ(CountColor(surface_, Rect(0, 5, 40, 6), clBlack), 40);
  EXPECT_EQ(CountColor(surface_, Rect(0, 0, 40, 30), clBlack), 40);
  std::vector<uint32_t> before = Pixels(surface_);
  const TRect huge = Rect(-1000000000, 10, 1000000000, 20);
  canvas_.DrawFocusRect(huge);
  // Along the visible top edge at y 10, every other pixel of the 40 is inverted, which makes 20.
  EXPECT_EQ(CountColor(surface_, Rect(0, 10, 40, 11), clBlack), 20);
  canvas_.DrawFocusRect(huge);
  EXPECT_EQ(Pixels(surface_), before);
  // The far point is 2,000,000,000, still inside int range; the thin triangle must fill some
  // pixels of rows 25 and 26.
  const TPoint spike[] = {{0, 25}, {2000000000, 25}, {0, 26}};
  canvas_.Polygon(spike);
  EXPECT_GT(CountColor(surface_, Rect(0, 25, 40, 27), clBlack), 0);
}

}  // namespace
}  // namespace ui
