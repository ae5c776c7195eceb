// BMP encoding: a file header and a 40-byte info header, then either a colour table
// and 8-bit indexes or 24-bit pixels, bottom row first, rows padded to 4 bytes.
#include <unordered_map>

#include "ui/graphics/bmp_codec.h"

namespace ui {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp(int width, int height, const uint32_t* pixels, int rowPixels,
                               const std::vector<TColor>& palette) {
  std::unordered_map<uint32_t, uint8_t> indexOf;
  bool paletted = !palette.empty() && palette.size() <= 256 && width > 0 && height > 0;
  if (paletted) {
    for (size_t i = palette.size(); i-- > 0;) {
      TColor c = palette[i];
      uint32_t rgb = (static_cast<uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
      indexOf[rgb] = static_cast<uint8_t>(i);  // the first entry of a colour wins
    }
    for (int y = 0; y < height && paletted; ++y)
      for (int x = 0; x < width; ++x)
        if (!indexOf.count(pixels[static_cast<size_t>(y) * rowPixels + x] & 0xFFFFFF)) {
          paletted = false;  // drawn colours outside the table: keep them all in 24 bits
          break;
        }
  }
  const uint32_t bpp = paletted ? 8 : 24;
  const uint32_t stride = ((static_cast<uint32_t>(width) * bpp + 31) / 32) * 4;
  const uint32_t imageSize = stride * static_cast<uint32_t>(height);
  const uint32_t tableSize = paletted ? static_cast<uint32_t>(palette.size()) * 4 : 0;
  const uint32_t offBits = 14 + 40 + tableSize;

  std::vector<uint8_t> out;
  out.reserve(offBits + imageSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, offBits + imageSize);
  Put32(out, 0);
  Put32(out, offBits);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));  // positive: bottom-up
  Put16(out, 1);
  Put16(out, bpp);
  Put32(out, 0);  // BI_RGB
  Put32(out, imageSize);
  Put32(out, 3780);  // 96 pixels per inch
  Put32(out, 3780);
  Put32(out, paletted ? static_cast<uint32_t>(palette.size()) : 0);
  Put32(out, 0);
  if (paletted) {
    for (TColor c : palette) {
      out.push_back(GetBValue(c));
      out.push_back(GetGValue(c));
      out.push_back(GetRValue(c));
      out.push_back(0);
    }
  }
  for (int y = height - 1; y >= 0; --y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * rowPixels;
    size_t start = out.size();
    for (int x = 0; x < width; ++x) {
      uint32_t p = row[x];
      if (paletted) {
        out.push_back(indexOf[p & 0xFFFFFF]);
      } else {
        out.push_back(static_cast<uint8_t>(p));
        out.push_back(static_cast<uint8_t>(p >> 8));
        out.push_back(static_cast<uint8_t>(p >> 16));
      }
    }
    out.resize(start + stride, 0);
  }
  return out;
}

}  // namespace ui
