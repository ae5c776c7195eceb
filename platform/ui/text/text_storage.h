// The text an edit control holds, as the shared editing core sees it: a sequence of
// code points with paragraph breaks ('\n'), read and replaced by position. Plain
// edits and memos keep UTF-32 text; the rich edit keeps its rich-text document
// behind the same interface, so caret, selection, clipboard and undo work the same
// on both.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// A copy of a stretch of text that can be put back exactly (undo). The plain form
// holds the text; storages with formatting derive and keep their attributes too.
class TTextFragment {
 public:
  explicit TTextFragment(std::string text) : text_(std::move(text)) {}
  virtual ~TTextFragment() = default;
  const std::string& Text() const { return text_; }

 private:
  std::string text_;  // UTF-8
};

class TTextStorage {
 public:
  virtual ~TTextStorage() = default;
  // Length in code points; a paragraph break counts as one.
  virtual size_t Length() const = 0;
  // UTF-8 text of count code points from start (clamped); breaks as '\n'.
  virtual std::string TextRange(size_t start, size_t count) const = 0;
  std::string Text() const { return TextRange(0, Length()); }
  // The code point at pos, or 0 past the end.
  virtual char32_t CharAt(size_t pos) const = 0;
  // Replaces count code points from start with UTF-8 text.
  virtual void Replace(size_t start, size_t count, std::string_view text) = 0;

  virtual int ParagraphCount() const = 0;
  virtual size_t ParagraphStart(int index) const = 0;
  // The paragraph's text without its break, as it is shown.
  virtual std::string ParagraphText(int index) const = 0;
  int ParagraphAt(size_t pos) const;

  // Undo support: a copy of a range, and putting one back in place of a range.
  virtual std::unique_ptr<TTextFragment> Copy(size_t start, size_t count) const;
  virtual void Restore(size_t start, size_t count, const TTextFragment& fragment);
};

// Plain text. Multi-line storage breaks paragraphs at '\n'; single-line storage
// keeps every character in one paragraph (a line break pasted into a one-line edit
// is cut off before it gets here).
class TPlainTextStorage : public TTextStorage {
 public:
  explicit TPlainTextStorage(bool multiLine) : multiLine_(multiLine) { lineStarts_.push_back(0); }
  size_t Length() const override { return text_.size(); }
  std::string TextRange(size_t start, size_t count) const override;
  char32_t CharAt(size_t pos) const override { return pos < text_.size() ? text_[pos] : 0; }
  void Replace(size_t start, size_t count, std::string_view text) override;
  int ParagraphCount() const override { return static_cast<int>(lineStarts_.size()); }
  size_t ParagraphStart(int index) const override;
  std::string ParagraphText(int index) const override;

 private:
  void IndexLines();

  bool multiLine_;
  std::u32string text_;
  std::vector<size_t> lineStarts_;  // where each paragraph starts; always at least one
};

// UTF-8 <-> UTF-32, ill-formed bytes read as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace ui
