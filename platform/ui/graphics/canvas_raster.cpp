// TCanvas pixel work: single pixels, the inverting focus rectangle, and copying
// pictures and other canvases' pixels onto this canvas.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/graphics/bitmap.h"
#include "ui/graphics/canvas.h"
#include "ui/graphics/canvas_change.h"
#include "ui/graphics/canvas_pixels.h"
#include "ui/graphics/graphic.h"

namespace ui {
namespace {

// A copy of part of a surface, so a canvas can copy from itself.
cairo_surface_t* Snapshot(cairo_surface_t* source, const TRect& r) {
  // At the source's own resolution, so nothing is lost on a scaled desktop.
  double sx = 1, sy = 1;
  // The copy is sized in device pixels and given the same device scale, so it still measures r's
  // logical size; a 10x4 rectangle at scale 2 gives a 20x8 surface. The caller owns the result.
  cairo_surface_get_device_scale(source, &sx, &sy);
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(r.Width() * sx)),
                                                     static_cast<int>(std::ceil(r.Height() * sy)));
  cairo_surface_set_device_scale(copy, sx, sy);
  cairo_t* cr = cairo_create(copy);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  // The negative offset puts r's top-left corner at the copy's origin, and anything outside r
  // falls off the copy.
  cairo_set_source_surface(cr, source, -r.Left, -r.Top);
  cairo_paint(cr);
  cairo_destroy(cr);
  return copy;
}

// Maps sourceRect onto dest by clipping to dest, moving the origin there and scaling by the size
// ratio; a 16x16 source into 32x48 scales by 2 and 3. Save and restore keep the clip, matrix,
// source and operator from reaching later drawing.
void PaintScaled(cairo_t* cr, cairo_surface_t* source, const TRect& sourceRect, const TRect& dest,
                 cairo_operator_t op) {
  cairo_save(cr);
  cairo_rectangle(cr, dest.Left, dest.Top, dest.Width(), dest.Height());
  cairo_clip(cr);
  cairo_translate(cr, dest.Left, dest.Top);
  cairo_scale(cr, static_cast<double>(dest.Width()) / sourceRect.Width(),
              static_cast<double>(dest.Height()) / sourceRect.Height());
  cairo_set_source_surface(cr, source, -sourceRect.Left, -sourceRect.Top);
  // Scaling picks whole pixels: glyphs and icons keep hard edges.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_set_operator(cr, op);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

// Returns -1 for a surface without 32-bit pixels or a point outside the effective clip, and
// otherwise reads only the first surface pixel of the logical one.
TColor TCanvas::GetPixel(int x, int y) const {
  if (!IsRasterSurface(surface_)) return -1;
  TPoint d{x + origin_.X, y + origin_.Y};
  if (!EffectiveDeviceClip().Contains(d)) return -1;
  PixelAccess px(surface_);
  return PixelToColor(px.AtLogical(d.X, d.Y));
}

// The checks come before CanvasChange, so a rejected call fires no change events; the value goes
// into every surface pixel of the logical pixel.
void TCanvas::SetPixel(int x, int y, TColor color) {
  if (!IsRasterSurface(surface_)) return;
  TPoint d{x + origin_.X, y + origin_.Y};
  if (!EffectiveDeviceClip().Contains(d)) return;
  CanvasChange change(*this);
  PixelAccess px(surface_);
  uint32_t value = ColorToPixel(color);
  px.ForLogical(d.X, d.Y, [value](uint32_t& p) { p = value; });
  px.MarkDirty({d.X, d.Y, d.X + 1, d.Y + 1});
}

// Bounds in this call are shifted by origin_ into device coordinates like the pixel calls, and
// both the drawing below and the dotted pattern work in those coordinates.
void TCanvas::DrawFocusRect(const TRect& r) {
  if (!cr_ || r.IsEmpty()) return;
  CanvasChange change(*this);
  TRect d = OffsetRect(r, origin_.X, origin_.Y);
  TRect clip = EffectiveDeviceClip();
  // Each outline pixel once (a one-pixel-wide rectangle must not invert twice), and
  // only the part inside the clip, however large the rectangle.
  std::vector<TPoint> outline;
  auto row = [&](int y) {
    if (y < clip.Top || y >= clip.Bottom) return;
    for (int x = std::max(d.Left, clip.Left); x < std::min(d.Right, clip.Right); ++x) outline.push_back({x, y});
  };
  auto column = [&](int x) {
    if (x < clip.Left || x >= clip.Right) return;
    for (int y = std::max(d.Top + 1, clip.Top); y < std::min(d.Bottom - 1, clip.Bottom); ++y) outline.push_back({x, y});
  };
  // Rows run the full width and columns skip the corner rows (Top+1 up to Bottom-1), so no corner
  // is added twice; a one-row rectangle such as 0,0,3,1 gives three points, because its bottom row
  // is its top row and is skipped.
  row(d.Top);
  if (d.Bottom - 1 > d.Top) row(d.Bottom - 1);
  column(d.Left);
  if (d.Right - 1 > d.Left) column(d.Right - 1);
  // Every other pixel, counted on the surface so adjacent frames line up.
  if (!IsRasterSurface(surface_)) {
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    for (TPoint p : outline)
      if (((p.X + p.Y) & 1) == 0) cairo_rectangle(cr_, p.X, p.Y, 1, 1);
    cairo_fill(cr_);
    cairo_restore(cr_);
    return;
  }
  // XOR with 0x00FFFFFF flips red, green and blue and leaves alpha alone, so drawing the same
  // focus rectangle a second time restores the pixels.
  PixelAccess px(surface_);
  for (TPoint p : outline)
    if (((p.X + p.Y) & 1) == 0) px.ForLogical(p.X, p.Y, [](uint32_t& v) { v ^= 0x00FFFFFFu; });
  px.MarkDirty(IntersectRect(d, clip));
}

// The graphic draws itself into a rectangle of its own size at (x, y), so Draw never stretches it.
void TCanvas::Draw(int x, int y, TGraphic& graphic) {
  if (!cr_ || graphic.GetEmpty()) return;
  CanvasChange change(*this);
  graphic.Draw(*this, Bounds(x, y, graphic.GetWidth(), graphic.GetHeight()));
}

void TCanvas::StretchDraw(const TRect& r, TGraphic& graphic) {
  if (!cr_ || graphic.GetEmpty() || r.IsEmpty()) return;
  CanvasChange change(*this);
  graphic.Draw(*this, r);
}

// A canvas that paints its own surface is snapshotted first, so overlapping source and destination
// rectangles read the pixels as they were before the call; the snapshot's rectangle starts at 0,0.
void TCanvas::StretchSurface(cairo_surface_t* source, const TRect& sourceRect, const TRect& dest) {
  if (!cr_ || !source || sourceRect.IsEmpty() || dest.IsEmpty()) return;
  CanvasChange change(*this);
  if (source == surface_) {
    cairo_surface_t* copy = Snapshot(source, sourceRect);
    PaintScaled(cr_, copy, Rect(0, 0, sourceRect.Width(), sourceRect.Height()), dest, CAIRO_OPERATOR_OVER);
    cairo_surface_destroy(copy);
    return;
  }
  PaintScaled(cr_, source, sourceRect, dest, CAIRO_OPERATOR_OVER);
}

// sourceRect is shifted by the source canvas's origin_, while dest goes to this canvas's context
// as given.
void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) {
  if (!cr_ || !source.surface_ || sourceRect.IsEmpty() || dest.IsEmpty()) return;
  CanvasChange change(*this);
  TRect s = OffsetRect(sourceRect, source.origin_.X, source.origin_.Y);
  // A copy replaces the pixels, transparent ones included.
  if (source.surface_ == surface_) {
    cairo_surface_t* copy = Snapshot(surface_, s);
    PaintScaled(cr_, copy, Rect(0, 0, s.Width(), s.Height()), dest, CAIRO_OPERATOR_SOURCE);
    cairo_surface_destroy(copy);
    return;
  }
  PaintScaled(cr_, source.surface_, s, dest, CAIRO_OPERATOR_SOURCE);
}

