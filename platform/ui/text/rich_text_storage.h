// The rich edit's storage: its rich-text document behind the editing core's
// interface. Typed and pasted text takes the attributes of the insertion point, or
// the ones the user picked for it (bold switched on before typing); undo copies
// keep every run's attributes and every paragraph's format.
#pragma once

#include <optional>
#include <vector>

#include "ui/richtext/rich_document.h"
#include "ui/text/text_storage.h"

namespace ui {

class TRichTextFragment : public TTextFragment {
 public:
  TRichTextFragment(std::string text, std::vector<TRichParagraph> paragraphs)
      : TTextFragment(std::move(text)), paragraphs_(std::move(paragraphs)) {}
  // The paragraphs the range touches, cut to it; a break between two of them was
  // part of the range.
  const std::vector<TRichParagraph>& Paragraphs() const { return paragraphs_; }

 private:
  std::vector<TRichParagraph> paragraphs_;
};

class TRichTextStorage : public TTextStorage {
 public:
  TRichDocument& Document() { return doc_; }
  const TRichDocument& Document() const { return doc_; }

  // Attributes for the next insertion instead of the insertion point's; cleared by
  // the owner when the caret moves.
  void SetInsertFormat(std::optional<TCharFormat> format) { insertFormat_ = std::move(format); }
  const std::optional<TCharFormat>& InsertFormat() const { return insertFormat_; }

  size_t Length() const override { return doc_.Length(); }
  std::string TextRange(size_t start, size_t count) const override { return doc_.GetTextRange(start, count); }
  char32_t CharAt(size_t pos) const override;
  void Replace(size_t start, size_t count, std::string_view text) override;
  int ParagraphCount() const override { return doc_.ParagraphCount(); }
  size_t ParagraphStart(int index) const override { return doc_.ParagraphStart(index); }
  std::string ParagraphText(int index) const override { return doc_.Paragraph(index).Text(); }
  std::unique_ptr<TTextFragment> Copy(size_t start, size_t count) const override;
  void Restore(size_t start, size_t count, const TTextFragment& fragment) override;

 private:
  TRichDocument doc_;
  std::optional<TCharFormat> insertFormat_;
};

}  // namespace ui
