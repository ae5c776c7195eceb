// Button glyph helpers: the transparent colour of a glyph (its bottom-left pixel)
// and the derived disabled look (the shape embossed in highlight and shadow grey,
// as classic speed buttons show a disabled glyph).
#pragma once

#include <cairo.h>

#include "ui/graphics/bitmap.h"
#include "ui/graphics/colors.h"

namespace ui {

// The colour of the glyph's bottom-left pixel; clDefault for an empty glyph.
TColor GlyphTransparentColor(const TBitmap& glyph);

// Fills result with the disabled look of glyph: every ink pixel (neither the
// transparent colour nor white) becomes a clBtnHighlight pixel one step right and
// down, under a clBtnShadow pixel in its own place; everything else is a background
// colour that result is set to treat as transparent (Transparent on, tmFixed).
void CreateDisabledGlyph(const TBitmap& glyph, TColor transparentColor, TBitmap& result);

// The same for a picture with alpha (alpha below one half counts as transparent):
// a new ARGB32 surface of the same size, transparent outside the embossed shape.
cairo_surface_t* CreateDisabledSurface(cairo_surface_t* source);

}  // namespace ui
