// TImageList: cutting added bitmaps into images, masks, drawing.
#include "ui/graphics/image_list.h"

#include "ui/core/class_builder.h"
#include "ui/graphics/canvas_pixels.h"
#include "ui/graphics/glyphs.h"
#include "ui/graphics/graphics_errors.h"

namespace ui {

const TClassInfo& TImageList::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TImageList>("TImageList", &TGraphicsObject::ClassInfo())
          .Property("Width", &TImageList::GetWidth).Default(16)
          .Property("Height", &TImageList::GetHeight).Default(16)
          .Build();
  return info;
}

TImageList::TImageList(int width, int height) : width_(width), height_(height) {
  // Sizes below 1 are rejected here and in SetSize, which also keeps the division by width_ in
  // AddPieces safe.
  if (width < 1 || height < 1) throw EInvalidGraphicOperation(SInvalidImageSize);
}

TImageList::~TImageList() {
  for (cairo_surface_t* s : images_) cairo_surface_destroy(s);
}

void TImageList::SetSize(int width, int height) {
  if (width < 1 || height < 1) throw EInvalidGraphicOperation(SInvalidImageSize);
  if (width == width_ && height == height_) return;
  // The list owns its surfaces, so a new size destroys every image before the dimensions change.
  for (cairo_surface_t* s : images_) cairo_surface_destroy(s);
  images_.clear();
  width_ = width;
  height_ = height;
  Changed();
}

void TImageList::CheckIndex(int index) const {
  if (index < 0 || index >= GetCount()) throw EInvalidGraphicOperation(SImageIndexError);
}

int TImageList::AddPieces(const TBitmap& image, const std::function<bool(int x, int y)>& transparentAt) {
  // The image must hold at least one whole piece.
  if (image.GetWidth() < width_ || image.GetHeight() < height_) throw EInvalidGraphicOperation(SInvalidImageSize);
  int first = GetCount();
  // Leftover columns are dropped: a 40-wide image in a 16-wide list gives 2 pieces and loses 8
  // columns. Only the first height_ rows are read.
  int pieces = image.GetWidth() / width_;
  for (int i = 0; i < pieces; ++i) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    {
      PixelAccess px(s);
      for (int y = 0; y < height_; ++y) {
        // Piece i starts at column i * width_ of the source row.
        const uint32_t* src = image.ScanLine(y) + i * width_;
        uint32_t* out = px.Row(y);
        // transparentAt is given whole-image coordinates. Opaque pixels get alpha 0xFF forced on;
        // transparent ones become 0.
        for (int x = 0; x < width_; ++x) out[x] = transparentAt(i * width_ + x, y) ? 0u : (src[x] | 0xFF000000u);
      }
    }
    // PixelAccess has gone out of scope before cairo is told the pixels changed.
    cairo_surface_mark_dirty(s);
    images_.push_back(s);
  }
  Changed();
  // first is the count before the pieces were added, so it is the index of the first new image.
  return first;
}

int TImageList::Add(const TBitmap& image, const TBitmap* mask) {
  // With no mask, or an empty one, every pixel is opaque.
  if (!mask || mask->GetEmpty()) return AddPieces(image, [](int, int) { return false; });
  return AddPieces(image, [mask](int x, int y) {
    TColor m = mask->GetPixel(x, y);
    // Black, and a pixel reading -1, count as opaque.
    return m != -1 && (m & 0xFFFFFF) != 0;
  });
}

int TImageList::AddMasked(const TBitmap& image, TColor maskColor) {
  // clDefault takes the bottom-left pixel of the whole image, not of each piece.
  TColor key = maskColor == clDefault ? GlyphTransparentColor(image) : ColorToRGB(maskColor);
  // A pixel is transparent only when it equals the key exactly; image is captured by reference and
  // used only while AddPieces runs.
  return AddPieces(image, [&image, key](int x, int y) { return image.GetPixel(x, y) == key; });
}

void TImageList::Delete(int index) {
  CheckIndex(index);
  cairo_surface_destroy(images_[static_cast<size_t>(index)]);
  // Images after index move down by one.
  images_.erase(images_.begin() + index);
  Changed();
}

void TImageList::Clear() {
  // Clearing an empty list returns early and fires no notification.
  if (images_.empty()) return;
  for (cairo_surface_t* s : images_) cairo_surface_destroy(s);
  images_.clear();
  Changed();
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled) const {
  CheckIndex(index);
  cairo_surface_t* image = images_[static_cast<size_t>(index)];
  TRect source = Rect(0, 0, width_, height_);
  if (enabled) {
    // The destination has the same size as the source, so the image is copied unscaled.
    canvas.StretchSurface(image, source, Bounds(x, y, width_, height_));
    return;
  }
  // The embossed surface is built on every disabled draw and destroyed right after it.
  cairo_surface_t* disabled = CreateDisabledSurface(image);
  canvas.StretchSurface(disabled, source, Bounds(x, y, width_, height_));
  cairo_surface_destroy(disabled);
}

void TImageList::GetBitmap(int index, TBitmap& dest) const {
  CheckIndex(index);
  dest.SetSize(width_, height_);
  TCanvas& c = dest.GetCanvas();
  // The background is filled first, so the image's transparent pixels show clBtnFace.
  c.GetBrush().SetStyle(bsSolid);
  c.GetBrush().SetColor(clBtnFace);
  c.FillRect(Rect(0, 0, width_, height_));
  Draw(c, 0, 0, index, true);
}

}  // namespace ui
