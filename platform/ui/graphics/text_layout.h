// Text measuring and layout with Pango for the platform's fonts: metrics in the
// shape the classic text-metric call reports them, extents of a single line, and
// Pango layouts for drawing. All of it uses one shared Pango context with fixed font
// options (96 pixels per inch, hinted metrics), so a width measured anywhere equals
// the width drawn.
#pragma once

#include <pango/pangocairo.h>

#include <string_view>

#include "ui/graphics/font.h"
#include "ui/graphics/geometry.h"

namespace ui {

// Text metrics of a font, in pixels.
struct TTextMetric {
  int tmHeight = 0;           // ascent + descent: the cell height of a line
  int tmAscent = 0;           // baseline to the cell top
  int tmDescent = 0;          // baseline to the cell bottom
  int tmInternalLeading = 0;  // cell height minus the character (em) height
  int tmExternalLeading = 0;  // extra space the font suggests between lines
  int tmAveCharWidth = 0;     // average width of a character
  int tmMaxCharWidth = 0;     // width of the widest character
};

TTextMetric GetFontMetrics(const TFont& font);

// Width and height of text drawn as one line (line breaks do not break it).
TSize MeasureText(const TFont& font, std::string_view text);

// A new Pango layout of text in font, one paragraph, no wrapping; unref it after use.
PangoLayout* CreateTextLayout(const TFont& font, std::string_view text);

// A new Pango font description for font; free it after use.
PangoFontDescription* CreateFontDescription(const TFont& font);

// The shared Pango context (owned by the library; do not unref).
PangoContext* SharedTextContext();

}  // namespace ui
