// Text metrics of the platform's fonts in the shape the classic text-metric call
// reports them, and the extent of a single line: what controls need to size and place
// text, without the Pango interface (text_layout.h) that draws it.
#pragma once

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

}  // namespace ui
