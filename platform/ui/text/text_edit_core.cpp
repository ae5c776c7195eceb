// TTextEditCore: selection, user edits within the limits, clipboard and undo.
#include "ui/text/text_edit_core.h"

#include <algorithm>
#include <glib.h>

#include "ui/controls/clipboard.h"
#include "ui/richtext/utf8.h"

namespace ui {

// Groups characters for WordLeft, WordRight and WordAt. A run ends where this answer changes, so
// "foo.bar" splits into "foo", "." and "bar". The underscore counts as a word character.
bool IsWordChar(char32_t c) {
  // Letters and digits of every script, and the marks that combine with them.
  auto u = static_cast<gunichar>(c);
  return c == U'_' || g_unichar_isalnum(u) || g_unichar_ismark(u);
}

namespace {
// Blanks never join a word. Word movement skips them, and WordAt groups them only with other
// blanks.
bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0 || c == 0x3000; }
// Line breaks: word movement and WordAt stop at them and never take them into a word.
bool IsBreak(char32_t c) { return c == U'\n' || c == U'\v'; }
}  // namespace

TTextEditCore::TTextEditCore(TTextStorage& storage) : storage_(storage) {}

// Anchor may lie after the caret (a backward selection); SelStart and SelLength order the two
// ends. Listeners are told only when an end actually moved, so setting the same range again causes
// no repaint.
void TTextEditCore::SetSelection(size_t anchor, size_t caret) {
  size_t n = Length();
  anchor = std::min(anchor, n);
  caret = std::min(caret, n);
  if (anchor == anchor_ && caret == caret_) return;
  anchor_ = anchor;
  caret_ = caret;
  SelectionChanged();
}

// Example: anchor 2, caret 5. MoveCaret(7, true) selects 2..7, while MoveCaret(7, false) collapses
// both ends to 7.
void TTextEditCore::MoveCaret(size_t pos, bool extend) { SetSelection(extend ? anchor_ : pos, pos); }

// Works in a fixed order: transform, then line breaks, then the limit. That way the limit counts
// the text exactly as it will be stored.
std::string TTextEditCore::PrepareInput(std::string_view text, bool applyLimit) const {
  std::string in(text);
  if (InputTransform) in = InputTransform(in);
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    // In multi-line mode "a\r\nb" and "a\rb" both become "a\nb". In single-line mode both give
    // "a".
    if (c == '\r' || c == '\n') {
      if (!multiLine_) break;  // a one-line edit takes the first line
      if (c == '\r' && i + 1 < in.size() && in[i + 1] == '\n') ++i;
      out += '\n';
      continue;
    }
    out += c;
  }
  // The room is the limit minus the text that stays once the selection is replaced. Example: limit
  // 10, length 8, selection 3: kept 5, room 5, so a 7-character paste keeps 5. The cut counts code
  // points and is turned into a byte offset, so a UTF-8 sequence is never split.
  if (applyLimit && maxLength_ > 0) {
    size_t kept = Length() - SelLength();
    size_t room = kept >= maxLength_ ? 0 : maxLength_ - kept;
    if (utf8::Length(out) > room) out.resize(utf8::ByteOffset(out, room));
  }
  return out;
}

// CanChange is asked about the selection before anything changes. A refusal leaves text, selection
// and undo untouched.
bool TTextEditCore::InsertText(std::string_view text, TEditAction action) {
  if (readOnly_ || (CanChange && !CanChange(SelStart(), SelLength()))) return false;
  std::string in = PrepareInput(text, true);
  // Input that was given but cut away entirely (no room, or a one-line paste starting with a
  // break) refuses the whole insertion, so the selection is not deleted.
  if (in.empty() && !text.empty()) return false;  // nothing fits
  // Empty text with a selection deletes it; empty text without a selection would change nothing.
  if (in.empty() && !HasSelection()) return false;
  ReplaceRange(SelStart(), SelLength(), in, true, action);
  return true;
}

bool TTextEditCore::DeleteSelection() {
  if (readOnly_ || !HasSelection() || (CanChange && !CanChange(SelStart(), SelLength()))) return false;
  ReplaceRange(SelStart(), SelLength(), "", true, TEditAction::Other);
  return true;
}

