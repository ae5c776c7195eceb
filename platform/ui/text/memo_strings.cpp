// TMemoStrings: line access to a multi-line edit's text.
#include "ui/text/memo_strings.h"

#include "ui/text/custom_edit.h"

namespace ui {

int TMemoStrings::Count() const {
  const TTextStorage& s = edit_.EditCore().Storage();
  int n = s.ParagraphCount();
  // The storage always reports at least one paragraph; one that starts at the very end is the
  // empty line after a final break. So "a\nb\n" gives three paragraphs and a count of two, and an
  // empty text gives one paragraph and a count of zero.
  if (s.ParagraphStart(n - 1) == s.Length()) --n;  // the empty line after the last break
  return n;
}

// The caller passes the count so that Get, Put and Delete each compute Count() only once per call.
void TMemoStrings::CheckIndex(int index, int count) const {
  if (index < 0 || index >= count) Error("List index out of bounds (%d)", index);
}

std::string TMemoStrings::Get(int index) const {
  CheckIndex(index, Count());
  return edit_.EditCore().Storage().ParagraphText(index);
}

void TMemoStrings::ReplaceRange(size_t start, size_t count, const std::string& text) {
  TTextEditCore& core = edit_.EditCore();
  // The range becomes the core's selection, and the selection is replaced through the core rather
  // than by writing to the storage directly.
  core.SetSelection(start, start + count);
  core.ReplaceSelection(text, false);
}

void TMemoStrings::Put(int index, const std::string& s) {
  CheckIndex(index, Count());
  const TTextStorage& st = edit_.EditCore().Storage();
  size_t start = st.ParagraphStart(index);
  size_t end = index + 1 < st.ParagraphCount() ? st.ParagraphStart(index + 1) - 1 : st.Length();
  ReplaceRange(start, end - start, s);
}

void TMemoStrings::Insert(int index, const std::string& s) {
  if (index < 0 || index > Count()) Error("List index out of bounds (%d)", index);
  const TTextStorage& st = edit_.EditCore().Storage();
  // When the index names an existing paragraph, the new line goes in front of it. "a\nb\n" with
  // Insert(2, "c") writes "c\n" into the trailing empty paragraph, giving "a\nb\nc\n". An index
  // past every paragraph only occurs when there is no final break, so "a\nb" with Insert(2, "c")
  // appends "\nc".
  if (index < st.ParagraphCount()) {
    ReplaceRange(st.ParagraphStart(index), 0, s + "\n");
  } else {
    ReplaceRange(st.Length(), 0, "\n" + s);
  }
}

void TMemoStrings::Delete(int index) {
  CheckIndex(index, Count());
  const TTextStorage& st = edit_.EditCore().Storage();
  size_t start = st.ParagraphStart(index);
  // Any line but the last is removed together with its own trailing break.
  if (index + 1 < st.ParagraphCount()) {
    ReplaceRange(start, st.ParagraphStart(index + 1) - start, "");
  } else {
    // The last line takes the break before it along.
    size_t from = start > 0 ? start - 1 : 0;
    ReplaceRange(from, st.Length() - from, "");
  }
}

void TMemoStrings::Clear() { edit_.SetText(std::string()); }

void TMemoStrings::SetText(std::string_view text) { edit_.SetText(std::string(text)); }

}  // namespace ui
