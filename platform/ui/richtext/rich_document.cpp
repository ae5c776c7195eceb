// Editing operations of the rich-text document: locating positions, splitting and
// merging runs and paragraphs, and keeping every paragraph in normal form.
#include "ui/richtext/rich_document.h"

#include <algorithm>
#include <utility>

#include "ui/richtext/utf8.h"

namespace ui {

namespace {

using TRuns = std::vector<TTextRun>;

// Normal form: no empty runs unless the paragraph is empty (then exactly one,
// the first of those it had, or one in fallback when it had none), equal
// neighbours merged.
void Normalize(TRichParagraph& para, const TCharFormat& fallback) {
  // Runs are moved only when they have text. When the result is empty, no run was moved, so
  // para.Runs.front() below is still intact.
  TRuns runs;
  for (auto& run : para.Runs) {
    if (run.Text.empty()) continue;
    // Empty runs are skipped before the comparison, so bold "ab", plain "" and bold "c" become one
    // bold "abc".
    if (!runs.empty() && runs.back().Format == run.Format) {
      runs.back().Text += run.Text;
    } else {
      runs.push_back(std::move(run));
    }
  }
  if (runs.empty()) {
    TTextRun empty{{}, para.Runs.empty() ? fallback : para.Runs.front().Format};
    runs.push_back(std::move(empty));
  }
  para.Runs = std::move(runs);
}

// Splits runs so that one starts at offset; returns its index (runs.size() at the end).
size_t SplitRuns(TRuns& runs, size_t offset) {
  // Offsets count code points. For example, runs "abc" and "de" split at offset 4 into "abc", "d"
  // and "e", returning 2. Offset 3 returns 1 with no split, and an offset past the end returns
  // runs.size().
  size_t at = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (offset == at) return i;
    const size_t length = utf8::Length(runs[i].Text);
    if (offset < at + length) {
      const size_t cut = utf8::ByteOffset(runs[i].Text, offset - at);
      TTextRun tail{runs[i].Text.substr(cut), runs[i].Format};
      runs[i].Text.resize(cut);
      runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
      return i + 1;
    }
    at += length;
  }
  return runs.size();
}

// The runs of para before offset and from offset on, without empty runs.
std::pair<TRuns, TRuns> CutParagraph(const TRichParagraph& para, size_t offset) {
  TRuns runs = para.Runs;
  const size_t split = SplitRuns(runs, offset);
  TRuns left, right;
  for (size_t i = 0; i < runs.size(); ++i) {
    // Splitting can leave empty pieces, and these are dropped. An empty paragraph gives two empty
    // vectors.
    if (runs[i].Text.empty()) continue;
    (i < split ? left : right).push_back(std::move(runs[i]));
  }
  return {std::move(left), std::move(right)};
}

// Text made fit for a run: valid UTF-8 without control characters except TAB and
// the line-break character.
std::string CleanRunText(std::string_view text) {
  // Because the text is sanitized first, every byte of 0x80 or more belongs to a valid sequence
  // and is kept. Only ASCII control bytes and DEL are dropped, and CR and LF are among them.
  std::string valid = utf8::Sanitize(text);
  std::string out;
  out.reserve(valid.size());
  for (char c : valid) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\t' && c != kLineBreakChar) continue;
    if (byte == 0x7F) continue;
    out += c;
  }
  return out;
}

// Splits text at CR, LF and CR LF.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // CR LF counts as one break. For example, "a\r\nb\rc\n" gives "a", "b", "c" and "". A trailing
    // break yields an empty last line, and empty text yields one empty line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

std::string TRichParagraph::Text() const {
  std::string text;
  for (const auto& run : Runs) text += run.Text;
  return text;
}

size_t TRichParagraph::Length() const {
  size_t length = 0;
  for (const auto& run : Runs) length += utf8::Length(run.Text);
  return length;
}

// The document always has at least one paragraph, and each paragraph has at least one run. Locate,
// Length and Runs.front() rely on this.
TRichDocument::TRichDocument() { Clear(); }

void TRichDocument::SetDefAttributes(const TCharFormat& format) {
  defAttributes_ = format;
  defAttributes_.SizeHalfPoints =
      std::clamp(defAttributes_.SizeHalfPoints, kMinFontHalfPoints, kMaxFontHalfPoints);
}

