// TTextEditCore: the one implementation of caret, selection, user editing,
// clipboard and undo that the edit, the memo, the rich edit, a combo box's edit part
// and a grid's in-place editor share. It knows nothing of windows or drawing: the
// control turns messages into calls here and repaints when told that the text or
// the selection changed.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ui/text/text_storage.h"

namespace ui {

// How an insertion came about; consecutive typing merges into one undo step.
enum class TEditAction { Typing, Paste, Other };

class TTextEditCore {
 public:
  explicit TTextEditCore(TTextStorage& storage);

  TTextStorage& Storage() { return storage_; }
  const TTextStorage& Storage() const { return storage_; }
  size_t Length() const { return storage_.Length(); }

  // --- Selection: the anchor stays where a selection began, the caret moves ---
  size_t Anchor() const { return anchor_; }
  size_t Caret() const { return caret_; }
  size_t SelStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  size_t SelLength() const { return anchor_ < caret_ ? caret_ - anchor_ : anchor_ - caret_; }
  bool HasSelection() const { return anchor_ != caret_; }
  std::string SelText() const { return storage_.TextRange(SelStart(), SelLength()); }
  // Both ends are clamped to the text.
  void SetSelection(size_t anchor, size_t caret);
  void Select(size_t start, size_t length) { SetSelection(start, start + length); }
  void SelectAll() { SetSelection(0, Length()); }
  // Moves the caret; with extend the anchor stays, else the selection collapses.
  void MoveCaret(size_t pos, bool extend);

  // --- Limits the user's edits obey (code may set any text) ---
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  // Most characters the user may bring the text to; 0: no limit.
  size_t MaxLength() const { return maxLength_; }
  void SetMaxLength(size_t value) { maxLength_ = value; }
  // Multi-line text keeps line breaks (CR LF and CR become LF); single-line text
  // takes pasted text up to its first line break.
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool value) { multiLine_ = value; }
  // Applied to every text that enters (letter case); null: none.
  std::function<std::string(std::string_view)> InputTransform;
  // Copying and cutting are refused (password edits).
  bool CopyDisabled = false;

  // --- Editing by the user: false (nothing changes) when refused ---
  // Replaces the selection with text, cut to MaxLength.
  bool InsertText(std::string_view text, TEditAction action);
  bool DeleteSelection();
  // Backspace and Delete: the selection, else the character (or word) before or after.
  bool DeleteBackward(bool word);
  bool DeleteForward(bool word);

  // --- Changes by code: no limits, undo forgotten ---
  void SetText(std::string_view text);
  // Replaces the selection, ignoring ReadOnly and MaxLength; canUndo keeps an undo step.
  void ReplaceSelection(std::string_view text, bool canUndo);

  // --- Clipboard ---
  bool CopyToClipboard() const;
  bool CutToClipboard();
  bool PasteFromClipboard();

  // --- Undo of the last change (undoing twice redoes it) ---
  bool CanUndo() const { return undo_ != nullptr; }
  bool Undo();
  void ClearUndo() { undo_.reset(); }

  // --- Positions for caret movement ---
  size_t NextChar(size_t pos) const { return pos < Length() ? pos + 1 : pos; }
  size_t PrevChar(size_t pos) const { return pos > 0 ? pos - 1 : 0; }
  // Start of the word before pos, and start of the word after pos.
  size_t WordLeft(size_t pos) const;
  size_t WordRight(size_t pos) const;
  // The word (or run of blanks or punctuation) around pos.
  void WordAt(size_t pos, size_t& start, size_t& end) const;

  // The storage's whole content was replaced from outside (a rich edit loading a
  // stream): caret to the start, undo forgotten, listeners told.
  void ContentReplaced();

  // Asked before the user changes count characters from start (insertion: count 0);
  // false refuses the change (protected text). Null: every change is allowed.
  std::function<bool(size_t start, size_t count)> CanChange;
  // Told the text the user copied or cut to the clipboard.
  std::function<void(const std::string& text)> OnCopied;
  // Told after every change of the text (user or code) and of the selection.
  std::function<void()> OnTextChanged;
  std::function<void()> OnSelectionChanged;

 private:
  struct TUndoStep {
    size_t start = 0;
    size_t insertedLength = 0;                  // what the change put in, from start
    std::unique_ptr<TTextFragment> removed;     // what it took away
    size_t anchor = 0;                          // selection before the change
    size_t caret = 0;
    TEditAction action = TEditAction::Other;
  };
  // The text ready to enter: transformed, line breaks handled, cut to the limit.
  std::string PrepareInput(std::string_view text, bool applyLimit) const;
  void ReplaceRange(size_t start, size_t count, std::string_view text, bool canUndo, TEditAction action);
  void TextChanged();
  void SelectionChanged();

  TTextStorage& storage_;
  size_t anchor_ = 0;
  size_t caret_ = 0;
  bool readOnly_ = false;
  size_t maxLength_ = 0;
  bool multiLine_ = false;
  std::unique_ptr<TUndoStep> undo_;
};

// Word characters for word movement and double-click selection.
bool IsWordChar(char32_t c);

}  // namespace ui