// With a selection, Backspace removes the selection even when word is set. Otherwise it removes
// back to WordLeft, or exactly one code point.
bool TTextEditCore::DeleteBackward(bool word) {
  if (readOnly_) return false;
  if (HasSelection()) return DeleteSelection();
  if (caret_ == 0) return false;
  size_t from = word ? WordLeft(caret_) : caret_ - 1;
  if (CanChange && !CanChange(from, caret_ - from)) return false;
  ReplaceRange(from, caret_ - from, "", true, TEditAction::Other);
  return true;
}

bool TTextEditCore::DeleteForward(bool word) {
  if (readOnly_) return false;
  if (HasSelection()) return DeleteSelection();
  if (caret_ >= Length()) return false;
  size_t to = word ? WordRight(caret_) : caret_ + 1;
  if (CanChange && !CanChange(caret_, to - caret_)) return false;
  ReplaceRange(caret_, to - caret_, "", true, TEditAction::Other);
  return true;
}

// Bypasses ReadOnly, MaxLength, CanChange and line-break handling; only InputTransform applies.
// Undo is dropped because its positions refer to the old text. Both listeners are told even if the
// text is unchanged.
void TTextEditCore::SetText(std::string_view text) {
  std::string in(text);
  if (InputTransform) in = InputTransform(in);
  undo_.reset();
  storage_.Replace(0, Length(), in);
  anchor_ = caret_ = 0;
  TextChanged();
  SelectionChanged();
}

void TTextEditCore::ReplaceSelection(std::string_view text, bool canUndo) {
  // applyLimit false: the transform and line-break handling still apply, the length limit does
  // not.
  ReplaceRange(SelStart(), SelLength(), PrepareInput(text, false), canUndo, TEditAction::Other);
}

// Every edit passes through here. The undo step copies the removed range before the storage
// changes, because the copy must come from the text as it was.
void TTextEditCore::ReplaceRange(size_t start, size_t count, std::string_view text, bool canUndo,
                                 TEditAction action) {
  size_t inserted = utf8::Length(text);
  if (canUndo) {
    // Typing right after the text typed last extends that step.
    bool merge = action == TEditAction::Typing && undo_ && undo_->action == TEditAction::Typing && count == 0 &&
                 start == undo_->start + undo_->insertedLength;
    // Example: typing "a" at 4 makes a step with start 4, length 1. Typing "b" at 5 matches 4 + 1,
    // so the length becomes 2 and one Undo removes both. The merged step keeps the selection from
    // before the first keystroke.
    if (merge) {
      undo_->insertedLength += inserted;
    } else {
      auto step = std::make_unique<TUndoStep>();
      step->start = start;
      step->insertedLength = inserted;
      step->removed = storage_.Copy(start, count);
      step->anchor = anchor_;
      step->caret = caret_;
      step->action = action;
      undo_ = std::move(step);
    }
  } else {
    // A change without undo drops the old step, whose positions would no longer fit the text.
    undo_.reset();
  }
  storage_.Replace(start, count, text);
  // The caret collapses after the inserted text. Replacing 3 characters at 2 with "xy" leaves it
  // at 4.
  anchor_ = caret_ = start + inserted;
  TextChanged();
  SelectionChanged();
}

bool TTextEditCore::CopyToClipboard() const {
  if (CopyDisabled || !HasSelection()) return false;
  std::string text = SelText();
  Clipboard()->SetAsText(text);
  if (OnCopied) OnCopied(text);
  return true;
}

bool TTextEditCore::CutToClipboard() {
  if (readOnly_ || CopyDisabled || !HasSelection()) return false;
  // Copies first, then returns whatever the deletion returns.
  CopyToClipboard();
  return DeleteSelection();
}

bool TTextEditCore::PasteFromClipboard() {
  if (readOnly_ || !Clipboard()->HasFormat(CF_TEXT)) return false;
  // Goes through InsertText, so ReadOnly, MaxLength, line handling and CanChange apply. The Paste
  // action keeps it out of a typing step.
  return InsertText(Clipboard()->AsText(), TEditAction::Paste);
}

void TTextEditCore::ContentReplaced() {
  undo_.reset();
  anchor_ = caret_ = 0;
  TextChanged();
  SelectionChanged();
}