void TRichDocument::Clear() {
  paragraphs_.assign(1, TRichParagraph{{}, {TTextRun{{}, defAttributes_}}});
}

void TRichDocument::Assign(std::vector<TRichParagraph> paragraphs) {
  // An empty vector would break the one-paragraph rule, so it is turned into Clear.
  if (paragraphs.empty()) {
    Clear();
    return;
  }
  for (auto& para : paragraphs) {
    for (auto& run : para.Runs) run.Text = CleanRunText(run.Text);
    Normalize(para, defAttributes_);
  }
  paragraphs_ = std::move(paragraphs);
}

std::string TRichDocument::GetText() const {
  std::string text;
  for (size_t i = 0; i < paragraphs_.size(); ++i) {
    if (i > 0) text += '\n';
    for (const auto& run : paragraphs_[i].Runs) text += run.Text;
  }
  // Line breaks inside a paragraph also become LF, so passing this text to SetText makes each of
  // them a paragraph break.
  std::replace(text.begin(), text.end(), kLineBreakChar, '\n');
  return text;
}

void TRichDocument::SetText(std::string_view text) {
  std::vector<TRichParagraph> paragraphs;
  for (std::string_view line : SplitLines(text)) {
    paragraphs.push_back(TRichParagraph{{}, {TTextRun{std::string(line), defAttributes_}}});
  }
  Assign(std::move(paragraphs));
}

size_t TRichDocument::Length() const {
  // Each paragraph break counts as one position, so "ab" and "c" give 2 + 1 + 1 = 4. The
  // subtraction relies on paragraphs_ never being empty.
  size_t length = paragraphs_.size() - 1;
  for (const auto& para : paragraphs_) length += para.Length();
  return length;
}

std::string TRichDocument::GetTextRange(size_t start, size_t count) const {
  const std::string text = GetText();
  // Positions are code points of GetText, where each break is one LF, which matches Length.
  const size_t from = utf8::ByteOffset(text, start);
  const size_t to = utf8::ByteOffset(text, start + std::min(count, Length()));
  return text.substr(from, to - from);
}

TRichDocument::TLocation TRichDocument::Locate(size_t pos) const {
  for (size_t i = 0; i < paragraphs_.size(); ++i) {
    const size_t length = paragraphs_[i].Length();
    // An offset equal to the length is the end of that paragraph, before its break. A position
    // past the document is clamped to the end of the last paragraph. With "ab" and "c", 2 gives
    // {0,2}, 3 gives {1,0} and 9 gives {1,1}.
    if (pos <= length || i + 1 == paragraphs_.size()) return {i, std::min(pos, length)};
    pos -= length + 1;
  }
  return {0, 0};  // not reached: there is always a paragraph
}

void TRichDocument::InsertText(size_t pos, std::string_view text) {
  // Typed text continues the format of the character before pos, or of the paragraph's first run
  // at its start.
  InsertText(pos, text, InsertionFormat(pos));
}

