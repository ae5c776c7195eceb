// The grid's three indicator glyphs as bitmaps, in indicator order: arrow
// (browsing), I-beam (editing), asterisk (adding).
#pragma once

#include <memory>

#include "ui/graphics/bitmap.h"

namespace korvane {

inline constexpr int kIndicatorGlyphWidth = 6;
inline constexpr int kIndicatorGlyphHeight = 11;
inline constexpr int kIndicatorGlyphCount = 3;

// Glyph Index (0 .. 2), black on white.
std::unique_ptr<ui::TBitmap> IndicatorGlyph(int Index);
// Its resource name ("DAOGARROW", "DAOGEDIT", "DAOGINSERT").
const char* IndicatorGlyphName(int Index);

}  // namespace korvane
