// Fonts: size and height conversion, change notification, face mapping, metrics and
// text widths as Pango measures them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/graphics/canvas.h"
#include "ui/graphics/font.h"
#include "ui/graphics/font_faces.h"
#include "ui/graphics/text_layout.h"

namespace ui {
namespace {

TEST(Font, DefaultsAreTheClassicDialogFont) {
  TFont f;
  EXPECT_EQ(f.GetName(), "MS Sans Serif");
  EXPECT_EQ(f.GetSize(), 8);
  // A negative height is the character height in pixels: 8 points at 96/72 is 10.67, rounded to
  // 11.
  EXPECT_EQ(f.GetHeight(), -11);
  EXPECT_EQ(f.GetColor(), clWindowText);
  EXPECT_TRUE(f.GetStyle().Empty());
}

TEST(Font, SizeAndHeightConvertAt96PixelsPerInch) {
  struct Case {
    int size;
    int height;
  } cases[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {14, -19}, {24, -32}};
  for (const auto& c : cases) {
    TFont f;
    f.SetSize(c.size);
    EXPECT_EQ(f.GetHeight(), c.height) << c.size;
    f.SetHeight(c.height);
    EXPECT_EQ(f.GetSize(), c.size) << c.height;
  }
}

TEST(Font, OnChangeFiresOncePerRealChange) {
  TFont f;
  int changes = 0;
  f.OnChange = [&](rtl::TObject* sender) {
    EXPECT_EQ(sender, &f);
    ++changes;
  };
  f.SetName("Arial");
  f.SetName("Arial");
  f.SetSize(8);  // already 8 points
  f.SetStyle({fsBold, fsItalic});
  f.SetColor(clRed);
  // Of the calls above, only the first SetName, SetStyle and SetColor change anything. Repeating a
  // name or setting the current size fires nothing.
  EXPECT_EQ(changes, 3);
  TFont other;
  other.SetName("Courier New");
  other.SetSize(12);
  f.Assign(other);
  EXPECT_EQ(changes, 4);
  EXPECT_TRUE(f.SameAs(other));
  f.Assign(other);
  // Assign fires only when the source differs, so the second Assign is silent.
  EXPECT_EQ(changes, 4);
}

TEST(FontFaces, ClassicNamesMapToInstalledFaces) {
  for (const char* name : {"MS Sans Serif", "Arial", "Tahoma"}) {
    std::string family = ResolveFontFamily(name, fpDefault);
    // A classic name can map to either of two installed sans families.
    EXPECT_TRUE(family == "Liberation Sans" || family == "DejaVu Sans") << name << " -> " << family;
    EXPECT_TRUE(IsFontFamilyInstalled(family));
  }
  std::string mono = ResolveFontFamily("Courier New", fpDefault);
  EXPECT_TRUE(mono == "Liberation Mono" || mono == "DejaVu Sans Mono") << mono;
  // An installed family is used as it is; an unknown one falls back by pitch.
  EXPECT_EQ(ResolveFontFamily("DejaVu Serif", fpDefault), "DejaVu Serif");
  // An unknown name falls back by pitch, so fpFixed picks the same family as the monospaced
  // classic name.
  EXPECT_EQ(ResolveFontFamily("No Such Face 123", fpFixed), mono);
}

TEST(FontMetrics, LineBoxAddsUpAndMatchesTextHeight) {
  for (int size : {8, 10, 14, 24}) {
    TFont f;
    f.SetSize(size);
    TTextMetric m = GetFontMetrics(f);
    SCOPED_TRACE(size);
    // The cell is ascent plus descent. It must hold the character height, stay within 1.5 times it
    // plus 2, and the excess is internal leading.
    EXPECT_EQ(m.tmHeight, m.tmAscent + m.tmDescent);
    EXPECT_GE(m.tmHeight, -f.GetHeight());        // the cell holds the character height
    EXPECT_LE(m.tmHeight, -f.GetHeight() * 3 / 2 + 2);
    EXPECT_EQ(m.tmInternalLeading, m.tmHeight - -f.GetHeight());
    EXPECT_GT(m.tmAveCharWidth, 0);
    EXPECT_GE(m.tmMaxCharWidth, m.tmAveCharWidth);
    EXPECT_EQ(MeasureText(f, "Wg").cy, m.tmHeight);
  }
}

TEST(FontMetrics, PositiveHeightIsTheCellHeight) {
  TFont f;
  f.SetHeight(20);
  TTextMetric m = GetFontMetrics(f);
  // A positive height sets the cell height, within a pixel. The same number made negative sets the
  // character height, so its cell is taller.
  EXPECT_NEAR(m.tmHeight, 20, 1);
  TFont g;
  g.SetHeight(-20);
  EXPECT_GT(GetFontMetrics(g).tmHeight, m.tmHeight);
}

TEST(TextWidth, IsSane) {
  TFont f;
  // Empty text measures 0 wide.
  EXPECT_EQ(MeasureText(f, "").cx, 0);
  int w = MeasureText(f, "Hello").cx;
  EXPECT_GT(w, 15);
  EXPECT_LT(w, 45);
  EXPECT_GT(MeasureText(f, "W").cx, MeasureText(f, "i").cx);
  // Whole-pixel advances: ten digits are exactly ten times one digit.
  EXPECT_EQ(MeasureText(f, "0000000000").cx, 10 * MeasureText(f, "0").cx);
  TFont bold;
  bold.SetStyle({fsBold});
  EXPECT_GT(MeasureText(bold, "Record navigator").cx, MeasureText(f, "Record navigator").cx);
  TFont big;
  big.SetSize(16);
  // A 16-point font measures more than 1.5 times the 8-point width.
  EXPECT_GT(MeasureText(big, "Hello").cx, w * 3 / 2);
  // Line breaks do not break a single-line measurement.
  EXPECT_EQ(MeasureText(f, "ab\ncd").cy, MeasureText(f, "abcd").cy);
}

TEST(TextWidth, CanvasAgreesWithMeasurement) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
  TCanvas c(s);
  c.GetFont().SetName("Arial");
  c.GetFont().SetSize(10);
  // The canvas measures through its own font and must agree exactly with MeasureText and the text
  // metrics.
  EXPECT_EQ(c.TextWidth("Korvane"), MeasureText(c.GetFont(), "Korvane").cx);
  EXPECT_EQ(c.TextHeight("Korvane"), c.GetTextMetrics().tmHeight);
  TSize e = c.TextExtent("Korvane");
  EXPECT_EQ(e.cx, c.TextWidth("Korvane"));
  cairo_surface_destroy(s);
}

}  // namespace
}  // namespace ui
