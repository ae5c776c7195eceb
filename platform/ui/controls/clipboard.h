// TClipboard: text, shared with the desktop through the host, and bitmaps, kept
// inside the process (format CF_BITMAP). Putting one format on the clipboard
// replaces what was there before.
#pragma once

#include <memory>
#include <string>

#include "rtl/classes.h"
#include "ui/graphics/bitmap.h"
#include "ui/graphics/picture.h"

namespace ui {

enum : unsigned { CF_TEXT = 1, CF_BITMAP = 2, CF_UNICODETEXT = 13 };

class TClipboard : public rtl::TObject {
 public:
  TClipboard();
  ~TClipboard() override;

  bool HasFormat(unsigned format) const;
  void Clear();
  std::string AsText() const;
  void SetAsText(const std::string& text);
  // A copy of the clipboard's bitmap; EInvalidOperation "Clipboard does not support
  // Bitmaps" style errors are avoided: without a bitmap, dest is left as it was and
  // false is returned.
  bool GetBitmap(TBitmap& dest) const;
  void SetBitmap(const TBitmap& bitmap);
  // The picture's graphic (a bitmap) goes on the clipboard; an empty picture clears it.
  void AssignPicture(const TPicture& picture);
  // The clipboard's bitmap into picture; false (picture untouched) without one.
  bool AssignToPicture(TPicture& picture) const;

 private:
  std::unique_ptr<TBitmap> bitmap_;  // the bitmap format, inside this process
};

// The process's clipboard.
TClipboard* Clipboard();

}  // namespace ui
