// TBitmap: size changes, transparency, palettes when saving, change events, and
// streams holding more than one image.
#include <gtest/gtest.h>

#include "bmp_test_support.h"
#include "rtl/classes.h"
#include "ui/graphics/bitmap.h"
#include "ui/graphics/canvas.h"
#include "ui/graphics/graphics_errors.h"

namespace ui {
namespace {

// Growing keeps pixels at their coordinates and fills the new area white. GetPixel outside the
// image returns -1 instead of throwing. Setting only the height to 0 empties the bitmap, and the
// width then reads 0 as well.
TEST(Bitmap, ResizingKeepsWhatFitsAndWhitensTheRest) {
  TBitmap b(3, 2);
  b.SetPixel(0, 0, clRed);
  b.SetPixel(2, 1, clBlue);
  b.SetSize(5, 4);
  EXPECT_EQ(b.GetPixel(0, 0), clRed);
  EXPECT_EQ(b.GetPixel(2, 1), clBlue);
  EXPECT_EQ(b.GetPixel(4, 3), clWhite);
  b.SetWidth(1);
  EXPECT_EQ(b.GetWidth(), 1);
  EXPECT_EQ(b.GetPixel(0, 0), clRed);
  EXPECT_EQ(b.GetPixel(1, 0), -1);
  b.SetHeight(0);
  EXPECT_TRUE(b.GetEmpty());
  EXPECT_EQ(b.GetWidth(), 0);
  EXPECT_THROW(b.SetSize(-1, 3), EInvalidGraphicOperation);
}

// The canvas taken before SetSize still draws on the resized image. FillRect, SetSize and the
// second FillRect each raise OnChange once, giving 3. The brush colour survives the resize.
TEST(Bitmap, CanvasFollowsResizesAndReportsChanges) {
  TBitmap b(4, 4);
  int changes = 0;
  b.OnChange = [&](rtl::TObject* sender) {
    EXPECT_EQ(sender, &b);
    ++changes;
  };
  TCanvas& c = b.GetCanvas();
  c.GetBrush().SetColor(clGreen);
  c.FillRect(Rect(0, 0, 4, 4));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(b.GetModified());
  b.SetSize(8, 8);
  c.FillRect(Rect(6, 6, 8, 8));
  EXPECT_EQ(b.GetPixel(7, 7), clGreen);
  EXPECT_EQ(b.GetPixel(5, 5), clWhite);
  EXPECT_EQ(changes, 3);
}

// In tmAuto the transparent colour is read live from the bottom-left pixel (0, height-1). Setting
// a colour switches to tmFixed, and clDefault switches back. An empty bitmap has no such pixel and
// reports clDefault.
TEST(Bitmap, TransparentColourIsTheBottomLeftPixelUntilFixed) {
  TBitmap b(3, 3);
  b.SetPixel(0, 2, clOlive);
  EXPECT_EQ(b.GetTransparentMode(), tmAuto);
  EXPECT_EQ(b.GetTransparentColor(), clOlive);
  b.SetPixel(0, 2, clTeal);
  EXPECT_EQ(b.GetTransparentColor(), clTeal);
  b.SetTransparentColor(clRed);
  EXPECT_EQ(b.GetTransparentMode(), tmFixed);
  EXPECT_EQ(b.GetTransparentColor(), clRed);
  b.SetTransparentColor(clDefault);
  EXPECT_EQ(b.GetTransparentMode(), tmAuto);
  EXPECT_EQ(TBitmap().GetTransparentColor(), clDefault);
}

// Assign copies the palette, the pixel format and the transparent flag along with the pixels.
TEST(Bitmap, AssignCopiesPixelsAndSettings) {
  TBitmap a(2, 2);
  a.SetPixel(1, 0, clPurple);
  a.SetPalette({clBlack, clPurple, clWhite});
  a.SetPixelFormat(pf8bit);
  a.SetTransparent(true);
  TBitmap b;
  b.Assign(a);
  EXPECT_EQ(b.GetPixel(1, 0), clPurple);
  EXPECT_EQ(b.GetPalette(), a.GetPalette());
  EXPECT_EQ(b.GetPixelFormat(), pf8bit);
  EXPECT_TRUE(b.GetTransparent());
  a.SetPixel(1, 0, clRed);  // a real copy: the source changing does not show
  EXPECT_EQ(b.GetPixel(1, 0), clPurple);
}

// Byte 28 is the bits-per-pixel field. The file stays 8-bit while every pixel is in the palette;
// once red, which is absent from it, is set, saving writes 24 bits, and the red reads back.
TEST(Bitmap, PalettedBitmapWithForeignColoursSavesAsTrueColour) {
  TBitmap b(2, 1);
  b.SetPalette({clWhite, clBlack});
  b.SetPixelFormat(pf8bit);
  rtl::TMemoryStream s1;
  b.SaveToStream(s1);
  EXPECT_EQ(test::Le16(s1.Data(), 28), 8);
  b.SetPixel(0, 0, clRed);
  rtl::TMemoryStream s2;
  b.SaveToStream(s2);
  EXPECT_EQ(test::Le16(s2.Data(), 28), 24);
  s2.SetPosition(0);
  TBitmap c;
  c.LoadFromStream(s2);
  EXPECT_EQ(c.GetPixel(0, 0), clRed);
  // A true-colour format drops the palette.
  b.SetPixelFormat(pf24bit);
  EXPECT_TRUE(b.GetPalette().empty());
}

// An empty bitmap writes no header at all.
TEST(Bitmap, EmptyBitmapWritesNothing) {
  TBitmap b;
  rtl::TMemoryStream s;
  b.SaveToStream(s);
  EXPECT_EQ(s.Size(), 0);
}

// LoadFromStream stops exactly where the first image ended, so images saved one after another are
// read back in turn.
TEST(Bitmap, StreamsHoldingSeveralImagesReadOneAtATime) {
  TBitmap a(3, 2), b(1, 5);
  a.SetPixel(2, 1, clMaroon);
  b.SetPixel(0, 4, clNavy);
  rtl::TMemoryStream s;
  a.SaveToStream(s);
  int64_t firstEnd = s.Position();
  b.SaveToStream(s);
  s.SetPosition(0);
  TBitmap x, y;
  x.LoadFromStream(s);
  EXPECT_EQ(s.Position(), firstEnd);
  y.LoadFromStream(s);
  EXPECT_EQ(x.GetPixel(2, 1), clMaroon);
  EXPECT_EQ(y.GetHeight(), 5);
  EXPECT_EQ(y.GetPixel(0, 4), clNavy);
}

// Unlike GetPixel, ScanLine throws for a row past the last one.
TEST(Bitmap, ScanLineOutsideRaises) {
  TBitmap b(2, 2);
  try {
    b.ScanLine(2);
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidGraphicOperation& e) {
    EXPECT_EQ(e.Message(), "Scan line index out of range");
  }
}

}  // namespace
}  // namespace ui
