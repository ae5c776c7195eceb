// TImageList: strips cut into images, masks and mask colours, disabled drawing,
// index checks.
#include <gtest/gtest.h>

#include "test_surfaces.h"
#include "ui/graphics/graphics_errors.h"
#include "ui/graphics/image_list.h"

namespace ui {
namespace {

// A strip of n 6 x 11 images on white, image i with a black column at x = i + 1.
TBitmap* Strip(int n) {
  // Image i gets its black column at x = 7i + 1, which is offset i + 1 inside the image that spans
  // 6i to 6i + 5; for i = 2 that is x = 15, offset 3 in the image covering 12..17, the pixel the
  // cutting test reads back.
  auto* b = new TBitmap(6 * n, 11);
  for (int i = 0; i < n; ++i)
    for (int y = 0; y < 11; ++y) b->SetPixel(6 * i + i + 1, y, clBlack);
  return b;
}

TEST(ImageList, AddCutsAStripIntoImages) {
  TImageList list(6, 11);
  std::unique_ptr<TBitmap> strip(Strip(3));
  // AddMasked returns the index of the first image it adds: the 18-pixel strip becomes three
  // 6-wide images, so the second call starts at index 3.
  EXPECT_EQ(list.AddMasked(*strip, clWhite), 0);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.AddMasked(*strip, clWhite), 3);
  EXPECT_EQ(list.GetCount(), 6);
  TBitmap image;
  list.GetBitmap(2, image);
  EXPECT_EQ(image.GetWidth(), 6);
  EXPECT_EQ(image.GetPixel(3, 5), clBlack);
  EXPECT_EQ(image.GetPixel(0, 5), ColorToRGB(clBtnFace));  // transparent: the background shows
}

TEST(ImageList, DrawsWithTransparency) {
  TImageList list(6, 11);
  std::unique_ptr<TBitmap> strip(Strip(2));
  list.AddMasked(*strip, clWhite);
  cairo_surface_t* s = test::SolidSurface(20, 20, clYellow);
  TCanvas c(s);
  // Image 1 has its column at offset 2, so drawn at (3, 3) it lands at x = 5 over rows 3..13;
  // every white pixel is masked, leaving 11 black pixels and 400 - 11 yellow ones.
  list.Draw(c, 3, 3, 1);
  EXPECT_EQ(test::CountColor(s, Rect(0, 0, 20, 20), clBlack), 11);
  EXPECT_EQ(test::ColorAt(s, 5, 3), clBlack);
  EXPECT_EQ(test::CountColor(s, Rect(0, 0, 20, 20), clYellow), 400 - 11);
  cairo_surface_destroy(s);
}

TEST(ImageList, MaskBitmapMarksTransparentPixels) {
  TImageList list(2, 1);
  TBitmap image(2, 1), mask(2, 1);
  image.SetPixel(0, 0, clRed);
  image.SetPixel(1, 0, clBlue);
  mask.SetPixel(0, 0, clBlack);  // opaque
  mask.SetPixel(1, 0, clWhite);  // transparent
  // Add with an explicit mask bitmap rather than a mask colour.
  list.Add(image, &mask);
  cairo_surface_t* s = test::SolidSurface(2, 1, clGreen);
  TCanvas c(s);
  list.Draw(c, 0, 0, 0);
  EXPECT_EQ(test::ColorAt(s, 0, 0), clRed);
  EXPECT_EQ(test::ColorAt(s, 1, 0), clGreen);
  cairo_surface_destroy(s);
}

// The disabled look of image 0 puts shadow on the 11 ink pixels of column 1 and highlight one
// pixel down and right of each; the last ink row's highlight would fall below the 11-row image, so
// only 10 remain in column 2.
TEST(ImageList, DisabledImagesAreEmbossed) {
  TImageList list(6, 11);
  std::unique_ptr<TBitmap> strip(Strip(1));
  list.AddMasked(*strip, clDefault);  // bottom-left pixel: white
  cairo_surface_t* s = test::SolidSurface(10, 14, clBtnFace);
  TCanvas c(s);
  list.Draw(c, 0, 0, 0, false);
  EXPECT_EQ(test::CountColor(s, Rect(0, 0, 10, 14), clBlack), 0);
  EXPECT_EQ(test::CountColor(s, Rect(0, 0, 10, 14), clBtnShadow), 11);
  EXPECT_EQ(test::CountColor(s, Rect(0, 0, 10, 14), clBtnHighlight), 10);
  EXPECT_EQ(test::ColorAt(s, 1, 0), ColorToRGB(clBtnShadow));
  EXPECT_EQ(test::ColorAt(s, 2, 1), clWhite);
  cairo_surface_destroy(s);
}

// An empty list has no index 0, and an 8 x 8 bitmap is smaller than the 16 x 16 image size; each
// failure raises, and the failed add leaves the count at zero.
TEST(ImageList, IndexAndSizeErrors) {
  TImageList list(16, 16);
  cairo_surface_t* s = test::SolidSurface(4, 4, clWhite);
  TCanvas c(s);
  try {
    list.Draw(c, 0, 0, 0);
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidGraphicOperation& e) {
    EXPECT_EQ(e.Message(), "Invalid ImageList Index");
  }
  TBitmap small(8, 8);
  try {
    list.AddMasked(small, clWhite);
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidGraphicOperation& e) {
    EXPECT_EQ(e.Message(), "Invalid image size");
  }
  EXPECT_EQ(list.GetCount(), 0);
  cairo_surface_destroy(s);
}

}  // namespace
}  // namespace ui