void TRichDocument::InsertText(size_t pos, std::string_view text, const TCharFormat& format) {
  if (text.empty()) return;
  const TLocation at = Locate(pos);
  TRichParagraph& para = paragraphs_[at.paragraph];
  auto [left, right] = CutParagraph(para, at.offset);
  const std::vector<std::string_view> lines = SplitLines(text);

  // The first line joins the text before pos. With only one line, the right part follows, and
  // Normalize merges runs of equal format.
  left.push_back(TTextRun{CleanRunText(lines.front()), format});
  if (lines.size() == 1) {
    para.Runs = std::move(left);
    for (auto& run : right) para.Runs.push_back(std::move(run));
    Normalize(para, format);
    return;
  }
  std::vector<TRichParagraph> added;
  for (size_t i = 1; i < lines.size(); ++i) {
    // New paragraphs copy para's paragraph format, and the last one receives the text after pos.
    // For example, inserting "X\nY" at 2 in "abcd" gives "abX" and "Ycd".
    TRichParagraph next{para.Format, {TTextRun{CleanRunText(lines[i]), format}}};
    if (i + 1 == lines.size()) {
      for (auto& run : right) next.Runs.push_back(std::move(run));
    }
    Normalize(next, format);
    added.push_back(std::move(next));
  }
  // para is replaced only now, after right has been moved into the last new paragraph.
  para.Runs = std::move(left);
  Normalize(para, format);
  paragraphs_.insert(paragraphs_.begin() + static_cast<std::ptrdiff_t>(at.paragraph) + 1,
                     std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
}

void TRichDocument::DeleteText(size_t pos, size_t count) {
  const size_t length = Length();
  pos = std::min(pos, length);
  // Clamped against the remaining length, so pos + count can neither pass the end nor overflow.
  count = std::min(count, length - pos);
  if (count == 0) return;
  // Read before anything changes. The format of the first deleted character is kept if the
  // paragraph ends up empty.
  const TCharFormat fallback = CharFormatAt(pos);
  const TLocation from = Locate(pos);
  const TLocation to = Locate(pos + count);
  TRichParagraph& first = paragraphs_[from.paragraph];
  const TRichParagraph& last = paragraphs_[to.paragraph];
  TRuns left = CutParagraph(first, from.offset).first;
  // Both cuts copy runs, and right is taken before first.Runs is replaced. When both ends lie in
  // one paragraph, last and first are the same object.
  TRuns right = CutParagraph(last, to.offset).second;
  // A deletion that starts at a paragraph's start and crosses a break keeps the last paragraph's
  // format. For example, deleting 4 from 0 in "ab"/"cd" leaves "d" with the second paragraph's
  // format.
  if (to.paragraph != from.paragraph && from.offset == 0) first.Format = last.Format;
  first.Runs = std::move(left);
  for (auto& run : right) first.Runs.push_back(std::move(run));
  Normalize(first, fallback);
  // Removes the paragraphs merged into first. The range is empty when both ends share a paragraph.
  paragraphs_.erase(paragraphs_.begin() + static_cast<std::ptrdiff_t>(from.paragraph) + 1,
                    paragraphs_.begin() + static_cast<std::ptrdiff_t>(to.paragraph) + 1);
}

void TRichDocument::ReplaceText(size_t pos, size_t count, std::string_view text) {
  // Taken before the deletion, so replacement text gets the format of the first replaced
  // character. With empty text only the deletion happens, since InsertText returns on empty text.
  const TCharFormat format = count > 0 ? CharFormatAt(pos) : InsertionFormat(pos);
  DeleteText(pos, count);
  InsertText(pos, text, format);
}

TCharFormat TRichDocument::CharFormatAt(size_t pos) const {
  const TLocation at = Locate(pos);
  const TRichParagraph& para = paragraphs_[at.paragraph];
  size_t start = 0;
  for (const auto& run : para.Runs) {
    const size_t length = utf8::Length(run.Text);
    if (at.offset < start + length) return run.Format;
    start += length;
  }
  return para.Runs.back().Format;
}

TCharFormat TRichDocument::InsertionFormat(size_t pos) const {
  const TLocation at = Locate(pos);
  if (at.offset == 0) return paragraphs_[at.paragraph].Runs.front().Format;
  // pos - 1 cannot underflow here, because a non-zero offset means pos is at least 1.
  return CharFormatAt(pos - 1);
}

TCharAttributes TRichDocument::GetCharFormat(size_t start, size_t count,
                                             TCharFormat& format) const {
  const size_t length = Length();
  start = std::min(start, length);
  count = std::min(count, length - start);
  if (count == 0) {
    format = InsertionFormat(start);
    // An empty range reports the insertion format, with every attribute shared.
    return kAllCharAttributes;
  }
  const size_t end = start + count;
  TCharAttributes shared = kAllCharAttributes;
  bool first = true;
  size_t paraStart = 0;
  for (const auto& para : paragraphs_) {
    if (paraStart > end) break;
    size_t runStart = paraStart;
    for (const auto& run : para.Runs) {
      const size_t runEnd = runStart + utf8::Length(run.Text);
      // A run counts when it overlaps the range; an empty paragraph when its
      // position lies inside it.
      const bool counts = run.Text.empty() ? (runStart >= start && runStart < end)
                                           : (runStart < end && runEnd > start);
      if (counts) {
        if (first) {
          format = run.Format;
          first = false;
        } else {
          shared &= EqualCharAttributes(format, run.Format);
        }
      }
      runStart = runEnd;
    }
    paraStart = runStart + 1;
  }
  // For example, in "ab"/"cd", start 2 with count 1 covers only the break, so no run counts.
  if (first) format = CharFormatAt(start);  // the range holds only a paragraph break
  return shared;
}

void TRichDocument::ApplyCharFormat(size_t start, size_t count, const TCharFormat& format,
                                    TCharAttributes mask) {
  const size_t length = Length();
  start = std::min(start, length);
  count = std::min(count, length - start);
  if (count == 0 || mask == 0) return;
  const size_t end = start + count;
  TCharFormat clean = format;
  clean.SizeHalfPoints = std::clamp(clean.SizeHalfPoints, kMinFontHalfPoints, kMaxFontHalfPoints);
  size_t paraStart = 0;
  for (auto& para : paragraphs_) {
    if (paraStart > end) break;
    const size_t paraLength = para.Length();
    if (paraLength == 0) {
      // The loop stops only once paraStart passes end, so an empty paragraph anywhere from start
      // up to and including end is formatted.
      if (paraStart >= start) AssignCharAttributes(para.Runs.front().Format, clean, mask);
    } else if (paraStart + paraLength > start && paraStart < end) {
      const size_t from = start > paraStart ? start - paraStart : 0;
      // These are offsets within the paragraph. For example, a paragraph at 5 of length 4 and the
      // range 3 to 7 give from 0 and to 2.
      const size_t to = std::min(end - paraStart, paraLength);
      const size_t first = SplitRuns(para.Runs, from);
      // The split at to only inserts runs after index first, so first stays valid.
      const size_t last = SplitRuns(para.Runs, to);
      for (size_t i = first; i < last; ++i) AssignCharAttributes(para.Runs[i].Format, clean, mask);
      Normalize(para, clean);
    }
    paraStart += paraLength + 1;
  }
}

int TRichDocument::ParagraphAt(size_t pos) const {
  return static_cast<int>(Locate(pos).paragraph);
}

size_t TRichDocument::ParagraphStart(int index) const {
  size_t start = 0;
  // The index is clamped to the existing paragraphs. For example, -2 gives 0, and an index past
  // the last gives the last paragraph's start.
  const size_t count = std::min(static_cast<size_t>(std::max(index, 0)), paragraphs_.size() - 1);
  for (size_t i = 0; i < count; ++i) start += paragraphs_[i].Length() + 1;
  return start;
}

void TRichDocument::ParagraphRange(size_t start, size_t count, int& first, int& last) const {
  const TLocation from = Locate(start);
  const TLocation to = Locate(start + count);
  first = static_cast<int>(from.paragraph);
  last = static_cast<int>(to.paragraph);
  // A range that ends exactly at a later paragraph's start leaves that paragraph out. For example,
  // 0 to 3 in "ab"/"cd" covers only paragraph 0.
  if (last > first && to.offset == 0) --last;
}

TParaAttributes TRichDocument::GetParaFormat(size_t start, size_t count,
                                             TParaFormat& format) const {
  int first, last;
  ParagraphRange(start, count, first, last);
  format = paragraphs_[first].Format;
  TParaAttributes shared = kAllParaAttributes;
  for (int i = first + 1; i <= last; ++i) shared &= EqualParaAttributes(format, paragraphs_[i].Format);
  return shared;
}

void TRichDocument::ApplyParaFormat(size_t start, size_t count, const TParaFormat& format,
                                    TParaAttributes mask) {
  TParaFormat clean = format;
  clean.LeftIndent = std::clamp(clean.LeftIndent, -kMaxIndentTwips, kMaxIndentTwips);
  clean.RightIndent = std::clamp(clean.RightIndent, -kMaxIndentTwips, kMaxIndentTwips);
  clean.FirstIndent = std::clamp(clean.FirstIndent, -kMaxIndentTwips, kMaxIndentTwips);
  int first, last;
  ParagraphRange(start, count, first, last);
  for (int i = first; i <= last; ++i) AssignParaAttributes(paragraphs_[i].Format, clean, mask);
}

}  // namespace ui
