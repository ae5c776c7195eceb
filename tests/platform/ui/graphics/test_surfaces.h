// Helpers for graphics tests: surfaces filled with a colour or a gradient, pixel
// reads and comparisons.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/graphics/canvas.h"
#include "support/fixtures.h"

namespace ui::test {

// An ARGB32 surface of w x h pixels, every pixel color.
inline cairo_surface_t* SolidSurface(int w, int h, TColor color) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  SetSourceColor(cr, color);
  cairo_paint(cr);
  cairo_destroy(cr);
  return s;
}

// A surface whose every pixel differs from its neighbours (so no change hides).
inline cairo_surface_t* NoiseSurface(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_flush(s);
  auto* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
      row[x] = 0xFF000000u | ((seed >> 8) & 0xFFFFFF);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

inline uint32_t PixelAt(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  auto* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  return reinterpret_cast<uint32_t*>(data + y * stride)[x];
}

inline TColor ColorAt(cairo_surface_t* s, int x, int y) { return PixelToColor(PixelAt(s, x, y)); }

// All pixels of a surface, row by row.
inline std::vector<uint32_t> Pixels(cairo_surface_t* s) {
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  std::vector<uint32_t> out;
  out.reserve(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(PixelAt(s, x, y));
  return out;
}

// Number of pixels in r that have exactly color.
inline int CountColor(cairo_surface_t* s, const TRect& r, TColor color) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (ColorAt(s, x, y) == ColorToRGB(color)) ++n;
  return n;
}

// The fixture folder (from the test registration's environment).
inline std::string FixtureDir() { return korvane::testsupport::FixtureDir().string(); }

}  // namespace ui::test
