// TCustomEdit and TEdit: the edit box. TCustomEdit is also the base of the memo and
// the rich edit (multi-line) and of the in-place editors of grids and combo boxes:
// text, caret and selection (keyboard and mouse; a double click selects a word),
// keyboard editing, the clipboard (Ctrl+X/C/V, Shift+Delete, Ctrl+Insert,
// Shift+Insert, WM_CUT/WM_COPY/WM_PASTE), undo of the last change, the edit window's
// read-only state (also EM_SETREADONLY), MaxLength, CharCase, PasswordChar,
// AutoSelect, AutoSize, BorderStyle and horizontal scrolling of long text.
//
// The edit window itself is the default handler: a message reaches it after the
// control's own handlers ran. So a derived class that overrides WMChar sees every
// character first and may drop it before the text can change; KeyPress (OnKeyPress)
// and KeyDown (OnKeyDown) may clear the key likewise. Change (virtual) runs on every
// change of the text, by the user or by code, and fires OnChange.
#pragma once

#include <memory>
#include <string>

#include "ui/controls/win_control.h"
#include "ui/text/text_edit_core.h"
#include "ui/text/text_view_layout.h"

namespace ui {

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
extern const TEnumInfo EditCharCaseInfo;

// Edit-control messages beyond the ones every control knows.
enum : unsigned {
  EM_CANUNDO = 0x00C6,
  EM_EMPTYUNDOBUFFER = 0x00CD,
  EM_LIMITTEXT = 0x00C5,
  EM_LINEFROMCHAR = 0x00C9,
  EM_LINEINDEX = 0x00BB,
  EM_GETLINECOUNT = 0x00BA,
  EM_REPLACESEL = 0x00C2,
  EM_SCROLLCARET = 0x00B7,
  EM_UNDO = 0x00C7,
};

class TCustomEdit : public TWinControl {
  KORVANE_PUBLISHED
 public:
  explicit TCustomEdit(TComponent* owner);
  ~TCustomEdit() override;

  // --- Text ---
  std::string GetText() const override;
  // Sets the text as code does: no limits apply, the undo step is forgotten, the
  // caret goes to the start; Change runs when the text differs.
  void SetText(const std::string& value) override;
  void Clear() { SetText(std::string()); }
  // The user changed the text since it was last set by code.
  bool Modified() const { return modified_; }
  void SetModified(bool value) { modified_ = value; }

  // --- Selection ---
  int SelStart() const { return static_cast<int>(core_.SelStart()); }
  void SetSelStart(int value);
  int SelLength() const { return static_cast<int>(core_.SelLength()); }
  void SetSelLength(int value);
  std::string SelText() const { return core_.SelText(); }
  // Replaces the selection as code does (ReadOnly and MaxLength do not apply).
  void SetSelText(const std::string& value);
  void SelectAll();
  void ClearSelection();
  // Position of the caret (the moving end of the selection).
  int CaretPosition() const { return static_cast<int>(core_.Caret()); }

  // --- Clipboard and undo ---
  void CopyToClipboard() { Perform(WM_COPY); }
  void CutToClipboard() { Perform(WM_CUT); }
  void PasteFromClipboard() { Perform(WM_PASTE); }
  bool CanUndo() const { return core_.CanUndo(); }
  void Undo() { Perform(WM_UNDO); }
  void ClearUndo() { core_.ClearUndo(); }

