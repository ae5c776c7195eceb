// TCanvas: device and state handling, areas, shapes and lines, pen mix modes.
#include "ui/graphics/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "ui/graphics/canvas_change.h"
#include "ui/graphics/canvas_pixels.h"
#include "ui/graphics/graphics_errors.h"

namespace ui {

namespace {

// An 8 x 8 hatch tile: opaque where the hatch has ink, transparent elsewhere, so the
// area under the hatch shows through as with a transparent background.
cairo_pattern_t* CreateHatchPattern(TBrushStyle style, TColor color, TPoint origin) {
  // Builds the tile as 32-bit premultiplied ARGB pixels; the ink is always opaque, so its
  // premultiplied value is the plain colour.
  cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  // Flush before writing through the data pointer, and mark dirty afterwards, so Cairo sees the
  // direct writes.
  cairo_surface_flush(tile);
  auto* data = cairo_image_surface_get_data(tile);
  int stride = cairo_image_surface_get_stride(tile);
  uint32_t ink = ColorToPixel(color);
  for (int y = 0; y < 8; ++y) {
    // Row addresses come from the stride, which may be wider than 8 pixels times 4 bytes.
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < 8; ++x) {
      bool on = false;
      switch (style) {
        case bsHorizontal: on = y == 0; break;
        case bsVertical: on = x == 0; break;
        case bsFDiagonal: on = x == y; break;
        case bsBDiagonal: on = x == 7 - y; break;
        case bsCross: on = x == 0 || y == 0; break;
        case bsDiagCross: on = x == y || x == 7 - y; break;
        // Any other style gets ink in all 64 pixels, so the tile paints solid.
        default: on = true; break;
      }
      // A zero pixel is fully transparent in premultiplied ARGB.
      row[x] = on ? ink : 0;
    }
  }
  cairo_surface_mark_dirty(tile);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
  // The pattern keeps its own reference to the tile, so this only drops the local one.
  cairo_surface_destroy(tile);
  // REPEAT tiles the 8 x 8 cell over any area, and NEAREST keeps its pixels sharp under a device
  // scale.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  // Hatches line up with the surface, not with each shape.
  cairo_matrix_t m;
  // The pattern matrix maps user space to pattern space. Adding the origin makes pattern
  // coordinates equal surface coordinates, both on the canvas context and on PaintShape's mask,
  // which is translated the same way.
  cairo_matrix_init_translate(&m, origin.X, origin.Y);
  cairo_pattern_set_matrix(pattern, &m);
  return pattern;
}

// The dash pattern (on, off, ...) of a styled one-pixel pen, in pixels.
std::vector<int> PenDashes(TPenStyle style) {
  // Used for one-pixel pens only, by StrokeWithPen and LineSpans. Even entries are drawn pixels
  // and odd entries are gaps.
  switch (style) {
    case psDash: return {18, 6};
    case psDot: return {3, 3};
    case psDashDot: return {9, 6, 3, 6};
    case psDashDotDot: return {9, 3, 3, 3, 3, 3};
    // Solid, inside-frame and every other style give no dashes, so the line is continuous.
    default: return {};
  }
}

// Bitwise mix of pen p and destination d. Callers keep only the low 24 bits, so the high bits set
// by ~ are dropped. For example, pmXor with p = 0xFFFFFF and d = 0x123456 gives 0xEDCBA9, and a
// second pass gives 0x123456 again.
uint32_t Rop2(TPenMode mode, uint32_t p, uint32_t d) {
  switch (mode) {
    case pmBlack: return 0;
    case pmWhite: return 0xFFFFFF;
    case pmNop: return d;
    case pmNot: return ~d;
    case pmCopy: return p;
    case pmNotCopy: return ~p;
    case pmMergePenNot: return p | ~d;
    case pmMaskPenNot: return p & ~d;
    case pmMergeNotPen: return ~p | d;
    case pmMaskNotPen: return ~p & d;
    case pmMerge: return p | d;
    case pmNotMerge: return ~(p | d);
    case pmMask: return p & d;
    case pmNotMask: return ~(p & d);
    case pmXor: return p ^ d;
    case pmNotXor: return ~(p ^ d);
  }
  // A mode value not listed above leaves the destination as it is.
  return d;
}

}  // namespace

