// TCanvas: drawing on a Cairo image surface with the classic canvas model: a pen for
// lines and outlines, a brush for areas, a font for text, a pen position, a logical
// origin and a clip rectangle. Shapes are drawn pixel-exact (no antialiasing) so the
// classic 3-D look stays crisp; pen modes other than copy (pmNot, pmXor ...) work on
// the pixels bit by bit, so drawing twice with pmXor restores them exactly.
#pragma once

#include <cairo.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "ui/graphics/brush.h"
#include "ui/graphics/colors.h"
#include "ui/graphics/draw_flags.h"
#include "ui/graphics/font.h"
#include "ui/graphics/geometry.h"
#include "ui/graphics/graphics_object.h"
#include "ui/graphics/pen.h"
#include "ui/graphics/text_metrics.h"

namespace ui {

class TGraphic;
class TBitmap;

class TCanvas : public rtl::TObject {
 public:
  TCanvas();
  // A canvas drawing on the whole of surface (which it references while attached).
  explicit TCanvas(cairo_surface_t* surface);
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // Device: the surface drawn on; origin is where logical (0, 0) lies on it and
  // deviceClip (surface coordinates; empty means all of it) bounds every drawing.
  // The window layer gives each control a canvas on its window's surface this way.
  void SetDevice(cairo_surface_t* surface, TPoint origin = {}, const TRect& deviceClip = {});
  void ReleaseDevice();
  bool HandleAllocated() const { return cr_ != nullptr; }
  // The Cairo context; raises EInvalidGraphicOperation "Canvas does not allow drawing"
  // without a device.
  cairo_t* Handle() const;
  cairo_surface_t* Surface() const { return surface_; }

  TPoint GetOrigin() const { return origin_; }
  void SetOrigin(TPoint origin);

  // The clip rectangle in logical coordinates: the device clip, narrowed by
  // SetClipRect. An empty rectangle passed to SetClipRect removes the narrowing.
  TRect GetClipRect() const;
  void SetClipRect(const TRect& r);
  // Narrows the clip rectangle further.
  void IntersectClipRect(const TRect& r);

  TFont& GetFont() { return font_; }
  const TFont& GetFont() const { return font_; }
  void SetFont(const TFont& value) { font_.Assign(value); }
  TPen& GetPen() { return pen_; }
  const TPen& GetPen() const { return pen_; }
  void SetPen(const TPen& value) { pen_.Assign(value); }
  TBrush& GetBrush() { return brush_; }
  const TBrush& GetBrush() const { return brush_; }
  void SetBrush(const TBrush& value) { brush_.Assign(value); }
  TPoint GetPenPos() const { return penPos_; }
  void SetPenPos(TPoint p) { penPos_ = p; }

  // Areas and shapes. Rectangles exclude their right and bottom edge.
  void FillRect(const TRect& r);                 // the brush over r
  void FrameRect(const TRect& r);                // one-pixel frame in the brush colour
  void Rectangle(int left, int top, int right, int bottom);  // pen outline, brush inside
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
  void Ellipse(int left, int top, int right, int bottom);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  void MoveTo(int x, int y) { penPos_ = {x, y}; }
  // A line from the pen position to (x, y), without its last pixel; moves the pen there.
  void LineTo(int x, int y);
  void Polyline(std::span<const TPoint> points);
  void Polygon(std::span<const TPoint> points);  // closed, filled with the brush (alternate rule)

  // Text. TextOut draws one line with its cell's top-left at (x, y), over the brush
  // unless the brush is clear, and moves the pen to the end of the text.
  void TextOut(int x, int y, std::string_view text);
  // Text at (x, y) clipped to r; r is filled with the brush first unless it is clear.
  void TextRect(const TRect& r, int x, int y, std::string_view text);
  // Formatted text in r (DT_ flags: alignment, single line or word wrap, '&' prefixes,
  // ellipsis). With DT_CALCRECT nothing is drawn and r is set to the text's size.
  // Returns the height of the text.
  int DrawText(std::string_view text, TRect& r, unsigned flags);
  int TextWidth(std::string_view text) const { return TextExtent(text).cx; }
  int TextHeight(std::string_view text) const { return TextExtent(text).cy; }
  TSize TextExtent(std::string_view text) const;
  TTextMetric GetTextMetrics() const;

