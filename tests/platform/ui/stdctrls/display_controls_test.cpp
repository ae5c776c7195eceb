// Label, image and bitmap button: sizing to the text or picture, accelerator marks
// shown or not, the picture's placement and painting, glyph and caption layout.
#include "stdctrls_fixture.h"
#include "ui/controls/window_internal.h"
#include "ui/graphics/canvas.h"
#include "ui/graphics/text_metrics.h"
#include "ui/stdctrls/bit_btn.h"
#include "ui/stdctrls/image.h"
#include "ui/stdctrls/label.h"

namespace ui::testing {
namespace {

class DisplayControlsTest : public StdCtrlsTest {
 protected:
  // Reads back what was really painted. The client point is turned into screen coordinates and
  // then made relative to the form window's own screen origin, because the canvas wraps the whole
  // form's host surface rather than the control. Pending messages are processed first so that
  // queued paints reach the surface before the pixel is read.
  TColor PixelAt(const TControl* control, int x, int y) {
    ProcessPendingMessages();
    HWND top = form_->WindowHandle();
    TPoint s = control->ClientToScreen({x, y});
    TPoint o = WindowScreenOrigin(top);
    TCanvas c(top->HostWindow()->Surface());
    return c.GetPixel(s.X - o.X, s.Y - o.Y);
  }
};

TEST_F(DisplayControlsTest, AutoSizedLabelsFitTheirText) {
  auto* label = Place<TLabel>(10, 10, 200, 40);
  // With the accelerator character shown, the ampersand only marks the accelerator and is not
  // drawn, so the auto-sized width is that of "Customer" alone.
  label->SetCaption("&Customer");
  int withAccel = label->Width();
  EXPECT_EQ(withAccel, MeasureText(*label->Font(), "Customer").cx);
  EXPECT_EQ(label->Height(), GetFontMetrics(*label->Font()).tmHeight);
  label->SetShowAccelChar(false);  // the ampersand is shown, so the text is wider
  EXPECT_EQ(label->Width(), MeasureText(*label->Font(), "&Customer").cx);
  // With AutoSize off, the bounds set next are kept even when a longer caption would need more
  // room.
  label->SetAutoSize(false);
  label->SetBounds(10, 10, 30, 40);
  label->SetCaption("A much longer caption than before");
  EXPECT_EQ(label->Width(), 30);
  EXPECT_EQ(label->Height(), 40);
}

TEST_F(DisplayControlsTest, WrappedLabelsKeepTheirWidthAndGrow) {
  auto* label = Place<TLabel>(10, 10, 60, 20);
  label->SetWordWrap(true);
  label->SetCaption("one two three four five six");
  EXPECT_EQ(label->Width(), 60);
  // The wrapped caption cannot fit in 60 pixels, so the label keeps its width and grows to at
  // least three lines of the font's height.
  EXPECT_GE(label->Height(), 3 * GetFontMetrics(*label->Font()).tmHeight);
}

TEST_F(DisplayControlsTest, OpaqueLabelsPaintTheirColourTransparentOnesDoNot) {
  form_->SetColor(clWhite);
  auto* label = Place<TLabel>(10, 10, 100, 20);
  // AutoSize goes off before SetBounds so the bounds are not shrunk to the caption. ParentColor
  // goes off so the label uses its own yellow instead of the form's white.
  label->SetAutoSize(false);
  label->SetParentColor(false);
  label->SetColor(clYellow);
  label->SetBounds(10, 10, 100, 20);
  // The point (95, 15) lies inside the 100 x 20 bounds, near the right edge.
  EXPECT_EQ(PixelAt(label, 95, 15), ColorToRGB(clYellow));
  label->SetTransparent(true);
  EXPECT_EQ(PixelAt(label, 95, 15), ColorToRGB(clWhite));
}

TEST_F(DisplayControlsTest, ThePictureIsPlacedAndPainted) {
  auto* image = Place<TImage>(10, 10, 100, 80);
  TBitmap bmp(40, 20);
  bmp.GetCanvas().GetBrush().SetColor(clRed);
  bmp.GetCanvas().FillRect(Rect(0, 0, 40, 20));
  image->Picture()->SetBitmap(&bmp);
  // The 40 x 20 picture in the 100 x 80 image: placed at the top left by default, then centred at
  // ((100-40)/2, (80-20)/2) = (30, 30), then stretched over the whole client area.
  EXPECT_EQ(image->DestRect(), Bounds(0, 0, 40, 20));
  EXPECT_EQ(PixelAt(image, 5, 5), ColorToRGB(clRed));
  image->SetCenter(true);
  EXPECT_EQ(image->DestRect(), Bounds(30, 30, 40, 20));
  EXPECT_EQ(PixelAt(image, 50, 40), ColorToRGB(clRed));
  // (5, 5) lies outside the centred rectangle, which spans 30..70 by 30..50.
  EXPECT_NE(PixelAt(image, 5, 5), ColorToRGB(clRed));
  image->SetStretch(true);
  EXPECT_EQ(image->DestRect(), Bounds(0, 0, 100, 80));
  EXPECT_EQ(PixelAt(image, 95, 75), ColorToRGB(clRed));
  // AutoSize makes the image take the picture's own size.
  image->SetAutoSize(true);
  EXPECT_EQ(image->Width(), 40);
  EXPECT_EQ(image->Height(), 20);
}

TEST_F(DisplayControlsTest, BitmapButtonsLayOutGlyphAndCaption) {
  auto* btn = Place<TBitBtn>(10, 10, 100, 30);
  TBitmap glyph(16, 16);
  btn->SetGlyph(&glyph);
  btn->SetCaption("OK");
  int tw = MeasureText(*btn->Font(), "OK").cx;
  TRect client = Bounds(0, 0, 100, 30);
  TRect g, t;
  btn->CalcLayout(client, g, t);
  // Centred together, glyph first, four pixels apart.
  EXPECT_EQ(g.Left, (100 - (16 + 4 + tw)) / 2);
  EXPECT_EQ(t.Left, g.Right + 4);
  EXPECT_EQ(g.Top, 7);
  // A margin of 3 pins the glyph 3 pixels from the left edge.
  btn->SetMargin(3);
  btn->CalcLayout(client, g, t);
  EXPECT_EQ(g.Left, 3);
  btn->SetLayout(blGlyphRight);
  btn->CalcLayout(client, g, t);
  // With the glyph on the right, the margin counts from the right edge: 100 - 3 = 97, and the text
  // ends 4 pixels before the glyph.
  EXPECT_EQ(g.Right, 97);
  EXPECT_EQ(t.Right, g.Left - 4);
  btn->SetCaption("");  // a glyph alone is centred
  btn->SetMargin(-1);
  btn->SetLayout(blGlyphLeft);
  btn->CalcLayout(client, g, t);
  // A margin of -1 centres again. With no caption the glyph alone is centred: (100 - 16) / 2 = 42.
  EXPECT_EQ(g.Left, 42);
  // A strip of two square images is a glyph with its disabled look.
  TBitmap strip(32, 16);
  btn->SetGlyph(&strip);
  // The strip is 32 x 16, twice as wide as it is high, so it holds two square images.
  EXPECT_EQ(btn->NumGlyphs(), 2);
}

}  // namespace
}  // namespace ui::testing