// Resolves system colours first, then scales each 0..255 channel to Cairo's 0..1 range.
void SetSourceColor(cairo_t* cr, TColor color) {
  TColor rgb = ColorToRGB(color);
  cairo_set_source_rgb(cr, GetRValue(rgb) / 255.0, GetGValue(rgb) / 255.0, GetBValue(rgb) / 255.0);
}

// Always gives alpha 255, so the pixel's colour bytes need no premultiplying.
uint32_t ColorToPixel(TColor color) {
  TColor rgb = ColorToRGB(color);
  return 0xFF000000u | (static_cast<uint32_t>(GetRValue(rgb)) << 16) |
         (static_cast<uint32_t>(GetGValue(rgb)) << 8) | GetBValue(rgb);
}

// Reverses premultiplication for partly transparent pixels. For example, a = 128 and r = 64 gives
// (16320 + 64) / 128 = 128. The min clamps channels stored above their alpha. Alpha 0 and 255 pass
// the bytes through, and alpha itself is dropped.
TColor PixelToColor(uint32_t pixel) {
  uint32_t a = pixel >> 24;
  uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  if (a != 0 && a != 255) {
    r = std::min(255u, (r * 255 + a / 2) / a);
    g = std::min(255u, (g * 255 + a / 2) / a);
    b = std::min(255u, (b * 255 + a / 2) / a);
  }
  return RGB(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

TCanvas::TCanvas() = default;

TCanvas::TCanvas(cairo_surface_t* surface) { SetDevice(surface); }

TCanvas::~TCanvas() { ReleaseDevice(); }

// Drops any previous device first. A null surface leaves the canvas with no context, so Handle
// throws and the drawing calls return early.
void TCanvas::SetDevice(cairo_surface_t* surface, TPoint origin, const TRect& deviceClip) {
  ReleaseDevice();
  if (!surface) return;
  surface_ = cairo_surface_reference(surface);
  cr_ = cairo_create(surface_);
  origin_ = origin;
  deviceClip_ = deviceClip;
  // The old narrowing was in the old surface's coordinates, so it is cleared.
  userClipDevice_ = {};
  ApplyState();
}

// Destroys the context before its surface reference. Both pointers are nulled, so a second call,
// such as the one from the destructor, does nothing.
void TCanvas::ReleaseDevice() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
  cr_ = nullptr;
  surface_ = nullptr;
}

cairo_t* TCanvas::Handle() const {
  if (!cr_) throw EInvalidGraphicOperation(SNoCanvasHandle);
  return cr_;
}

// Without a device the value is stored but SetDevice overwrites it. The user clip is kept in
// surface coordinates, so changing the origin does not move it on the surface.
void TCanvas::SetOrigin(TPoint origin) {
  origin_ = origin;
  if (cr_) ApplyState();
}

// Works in surface coordinates: surface bounds intersected with the device clip and then with the
// user clip. Without a surface it returns empty.
TRect TCanvas::EffectiveDeviceClip() const {
  if (!surface_) return {};
  TRect r;
  if (cairo_surface_get_type(surface_) == CAIRO_SURFACE_TYPE_IMAGE) {
    r = LogicalBounds(surface_);
  } else {
    // Surfaces that are not images get a box of plus or minus 1048576 pixels as their bounds.
    r = {-(1 << 20), -(1 << 20), 1 << 20, 1 << 20};
  }
  if (!deviceClip_.IsEmpty()) r = IntersectRect(r, deviceClip_);
  if (!userClipDevice_.IsEmpty()) r = IntersectRect(r, userClipDevice_);
  return r;
}

void TCanvas::ApplyState() {
  // cairo_clip only ever narrows, so the clip and matrix are reset before being rebuilt from the
  // stored state.
  cairo_reset_clip(cr_);
  cairo_identity_matrix(cr_);
  TRect clip = EffectiveDeviceClip();
  cairo_rectangle(cr_, clip.Left, clip.Top, clip.Width(), clip.Height());
  // The clip is set in surface coordinates before the origin translation, which then makes every
  // later drawing call logical.
  cairo_clip(cr_);
  cairo_translate(cr_, origin_.X, origin_.Y);
  // No antialiasing, so shape edges fall on whole pixels.
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
}

TRect TCanvas::GetClipRect() const {
  TRect r = EffectiveDeviceClip();
  if (r.IsEmpty()) return {};
  // Converts to logical coordinates by subtracting the origin.
  return OffsetRect(r, -origin_.X, -origin_.Y);
}

void TCanvas::SetClipRect(const TRect& r) {
  // Replaces any earlier narrowing rather than intersecting with it. The device clip still applies
  // through EffectiveDeviceClip.
  userClipDevice_ = r.IsEmpty() ? TRect{} : OffsetRect(r, origin_.X, origin_.Y);
  // A narrowing that covers nothing still clips everything away.
  if (!r.IsEmpty() && userClipDevice_.IsEmpty()) userClipDevice_ = {0, 0, 0, 0};
  if (cr_) ApplyState();
}

void TCanvas::IntersectClipRect(const TRect& r) {
  // For example, a clip of (0,0,100,50) and r of (80,40,200,200) narrows to (80,40,100,50).
  TRect current = GetClipRect();
  TRect narrowed = IntersectRect(current, r);
  if (narrowed.IsEmpty()) {
    // Nothing remains drawable: a one-pixel rectangle outside every surface.
    userClipDevice_ = {-2, -2, -1, -1};
    if (cr_) ApplyState();
    return;
  }
  SetClipRect(narrowed);
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

void TCanvas::SetSource(cairo_t* cr, PaintSource source) const {
  // Solid and clear sources paint a flat colour; every hatch style paints its tile.
  if (source.hatch == bsSolid || source.hatch == bsClear) {
    SetSourceColor(cr, source.color);
  } else {
    cairo_pattern_t* p = CreateHatchPattern(source.hatch, source.color, origin_);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
  }
}

void TCanvas::PaintShape(const ShapeFn& shape, PaintSource source, TPenMode mode) {
  if (!cr_ || mode == pmNop) return;
  if (mode == pmBlack || mode == pmWhite || mode == pmNotCopy) {
    // Results that do not depend on the pixels underneath are plain copies.
    TColor rgb = ColorToRGB(source.color);
    // pmNotCopy inverts the low 24 bits of the resolved colour; for example, 0xFF8000 becomes
    // 0x007FFF.
    source.color = mode == pmBlack ? clBlack : mode == pmWhite ? clWhite : (~rgb & 0xFFFFFF);
    mode = pmCopy;
  }
  if (mode == pmCopy) {
    // Saving and restoring keeps the source and whatever the shape sets (fill rule, line width,
    // dashes) from leaking into later drawing.
    cairo_save(cr_);
    SetSource(cr_, source);
    shape(cr_);
    cairo_restore(cr_);
    return;
  }
  TRect clip = EffectiveDeviceClip();
  // With nothing drawable, the mask and pixel work are skipped.
  if (clip.IsEmpty()) return;
  if (!IsRasterSurface(surface_)) {
    // Not a pixel surface: inversion through the difference operator, others copy.
    cairo_save(cr_);
    // Difference with white turns each channel c into 255 - c, the same as inverting the pixels.
    if (mode == pmNot) source.color = clWhite;
    if (mode == pmNot || mode == pmXor) cairo_set_operator(cr_, CAIRO_OPERATOR_DIFFERENCE);
    SetSource(cr_, source);
    shape(cr_);
    cairo_restore(cr_);
    return;
  }
  // Render the shape's coverage into a mask the size of the clip (in the surface's
  // own pixels, so a scaled desktop gets crisp edges), then mix the pen colour into
  // each covered pixel bit by bit.
  PixelAccess px(surface_);
  TRect device = px.DeviceRect(clip);
  if (device.IsEmpty()) return;
  double sx = 1, sy = 1;
  // With a device scale such as 2, the mask gets the same scale, so the shape's user units cover
  // the same surface pixels.
  cairo_surface_get_device_scale(surface_, &sx, &sy);
  // An A8 mask holds one coverage byte per device pixel of the clip.
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, device.Width(), device.Height());
  cairo_surface_set_device_scale(mask, sx, sy);
  cairo_t* mcr = cairo_create(mask);
  cairo_set_antialias(mcr, CAIRO_ANTIALIAS_NONE);
  // Moves mask pixel (0,0) onto device pixel (device.Left, device.Top). For example, with sx = 2,
  // origin.X = 10 and device.Left = 40, logical x = 10 maps to 10 + 10 - 20 = 0.
  cairo_translate(mcr, origin_.X - device.Left / sx, origin_.Y - device.Top / sy);
  if (source.hatch == bsSolid || source.hatch == bsClear) {
    cairo_set_source_rgba(mcr, 0, 0, 0, 1);
  } else {
    // A black hatch leaves coverage 255 on ink and 0 in the gaps, so the gaps keep their pixels.
    cairo_pattern_t* p = CreateHatchPattern(source.hatch, clBlack, origin_);
    cairo_set_source(mcr, p);
    cairo_pattern_destroy(p);
  }
  shape(mcr);
  cairo_destroy(mcr);
  // Flush the mask so its data can be read directly.
  cairo_surface_flush(mask);

  uint32_t pen = ColorToPixel(source.color) & 0xFFFFFF;
  const uint8_t* mdata = cairo_image_surface_get_data(mask);
  int mstride = cairo_image_surface_get_stride(mask);
  for (int y = 0; y < device.Height(); ++y) {
    const uint8_t* mrow = mdata + y * mstride;
    for (int x = 0; x < device.Width(); ++x) {
      // Pixels count as covered from half coverage upward.
      if (mrow[x] < 128) continue;
      uint32_t& d = px.At(device.Left + x, device.Top + y);
      // The alpha byte is kept and only the colour bits are mixed, which is why pmXor twice
      // restores a pixel exactly.
      d = (d & 0xFF000000u) | (Rop2(mode, pen, d & 0xFFFFFF) & 0xFFFFFF);
    }
  }
  // Tells Cairo that the surface's pixels were changed directly.
  px.MarkDirty(clip);
  cairo_surface_destroy(mask);
}

void TCanvas::FillWithBrush(const ShapeFn& path, TPenMode mode) {
  // A clear brush paints nothing.
  if (brush_.GetStyle() == bsClear) return;
  PaintSource s{brush_.GetColor(), brush_.GetStyle()};
  PaintShape(
      [&](cairo_t* cr) {
        path(cr);
        // The even-odd rule makes self-crossing polygons fill alternately.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
      },
      s, mode);
}

void TCanvas::StrokeWithPen(const ShapeFn& path) {
  if (pen_.GetStyle() == psClear) return;
  int width = pen_.GetWidth();
  // Only one-pixel pens are dashed; wider pens always draw solid.
  std::vector<int> dashes = width == 1 ? PenDashes(pen_.GetStyle()) : std::vector<int>{};
  PaintShape(
      [&](cairo_t* cr) {
        path(cr);
        cairo_set_line_width(cr, width);
        // Wide pens get round caps and joins; one-pixel pens get square caps and mitred corners.
        cairo_set_line_cap(cr, width > 1 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_SQUARE);
        cairo_set_line_join(cr, width > 1 ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
        if (!dashes.empty()) {
          std::vector<double> d(dashes.begin(), dashes.end());
          // A dash offset of 0 restarts the pattern at the start of each path.
          cairo_set_dash(cr, d.data(), static_cast<int>(d.size()), 0);
        }
        cairo_stroke(cr);
      },
      PaintSource{pen_.GetColor(), bsSolid}, pen_.GetMode());
}

void TCanvas::FillRect(const TRect& r) {
  if (!cr_ || r.IsEmpty()) return;
  CanvasChange change(*this);
  // Filling an area ignores the pen's mix mode, as the classic FillRect does.
  FillWithBrush([&](cairo_t* cr) { cairo_rectangle(cr, r.Left, r.Top, r.Width(), r.Height()); }, pmCopy);
}

void TCanvas::FillSolid(const TRect& r, TColor color) {
  // Fires no change events itself; its callers here run inside their own CanvasChange.
  if (!cr_ || r.IsEmpty()) return;
  PaintShape([&](cairo_t* cr) {
    cairo_rectangle(cr, r.Left, r.Top, r.Width(), r.Height());
    cairo_fill(cr);
  }, PaintSource{color, bsSolid}, pmCopy);
}

void TCanvas::FrameRect(const TRect& r) {
  if (!cr_ || r.IsEmpty()) return;
  CanvasChange change(*this);
  PaintShape(
      [&](cairo_t* cr) {
        cairo_rectangle(cr, r.Left, r.Top, r.Width(), r.Height());
        // Even-odd between r and r inset by one leaves a one-pixel ring. Below 3 pixels on a side,
        // every pixel is frame, so the whole rectangle fills.
        if (r.Width() > 2 && r.Height() > 2)
          cairo_rectangle(cr, r.Left + 1, r.Top + 1, r.Width() - 2, r.Height() - 2);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
      },
      PaintSource{brush_.GetColor(), bsSolid}, pmCopy);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (!cr_) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // After the swaps, a rectangle less than one pixel wide or tall draws nothing.
  if (right - left < 1 || bottom - top < 1) return;
  CanvasChange change(*this);
  int w = pen_.GetWidth();
  bool penVisible = pen_.GetStyle() != psClear;
  if (!penVisible) {
    // Without a pen the filled area is one pixel smaller on the right and bottom.
    FillWithBrush([&](cairo_t* cr) { cairo_rectangle(cr, left, top, right - left - 1, bottom - top - 1); },
                  pen_.GetMode());
    return;
  }
  // A one-pixel outline covers the outer ring, so the fill starts one pixel in. For example,
  // (0,0,10,10) fills pixels 1..8 and the stroke at 0.5..9.5 covers pixels 0 and 9. Wider pens
  // fill the whole rectangle and the stroke covers its edge.
  int inset = w == 1 ? 1 : 0;
  if (right - left > 2 * inset && bottom - top > 2 * inset) {
    FillWithBrush(
        [&](cairo_t* cr) {
          cairo_rectangle(cr, left + inset, top + inset, right - left - 2 * inset, bottom - top - 2 * inset);
        },
        pen_.GetMode());
  }
  // psInsideFrame pulls the stroke centre in by (w-1)/2 to keep the pen inside. For example, w = 5
  // gives half = 2, a centre at 2.5 and coverage of pixels 0..4.
  double half = pen_.GetStyle() == psInsideFrame ? (w - 1) / 2.0 : 0.0;
  StrokeWithPen([&](cairo_t* cr) {
    cairo_rectangle(cr, left + 0.5 + half, top + 0.5 + half, right - left - 1 - 2 * half,
                    bottom - top - 1 - 2 * half);
  });
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  if (!cr_) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (right - left < 1 || bottom - top < 1) return;
  CanvasChange change(*this);
  // Path coordinates lie on the centres of the outermost pixels.
  double x0 = left + 0.5, y0 = top + 0.5, x1 = right - 0.5, y1 = bottom - 0.5;
  // Corner radii are half the given corner size, capped at half the shape; abs accepts negative
  // sizes.
  double rx = std::min(std::abs(cornerWidth) / 2.0, (x1 - x0) / 2.0);
  double ry = std::min(std::abs(cornerHeight) / 2.0, (y1 - y0) / 2.0);
  auto path = [&](cairo_t* cr) {
    cairo_new_path(cr);
    if (rx <= 0 || ry <= 0) {
      cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
      return;
    }
    // A unit arc is scaled into a quarter ellipse. Restoring afterwards keeps the scale from
    // distorting the stroke's line width.
    auto corner = [&](double cx, double cy, double a0) {
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, rx, ry);
      cairo_arc(cr, 0, 0, 1, a0, a0 + std::numbers::pi / 2);
      cairo_restore(cr);
    };
    // Quarters run clockwise from the top-right. cairo_arc joins each quarter to the end of the
    // previous one with a straight edge.
    corner(x1 - rx, y0 + ry, -std::numbers::pi / 2);
    corner(x1 - rx, y1 - ry, 0);
    corner(x0 + rx, y1 - ry, std::numbers::pi / 2);
    corner(x0 + rx, y0 + ry, std::numbers::pi);
    cairo_close_path(cr);
  };
  FillWithBrush(path, pen_.GetMode());
  StrokeWithPen(path);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  if (!cr_) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (right - left < 1 || bottom - top < 1) return;
  CanvasChange change(*this);
  double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  // The radii are one pixel short of the bounds so the path runs through outer pixel centres. For
  // example, (0,0,10,6) gives centre (5,3) and radii 4.5 and 2.5, so x spans 0.5..9.5.
  double rx = (right - left - 1) / 2.0, ry = (bottom - top - 1) / 2.0;
  auto path = [&](cairo_t* cr) {
    cairo_new_path(cr);
    if (rx <= 0 || ry <= 0) {
      // A shape one pixel wide or tall becomes a plain rectangle over its bounds.
      cairo_rectangle(cr, left, top, right - left, bottom - top);
      return;
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    cairo_close_path(cr);
  };
  FillWithBrush(path, pen_.GetMode());
  StrokeWithPen(path);
}

// A one-pixel line as horizontal runs of pixels (Bresenham), with the pen's dash
// pattern; the last pixel is left out unless includeLast.
void TCanvas::LineSpans(TPoint from, TPoint to, bool includeLast) {
  std::vector<TRect> runs;
  int dx = std::abs(to.X - from.X), dy = -std::abs(to.Y - from.Y);
  int sx = from.X < to.X ? 1 : -1, sy = from.Y < to.Y ? 1 : -1;
  // Bresenham error with dy negative. For example, (0,0) to (3,1) plots (0,0), (1,0) and (2,1),
  // giving runs {0,0,2,1} and {2,1,3,2}; the last pixel (3,1) is left out.
  int err = dx + dy;
  int x = from.X, y = from.Y;
  std::vector<int> dashes = PenDashes(pen_.GetStyle());
  size_t dashIndex = 0;
  int dashLeft = dashes.empty() ? 0 : dashes[0];
  auto plot = [&](int px, int py) {
    bool on = true;
    if (!dashes.empty()) {
      on = (dashIndex % 2) == 0;
      // The dash count advances on every pixel, drawn or skipped, so gaps have their listed
      // length.
      if (--dashLeft == 0) {
        dashIndex = (dashIndex + 1) % dashes.size();
        dashLeft = dashes[dashIndex];
      }
    }
    if (!on) return;
    if (!runs.empty() && runs.back().Top == py && runs.back().Right == px) {
      runs.back().Right++;
    } else if (!runs.empty() && runs.back().Top == py && runs.back().Left == px + 1) {
      runs.back().Left--;
    } else {
      runs.push_back({px, py, px + 1, py + 1});
    }
  };
  while (true) {
    bool last = x == to.X && y == to.Y;
    if (last && !includeLast) break;
    plot(x, y);
    if (last) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  // Nothing to paint when every pixel fell in a dash gap, or the line had only its excluded last
  // pixel.
  if (runs.empty()) return;
  PaintShape(
      [&](cairo_t* cr) {
        for (const TRect& r : runs) cairo_rectangle(cr, r.Left, r.Top, r.Width(), r.Height());
        cairo_fill(cr);
      },
      PaintSource{pen_.GetColor(), bsSolid}, pen_.GetMode());
}

void TCanvas::LineTo(int x, int y) {
  TPoint from = penPos_;
  // The pen moves even when nothing is drawn.
  penPos_ = {x, y};
  if (!cr_ || pen_.GetStyle() == psClear) return;
  CanvasChange change(*this);
  // Pixel by pixel for ordinary lines; a line far longer than the visible area is
  // stroked as a path instead, so its cost follows what shows, not its length.
  TRect clip = GetClipRect();
  // 64-bit differences so extreme coordinates cannot overflow.
  long long length = std::max(std::llabs(static_cast<long long>(x) - from.X),
                              std::llabs(static_cast<long long>(y) - from.Y));
  // For a 100 x 50 clip, lines longer than 4 * 150 + 64 = 664 pixels count as huge.
  bool huge = length > 4LL * (clip.Width() + clip.Height()) + 64;
  if (pen_.GetWidth() <= 1 && !huge) {
    LineSpans(from, {x, y}, false);
    return;
  }
  StrokeWithPen([&](cairo_t* cr) {
    // Half-pixel offsets put the stroke on pixel centres.
    cairo_move_to(cr, from.X + 0.5, from.Y + 0.5);
    cairo_line_to(cr, x + 0.5, y + 0.5);
  });
}

void TCanvas::Polyline(std::span<const TPoint> points) {
  if (points.empty()) return;
  if (!cr_) {
    // Without a device the pen ends at the last point, whereas on the drawn path below it keeps
    // its old position.
    penPos_ = points.back();
    return;
  }
  CanvasChange change(*this);
  // A clear pen still goes through LineTo, which draws nothing but runs per segment.
  if (pen_.GetWidth() <= 1 || pen_.GetStyle() == psClear) {
    TPoint saved = penPos_;
    penPos_ = points[0];
    for (size_t i = 1; i < points.size(); ++i) LineTo(points[i].X, points[i].Y);
    // Polyline leaves the pen position where it was.
    penPos_ = saved;
    return;
  }
  // Wide pens stroke one path, so the corners get joins.
  StrokeWithPen([&](cairo_t* cr) {
    cairo_move_to(cr, points[0].X + 0.5, points[0].Y + 0.5);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].X + 0.5, points[i].Y + 0.5);
  });
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  // Fewer than two points draw nothing.
  if (!cr_ || points.size() < 2) return;
  CanvasChange change(*this);
  auto path = [&](cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, points[0].X + 0.5, points[0].Y + 0.5);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].X + 0.5, points[i].Y + 0.5);
    cairo_close_path(cr);
  };
  FillWithBrush(path, pen_.GetMode());
  if (pen_.GetStyle() == psClear) return;
  if (pen_.GetWidth() <= 1) {
    // Each edge leaves out its last pixel, which is the next edge's first.
    TPoint saved = penPos_;
    penPos_ = points[0];
    // Index points.size() wraps to points[0], which closes the outline.
    for (size_t i = 1; i <= points.size(); ++i) LineTo(points[i % points.size()].X, points[i % points.size()].Y);
    penPos_ = saved;
    return;
  }
  StrokeWithPen(path);
}

}  // namespace ui
