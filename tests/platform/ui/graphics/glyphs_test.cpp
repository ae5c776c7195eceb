// Button glyphs: the navigator's kind of glyph (black shape on olive) drawn
// transparently, and its derived disabled look.
#include <gtest/gtest.h>

#include "test_surfaces.h"
#include "ui/graphics/glyphs.h"

namespace ui {
namespace {

// A 16 x 16 glyph: olive background, a black triangle pointing right, one white
// highlight pixel.
TBitmap* NavigatorGlyph() {
  auto* g = new TBitmap(16, 16);
  TCanvas& c = g->GetCanvas();
  c.GetBrush().SetColor(clOlive);
  c.FillRect(Rect(0, 0, 16, 16));
  for (int i = 0; i < 4; ++i)
    for (int y = 4 + i; y < 12 - i; ++y) g->SetPixel(6 + i, y, clBlack);
  g->SetPixel(2, 2, clWhite);
  return g;
}

TEST(Glyphs, TransparentColourIsTheBottomLeftPixel) {
  std::unique_ptr<TBitmap> g(NavigatorGlyph());
  EXPECT_EQ(GlyphTransparentColor(*g), clOlive);
  EXPECT_EQ(GlyphTransparentColor(TBitmap()), clDefault);
}

TEST(Glyphs, DrawnTransparentlyOnlyTheShapeShows) {
  std::unique_ptr<TBitmap> g(NavigatorGlyph());
  g->SetTransparent(true);
  cairo_surface_t* s = test::SolidSurface(20, 20, clBtnFace);
  TCanvas c(s);
  c.Draw(2, 2, *g);
  EXPECT_EQ(test::CountColor(s, Rect(0, 0, 20, 20), clOlive), 0);
  EXPECT_EQ(test::CountColor(s, Rect(0, 0, 20, 20), clBlack), 8 + 6 + 4 + 2);
  cairo_surface_destroy(s);
}

TEST(Glyphs, DisabledLookIsEmbossedShadowOverHighlight) {
  std::unique_ptr<TBitmap> g(NavigatorGlyph());
  TBitmap disabled;
  CreateDisabledGlyph(*g, GlyphTransparentColor(*g), disabled);
  ASSERT_EQ(disabled.GetWidth(), 16);
  EXPECT_TRUE(disabled.GetTransparent());
  EXPECT_EQ(disabled.GetTransparentColor(), clOlive);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      bool ink = g->GetPixel(x, y) == clBlack;
      bool inkUpLeft = x > 0 && y > 0 && g->GetPixel(x - 1, y - 1) == clBlack;
      TColor expected = ink ? ColorToRGB(clBtnShadow) : inkUpLeft ? ColorToRGB(clBtnHighlight) : clOlive;
      ASSERT_EQ(disabled.GetPixel(x, y), expected) << x << "," << y;
    }
  // Drawn on a button face, nothing black or olive remains.
  cairo_surface_t* s = test::SolidSurface(16, 16, clBtnFace);
  TCanvas c(s);
  c.Draw(0, 0, disabled);
  EXPECT_EQ(test::CountColor(s, Rect(0, 0, 16, 16), clBlack), 0);
  EXPECT_EQ(test::CountColor(s, Rect(0, 0, 16, 16), clOlive), 0);
  EXPECT_EQ(test::CountColor(s, Rect(0, 0, 16, 16), clBtnShadow), 20);
  cairo_surface_destroy(s);
}

TEST(Glyphs, WhiteBackgroundGetsAnotherKeyColour) {
  TBitmap g(4, 4);  // white, with one black pixel
  g.SetPixel(1, 1, clBlack);
  TBitmap disabled;
  CreateDisabledGlyph(g, clWhite, disabled);
  EXPECT_NE(disabled.GetTransparentColor(), clWhite);
  EXPECT_EQ(disabled.GetPixel(2, 2), clWhite);  // the highlight survives drawing
  EXPECT_EQ(disabled.GetPixel(0, 0), disabled.GetTransparentColor());
}

}  // namespace
}  // namespace ui
