// Picture tables turned into 4-bit BMP files, and resource name matching.
#include "resources/ResourcePictures.h"

namespace korvane {

namespace {

// The 16-colour palette in colour-character order (blue, green, red, reserved).
const uint8_t kPalette[16][4] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},     {0, 128, 128, 0},
    {128, 0, 0, 0},     {128, 0, 128, 0}, {128, 128, 0, 0},   {192, 192, 192, 0},
    {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},     {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0},   {255, 255, 255, 0},
};

// Writes v in little-endian order, low byte first, as every BMP header field is stored: 0x1234
// becomes 0x34 then 0x12.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Appends the four bytes of v lowest first by shifting 0, 8, 16 and 24 bits: 118 becomes 0x76, 0,
// 0, 0.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The row must have a character at x, as IsPicture guarantees. A character outside the colour set
// becomes palette index 0, so the nibble never receives -1.
uint8_t ColourAt(const char* row, int x) {
  int index = PictureColourIndex(row[x]);
  return static_cast<uint8_t>(index < 0 ? 0 : index);
}

}  // namespace

// Each row uses four bits a pixel and is padded to whole 32-bit words. Width 24 is 96 bits, which
// gives (96 + 31) / 32 = 3 words, or 12 bytes. Width 5 is 20 bits, which rounds up to 1 word, or 4
// bytes.
std::vector<uint8_t> EncodePicture(const char* const* rows, int width, int height) {
  // Rows of 4-bit pixels padded to whole 32-bit words.
  const uint32_t rowBytes = ((static_cast<uint32_t>(width) * 4 + 31) / 32) * 4;
  // The pixels start after the 14-byte file header, the 40-byte info header and 16 palette entries
  // of 4 bytes, which is 118 bytes in all.
  constexpr uint32_t kPixelOffset = 14 + 40 + 16 * 4;
  const uint32_t imageSize = rowBytes * static_cast<uint32_t>(height);
  std::vector<uint8_t> out;
  out.reserve(kPixelOffset + imageSize);
  out.push_back('B');
  out.push_back('M');
  // The total file size goes here, followed by two reserved 16-bit fields written together as one
  // zero word.
  Put32(out, kPixelOffset + imageSize);
  Put32(out, 0);
  Put32(out, kPixelOffset);
  // A header size of 40 marks a BITMAPINFOHEADER.
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));  // positive: bottom-up
  Put16(out, 1);                              // planes
  Put16(out, 4);                              // bits per pixel
  Put32(out, 0);                              // no compression
  Put32(out, imageSize);
  // Horizontal and then vertical resolution, in pixels per metre.
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 16);  // colours used
  // Zero important colours means all colours matter.
  Put32(out, 0);
  // All 64 palette bytes follow, so the pixel data begins exactly at kPixelOffset.
  for (const auto& c : kPalette) out.insert(out.end(), c, c + 4);
  // rows[0] is the top row, so the loop starts at the last row to suit the bottom-up order.
  for (int y = height - 1; y >= 0; --y) {
    const char* row = rows[y];
    uint32_t written = 0;
    // Each byte holds two pixels, the left one in the high nibble. With an odd width the last
    // byte's low nibble is 0. written counts bytes, not pixels.
    for (int x = 0; x < width; x += 2, ++written) {
      uint8_t hi = ColourAt(row, x);
      uint8_t lo = x + 1 < width ? ColourAt(row, x + 1) : 0;
      out.push_back(static_cast<uint8_t>((hi << 4) | lo));
    }
    // Pads the row to rowBytes. For width 5, three pixel bytes are followed by one zero byte.
    for (; written < rowBytes; ++written) out.push_back(0);
  }
  return out;
}

// Only ASCII letters are folded to upper case, so "TDaoData" matches "TDAODATA". Other bytes must
// be equal, and strings of different lengths never match.
bool SameResourceName(std::string_view name, std::string_view resource) {
  if (name.size() != resource.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char a = name[i];
    char b = resource[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

}  // namespace korvane
