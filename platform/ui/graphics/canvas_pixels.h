// Direct access to the 32-bit pixels of a Cairo image surface, for the operations
// that work bit by bit (pen mix modes, focus rectangles, Pixels, bitmap codecs).
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ui/graphics/geometry.h"

namespace ui {

// True for image surfaces with 32-bit pixels (ARGB32 or RGB24).
inline bool IsRasterSurface(cairo_surface_t* s) {
  if (!s || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  cairo_format_t f = cairo_image_surface_get_format(s);
  return f == CAIRO_FORMAT_ARGB32 || f == CAIRO_FORMAT_RGB24;
}

// An image surface's extent in logical pixels: a scaled desktop's surface holds
// scale x scale pixels of its own per logical one.
inline TRect LogicalBounds(cairo_surface_t* s) {
  double sx = 1, sy = 1;
  cairo_surface_get_device_scale(s, &sx, &sy);
  return {0, 0, static_cast<int>(std::ceil(cairo_image_surface_get_width(s) / sx)),
          static_cast<int>(std::ceil(cairo_image_surface_get_height(s) / sy))};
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
    cairo_surface_get_device_scale(s, &scaleX_, &scaleY_);
  }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  uint32_t& At(int x, int y) { return Row(y)[x]; }
  uint32_t* Row(int y) { return reinterpret_cast<uint32_t*>(data_ + static_cast<ptrdiff_t>(y) * stride_); }
  // The surface's pixels under a rectangle of logical pixels, within the surface. A
  // surface of a scaled desktop holds scale x scale pixels per logical one, and the
  // bit-by-bit operations must change all of them alike.
  TRect DeviceRect(const TRect& logical) const {
    if (scaleX_ == 1 && scaleY_ == 1)
      return {std::max(logical.Left, 0), std::max(logical.Top, 0), std::min(logical.Right, width_),
              std::min(logical.Bottom, height_)};
    return {std::max(static_cast<int>(std::floor(logical.Left * scaleX_)), 0),
            std::max(static_cast<int>(std::floor(logical.Top * scaleY_)), 0),
            std::min(static_cast<int>(std::ceil(logical.Right * scaleX_)), width_),
            std::min(static_cast<int>(std::ceil(logical.Bottom * scaleY_)), height_)};
  }
  // The first surface pixel of the logical pixel (x, y), which must be inside.
  uint32_t& AtLogical(int x, int y) {
    TRect d = DeviceRect({x, y, x + 1, y + 1});
    return At(d.Left, d.Top);
  }
  // Calls f on every surface pixel of the logical pixel (x, y).
  template <class F>
  void ForLogical(int x, int y, F f) {
    TRect d = DeviceRect({x, y, x + 1, y + 1});
    for (int dy = d.Top; dy < d.Bottom; ++dy)
      for (int dx = d.Left; dx < d.Right; ++dx) f(At(dx, dy));
  }
  // r in logical pixels.
  void MarkDirty(const TRect& r) {
    TRect d = DeviceRect(r);
    if (!d.IsEmpty()) cairo_surface_mark_dirty_rectangle(surface_, d.Left, d.Top, d.Width(), d.Height());
  }

 private:
  cairo_surface_t* surface_;
  unsigned char* data_ = nullptr;
  int stride_ = 0;
  int width_ = 0;
  int height_ = 0;
  double scaleX_ = 1;
  double scaleY_ = 1;
};

}  // namespace ui
