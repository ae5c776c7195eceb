// TImageList: a list of images of one fixed size (small glyphs such as the grid's
// row indicators), each with its own transparency, drawn normally or disabled.
#pragma once

#include <cairo.h>

#include <vector>

#include "ui/graphics/bitmap.h"
#include "ui/graphics/canvas.h"
#include "ui/graphics/graphics_object.h"

namespace ui {

class TImageList : public TGraphicsObject {
 public:
  static const TClassInfo& ClassInfo();
  const TClassInfo& GetClassInfo() const override { return ClassInfo(); }

  explicit TImageList(int width = 16, int height = 16);
  ~TImageList() override;
  TImageList(const TImageList&) = delete;
  TImageList& operator=(const TImageList&) = delete;

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  // Changing the size removes every image.
  void SetSize(int width, int height);
  int GetCount() const { return static_cast<int>(images_.size()); }

  // Adds the images in image, cut into Width-wide pieces from the left; a mask's
  // white (non-black) pixels are transparent. Returns the index of the first image
  // added. An image narrower or lower than the list's size raises
  // EInvalidGraphicOperation "Invalid image size".
  int Add(const TBitmap& image, const TBitmap* mask);
  // As Add, with the pixels of maskColor transparent (clDefault: the bottom-left pixel).
  int AddMasked(const TBitmap& image, TColor maskColor);
  void Delete(int index);
  void Clear();

  // Draws image index with its top-left at (x, y); disabled images are embossed.
  // An index outside the list raises EInvalidGraphicOperation "Invalid ImageList Index".
  void Draw(TCanvas& canvas, int x, int y, int index, bool enabled = true) const;
  // Copies image index into dest over a clBtnFace background.
  void GetBitmap(int index, TBitmap& dest) const;

 private:
  void CheckIndex(int index) const;
  int AddPieces(const TBitmap& image, const std::function<bool(int x, int y)>& transparentAt);

  int width_;
  int height_;
  std::vector<cairo_surface_t*> images_;  // ARGB32, alpha 0 where transparent
};

}  // namespace ui