  // --- Properties ---
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool value) { autoSelect_ = value; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase value);
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value);
  int MaxLength() const { return static_cast<int>(core_.MaxLength()); }
  void SetMaxLength(int value);
  bool OEMConvert() const { return oemConvert_; }
  void SetOEMConvert(bool value) { oemConvert_ = value; }
  char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char value);
  // The edit window's read-only state: the user can select and copy but not change.
  bool ReadOnly() const { return core_.ReadOnly(); }
  void SetReadOnly(bool value) { Perform(EM_SETREADONLY, value ? 1 : 0); }

  TNotifyEvent OnChange;

  // The shared editing core (in-place editors and tests reach caret and limits here).
  TTextEditCore& EditCore() { return core_; }
  const TTextEditCore& EditCore() const { return core_; }
  // The laid-out text, up to date (tests and derived painters).
  const TTextViewLayout& ViewLayout() const;
  // Where the text's top-left corner is drawn in client coordinates (scrolling moves it).
  TPoint TextOrigin() const;
  // The scroll offset of the text: pixels from the left, and the top visual line.
  int HorzScrollOffset() const { return scrollX_; }
  int TopLine() const { return topLine_; }

 protected:
  // Storage other than plain single-line text (memo, rich edit).
  TCustomEdit(TComponent* owner, std::unique_ptr<TTextStorage> storage, bool multiLine);

  // The text changed; fires OnChange. Derived classes call the inherited one.
  virtual void Change();
  // The selection moved.
  virtual void SelectionChange() {}

  // What the paragraphs look like; derived classes with formatting override.
  virtual TLayoutParagraph LayoutParagraph(int index) const;
  // Lines wrap at the client width.
  virtual bool WordWrapActive() const { return false; }
  virtual TLayoutAlignment TextAlignment() const { return laLeft; }
  // Shows the scroll bars the content needs (memo).
  virtual void UpdateScrollBars() {}
  // A key the edit window handles itself; true when it used it.
  virtual bool EditKey(uint16_t key, TShiftState shift);
  // A character the edit window puts into the text; true when it used it.
  virtual bool EditChar(char32_t ch);
  // The text or its look changed: lay it out again before the next use.
  void InvalidateLayout();
  // Scrolls so that the caret is in view.
  void ScrollCaretIntoView();
  void ScrollToLine(int line);
  void ScrollHorizontally(int x);
  // The area the text is drawn in, in client coordinates.
  TRect TextRect() const;
  bool MultiLine() const { return core_.MultiLine(); }
  bool LayoutValid() const { return layoutValid_; }
  // Replaces the content as code does (a stream loaded): replace changes the storage,
  // then the caret goes to the start, undo is forgotten and Change runs.
  void ReplaceContent(const std::function<void()>& replace);
  // The next control character (the one a shortcut key makes) is not text.
  void ConsumeNextControlChar() { eatNextControlChar_ = true; }
  std::unique_ptr<TTextStorage>& StorageRef() { return storage_; }
  TColor TextColor() const;

  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void PaintWindow(TCanvas& canvas) override;
  void DefaultHandler(TMessage& m) override;
  void CMEnter(TMessage& m) override;
  void CMFontChanged(TMessage& m) override;
  void CMCtl3DChanged(TMessage& m) override;
  void CMEnabledChanged(TMessage& m) override;
  void Loaded() override;

 private:
  void TextChangedByCore();
  void SelectionChangedByCore();
  void AdjustHeight();
  void EnsureLayout() const;
  void HandleKey(uint16_t key, TShiftState shift);
  void MoveVertically(int lines, bool extend);
  void MouseSelect(int x, int y, bool extend);
  size_t PosAtClient(int x, int y) const;
  std::string CaseConverted(std::string_view text) const;
  void Beep() const;

  std::unique_ptr<TTextStorage> storage_;
  TTextEditCore core_;
  mutable TTextViewLayout layout_;
  mutable bool layoutValid_ = false;
  int scrollX_ = 0;       // pixels of text scrolled out on the left
  int topLine_ = 0;       // first visual line shown (multi-line)
  bool modified_ = false;
  bool autoSelect_ = true;
  bool autoSize_ = true;
  TBorderStyle borderStyle_ = bsSingle;
  TEditCharCase charCase_ = ecNormal;
  bool hideSelection_ = true;
  bool oemConvert_ = false;
  char passwordChar_ = 0;
  bool settingText_ = false;    // SetText is replacing the text
  bool mouseSelecting_ = false; // the left button went down in the text
  bool wordSelecting_ = false;  // ... with a double click: whole words
  size_t wordAnchorStart_ = 0;  // the double-clicked word
  size_t wordAnchorEnd_ = 0;
  int preferredX_ = -1;         // column kept while moving up and down
  bool eatNextControlChar_ = false;  // a shortcut key consumed its character
};

class TEdit : public TCustomEdit {
  KORVANE_PUBLISHED
 public:
  explicit TEdit(TComponent* owner);
};

}  // namespace ui
