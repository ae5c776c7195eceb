// Helpers for BMP tests: fixture paths, reading files and PNG references, and
// comparing a bitmap's pixels with a reference picture.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "test_surfaces.h"
#include "ui/graphics/bitmap.h"

namespace ui::test {

inline std::string BmpDir() { return FixtureDir() + "/bmp"; }

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG as a surface (RGB24 or ARGB32); null when it cannot be read.
inline cairo_surface_t* LoadPng(const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  return s;
}

// The largest difference of one colour channel between bitmap and reference, or
// -1 when the sizes differ.
inline int MaxChannelDifference(const TBitmap& bitmap, cairo_surface_t* reference) {
  int w = cairo_image_surface_get_width(reference), h = cairo_image_surface_get_height(reference);
  if (bitmap.GetWidth() != w || bitmap.GetHeight() != h) return -1;
  int worst = 0;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      uint32_t a = row[x], b = PixelAt(reference, x, y);
      for (int shift : {0, 8, 16}) {
        int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        if (d > worst) worst = d;
      }
    }
  }
  return worst;
}

// The bitmap's pixels without the alpha byte.
inline std::vector<uint32_t> RgbPixels(const TBitmap& b) {
  std::vector<uint32_t> out;
  for (int y = 0; y < b.GetHeight(); ++y)
    for (int x = 0; x < b.GetWidth(); ++x) out.push_back(b.ScanLine(y)[x] & 0xFFFFFF);
  return out;
}

inline uint32_t Le32(const std::vector<uint8_t>& d, size_t off) {
  return d[off] | (d[off + 1] << 8) | (d[off + 2] << 16) | (static_cast<uint32_t>(d[off + 3]) << 24);
}
inline uint16_t Le16(const std::vector<uint8_t>& d, size_t off) {
  return static_cast<uint16_t>(d[off] | (d[off + 1] << 8));
}

}  // namespace ui::test
