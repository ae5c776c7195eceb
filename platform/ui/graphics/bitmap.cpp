// TBitmap: pixel storage, size changes, transparency, BMP streaming and drawing.
#include "ui/graphics/bitmap.h"

#include <cstring>

#include "ui/core/class_builder.h"
#include "ui/graphics/bmp_codec.h"
#include "ui/graphics/canvas.h"
#include "ui/graphics/canvas_pixels.h"
#include "ui/graphics/graphics_errors.h"
#include "ui/streaming/filer.h"

namespace ui {
namespace {

// Creates a blank ARGB32 surface of the given size; if Cairo reports any failure status (such as a
// size it cannot hold), the surface is destroyed and EInvalidGraphicOperation is raised.
cairo_surface_t* NewSurface(int width, int height) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    throw EInvalidGraphicOperation(SInvalidImageSize);
  }
  return s;
}

// Maps the bit depth stored in a BMP file to a pixel format. A depth not listed here gives
// pfCustom.
TPixelFormat FormatForDepth(int bpp) {
  switch (bpp) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 16: return pf16bit;
    case 24: return pf24bit;
    case 32: return pf32bit;
    default: return pfCustom;
  }
}

}  // namespace

const TClassInfo& TBitmap::ClassInfo() {
  // Built once, on first call, and registered with TGraphic's class info as its parent.
  static const TClassInfo info = TClassBuilder<TBitmap>("TBitmap", &TGraphic::ClassInfo()).Build();
  return info;
}

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

TBitmap::~TBitmap() {
  // The canvas references the surface: release it first.
  canvas_.reset();
  DropMaskCache();
  if (surface_) cairo_surface_destroy(surface_);
}

// Takes ownership of surface and destroys the previous one. A null surface empties the bitmap and
// forces the size to 0 x 0. An existing canvas is moved to the new pixels or detached, so it never
// draws on a destroyed surface.
void TBitmap::ReplaceSurface(cairo_surface_t* surface, int width, int height) {
  DropMaskCache();
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = surface;
  width_ = surface ? width : 0;
  height_ = surface ? height : 0;
  if (canvas_) {
    if (surface_) canvas_->SetDevice(surface_);
    else canvas_->ReleaseDevice();
  }
}

void TBitmap::SetSize(int width, int height) {
  if (width < 0 || height < 0) throw EInvalidGraphicOperation(SInvalidImageSize);
  // An unchanged size does nothing and fires no OnChange.
  if (width == width_ && height == height_) return;
  if (width == 0 || height == 0) {
    ReplaceSurface(nullptr, 0, 0);
    Changed();
    return;
  }
  // The new surface is painted white and then the overlapping corner is copied with the SOURCE
  // operator. For example, going from 10x10 to 20x5 keeps the top-left 10x5 pixels and leaves the
  // rest white.
  cairo_surface_t* s = NewSurface(width, height);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  if (surface_) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_rectangle(cr, 0, 0, std::min(width, width_), std::min(height, height_));
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  ReplaceSurface(s, width, height);
  Changed();
}

TCanvas& TBitmap::GetCanvas() {
  // The canvas is created lazily. Its OnChange is routed to Changed, so drawing through it also
  // drops the transparency mask.
  if (!canvas_) {
    canvas_ = std::make_unique<TCanvas>();
    if (surface_) canvas_->SetDevice(surface_);
    canvas_->OnChange = [this](rtl::TObject*) { Changed(); };
  }
  return *canvas_;
}

