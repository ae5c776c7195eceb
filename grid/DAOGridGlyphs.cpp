// The grid's indicator glyphs: "DAOGARROW" (a filled triangle pointing right),
// "DAOGEDIT" (an I-beam) and "DAOGINSERT" (an asterisk), 6 x 11 pixels, black on a
// white background that the image list treats as transparent.
#include "grid/DAOGridGlyphs.h"

#include <array>

namespace korvane {

namespace {

using Picture = std::array<const char*, kIndicatorGlyphHeight>;  // '#' black, '.' white

struct Glyph {
  const char* name;
  Picture rows;
};

const Glyph kGlyphs[] = {
    {"DAOGARROW", {"......", "#.....", "##....", "###...", "####..", "#####.", "####..", "###...", "##....",
                   "#.....", "......"}},
    {"DAOGEDIT", {"##.##.", "..#...", "..#...", "..#...", "..#...", "..#...", "..#...", "..#...", "..#...",
                  "..#...", "##.##."}},
    {"DAOGINSERT", {"......", "......", "#.#.#.", ".###..", "#####.", ".###..", "#.#.#.", "......", "......",
                    "......", "......"}},
};

}  // namespace

std::unique_ptr<ui::TBitmap> IndicatorGlyph(int Index) {
  const Glyph& g = kGlyphs[Index];
  auto bmp = std::make_unique<ui::TBitmap>(kIndicatorGlyphWidth, kIndicatorGlyphHeight);
  for (int y = 0; y < kIndicatorGlyphHeight; ++y)
    for (int x = 0; x < kIndicatorGlyphWidth; ++x) bmp->SetPixel(x, y, g.rows[y][x] == '#' ? ui::clBlack : ui::clWhite);
  return bmp;
}

const char* IndicatorGlyphName(int Index) { return kGlyphs[Index].name; }

}  // namespace korvane
