// Direct access to the 32-bit pixels of a Cairo image surface, for the operations
// that work bit by bit (pen mix modes, focus rectangles, Pixels, bitmap codecs).
#pragma once

#include <cairo.h>

#include <cstdint>

#include "ui/graphics/geometry.h"

namespace ui {

// True for image surfaces with 32-bit pixels (ARGB32 or RGB24).
inline bool IsRasterSurface(cairo_surface_t* s) {
  if (!s || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  cairo_format_t f = cairo_image_surface_get_format(s);
  return f == CAIRO_FORMAT_ARGB32 || f == CAIRO_FORMAT_RGB24;
}

// Flushes pending drawing on construction; callers report what they changed with
// MarkDirty so Cairo drops any cached copy.
class PixelAccess {
 public:
  explicit PixelAccess(cairo_surface_t* s) : surface_(s) {
    cairo_surface_flush(s);
    data_ = cairo_image_surface_get_data(s);
    stride_ = cairo_image_surface_get_stride(s);
    width_ = cairo_image_surface_get_width(s);
    height_ = cairo_image_surface_get_height(s);
  }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  uint32_t& At(int x, int y) { return Row(y)[x]; }
  uint32_t* Row(int y) { return reinterpret_cast<uint32_t*>(data_ + static_cast<ptrdiff_t>(y) * stride_); }
  void MarkDirty(const TRect& r) {
    if (!r.IsEmpty()) cairo_surface_mark_dirty_rectangle(surface_, r.Left, r.Top, r.Width(), r.Height());
  }

 private:
  cairo_surface_t* surface_;
  unsigned char* data_ = nullptr;
  int stride_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace ui
