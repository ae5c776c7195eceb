// The navigator's glyph bitmaps: 16 x 16 pixel, 16-colour images, black shapes on an
// olive background (the bottom-left pixel's colour, which the speed button treats as
// transparent). Each is kept as a picture table and handed out as BMP file bytes.
#include <array>
#include <cstring>

#include "resources/PackageResources.h"

namespace korvane {

namespace {

// '.' olive background, '#' black.
using Picture = std::array<const char*, 16>;

// The names are upper case because SameName upper-cases only the requested name and compares it
// with this one unchanged.
struct Glyph {
  const char* name;
  Picture rows;  // top row first
};

// Every row is rendered from its characters: '#' becomes black and any other character becomes
// olive.
const Glyph kGlyphs[] = {
    {"DAODATAFIRST",
     {"................", "................", "................", "...##......##...", "...##.....###...",
      "...##....####...", "...##...#####...", "...##..######...", "...##..######...", "...##...#####...",
      "...##....####...", "...##.....###...", "...##......##...", "................", "................",
      "................"}},
    {"DAODATAPREVIOUS",
     {"................", "................", "................", ".........##.....", "........###.....",
      ".......####.....", "......#####.....", ".....######.....", ".....######.....", "......#####.....",
      ".......####.....", "........###.....", ".........##.....", "................", "................",
      "................"}},
    {"DAODATANEXT",
     {"................", "................", "................", ".....##.........", ".....###........",
      ".....####.......", ".....#####......", ".....######.....", ".....######.....", ".....#####......",
      ".....####.......", ".....###........", ".....##.........", "................", "................",
      "................"}},
    {"DAODATALAST",
     {"................", "................", "................", "...##......##...", "...###.....##...",
      "...####....##...", "...#####...##...", "...######..##...", "...######..##...", "...#####...##...",
      "...####....##...", "...###.....##...", "...##......##...", "................", "................",
      "................"}},
    {"DAODATAINSERT",
     {"................", "................", "................", "................", "......###.......",
      "......###.......", "......###.......", "...#########....", "...#########....", "...#########....",
      "......###.......", "......###.......", "......###.......", "................", "................",
      "................"}},
    {"DAODATADELETE",
     {"................", "................", "................", "................", "................",
      "................", "................", "...#########....", "...#########....", "...#########....",
      "................", "................", "................", "................", "................",
      "................"}},
    {"DAODATAUPDATE",
     {"................", "................", "................", "............#...", "...........##...",
      "..........###...", "..#......###....", "..##....###.....", "..###..###......", "...######.......",
      "....####........", ".....##.........", "................", "................", "................",
      "................"}},
    {"DAODATACANCEL",
     {"................", "................", "................", "...##.....##....", "...###...###....",
      "....###.###.....", ".....#####......", "......###.......", ".....#####......", "....###.###.....",
      "...###...###....", "...##.....##....", "................", "................", "................",
      "................"}},
};

// The 16-colour palette (blue, green, red, reserved); index 3 is olive (128, 128, 0).
const uint8_t kPalette[16][4] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},     {0, 128, 128, 0},
    {128, 0, 0, 0},     {128, 0, 128, 0}, {128, 128, 0, 0},   {192, 192, 192, 0},
    {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},     {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0},   {255, 255, 255, 0},
};
// These are indexes into kPalette. Index 0 is (0, 0, 0), the black the shapes use.
constexpr uint8_t kOlive = 3;
constexpr uint8_t kBlack = 0;

// Writes little-endian, as BMP fields are stored. For example, Put16(0x0102) pushes 0x02 and then
// 0x01.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A 4-bit BMP file: file header, BITMAPINFOHEADER, palette, rows bottom-up.
std::vector<uint8_t> EncodeBmp(const Picture& rows) {
  // BMP rows are padded to a multiple of 4 bytes. 16 pixels at 4 bits each is 64 bits, which is 8
  // bytes, so no padding is needed.
  constexpr uint32_t kRowBytes = 8;  // 16 pixels of 4 bits, already a multiple of 4
  // Pixels start after the 14-byte file header, the 40-byte info header and 16 palette entries of
  // 4 bytes each: 118 bytes in all.
  constexpr uint32_t kPixelOffset = 14 + 40 + 16 * 4;
  constexpr uint32_t kImageSize = kRowBytes * 16;
  std::vector<uint8_t> out;
  out.reserve(kPixelOffset + kImageSize);
  out.push_back('B');
  out.push_back('M');
  // Total file size: 118 + 128 = 246 bytes.
  Put32(out, kPixelOffset + kImageSize);
  Put32(out, 0);
  Put32(out, kPixelOffset);
  Put32(out, 40);
  Put32(out, 16);  // width
  Put32(out, 16);  // height (positive: bottom-up)
  Put16(out, 1);   // planes
  Put16(out, 4);   // bits per pixel
  Put32(out, 0);   // no compression
  Put32(out, kImageSize);
  // 2835 pixels per metre, in each direction.
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 16);  // colours used
  // Zero counts every colour as important.
  Put32(out, 0);
  // Entries are copied as stored, in blue, green, red, reserved order.
  for (const auto& c : kPalette) out.insert(out.end(), c, c + 4);
  // A positive height means the bottom row is stored first, so rows[15] is written first and
  // rows[0] last.
  for (int y = 15; y >= 0; --y) {
    const char* row = rows[static_cast<size_t>(y)];
    // Each byte holds two pixels, with the left one in the high nibble. For example, "#." gives (0
    // << 4) | 3 = 0x03.
    for (int x = 0; x < 16; x += 2) {
      uint8_t hi = row[x] == '#' ? kBlack : kOlive;
      uint8_t lo = row[x + 1] == '#' ? kBlack : kOlive;
      out.push_back(static_cast<uint8_t>((hi << 4) | lo));
    }
  }
  return out;
}

// Only a's lower-case ASCII letters are folded, so b must already be upper case. A length mismatch
// fails at once. For example, "daodataNext" matches "DAODATANEXT".
bool SameName(std::string_view a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (x != b[i]) return false;
  }
  return true;
}

}  // namespace

// The first glyph whose name matches is encoded afresh on every call. An unmatched name returns an
// empty vector.
std::vector<uint8_t> LoadResBitmap(std::string_view Name) {
  for (const auto& g : kGlyphs) {
    if (SameName(Name, g.name)) return EncodeBmp(g.rows);
  }
  return {};
}

}  // namespace korvane