  // Graphics and copies.
  void Draw(int x, int y, TGraphic& graphic);
  void StretchDraw(const TRect& r, TGraphic& graphic);
  // Copies source's pixels in sourceRect to dest on this canvas, scaling as needed.
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);
  // Copies the bitmap's pixels in sourceRect to dest, painting the pixels of color
  // with this canvas's brush instead (leaving them untouched when the brush is clear).
  void BrushCopy(const TRect& dest, TBitmap& bitmap, const TRect& sourceRect, TColor color);
  // Paints a surface's sourceRect into dest (scaled, nearest pixel); the surface's
  // alpha decides what shows through.
  void StretchSurface(cairo_surface_t* source, const TRect& sourceRect, const TRect& dest);

  // Pixels: the colour at (x, y), or -1 outside the clip rectangle.
  TColor GetPixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

  // The dotted focus frame, drawn by inverting every other pixel of r's outline:
  // drawing it a second time restores the pixels exactly.
  void DrawFocusRect(const TRect& r);
  // Classic bevels (BDR_/EDGE_ and BF_ flags); with BF_ADJUST r shrinks by the edges.
  void DrawEdge(TRect& r, unsigned edge, unsigned flags);
  // Frame controls: the combo-box and scroll-bar arrow buttons (DFC_SCROLL) and push
  // buttons, check boxes and radio buttons (DFC_BUTTON), in their DFCS_ states.
  void DrawFrameControl(const TRect& r, unsigned type, unsigned state);

  // Fired before and after each drawing operation (a bitmap marks itself changed).
  TNotifyEvent OnChanging;
  TNotifyEvent OnChange;

 private:
  friend class CanvasChange;
  // Adds a path and fills or strokes it with the current source.
  using ShapeFn = std::function<void(cairo_t*)>;
  struct PaintSource {
    TColor color = clBlack;        // plain or system colour
    TBrushStyle hatch = bsSolid;   // hatch pattern, or solid
  };

  void ApplyState();
  TRect EffectiveDeviceClip() const;
  void PaintShape(const ShapeFn& shape, PaintSource source, TPenMode mode);
  void SetSource(cairo_t* cr, PaintSource source) const;
  void FillWithBrush(const ShapeFn& path, TPenMode mode);
  void StrokeWithPen(const ShapeFn& path);
  void LineSpans(TPoint from, TPoint to, bool includeLast);
  void FillSolid(const TRect& r, TColor color);
  void DrawArrow(const TRect& r, unsigned direction, TColor color);
  void Changing();
  void Changed();

  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  TPoint origin_;           // logical (0, 0) on the surface
  TRect deviceClip_;        // bounds of drawing on the surface
  TRect userClipDevice_;    // SetClipRect's narrowing, surface coordinates; empty = none
  TFont font_;
  TPen pen_;
  TBrush brush_;
  TPoint penPos_;
  int changeDepth_ = 0;     // nested drawing calls fire one change pair
};

// Draws the classic two-colour frame of width pixels inside r and shrinks r by it
// (top and left in topColor, bottom and right in bottomColor).
void Frame3D(TCanvas& canvas, TRect& r, TColor topColor, TColor bottomColor, int width);

// Sets a Cairo context's source to a colour (system colours resolved).
void SetSourceColor(cairo_t* cr, TColor color);

// Colour conversions between TColor and the surface's native 32-bit pixel
// (premultiplied ARGB; opaque pixels carry the colour as is).
uint32_t ColorToPixel(TColor color);
TColor PixelToColor(uint32_t pixel);

}  // namespace ui