// Swaps the step with its inverse: the inserted range is copied out, then replaced by the removed
// fragment. The new step starts as Other, so typing afterwards never merges into it.
bool TTextEditCore::Undo() {
  if (!undo_ || readOnly_) return false;
  std::unique_ptr<TUndoStep> step = std::move(undo_);
  // The inverse step, so that a second undo puts the change back.
  auto redo = std::make_unique<TUndoStep>();
  redo->start = step->start;
  redo->removed = storage_.Copy(step->start, step->insertedLength);
  size_t before = Length();
  storage_.Restore(step->start, step->insertedLength, *step->removed);
  // Derives how much Restore put in from the change in length: after = before − inserted +
  // restored. Example: 3 characters had replaced 5, before is 20 and after is 22, so 22 + 3 − 20 =
  // 5.
  redo->insertedLength = Length() + step->insertedLength - before;
  redo->anchor = anchor_;
  redo->caret = caret_;
  undo_ = std::move(redo);
  // The selection goes back to what it was before the change, clamped because the text may now be
  // shorter.
  anchor_ = std::min(step->anchor, Length());
  caret_ = std::min(step->caret, Length());
  TextChanged();
  SelectionChanged();
  return true;
}

// Skips blanks backwards, then moves over one run of the same kind. Example: "foo  bar" at 5 gives
// 0. At a break the break's own position is returned: "ab\ncd" at 3 gives 2, the end of the line
// above.
size_t TTextEditCore::WordLeft(size_t pos) const {
  if (pos == 0) return 0;
  --pos;
  while (pos > 0 && IsBlank(storage_.CharAt(pos))) --pos;
  if (IsBreak(storage_.CharAt(pos))) return pos;
  bool word = IsWordChar(storage_.CharAt(pos));
  while (pos > 0) {
    char32_t c = storage_.CharAt(pos - 1);
    if (IsBlank(c) || IsBreak(c) || IsWordChar(c) != word) break;
    --pos;
  }
  return pos;
}

// Passes one run of the same kind, then the blanks after it, landing on the next word. "foo bar"
// at 0 gives 4. A break is stepped over alone.
size_t TTextEditCore::WordRight(size_t pos) const {
  size_t n = Length();
  if (pos >= n) return n;
  char32_t c = storage_.CharAt(pos);
  if (IsBreak(c)) return pos + 1;
  if (!IsBlank(c)) {
    bool word = IsWordChar(c);
    while (pos < n) {
      c = storage_.CharAt(pos);
      if (IsBlank(c) || IsBreak(c) || IsWordChar(c) != word) break;
      ++pos;
    }
  }
  while (pos < n && IsBlank(storage_.CharAt(pos))) ++pos;
  return pos;
}

// Example: "foo, bar". Pos 1 gives 0..3. Pos 3 gives the comma and the blank after it, 3..5. At a
// line's end the word before is taken; an empty line gives an empty range at pos.
void TTextEditCore::WordAt(size_t pos, size_t& start, size_t& end) const {
  size_t n = Length();
  start = end = std::min(pos, n);
  if (n == 0) return;
  if (start == n || IsBreak(storage_.CharAt(start))) {
    if (start == 0 || IsBreak(storage_.CharAt(start - 1))) return;
    --start;  // the word that ends at the line's end
  }
  char32_t c = storage_.CharAt(start);
  auto same = [&](char32_t o) {
    if (IsBreak(o)) return false;
    if (IsBlank(c)) return IsBlank(o);
    return !IsBlank(o) && IsWordChar(o) == IsWordChar(c);
  };
  end = start;
  while (start > 0 && same(storage_.CharAt(start - 1))) --start;
  while (end < n && same(storage_.CharAt(end))) ++end;
  // A word takes the blanks after it, as double-clicking does.
  if (!IsBlank(c)) while (end < n && IsBlank(storage_.CharAt(end))) ++end;
}

void TTextEditCore::TextChanged() {
  if (OnTextChanged) OnTextChanged();
}

void TTextEditCore::SelectionChanged() {
  if (OnSelectionChanged) OnSelectionChanged();
}

}  // namespace ui
