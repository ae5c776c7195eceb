// TClipboard: host text and in-process bitmaps.
#include "ui/controls/clipboard.h"

#include "ui/controls/window_system.h"

namespace ui {

TClipboard::TClipboard() = default;
TClipboard::~TClipboard() = default;

// A function-local static, so the one clipboard is built on the first call and every later call
// returns the same object for the rest of the process.
TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}

bool TClipboard::HasFormat(unsigned format) const {
  switch (format) {
    case CF_TEXT:
    // Text counts only while no bitmap is held and the host's text is not empty, so a held bitmap
    // hides any text the host still reports.
    case CF_UNICODETEXT: return !bitmap_ && !CurrentHost().ClipboardText().empty();
    case CF_BITMAP: return bitmap_ != nullptr;
    default: return false;
  }
}

void TClipboard::Clear() {
  bitmap_.reset();
  CurrentHost().SetClipboardText("");
}

// While a bitmap is held this returns an empty string without asking the host.
std::string TClipboard::AsText() const { return bitmap_ ? std::string() : CurrentHost().ClipboardText(); }

void TClipboard::SetAsText(const std::string& text) {
  bitmap_.reset();
  CurrentHost().SetClipboardText(text);
}

bool TClipboard::GetBitmap(TBitmap& dest) const {
  if (!bitmap_) return false;
  dest.Assign(*bitmap_);
  return true;
}

void TClipboard::SetBitmap(const TBitmap& bitmap) {
  // The copy is made before anything else changes, so an Assign that throws leaves both the host
  // text and the old bitmap as they were.
  auto copy = std::make_unique<TBitmap>();
  copy->Assign(bitmap);
  CurrentHost().SetClipboardText("");
  bitmap_ = std::move(copy);
}

void TClipboard::AssignPicture(const TPicture& picture) {
  auto* bmp = dynamic_cast<TBitmap*>(picture.GetGraphic());
  // A graphic that is not a TBitmap, or an empty one, clears both formats instead.
  if (!bmp || bmp->GetEmpty()) {
    Clear();
    return;
  }
  SetBitmap(*bmp);
}

bool TClipboard::AssignToPicture(TPicture& picture) const {
  if (!bitmap_) return false;
  picture.SetBitmap(bitmap_.get());
  return true;
}

}  // namespace ui
