// The rich-text document a rich edit displays: a list of paragraphs, each a list
// of runs of UTF-8 text with one character format per run.
//
// Positions count code points; the break between two paragraphs counts as one
// character, and the last paragraph has no break after it (an RTF document whose
// every paragraph ends with \par therefore ends with an empty paragraph, and its
// plain text ends with a line feed). A soft line break inside a paragraph is the
// character U+000B. Positions past the end are clamped to the end, as a rich
// edit clamps its selection.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ui/richtext/text_format.h"

namespace ui {

// The character the model keeps for a line break inside a paragraph (RTF \line).
constexpr char kLineBreakChar = '\v';

struct TTextRun {
  std::string Text;  // UTF-8; no paragraph breaks
  TCharFormat Format;
  bool operator==(const TTextRun&) const = default;
};

// A paragraph always has at least one run; only an empty paragraph has an empty
// run, which carries the attributes text typed there will get. Neighbouring runs
// differ in format.
struct TRichParagraph {
  TParaFormat Format;
  std::vector<TTextRun> Runs;
  std::string Text() const;
  size_t Length() const;  // in code points
  bool operator==(const TRichParagraph&) const = default;
};

class TRichDocument {
 public:
  TRichDocument();

  // Attributes of text in an empty document and of text set as plain text.
  const TCharFormat& DefAttributes() const { return defAttributes_; }
  void SetDefAttributes(const TCharFormat& format);

  // One empty paragraph in the default attributes.
  void Clear();
  // Replaces the content; the paragraphs are brought into the model's normal
  // form (empty runs dropped, equal neighbours merged, text made valid UTF-8).
  void Assign(std::vector<TRichParagraph> paragraphs);

  const std::vector<TRichParagraph>& Paragraphs() const { return paragraphs_; }
  int ParagraphCount() const { return static_cast<int>(paragraphs_.size()); }
  const TRichParagraph& Paragraph(int index) const { return paragraphs_.at(index); }

  // The plain text: paragraphs joined by line feeds, line breaks as line feeds.
  std::string GetText() const;
  // Replaces the content with text (CR, LF or CR LF end a paragraph) in the
  // default attributes and the default paragraph format.
  void SetText(std::string_view text);
  size_t Length() const;
  // count characters of plain text from start.
  std::string GetTextRange(size_t start, size_t count) const;

  // Inserts text at pos in the attributes text typed there gets (InsertionFormat)
  // or in the given ones. CR, LF and CR LF start a new paragraph that takes the
  // paragraph format of the one split; other control characters except TAB and
  // U+000B are dropped and ill-formed UTF-8 becomes U+FFFD.
  void InsertText(size_t pos, std::string_view text);
  void InsertText(size_t pos, std::string_view text, const TCharFormat& format);
  // Removes count characters from pos. When a paragraph break goes, the joined
  // paragraph keeps the format of the first one, unless nothing of the first one
  // remains (then it keeps the second's).
  void DeleteText(size_t pos, size_t count);
  // Replaces count characters from pos with text in the attributes of the first
  // replaced character (of the insertion point when count is 0).
  void ReplaceText(size_t pos, size_t count, std::string_view text);

  // Attributes of the character that starts at pos (of the last character of the
  // paragraph when pos is at its end).
  TCharFormat CharFormatAt(size_t pos) const;
  // Attributes typed text gets at pos: those of the character before pos in the
  // same paragraph, or of the character at pos at the start of a paragraph.
  TCharFormat InsertionFormat(size_t pos) const;
  // Sets format to the attributes of the first character of the range and returns
  // the attributes all its characters share; for an empty range, the insertion
  // attributes and every attribute.
  TCharAttributes GetCharFormat(size_t start, size_t count, TCharFormat& format) const;
  // Sets the attributes mask selects on every character of the range. An empty
  // paragraph inside the range takes them too, for the text typed there later.
  void ApplyCharFormat(size_t start, size_t count, const TCharFormat& format, TCharAttributes mask);

  // Index of the paragraph holding pos, and the position of a paragraph's start.
  int ParagraphAt(size_t pos) const;
  size_t ParagraphStart(int index) const;
  // The paragraphs a range touches (a range ending right after a paragraph break
  // does not touch the paragraph after it).
  void ParagraphRange(size_t start, size_t count, int& first, int& last) const;
  // As GetCharFormat/ApplyCharFormat, for the paragraphs the range touches.
  TParaAttributes GetParaFormat(size_t start, size_t count, TParaFormat& format) const;
  void ApplyParaFormat(size_t start, size_t count, const TParaFormat& format, TParaAttributes mask);

 private:
  struct TLocation {
    size_t paragraph;
    size_t offset;  // code points from the paragraph's start
  };
  TLocation Locate(size_t pos) const;

  TCharFormat defAttributes_;
  std::vector<TRichParagraph> paragraphs_;
};

}  // namespace ui
