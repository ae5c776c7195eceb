// TBitmap: a picture held as 32-bit pixels in a Cairo image surface, with its own
// canvas, the pixel format and palette of the file it came from, a transparent
// colour (by default the bottom-left pixel), and Windows BMP reading and writing.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/graphics/colors.h"
#include "ui/graphics/graphic.h"

namespace ui {

class TCanvas;

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };

class TBitmap : public TGraphic {
 public:
  static const TClassInfo& ClassInfo();
  const TClassInfo& GetClassInfo() const override { return ClassInfo(); }

  TBitmap();
  TBitmap(int width, int height);
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  // From another bitmap: copies pixels, pixel format, palette and transparency
  // settings. Other sources raise rtl::EConvertError.
  void Assign(const TPersistent& source) override;
  TGraphic* NewOfSameKind() const override { return new TBitmap; }

  bool GetEmpty() const override { return surface_ == nullptr; }
  int GetWidth() const override { return width_; }
  int GetHeight() const override { return height_; }
  void SetWidth(int value) override { SetSize(value, height_); }
  void SetHeight(int value) override { SetSize(width_, value); }
  // Resizes, keeping the pixels that still fit; new pixels are white. A size of zero
  // in either direction empties the bitmap.
  void SetSize(int width, int height);

  // The canvas drawing on the pixels; drawing through it fires the bitmap's OnChange.
  TCanvas& GetCanvas();
  // The pixel surface (ARGB32, opaque), or null while empty.
  cairo_surface_t* Surface() const { return surface_; }

  TPixelFormat GetPixelFormat() const { return pixelFormat_; }
  // Formats of 24 bits and more drop the palette.
  void SetPixelFormat(TPixelFormat value);
  // The colour table the bitmap was read with (or was given); empty for true colour.
  const std::vector<TColor>& GetPalette() const { return palette_; }
  void SetPalette(std::vector<TColor> palette);

  TColor GetTransparentColor() const;
  void SetTransparentColor(TColor value);  // switches to tmFixed
  TTransparentMode GetTransparentMode() const { return transparentMode_; }
  void SetTransparentMode(TTransparentMode value);

  // One pixel, without going through the canvas; -1 outside the bitmap.
  TColor GetPixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);
  // The raw pixels of row y (0xAARRGGBB); raises EInvalidGraphicOperation
  // "Scan line index out of range" outside the bitmap. Call Changed after writing.
  uint32_t* ScanLine(int y);
  const uint32_t* ScanLine(int y) const;
  void PixelsChanged();

  // Reads a Windows BMP file image from the stream's position (an empty stream gives
  // an empty bitmap); a damaged image raises EInvalidGraphic "Bitmap image is not
  // valid" and leaves the bitmap as it was.
  void LoadFromStream(rtl::TStream& stream) override;
  // Writes a BMP file image: 8 bits with the palette when the bitmap is paletted and
  // every pixel is in its palette, else 24 bits. An empty bitmap writes nothing.
  void SaveToStream(rtl::TStream& stream) const override;

  // Forms store a bitmap (a speed button's Glyph) as its binary "Data" property.
  void DefineProperties(TFiler& filer) override;
  // Raises EInvalidGraphic when the size runs past the stream.
  void ReadData(rtl::TStream& stream) override;
  void WriteData(rtl::TStream& stream) const override;

  // The pixels with the transparent colour made fully transparent (owned by the
  // bitmap, rebuilt after changes).
  cairo_surface_t* MaskedSurface() const;

 protected:
  void Draw(TCanvas& canvas, const TRect& r) override;
  void Changed() override;

 private:
  void ReplaceSurface(cairo_surface_t* surface, int width, int height);
  void DropMaskCache() const;

  cairo_surface_t* surface_ = nullptr;      // ARGB32 pixels, null when empty
  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<TCanvas> canvas_;         // created on first use
  TPixelFormat pixelFormat_ = pfDevice;
  std::vector<TColor> palette_;             // 0x00BBGGRR entries
  TColor transparentColor_ = clDefault;     // used in tmFixed mode
  TTransparentMode transparentMode_ = tmAuto;
  mutable cairo_surface_t* masked_ = nullptr;  // cache for transparent drawing
};

}  // namespace ui
