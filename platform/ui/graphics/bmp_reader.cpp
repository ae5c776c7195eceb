// BMP decoding. The reader trusts nothing in the file: header fields are read
// through bounds-checked accessors, pixel data sizes are checked against the file
// before anything is allocated, and RLE streams are decoded with every run clipped
// to the image (pixels that a run puts past the right edge are dropped, never
// wrapped onto the next row).
#include <algorithm>
#include <bit>
#include <string>

#include "ui/graphics/bmp_codec.h"
#include "ui/graphics/graphics_errors.h"

namespace ui {
namespace {

enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6 };

[[noreturn]] void Invalid(const std::string& reason) { throw EInvalidGraphic(SInvalidBitmap, reason); }

// Little-endian fields at offsets checked against the input's size.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : d_(data), n_(size) {}
  size_t Size() const { return n_; }
  bool Has(size_t offset, size_t count) const { return offset <= n_ && count <= n_ - offset; }
  uint8_t U8(size_t off) const {
    Need(off, 1);
    return d_[off];
  }
  uint16_t U16(size_t off) const {
    Need(off, 2);
    return static_cast<uint16_t>(d_[off] | (d_[off + 1] << 8));
  }
  uint32_t U32(size_t off) const {
    Need(off, 4);
    return static_cast<uint32_t>(d_[off]) | (static_cast<uint32_t>(d_[off + 1]) << 8) |
           (static_cast<uint32_t>(d_[off + 2]) << 16) | (static_cast<uint32_t>(d_[off + 3]) << 24);
  }
  int32_t S32(size_t off) const { return static_cast<int32_t>(U32(off)); }
  const uint8_t* At(size_t off) const { return d_ + off; }

 private:
  void Need(size_t off, size_t count) const {
    if (!Has(off, count)) Invalid("header truncated");
  }
  const uint8_t* d_;
  size_t n_;
};

// One colour channel of a bit-field pixel: where it sits and how wide it is.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  explicit Channel(uint32_t m = 0) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    bits = std::countr_one(m >> shift);
  }
  // The channel widened to 8 bits by repeating its bits ((v << 3) | (v >> 2) for 5 bits).
  uint32_t Extract(uint32_t v) const {
    if (bits == 0) return 0;
    uint32_t x = (v >> shift) & ((bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1));
    if (bits >= 8) return (x >> (bits - 8)) & 0xFF;
    uint32_t r = x << (8 - bits);
    for (int filled = bits; filled < 8; filled *= 2) r |= r >> filled;
    return r & 0xFF;
  }
};

uint32_t Opaque(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

uint32_t PaletteEntry(const std::vector<uint32_t>& pal, uint32_t index) {
  // Indexes past the colour table show black, as the classic display does.
  return index < pal.size() ? pal[index] : 0xFF000000u;
}

}  // namespace

