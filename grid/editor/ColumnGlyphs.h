// The column editor's two arrow glyphs for its up and down buttons: 24 x 24 pixels,
// a black arrow on white with a short foot to the left at its tail. White is the
// bottom-left pixel, so the bitmap button draws it transparent.
#pragma once

#include <memory>

#include "ui/graphics/bitmap.h"

namespace korvane {

inline constexpr int kArrowGlyphSize = 24;

// The arrow pointing up (up is true) or down.
std::unique_ptr<ui::TBitmap> ColumnArrowGlyph(bool up);

}  // namespace korvane