// sourceRect is first cut to the bitmap; pixels whose RGB equals color's RGB become the brush
// colour, or fully transparent with a clear brush; all others keep their value, alpha included.
void TCanvas::BrushCopy(const TRect& dest, TBitmap& bitmap, const TRect& sourceRect, TColor color) {
  if (!cr_ || bitmap.GetEmpty() || dest.IsEmpty()) return;
  TRect s = IntersectRect(sourceRect, Rect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
  if (s.IsEmpty()) return;
  CanvasChange change(*this);
  uint32_t key = ColorToPixel(color) & 0xFFFFFF;
  bool clear = brush_.GetStyle() == bsClear;
  uint32_t fill = ColorToPixel(brush_.GetColor());
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.Width(), s.Height());
  {
    PixelAccess out(copy);
    for (int y = 0; y < s.Height(); ++y) {
      const uint32_t* src = bitmap.ScanLine(s.Top + y) + s.Left;
      uint32_t* row = out.Row(y);
      for (int x = 0; x < s.Width(); ++x)
        row[x] = (src[x] & 0xFFFFFF) == key ? (clear ? 0u : fill) : src[x];
    }
  }
  // The PixelAccess block ends before this call, which tells Cairo that the pixels written through
  // the data pointer have changed.
  cairo_surface_mark_dirty(copy);
  PaintScaled(cr_, copy, Rect(0, 0, s.Width(), s.Height()), dest, CAIRO_OPERATOR_OVER);
  cairo_surface_destroy(copy);
}

}  // namespace ui