void TBitmap::Assign(const TPersistent& persistent) {
  const auto* bitmap = dynamic_cast<const TBitmap*>(&persistent);
  if (!bitmap) {
    TGraphic::Assign(persistent);
    return;
  }
  const TBitmap& source = *bitmap;
  // Self-assignment returns early, because ReplaceSurface would otherwise destroy the source's
  // surface before the copy was made.
  if (&source == this) return;
  cairo_surface_t* copy = nullptr;
  if (source.surface_) {
    // The source's pixels are copied into a surface of our own, so the two bitmaps never share a
    // surface.
    copy = NewSurface(source.width_, source.height_);
    cairo_t* cr = cairo_create(copy);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source.surface_, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  ReplaceSurface(copy, source.width_, source.height_);
  pixelFormat_ = source.pixelFormat_;
  palette_ = source.palette_;
  transparentColor_ = source.transparentColor_;
  transparentMode_ = source.transparentMode_;
  TGraphic::SetTransparent(source.GetTransparent());
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
  if (pixelFormat_ == value) return;
  pixelFormat_ = value;
  // Formats of 15 bits and more carry no colour table, so the palette is cleared.
  if (value == pf15bit || value == pf16bit || value == pf24bit || value == pf32bit) palette_.clear();
  Changed();
}

void TBitmap::SetPalette(std::vector<TColor> palette) {
  if (palette.size() > 256) throw EInvalidGraphicOperation(SInvalidPixelFormat);
  // Each entry is normalized to a plain 0x00BBGGRR value before it is stored.
  for (TColor& c : palette) c = ColorToRGB(c) & 0xFFFFFF;
  palette_ = std::move(palette);
  Changed();
}

TColor TBitmap::GetTransparentColor() const {
  if (transparentMode_ == tmFixed) return transparentColor_;
  // In tmAuto mode the colour is read from the pixels, and an empty bitmap gives clDefault.
  if (!surface_) return clDefault;
  return GetPixel(0, height_ - 1);  // the bottom-left pixel
}

void TBitmap::SetTransparentColor(TColor value) {
  if (transparentMode_ == tmFixed && transparentColor_ == value) return;
  transparentColor_ = value;
  // Setting clDefault returns the bitmap to tmAuto, while any other colour fixes it.
  transparentMode_ = value == clDefault ? tmAuto : tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode value) {
  if (transparentMode_ == value) return;
  transparentMode_ = value;
  if (value == tmFixed && transparentColor_ == clDefault) transparentColor_ = GetTransparentColor();
  Changed();
}

TColor TBitmap::GetPixel(int x, int y) const {
  // Coordinates outside the bitmap, or an empty bitmap, give -1 instead of raising. SetPixel
  // likewise ignores writes outside the bitmap.
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  return PixelToColor(ScanLine(y)[x]);
}

void TBitmap::SetPixel(int x, int y, TColor color) {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  ScanLine(y)[x] = ColorToPixel(color);
  PixelsChanged();
}

uint32_t* TBitmap::ScanLine(int y) {
  if (!surface_ || y < 0 || y >= height_) throw EInvalidGraphicOperation("Scan line index out of range");
  // Flushing first makes any pending Cairo drawing visible in the returned memory. The row address
  // is the data pointer plus y times the stride, and the stride may exceed width*4.
  cairo_surface_flush(surface_);
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_) +
                                     static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_));
}

const uint32_t* TBitmap::ScanLine(int y) const { return const_cast<TBitmap*>(this)->ScanLine(y); }

void TBitmap::PixelsChanged() {
  // Marking the surface dirty tells Cairo the memory was written directly, so later drawing
  // rereads it.
  if (surface_) cairo_surface_mark_dirty(surface_);
  Changed();
}

void TBitmap::Changed() {
  // Any change can alter the pixels or the transparent colour, so the cached mask is dropped
  // before listeners are notified.
  DropMaskCache();
  TGraphic::Changed();
}

void TBitmap::DropMaskCache() const {
  if (masked_) cairo_surface_destroy(masked_);
  masked_ = nullptr;
}

cairo_surface_t* TBitmap::MaskedSurface() const {
  if (!surface_) return nullptr;
  // The mask is cached until the next Changed or ReplaceSurface.
  if (masked_) return masked_;
  TColor key = ColorToRGB(GetTransparentColor());
  uint32_t keyPixel = ColorToPixel(key) & 0xFFFFFF;
  cairo_surface_t* m = NewSurface(width_, height_);
  cairo_surface_flush(m);
  PixelAccess dst(m);
  for (int y = 0; y < height_; ++y) {
    const uint32_t* src = ScanLine(y);
    uint32_t* out = dst.Row(y);
    // Only the low 24 bits are compared, so alpha does not matter. A matching pixel becomes 0,
    // which is fully transparent.
    for (int x = 0; x < width_; ++x) out[x] = (src[x] & 0xFFFFFF) == keyPixel ? 0 : src[x];
  }
  cairo_surface_mark_dirty(m);
  masked_ = m;
  return masked_;
}

void TBitmap::Draw(TCanvas& canvas, const TRect& r) {
  if (!surface_) return;
  // Transparent bitmaps draw through the mask so the key colour is left out. The whole bitmap is
  // stretched into r.
  cairo_surface_t* source = GetTransparent() ? MaskedSurface() : surface_;
  canvas.StretchSurface(source, Rect(0, 0, width_, height_), r);
}

