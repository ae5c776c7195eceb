// libFuzzer target for the BMP reader. Any input must either decode or raise
// EInvalidGraphic; a decoded image must be consistent, and writing it and reading it
// back must give the same pixels. Images are capped at 256 K pixels here so that the
// fuzzer spends its time on parsing rather than on filling large buffers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ui/graphics/bmp_codec.h"
#include "ui/graphics/graphics_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ui::TBmpLimits limits;
  limits.maxPixels = int64_t{1} << 18;
  ui::TBmpImage image;
  try {
    image = ui::DecodeBmp(data, size, limits);
  } catch (const ui::EInvalidGraphic& e) {
    if (std::strcmp(e.Message().c_str(), ui::SInvalidBitmap) != 0) std::abort();
    return 0;
  }
  if (image.width <= 0 || image.height <= 0) std::abort();
  if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) std::abort();
  if (image.bytesUsed > size) std::abort();
  if (image.palette.size() > 256) std::abort();

  std::vector<uint8_t> written = ui::EncodeBmp(image.width, image.height, image.pixels.data(), image.width,
                                               image.palette);
  ui::TBmpImage again = ui::DecodeBmp(written.data(), written.size(), limits);
  if (again.width != image.width || again.height != image.height) std::abort();
  for (size_t i = 0; i < image.pixels.size(); ++i)
    if ((again.pixels[i] & 0xFFFFFF) != (image.pixels[i] & 0xFFFFFF)) std::abort();
  return 0;
}
