// Glyph helpers: transparent colour and the embossed disabled look.
#include "ui/graphics/glyphs.h"

#include <vector>

#include "ui/graphics/canvas.h"
#include "ui/graphics/canvas_pixels.h"

namespace ui {
namespace {

// Ink marks (width x height, row by row) embossed into out: highlight at +1,+1 first,
// shadow on top, background where neither lands.
void Emboss(const std::vector<bool>& ink, int width, int height, uint32_t background,
            const std::function<uint32_t*(int)>& row) {
  // Both colours are converted once, outside the pixel loops.
  uint32_t highlight = ColorToPixel(clBtnHighlight), shadow = ColorToPixel(clBtnShadow);
  for (int y = 0; y < height; ++y) {
    uint32_t* out = row(y);
    for (int x = 0; x < width; ++x) {
      // ink is row-major: the pixel at (x, y) sits at index y * width + x.
      bool self = ink[static_cast<size_t>(y) * width + x];
      // Reading the pixel up and to the left puts the highlight one step right and down of each
      // ink pixel; row 0 and column 0 never get a highlight.
      bool upLeft = x > 0 && y > 0 && ink[static_cast<size_t>(y - 1) * width + x - 1];
      // Where a pixel has ink of its own and also an ink neighbour up-left, the shadow wins.
      out[x] = self ? shadow : upLeft ? highlight : background;
    }
  }
}

}  // namespace

TColor GlyphTransparentColor(const TBitmap& glyph) {
  if (glyph.GetEmpty()) return clDefault;
  // The bottom-left pixel is at y = height - 1.
  return glyph.GetPixel(0, glyph.GetHeight() - 1);
}

void CreateDisabledGlyph(const TBitmap& glyph, TColor transparentColor, TBitmap& result) {
  int w = glyph.GetWidth(), h = glyph.GetHeight();
  // result gets the glyph's size even when the glyph is empty.
  result.SetSize(w, h);
  if (glyph.GetEmpty()) return;
  // Only RGB is compared, with the top byte masked off on both sides.
  uint32_t key = ColorToPixel(transparentColor) & 0xFFFFFF;
  std::vector<bool> ink(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = glyph.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      uint32_t rgb = src[x] & 0xFFFFFF;
      // White counts as background too, not only the transparent colour.
      ink[static_cast<size_t>(y) * w + x] = rgb != key && rgb != 0xFFFFFF;
    }
  }
  // The background keeps the glyph's transparent colour unless that colour is one
  // the emboss paints with.
  TColor background = ColorToRGB(transparentColor);
  // Without this swap, embossed pixels in a background-coloured shade would be treated as
  // transparent and vanish; clFuchsia is used instead.
  if (background == ColorToRGB(clBtnHighlight) || background == ColorToRGB(clBtnShadow)) background = clFuchsia;
  uint32_t bg = ColorToPixel(background);
  Emboss(ink, w, h, bg, [&](int y) { return result.ScanLine(y); });
  result.SetTransparentColor(background);
  result.SetTransparent(true);
  // This is called after the pixels were written directly through ScanLine.
  result.PixelsChanged();
}

cairo_surface_t* CreateDisabledSurface(cairo_surface_t* source) {
  int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  PixelAccess in(source);
  std::vector<bool> ink(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = in.Row(y);
    for (int x = 0; x < w; ++x) {
      uint32_t p = src[x];
      // An alpha of 128 or more counts as opaque.
      bool opaque = (p >> 24) >= 128;
      ink[static_cast<size_t>(y) * w + x] = opaque && (p & 0xFFFFFF) != 0xFFFFFF;
    }
  }
  {
    // The block ends px before cairo_surface_mark_dirty tells cairo the pixels changed.
    PixelAccess px(out);
    // Background 0 is fully transparent in ARGB32. The caller owns the returned surface and must
    // destroy it.
    Emboss(ink, w, h, 0u, [&](int y) { return px.Row(y); });
  }
  cairo_surface_mark_dirty(out);
  return out;
}

}  // namespace ui
