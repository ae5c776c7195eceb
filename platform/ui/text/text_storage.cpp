// Plain-text storage of the edit controls and the default undo copy of a range.
#include "ui/text/text_storage.h"

#include <algorithm>

#include "ui/richtext/utf8.h"

namespace ui {

// Reserves the byte count, which is never less than the number of code points. utf8::Decode
// advances pos past each sequence.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) out.push_back(utf8::Decode(text, pos));
  return out;
}

// The code point count is a lower bound on the bytes needed.
std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) utf8::Append(out, c);
  return out;
}

// Binary search for the last paragraph starting at or before pos. mid rounds up so that lo = mid
// always progresses. Positions past the end give the last paragraph.
int TTextStorage::ParagraphAt(size_t pos) const {
  int lo = 0;
  int hi = ParagraphCount() - 1;
  while (lo < hi) {
    int mid = (lo + hi + 1) / 2;
    if (ParagraphStart(mid) <= pos) lo = mid; else hi = mid - 1;
  }
  return lo;
}

// The default copy keeps text only, which is all plain storage needs for Restore to put it back.
std::unique_ptr<TTextFragment> TTextStorage::Copy(size_t start, size_t count) const {
  return std::make_unique<TTextFragment>(TextRange(start, count));
}

void TTextStorage::Restore(size_t start, size_t count, const TTextFragment& fragment) {
  Replace(start, count, fragment.Text());
}

// start and count are clamped, so any range past the end reads as shorter or empty.
std::string TPlainTextStorage::TextRange(size_t start, size_t count) const {
  start = std::min(start, text_.size());
  count = std::min(count, text_.size() - start);
  return EncodeUtf8(std::u32string_view(text_).substr(start, count));
}

// The whole text is re-indexed after every replacement.
void TPlainTextStorage::Replace(size_t start, size_t count, std::string_view text) {
  start = std::min(start, text_.size());
  count = std::min(count, text_.size() - start);
  text_.replace(start, count, DecodeUtf8(text));
  IndexLines();
}

void TPlainTextStorage::IndexLines() {
  lineStarts_.assign(1, 0);
  // Single-line storage keeps one paragraph even if the text holds '\n'.
  if (!multiLine_) return;
  for (size_t i = 0; i < text_.size(); ++i)
    if (text_[i] == U'\n') lineStarts_.push_back(i + 1);
}

size_t TPlainTextStorage::ParagraphStart(int index) const {
  // Indexes below 0 give 0, and indexes past the last paragraph give the text's length.
  if (index <= 0) return 0;
  if (index >= ParagraphCount()) return text_.size();
  return lineStarts_[static_cast<size_t>(index)];
}

std::string TPlainTextStorage::ParagraphText(int index) const {
  size_t start = ParagraphStart(index);
  // Subtracting one drops the '\n' that ends every paragraph but the last.
  size_t end = index + 1 < ParagraphCount() ? ParagraphStart(index + 1) - 1 : text_.size();
  return EncodeUtf8(std::u32string_view(text_).substr(start, end - start));
}

}  // namespace ui