void TBitmap::LoadFromStream(rtl::TStream& stream) {
  int64_t start = stream.Position();
  int64_t remaining = stream.Size() - start;
  // Reading at or past the end gives an empty bitmap with no palette and pfDevice.
  if (remaining <= 0) {
    ReplaceSurface(nullptr, 0, 0);
    palette_.clear();
    pixelFormat_ = pfDevice;
    Changed();
    return;
  }
  TBmpImage image;
  try {
    std::vector<uint8_t> bytes(static_cast<size_t>(remaining));
    stream.ReadBuffer(bytes.data(), remaining);
    image = DecodeBmp(bytes.data(), bytes.size());
  } catch (...) {
    // A damaged image changes nothing, the stream position included.
    stream.SetPosition(start);
    // Decoding happens before anything is replaced, so a failed read leaves the bitmap's pixels,
    // format and palette untouched.
    throw;
  }
  // Leave the stream just after the image, for streams holding more than one thing.
  stream.SetPosition(start + static_cast<int64_t>(image.bytesUsed));

  cairo_surface_t* s = NewSurface(image.width, image.height);
  cairo_surface_flush(s);
  {
    PixelAccess px(s);
    // Decoded rows are width pixels apart, while the surface's rows follow its own stride.
    // PixelAccess::Row accounts for the surface's rows, so each row is copied separately.
    for (int y = 0; y < image.height; ++y)
      std::memcpy(px.Row(y), image.pixels.data() + static_cast<size_t>(y) * image.width,
                  static_cast<size_t>(image.width) * 4);
  }
  cairo_surface_mark_dirty(s);
  ReplaceSurface(s, image.width, image.height);
  pixelFormat_ = FormatForDepth(image.bitsPerPixel);
  palette_ = std::move(image.palette);
  Changed();
}

void TBitmap::DefineProperties(TFiler& filer) {
  // The property is written only for a non-empty bitmap.
  filer.DefineBinaryProperty(
      "Data", [this](rtl::TStream& s) { ReadData(s); }, [this](rtl::TStream& s) { WriteData(s); }, !GetEmpty());
}

void TBitmap::ReadData(rtl::TStream& stream) {
  uint8_t sizeBytes[4];
  stream.ReadBuffer(sizeBytes, 4);
  // The image is preceded by a 4-byte little-endian length. For example, the bytes 36 01 00 00
  // give 0x136, which is 310 bytes. A length past the remaining data raises before anything is
  // copied.
  uint32_t size = sizeBytes[0] | (sizeBytes[1] << 8) | (sizeBytes[2] << 16) | (static_cast<uint32_t>(sizeBytes[3]) << 24);
  if (static_cast<int64_t>(size) > stream.Size() - stream.Position())
    throw EInvalidGraphic(SInvalidBitmap, "image size runs past the data");
  // Copying into its own memory stream limits LoadFromStream to exactly size bytes, even when the
  // outer stream holds more after the image.
  rtl::TMemoryStream image;
  if (size > 0) image.CopyFrom(stream, size);
  image.SetPosition(0);
  LoadFromStream(image);
}

void TBitmap::WriteData(rtl::TStream& stream) const {
  rtl::TMemoryStream image;
  SaveToStream(image);
  auto size = static_cast<uint32_t>(image.Size());
  uint8_t sizeBytes[4] = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                          static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)};
  stream.WriteBuffer(sizeBytes, 4);
  // An empty bitmap writes a zero length and no image bytes, which ReadData reads back as an empty
  // bitmap.
  if (size > 0) stream.WriteBuffer(image.Memory(), size);
}

void TBitmap::SaveToStream(rtl::TStream& stream) const {
  if (!surface_) return;
  cairo_surface_flush(surface_);
  const auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface_));
  // EncodeBmp takes the row spacing in pixels, so the byte stride is divided by 4.
  int rowPixels = cairo_image_surface_get_stride(surface_) / 4;
  // Only 1-, 4- and 8-bit formats pass their palette. EncodeBmp still falls back to 24 bits if any
  // pixel lies outside the palette.
  bool usePalette = pixelFormat_ == pf1bit || pixelFormat_ == pf4bit || pixelFormat_ == pf8bit;
  std::vector<uint8_t> bytes =
      EncodeBmp(width_, height_, pixels, rowPixels, usePalette ? palette_ : std::vector<TColor>{});
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

}  // namespace ui
