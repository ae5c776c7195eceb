// Windows BMP file images: decoding every common variant (core, info, V3, V4 and V5
// headers; 1, 4, 8, 16, 24 and 32 bits; RLE4, RLE8 and bit-field masks; bottom-up and
// top-down) into 32-bit pixels, and encoding 24-bit or 8-bit paletted files. Input
// is untrusted: every size and offset is checked before use, and damage raises
// EInvalidGraphic "Bitmap image is not valid" with the cause in Reason().
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/graphics/colors.h"

namespace ui {

// Largest accepted image: each side up to what a Cairo surface can hold, and no more
// pixels in all than a picture in a form's field calls for (a 64 MiB pixel buffer, and
// as much again to show it). A compressed image is also bounded by its data: a run of
// RLE data is two bytes for at most 255 pixels, so each byte covers at most
// pixelsPerRleByte; only a small image may leave more to its end marker.
struct TBmpLimits {
  int maxSide = 32767;
  int64_t maxPixels = int64_t{1} << 24;
  int64_t pixelsPerRleByte = 128;
  int64_t smallImagePixels = int64_t{1} << 16;
};

struct TBmpImage {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;           // as stored in the file
  std::vector<TColor> palette;    // the file's colour table (paletted files)
  std::vector<uint32_t> pixels;   // width * height, top row first, 0xFFRRGGBB
  size_t bytesUsed = 0;           // how much of the input the image occupies
};

TBmpImage DecodeBmp(const uint8_t* data, size_t size, const TBmpLimits& limits = {});

// Encodes width x height pixels (0x..RRGGBB, top row first, rowPixels apart). With a
// palette of 1 to 256 entries that holds every pixel colour, writes 8 bits per pixel
// and that palette; otherwise 24 bits per pixel.
std::vector<uint8_t> EncodeBmp(int width, int height, const uint32_t* pixels, int rowPixels,
                               const std::vector<TColor>& palette = {});

}  // namespace ui
