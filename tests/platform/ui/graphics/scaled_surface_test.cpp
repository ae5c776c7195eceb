// A surface of a scaled desktop (device scale 2) holds four pixels per logical one.
// The operations that work pixel by pixel must treat those four alike: drawn at scale
// 2, a picture is the one drawn at scale 1 with every pixel doubled.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

#include "test_surfaces.h"
#include "ui/graphics/canvas.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

constexpr int kW = 24;
constexpr int kH = 18;

uint32_t PixelAt(cairo_surface_t* s, int x, int y) {
  auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
  return row[x] & 0xFFFFFFu;
}

// Draws on a noisy picture at scale 1 and at scale 2 and compares every pixel of the
// scaled one with the pixel it doubles; returns the first difference, or "".
std::string CompareScaled(const std::function<void(TCanvas&)>& draw) {
  cairo_surface_t* one = test::NoiseSurface(kW, kH);
  cairo_surface_t* two = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2 * kW, 2 * kH);
  {
    cairo_t* cr = cairo_create(two);
    cairo_scale(cr, 2, 2);
    cairo_set_source_surface(cr, one, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  cairo_surface_set_device_scale(two, 2, 2);
  {
    TCanvas c1(one);
    draw(c1);
    TCanvas c2(two);
    draw(c2);
  }
  cairo_surface_flush(one);
  cairo_surface_flush(two);
  std::string diff;
  for (int y = 0; y < 2 * kH && diff.empty(); ++y)
    for (int x = 0; x < 2 * kW && diff.empty(); ++x)
      if (PixelAt(two, x, y) != PixelAt(one, x / 2, y / 2))
        diff = "device pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs from logical (" +
               std::to_string(x / 2) + ", " + std::to_string(y / 2) + ")";
  cairo_surface_destroy(one);
  cairo_surface_destroy(two);
  return diff;
}

TEST(ScaledSurface, PixelOperationsCoverEveryDevicePixelOfALogicalOne) {
  struct TCase {
    const char* name;
    std::function<void(TCanvas&)> draw;
  };
  const TCase cases[] = {
      {"focus rectangle", [](TCanvas& c) { c.DrawFocusRect(Rect(3, 2, 15, 11)); }},
      {"focus rectangle one pixel wide", [](TCanvas& c) { c.DrawFocusRect(Rect(5, 1, 6, 16)); }},
      {"focus rectangle under an origin and a clip",
       [](TCanvas& c) {
         c.SetOrigin({2, 1});
         c.SetClipRect(Rect(0, 0, 9, 20));
         c.DrawFocusRect(Rect(1, 1, 14, 12));
       }},
      {"set pixel", [](TCanvas& c) {
         c.SetPixel(4, 7, clRed);
         c.SetPixel(0, 0, clBlue);
         c.SetPixel(kW - 1, kH - 1, clLime);
       }},
      {"xor rectangle",
       [](TCanvas& c) {
         c.GetPen().SetMode(pmXor);
         c.GetPen().SetColor(clYellow);
         c.GetBrush().SetColor(clAqua);
         c.Rectangle(2, 3, 17, 12);
       }},
      {"not-xor lines",
       [](TCanvas& c) {
         c.GetPen().SetMode(pmNotXor);
         c.MoveTo(1, 5);
         c.LineTo(20, 5);
         c.MoveTo(9, 0);
         c.LineTo(9, 16);
       }},
      {"inverted fill", [](TCanvas& c) {
         c.GetPen().SetMode(pmNot);
         c.GetPen().SetStyle(psClear);
         c.GetBrush().SetColor(clWhite);
         c.Rectangle(4, 4, 12, 10);
       }},
      {"copy within the surface", [](TCanvas& c) { c.CopyRect(Rect(10, 8, 20, 16), c, Rect(1, 2, 11, 10)); }},
  };
  for (const TCase& k : cases) EXPECT_EQ(CompareScaled(k.draw), "") << k.name;
}

TEST(ScaledSurface, PixelsReadsTheLogicalPixel) {
  cairo_surface_t* s = test::SolidSurface(2 * kW, 2 * kH, clWhite);
  cairo_surface_set_device_scale(s, 2, 2);
  {
    TCanvas c(s);
    c.GetBrush().SetColor(clRed);
    c.FillRect(Rect(3, 3, 4, 4));
    EXPECT_EQ(c.GetPixel(3, 3), ColorToRGB(clRed));
    EXPECT_EQ(c.GetPixel(4, 3), ColorToRGB(clWhite));
    EXPECT_EQ(c.GetPixel(kW - 1, kH - 1), ColorToRGB(clWhite));
    EXPECT_EQ(c.GetPixel(kW, 0), -1);  // outside the logical surface
  }
  cairo_surface_destroy(s);
}

}  // namespace
}  // namespace ui
