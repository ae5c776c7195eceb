// Bitmap resources kept as picture tables: one character a pixel, top row first, each
// character naming a colour of the 16-colour palette. They are handed out as 4-bit
// BMP files. The bottom-left pixel's colour is the picture's background; the
// navigator's speed buttons and the palette treat it as transparent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace korvane {

// Colour characters:
//   '#' black   'm' maroon  'g' green   '.' olive   'n' navy    'p' purple
//   't' teal    's' silver  'd' gray    'r' red     'l' lime    'y' yellow
//   'b' blue    'f' fuchsia 'a' aqua    'w' white
// The palette index of a colour character, or -1 for any other character.
constexpr int PictureColourIndex(char c) {
  constexpr std::string_view kColours = "#mg.nptsdrlybfaw";
  size_t i = kColours.find(c);
  return i == std::string_view::npos ? -1 : static_cast<int>(i);
}

// Every row of the picture has exactly width colour characters (for static_assert
// over the tables).
constexpr bool IsPicture(const char* const* rows, int width, int height) {
  for (int y = 0; y < height; ++y) {
    const char* row = rows[y];
    int x = 0;
    for (; row[x] != '\0'; ++x) {
      if (PictureColourIndex(row[x]) < 0) return false;
    }
    if (x != width) return false;
  }
  return true;
}

// The picture as a 4-bit BMP file: file header, BITMAPINFOHEADER, the 16-colour
// palette and the rows bottom-up. rows must satisfy IsPicture.
std::vector<uint8_t> EncodePicture(const char* const* rows, int width, int height);

// Resource names are matched without regard to letter case.
bool SameResourceName(std::string_view name, std::string_view resource);

// The palette bitmap of a component class by its resource name ("TDAODATA"), 24 x 24
// pixels; empty for any other name.
std::vector<uint8_t> LoadPaletteBitmap(std::string_view name);

}  // namespace korvane
