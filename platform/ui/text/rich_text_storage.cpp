// TRichTextStorage: editing the rich-text document by position, with formatted undo copies.
#include "ui/text/rich_text_storage.h"

#include <algorithm>

#include "ui/richtext/utf8.h"

namespace ui {

char32_t TRichTextStorage::CharAt(size_t pos) const {
  // Positions past the end give 0. Otherwise the one-character range is fetched and its UTF-8 is
  // decoded.
  if (pos >= doc_.Length()) return 0;
  std::string s = doc_.GetTextRange(pos, 1);
  size_t i = 0;
  return s.empty() ? 0 : utf8::Decode(s, i);
}

void TRichTextStorage::Replace(size_t start, size_t count, std::string_view text) {
  // A pending typing format is given to the new text; without one, the document's ReplaceText
  // chooses the format.
  if (insertFormat_) {
    doc_.DeleteText(start, count);
    doc_.InsertText(start, text, *insertFormat_);
  } else {
    doc_.ReplaceText(start, count, text);
  }
}

std::unique_ptr<TTextFragment> TRichTextStorage::Copy(size_t start, size_t count) const {
  std::vector<TRichParagraph> paras;
  // The end is clamped to the length and the start to the end, so an out-of-range copy becomes an
  // empty one at the end of the text.
  size_t end = std::min(start + count, doc_.Length());
  start = std::min(start, end);
  for (int p = doc_.ParagraphAt(start); p < doc_.ParagraphCount(); ++p) {
    const TRichParagraph& src = doc_.Paragraph(p);
    size_t pStart = doc_.ParagraphStart(p);
    // s and e are the copied range in character positions inside this paragraph.
    size_t s = std::max(start, pStart) - pStart;
    size_t e = std::min(end, pStart + src.Length()) - pStart;
    TRichParagraph out;
    out.Format = src.Format;
    size_t offset = 0;
    for (const TTextRun& run : src.Runs) {
      size_t len = utf8::Length(run.Text);
      size_t a = std::max(s, offset), b = std::min(e, offset + len);
      // A run is copied if it overlaps the range. For an empty range, the run holding the start is
      // kept as an empty piece, so the format at that point survives.
      if (a < b || (out.Runs.empty() && a == b && offset <= s && s <= offset + len)) {
        size_t from = utf8::ByteOffset(run.Text, a - offset);
        size_t to = utf8::ByteOffset(run.Text, b - offset);
        out.Runs.push_back({run.Text.substr(from, to - from), run.Format});
      }
      offset += len;
    }
    // A paragraph with nothing copied still gets one empty run with its first run's format.
    if (out.Runs.empty()) out.Runs.push_back({std::string(), src.Runs.empty() ? TCharFormat{} : src.Runs.front().Format});
    paras.push_back(std::move(out));
    if (end <= pStart + src.Length()) break;  // the range ends inside this paragraph
  }
  return std::make_unique<TRichTextFragment>(doc_.GetTextRange(start, end - start), std::move(paras));
}

void TRichTextStorage::Restore(size_t start, size_t count, const TTextFragment& fragment) {
  auto* rich = dynamic_cast<const TRichTextFragment*>(&fragment);
  if (!rich) {
    Replace(start, count, fragment.Text());
    return;
  }
  // The paragraphs are joined with "\n" written in the format of the run before the break.
  // Paragraph formats are applied only after all text is in, at the start recorded for each
  // paragraph, so inserting the breaks does not override them.
  doc_.DeleteText(start, count);
  size_t pos = start;
  std::vector<size_t> paraStarts;
  const auto& paras = rich->Paragraphs();
  for (size_t k = 0; k < paras.size(); ++k) {
    paraStarts.push_back(pos);
    TCharFormat last = paras[k].Runs.empty() ? doc_.InsertionFormat(pos) : paras[k].Runs.back().Format;
    for (const TTextRun& run : paras[k].Runs) {
      if (run.Text.empty()) continue;
      doc_.InsertText(pos, run.Text, run.Format);
      pos += utf8::Length(run.Text);
    }
    if (k + 1 < paras.size()) {
      doc_.InsertText(pos, "\n", last);
      ++pos;
    }
  }
  for (size_t k = 0; k < paras.size(); ++k)
    doc_.ApplyParaFormat(paraStarts[k], 0, paras[k].Format, kAllParaAttributes);
}

}  // namespace ui