TBmpImage DecodeBmp(const uint8_t* data, size_t size, const TBmpLimits& limits) {
  Bytes in(data, size);
  if (size < 14) Invalid("file header truncated");
  if (data[0] != 'B' || data[1] != 'M') Invalid("not a BMP file (no BM signature)");
  uint32_t offBits = in.U32(10);
  if (!in.Has(14, 4)) Invalid("header truncated");
  uint32_t headerSize = in.U32(14);

  TBmpImage img;
  int64_t width = 0, height = 0;
  uint32_t compression = BI_RGB, clrUsed = 0;
  int bpp = 0;
  size_t entrySize = 4;
  bool headerMasks = false;
  uint32_t masks[4] = {0, 0, 0, 0};

  if (headerSize == 12) {
    // OS/2 1.x core header: 16-bit sizes, 3-byte palette entries.
    if (!in.Has(14, 12)) Invalid("header truncated");
    width = in.U16(18);
    height = static_cast<int16_t>(in.U16(20));
    bpp = in.U16(24);
    entrySize = 3;
  } else if (headerSize >= 16 && headerSize <= 1024) {
    if (!in.Has(14, headerSize)) Invalid("header truncated");
    width = in.S32(18);
    height = in.S32(22);
    bpp = in.U16(28);
    if (headerSize >= 20) compression = in.U32(30);
    if (headerSize >= 36) clrUsed = in.U32(46);
    if (headerSize >= 52) {
      // V3 (Adobe), V4 and V5 headers carry the bit-field masks inside the header.
      headerMasks = true;
      masks[0] = in.U32(54);
      masks[1] = in.U32(58);
      masks[2] = in.U32(62);
      if (headerSize >= 56) masks[3] = in.U32(66);
    }
    if (headerSize == 64 && compression > BI_BITFIELDS)
      Invalid("unsupported OS/2 compression " + std::to_string(compression));
  } else {
    Invalid("unknown header size " + std::to_string(headerSize));
  }

  if (width <= 0) Invalid("width is not positive");
  if (height == 0) Invalid("height is zero");
  bool topDown = height < 0;
  if (topDown) height = -height;
  if (width > limits.maxSide || height > limits.maxSide || width * height > limits.maxPixels)
    Invalid("image too large (" + std::to_string(width) + " x " + std::to_string(height) + ")");
  const int w = static_cast<int>(width), h = static_cast<int>(height);

  switch (bpp) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: Invalid("unsupported bit depth " + std::to_string(bpp));
  }
  switch (compression) {
    case BI_RGB: break;
    case BI_RLE8: if (bpp != 8) Invalid("RLE8 needs 8 bits per pixel"); break;
    case BI_RLE4: if (bpp != 4) Invalid("RLE4 needs 4 bits per pixel"); break;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
      if (bpp != 16 && bpp != 32) Invalid("bit fields need 16 or 32 bits per pixel");
      break;
    default: Invalid("unsupported compression " + std::to_string(compression));
  }

  size_t tableOffset = 14 + headerSize;
  bool bitFields = compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS;
  if (bitFields && !headerMasks) {
    // A plain info header is followed by three (or four) mask double words.
    size_t count = compression == BI_ALPHABITFIELDS ? 4 : 3;
    if (!in.Has(tableOffset, count * 4)) Invalid("colour masks truncated");
    for (size_t i = 0; i < count; ++i) masks[i] = in.U32(tableOffset + 4 * i);
    tableOffset += count * 4;
  }
  if (bitFields && masks[0] == 0 && masks[1] == 0 && masks[2] == 0) Invalid("colour masks are empty");
  if (!bitFields) {
    if (bpp == 16) {
      masks[0] = 0x7C00; masks[1] = 0x03E0; masks[2] = 0x001F;
    } else if (bpp == 32) {
      masks[0] = 0xFF0000; masks[1] = 0xFF00; masks[2] = 0xFF;
    }
  }
  const Channel red(masks[0]), green(masks[1]), blue(masks[2]);

  // The colour table lies between the header and the pixels.
  size_t pixelOffset;
  size_t paletteCount = 0;
  if (bpp <= 8) {
    size_t maxEntries = size_t{1} << bpp;
    paletteCount = (clrUsed == 0 || clrUsed > maxEntries) ? maxEntries : clrUsed;
  }
  size_t computedOffset = tableOffset + paletteCount * entrySize;
  bool offsetUsable = offBits >= tableOffset && offBits < size;
  pixelOffset = offsetUsable ? offBits : computedOffset;
  if (bpp <= 8) {
    size_t tableEnd = std::min(size, std::max(pixelOffset, tableOffset));
    size_t available = tableEnd > tableOffset ? (tableEnd - tableOffset) / entrySize : 0;
    size_t n = std::min(paletteCount, available);
    if (n == 0) Invalid("colour table missing");
    img.palette.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* e = in.At(tableOffset + i * entrySize);
      img.palette.push_back(RGB(e[2], e[1], e[0]));
    }
  }
  std::vector<uint32_t> pal;
  pal.reserve(img.palette.size());
  for (TColor c : img.palette) pal.push_back(Opaque(GetRValue(c), GetGValue(c), GetBValue(c)));

  img.width = w;
  img.height = h;
  img.bitsPerPixel = bpp;
  if (pixelOffset >= size) Invalid("pixel data missing");

  if (compression == BI_RLE8 || compression == BI_RLE4) {
    // Checked before the pixels are allocated: a few bytes declaring a huge picture
    // would otherwise cost its whole buffer each time it is shown.
    const auto rleBytes = static_cast<int64_t>(size - pixelOffset);
    if (width * height > std::max(limits.smallImagePixels, rleBytes * limits.pixelsPerRleByte))
      Invalid("image larger than its data can fill (" + std::to_string(width) + " x " + std::to_string(height) + ")");
    img.pixels.assign(static_cast<size_t>(w) * h, PaletteEntry(pal, 0));
    const uint8_t* p = data + pixelOffset;
    const uint8_t* end = data + size;
    bool rle8 = compression == BI_RLE8;
    int x = 0, row = 0;
    auto put = [&](uint32_t index) {
      if (x < w && row < h) {
        int y = topDown ? row : h - 1 - row;
        img.pixels[static_cast<size_t>(y) * w + x] = PaletteEntry(pal, index);
      }
      if (x < w) ++x;  // pixels past the right edge are dropped
    };
    bool ended = false;
    while (row < h) {
      if (end - p < 2) break;
      uint8_t count = p[0], value = p[1];
      p += 2;
      if (count > 0) {
        for (int k = 0; k < count; ++k) put(rle8 ? value : (k % 2 == 0 ? value >> 4 : value & 0x0F));
        continue;
      }
      if (value == 0) {  // end of line
        x = 0;
        ++row;
      } else if (value == 1) {  // end of bitmap
        ended = true;
        break;
      } else if (value == 2) {  // delta: move right and up
        if (end - p < 2) Invalid("RLE data truncated");
        x = std::min(w, x + p[0]);
        row = std::min(h, row + p[1]);
        p += 2;
      } else {  // absolute run of value pixels, padded to a 16-bit boundary
        size_t bytes = rle8 ? value : (value + 1u) / 2u;
        if (static_cast<size_t>(end - p) < bytes) Invalid("RLE data truncated");
        for (int k = 0; k < value; ++k) {
          uint8_t b = p[rle8 ? k : k / 2];
          put(rle8 ? b : (k % 2 == 0 ? b >> 4 : b & 0x0F));
        }
        p += std::min(static_cast<size_t>(end - p), bytes + (bytes & 1));
      }
    }
    if (!ended && row < h) Invalid("RLE data truncated");
    img.bytesUsed = static_cast<size_t>(p - data);
    return img;
  }

  const uint64_t stride = ((static_cast<uint64_t>(w) * bpp + 31) / 32) * 4;
  const uint64_t rowBytes = (static_cast<uint64_t>(w) * bpp + 7) / 8;
  // The last row may lack its padding; everything else must be there.
  if (static_cast<uint64_t>(size - pixelOffset) < stride * (h - 1) + rowBytes) Invalid("pixel data truncated");
  img.pixels.resize(static_cast<size_t>(w) * h);
  for (int i = 0; i < h; ++i) {
    const uint8_t* src = data + pixelOffset + stride * i;
    int y = topDown ? i : h - 1 - i;
    uint32_t* dst = img.pixels.data() + static_cast<size_t>(y) * w;
    switch (bpp) {
      case 1:
        for (int x = 0; x < w; ++x) dst[x] = PaletteEntry(pal, (src[x >> 3] >> (7 - (x & 7))) & 1);
        break;
      case 4:
        for (int x = 0; x < w; ++x) dst[x] = PaletteEntry(pal, (x & 1) ? src[x >> 1] & 0x0F : src[x >> 1] >> 4);
        break;
      case 8:
        for (int x = 0; x < w; ++x) dst[x] = PaletteEntry(pal, src[x]);
        break;
      case 16:
        for (int x = 0; x < w; ++x) {
          uint32_t v = static_cast<uint32_t>(src[2 * x] | (src[2 * x + 1] << 8));
          dst[x] = Opaque(red.Extract(v), green.Extract(v), blue.Extract(v));
        }
        break;
      case 24:
        for (int x = 0; x < w; ++x) dst[x] = Opaque(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        break;
      case 32:
        for (int x = 0; x < w; ++x) {
          const uint8_t* q = src + 4 * x;
          uint32_t v = static_cast<uint32_t>(q[0]) | (static_cast<uint32_t>(q[1]) << 8) |
                       (static_cast<uint32_t>(q[2]) << 16) | (static_cast<uint32_t>(q[3]) << 24);
          dst[x] = Opaque(red.Extract(v), green.Extract(v), blue.Extract(v));
        }
        break;
    }
  }
  img.bytesUsed = static_cast<size_t>(std::min<uint64_t>(size, pixelOffset + stride * h));
  return img;
}

}  // namespace ui
