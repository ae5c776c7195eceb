// The column editor's arrow glyphs. The up arrow: a head from its point at row 3 down
// to its widest row 10 (15 pixels), a shaft 5 pixels wide down to row 20, and the
// foot, two rows at the tail that reach 5 pixels left of the shaft. The down arrow is
// the same picture upside down.
#include "grid/editor/ColumnGlyphs.h"

#include <cstdlib>

namespace korvane {

namespace {

constexpr int kCentre = 12;      // column of the arrow's point
constexpr int kPointRow = 3;     // row of the point (up arrow)
constexpr int kHeadRows = 8;     // rows of the head, point included
constexpr int kShaftHalf = 2;    // the shaft spans kCentre - 2 .. kCentre + 2
constexpr int kTailRow = 20;     // last row of the shaft
constexpr int kFootRows = 2;     // rows of the foot at the tail
constexpr int kFootLength = 5;   // pixels the foot reaches left of the shaft

// Whether pixel (x, y) of the up arrow is black.
bool UpArrowInk(int x, int y) {
  const int headEnd = kPointRow + kHeadRows - 1;
  if (y >= kPointRow && y <= headEnd) return std::abs(x - kCentre) <= y - kPointRow;
  if (y > headEnd && y <= kTailRow) {
    if (std::abs(x - kCentre) <= kShaftHalf) return true;
    const bool footRow = y > kTailRow - kFootRows;
    return footRow && x >= kCentre - kShaftHalf - kFootLength && x < kCentre - kShaftHalf;
  }
  return false;
}

}  // namespace

std::unique_ptr<ui::TBitmap> ColumnArrowGlyph(bool up) {
  auto bmp = std::make_unique<ui::TBitmap>(kArrowGlyphSize, kArrowGlyphSize);
  for (int y = 0; y < kArrowGlyphSize; ++y) {
    const int row = up ? y : kArrowGlyphSize - 1 - y;
    for (int x = 0; x < kArrowGlyphSize; ++x) bmp->SetPixel(x, y, UpArrowInk(x, row) ? ui::clBlack : ui::clWhite);
  }
  return bmp;
}

}  // namespace korvane
