// TCustomEdit: the edit window (text, caret, selection, keys, mouse, clipboard,
// undo, scrolling, painting) over the shared editing core; TEdit publishes it.
#include "ui/text/custom_edit.h"

#include <algorithm>
#include <glib.h>

#include "rtl/flag_scope.h"
#include "ui/controls/window_system.h"
#include "ui/core/class_builder.h"
#include "ui/graphics/canvas.h"
#include "ui/graphics/text_layout.h"
#include "ui/richtext/utf8.h"

namespace ui {

// Names are listed in ordinal order: member i names ordinal i, as forms store it.
const TEnumInfo EditCharCaseInfo("TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"});

// Properties are declared but unpublished here; TEdit republishes them. The Default values are
// what TWriter compares against to leave a property out of a form.
const TClassInfo& TCustomEdit::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TCustomEdit>("TCustomEdit", &TWinControl::ClassInfo())
          .Property("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(true).Unpublished()
          .Property("AutoSize", &TCustomEdit::AutoSize, &TCustomEdit::SetAutoSize).Default(true).Unpublished()
          .Enum("BorderStyle", BorderStyleInfo, &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle)
          .Default(bsSingle).Unpublished()
          .Enum("CharCase", EditCharCaseInfo, &TCustomEdit::CharCase, &TCustomEdit::SetCharCase)
          .Default(ecNormal).Unpublished()
          .Property("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection)
          .Default(true).Unpublished()
          .Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0).Unpublished()
          .Property("OEMConvert", &TCustomEdit::OEMConvert, &TCustomEdit::SetOEMConvert).Default(false).Unpublished()
          .Property("PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar)
          .Default(char(0)).Unpublished()
          .Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false).Unpublished()
          .Event("OnChange", &TCustomEdit::OnChange).Unpublished()
          .Build();
  return info;
}

const TClassInfo& TEdit::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TEdit>("TEdit", &TCustomEdit::ClassInfo())
          .Republish("AutoSelect").Republish("AutoSize").Republish("BorderStyle").Republish("CharCase")
          .Republish("Color").Republish("Ctl3D").Republish("DragCursor").Republish("DragMode")
          .Republish("Enabled").Republish("Font").Republish("HideSelection").Republish("MaxLength")
          .Republish("OEMConvert").Republish("ParentColor").Republish("ParentCtl3D").Republish("ParentFont")
          .Republish("ParentShowHint").Republish("PasswordChar").Republish("PopupMenu").Republish("ReadOnly")
          .Republish("ShowHint").Republish("TabOrder").Republish("TabStop").Default(true).Republish("Text")
          .Republish("Visible")
          .Republish("OnChange").Republish("OnClick").Republish("OnDblClick").Republish("OnDragDrop")
          .Republish("OnDragOver").Republish("OnEndDrag").Republish("OnEnter").Republish("OnExit")
          .Republish("OnKeyDown").Republish("OnKeyPress").Republish("OnKeyUp").Republish("OnMouseDown")
          .Republish("OnMouseMove").Republish("OnMouseUp").Republish("OnStartDrag")
          .Build();
  return info;
}

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {}

// A plain single-line edit over its own text storage.
TCustomEdit::TCustomEdit(TComponent* owner)
    : TCustomEdit(owner, std::make_unique<TPlainTextStorage>(false), false) {}

TCustomEdit::TCustomEdit(TComponent* owner, std::unique_ptr<TTextStorage> storage, bool multiLine)
    : TWinControl(owner), storage_(std::move(storage)), core_(*storage_) {
  core_.SetMultiLine(multiLine);
  core_.OnTextChanged = [this] { TextChangedByCore(); };
  core_.OnSelectionChanged = [this] { SelectionChangedByCore(); };
  // Text the core inserts passes through CaseConverted, so typed and pasted text follows CharCase.
  core_.InputTransform = [this](std::string_view t) { return CaseConverted(t); };
  SetControlStyle({csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csOpaque});
  // 25 is only a starting height: AdjustHeight replaces it with one derived from the font.
  SetBounds(Left(), Top(), 121, 25);
  SetTabStop(true);
  SetColor(clWindow);
  AdjustHeight();
}

TCustomEdit::~TCustomEdit() {
  // Leave the parent while this is still a whole windowed control: the parent's tab
  // list holds it as one, and an edit deleted on its own must not stay there.
  if (Parent()) SetParent(nullptr);
  // The core's callbacks reach this object; nothing may call them from now on.
  core_.OnTextChanged = nullptr;
  core_.OnSelectionChanged = nullptr;
  core_.InputTransform = nullptr;
}

// --- Text --------------------------------------------------------------------------

std::string TCustomEdit::GetText() const { return storage_->Text(); }

void TCustomEdit::SetText(const std::string& value) {
  // The comparison uses the converted value, so assigning "abc" to an upper-case edit already
  // holding "ABC" changes nothing and sends no notification.
  if (storage_->Text() == CaseConverted(value)) return;
  {
    // While settingText_ is set, TextChangedByCore does not mark the text as modified; the flag is
    // cleared on leaving the block, before CM_TEXTCHANGED is sent.
    rtl::FlagScope settingText(settingText_);
    core_.SetText(value);
  }
  modified_ = false;
  Perform(CM_TEXTCHANGED, 0, 0);
}

// replace changes the storage directly; ContentReplaced then lets the core catch up, all without
// counting as a user modification.
void TCustomEdit::ReplaceContent(const std::function<void()>& replace) {
  {
    rtl::FlagScope settingText(settingText_);
    replace();
    core_.ContentReplaced();
  }
  modified_ = false;
  Perform(CM_TEXTCHANGED, 0, 0);
}

std::string TCustomEdit::CaseConverted(std::string_view text) const {
  if (charCase_ == ecNormal) return std::string(text);
  // Each code point maps to exactly one code point, so the text keeps its number of characters.
  std::u32string s = DecodeUtf8(text);
  // Unicode case mapping, whatever the process's locale.
  for (char32_t& c : s) {
    auto u = static_cast<gunichar>(c);
    c = static_cast<char32_t>(charCase_ == ecUpperCase ? g_unichar_toupper(u) : g_unichar_tolower(u));
  }
  return EncodeUtf8(s);
}

void TCustomEdit::TextChangedByCore() {
  InvalidateLayout();
  // Only changes that do not come from SetText, ReplaceContent or SetCharCase count as user edits.
  if (!settingText_) modified_ = true;
  // Scrolling needs the window's client area, so it waits until the handle exists.
  if (HandleAllocated()) ScrollCaretIntoView();
  Invalidate();
  Change();
}

void TCustomEdit::SelectionChangedByCore() {
  if (HandleAllocated()) ScrollCaretIntoView();
  Invalidate();
  SelectionChange();
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

// --- Selection -----------------------------------------------------------------------

void TCustomEdit::SetSelStart(int value) {
  // A negative start is taken as 0, and the selection collapses to a caret there.
  size_t p = static_cast<size_t>(std::max(value, 0));
  core_.SetSelection(p, p);
}

void TCustomEdit::SetSelLength(int value) {
  // The length counts from the current selection start; a negative length gives an empty
  // selection.
  size_t start = core_.SelStart();
  core_.SetSelection(start, start + static_cast<size_t>(std::max(value, 0)));
}

void TCustomEdit::SetSelText(const std::string& value) { core_.ReplaceSelection(value, true); }

void TCustomEdit::SelectAll() { core_.SelectAll(); }

// Goes through Perform so message handlers see WM_CLEAR before DefaultHandler deletes the
// selection.
void TCustomEdit::ClearSelection() { Perform(WM_CLEAR); }

// --- Properties ----------------------------------------------------------------------

void TCustomEdit::SetAutoSize(bool value) {
  if (autoSize_ == value) return;
  autoSize_ = value;
  AdjustHeight();
}

void TCustomEdit::SetBorderStyle(TBorderStyle value) {
  if (borderStyle_ == value) return;
  borderStyle_ = value;
  // The border is chosen in CreateParams, so it needs a new window.
  RecreateWnd();
  AdjustHeight();
  InvalidateLayout();
}

void TCustomEdit::SetCharCase(TEditCharCase value) {
  if (charCase_ == value) return;
  charCase_ = value;
  // The text there already follows the new case, as a new window would show it.
  std::string converted = CaseConverted(storage_->Text());
  if (converted != storage_->Text()) {
    size_t anchor = core_.Anchor();
    size_t caret = core_.Caret();
    settingText_ = true;
    core_.SetText(converted);
    settingText_ = false;
    core_.SetSelection(anchor, caret);
  }
}

void TCustomEdit::SetHideSelection(bool value) {
  if (hideSelection_ == value) return;
  hideSelection_ = value;
  Invalidate();
}

// Negative limits become 0.
void TCustomEdit::SetMaxLength(int value) { core_.SetMaxLength(static_cast<size_t>(std::max(value, 0))); }

void TCustomEdit::SetPasswordChar(char value) {
  if (passwordChar_ == value) return;
  passwordChar_ = value;
  // A hidden text must not leave through the clipboard.
  core_.CopyDisabled = value != 0;
  InvalidateLayout();
  Invalidate();
}

void TCustomEdit::AdjustHeight() {
  // While loading, Font and BorderStyle may still be unread, so Loaded calls this again once every
  // property is in.
  if (!autoSize_ || borderStyle_ != bsSingle || MultiLine() || IsLoading()) return;
  // With tmHeight 16, new-style 3D borders and SM_CYBORDER 1, the height becomes 16 + 8 = 24.
  int extra = NewStyleControls ? (Ctl3D() ? 8 : 6) : 6;
  SetHeight(GetFontMetrics(*Font()).tmHeight + extra * GetSystemMetrics(SM_CYBORDER));
}

void TCustomEdit::Loaded() {
  TWinControl::Loaded();
  AdjustHeight();
}

// --- Layout and scrolling ------------------------------------------------------------

void TCustomEdit::InvalidateLayout() { layoutValid_ = false; }

// The layout is built lazily, so callers go through this or EnsureLayout before reading layout_.
const TTextViewLayout& TCustomEdit::ViewLayout() const {
  EnsureLayout();
  return layout_;
}

TLayoutParagraph TCustomEdit::LayoutParagraph(int index) const {
  TLayoutParagraph p;
  p.text = storage_->ParagraphText(index);
  if (passwordChar_) {
    // Every character is shown as the password character, so the layout is built from the masked
    // text.
    std::u32string shown(DecodeUtf8(p.text).size(), static_cast<char32_t>(static_cast<unsigned char>(passwordChar_)));
    p.text = EncodeUtf8(shown);
  }
  TFontStyles style = Font()->GetStyle();
  if (style.Contains(fsUnderline) || style.Contains(fsStrikeOut)) {
    // The attributes are created without ranges, so they cover the whole paragraph.
    p.attrs = pango_attr_list_new();
    if (style.Contains(fsUnderline)) pango_attr_list_insert(p.attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (style.Contains(fsStrikeOut)) pango_attr_list_insert(p.attrs, pango_attr_strikethrough_new(TRUE));
  }
  p.alignment = TextAlignment();
  return p;
}

// The whole layout is rebuilt from every paragraph whenever it is invalid.
void TCustomEdit::EnsureLayout() const {
  if (layoutValid_) return;
  std::vector<TLayoutParagraph> paras;
  int n = storage_->ParagraphCount();
  paras.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) paras.push_back(LayoutParagraph(i));
  // At least 1 so a collapsed client area still gives a usable width; a wrap width of 0 means no
  // wrapping.
  int width = std::max(1, TextRect().Width());
  PangoFontDescription* font = CreateFontDescription(*Font());
  layout_.Build(std::move(paras), WordWrapActive() ? width : 0, width, font);
  pango_font_description_free(font);
  layoutValid_ = true;
}

TRect TCustomEdit::TextRect() const {
  TRect c = GetClientRect();
  // A client rect 0,0,121,21 of a one-line edit gives 1,1,120,20; the max calls keep width and
  // height from going negative in tiny controls.
  int margin = MultiLine() ? 2 : 1;
  return {c.Left + margin, c.Top + 1, std::max(c.Left + margin, c.Right - margin), std::max(c.Top + 1, c.Bottom - 1)};
}

TPoint TCustomEdit::TextOrigin() const {
  EnsureLayout();
  TRect r = TextRect();
  int y = r.Top;
  // Multi-line text moves up by the top of the first visible line; all text moves left by the
  // horizontal scroll.
  if (MultiLine()) y -= layout_.LineTop(topLine_);
  return {r.Left - scrollX_, y};
}

void TCustomEdit::ScrollCaretIntoView() {
  EnsureLayout();
  TRect r = TextRect();
  int w = r.Width();
  TRect caret = layout_.CaretRect(core_.Caret());
  if (WordWrapActive()) {
    scrollX_ = 0;
  } else {
    // A caret left of the view scrolls to it; one at or past the right edge scrolls until it sits
    // in the last column: w 100, caret.Left 250, scrollX_ 0 gives 151.
    if (caret.Left < scrollX_) scrollX_ = caret.Left;
    else if (caret.Left - scrollX_ >= w) scrollX_ = caret.Left - w + 1;
    // The scroll never passes the point where the end of the widest line plus one caret column
    // meets the right edge.
    scrollX_ = std::clamp(scrollX_, 0, std::max(0, layout_.Width() + 1 - w));
  }
  if (MultiLine()) {
    int line = layout_.LineOfPos(core_.Caret());
    if (line < topLine_) topLine_ = line;
    // topLine_ advances until the caret line's bottom fits into the text area.
    while (topLine_ < line &&
           layout_.LineTop(line) + layout_.LineHeight(line) - layout_.LineTop(topLine_) > r.Height())
      ++topLine_;
    topLine_ = std::clamp(topLine_, 0, std::max(0, layout_.LineCount() - 1));
  }
  UpdateScrollBars();
  Invalidate();
}

void TCustomEdit::ScrollToLine(int line) {
  EnsureLayout();
  int v = std::clamp(line, 0, std::max(0, layout_.LineCount() - 1));
  if (v == topLine_) return;
  topLine_ = v;
  UpdateScrollBars();
  Invalidate();
}

void TCustomEdit::ScrollHorizontally(int x) {
  EnsureLayout();
  // Clamped like ScrollCaretIntoView's horizontal scroll.
  int v = std::clamp(x, 0, std::max(0, layout_.Width() + 1 - TextRect().Width()));
  if (v == scrollX_) return;
  scrollX_ = v;
  UpdateScrollBars();
  Invalidate();
}

// --- Window --------------------------------------------------------------------------

void TCustomEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  // A single border is a 3D client edge for new-style controls with Ctl3D, else a plain line.
  if (borderStyle_ == bsSingle) {
    if (NewStyleControls && Ctl3D()) params.ExStyle |= WS_EX_CLIENTEDGE;
    else params.Style |= WS_BORDER;
  }
}

void TCustomEdit::CreateWnd() {
  TWinControl::CreateWnd();
  // A new window may have other metrics, so the layout is rebuilt on next use.
  InvalidateLayout();
  UpdateScrollBars();
}

void TCustomEdit::CMEnter(TMessage& m) {
  // Focus that arrives from the keyboard selects the whole text of a one-line edit;
  // a click puts the caret where it clicked.
  if (autoSelect_ && !MultiLine() && !ControlState().Contains(csLButtonDown) && !mouseSelecting_) SelectAll();
  TWinControl::CMEnter(m);
}

void TCustomEdit::CMFontChanged(TMessage& m) {
  TWinControl::CMFontChanged(m);
  InvalidateLayout();
  AdjustHeight();
  if (HandleAllocated()) ScrollCaretIntoView();
}

void TCustomEdit::CMCtl3DChanged(TMessage& m) {
  // Ctl3D decides between client edge and plain border, which only a new window can change.
  if (NewStyleControls && borderStyle_ == bsSingle) RecreateWnd();
  TWinControl::CMCtl3DChanged(m);
  AdjustHeight();
}

void TCustomEdit::CMEnabledChanged(TMessage& m) {
  TWinControl::CMEnabledChanged(m);
  Invalidate();
}

TColor TCustomEdit::TextColor() const { return Enabled() ? Font()->GetColor() : clGrayText; }

void TCustomEdit::PaintWindow(TCanvas& canvas) {
  EnsureLayout();
  TRect client = GetClientRect();
  canvas.GetBrush().SetStyle(bsSolid);
  canvas.GetBrush().SetColor(Color());
  canvas.FillRect(client);
  TRect text = TextRect();
  cairo_t* cr = canvas.Handle();
  cairo_save(cr);
  cairo_rectangle(cr, text.Left, text.Top, text.Width(), text.Height());
  cairo_clip(cr);
  TPoint o = TextOrigin();
  bool focused = Focused();
  // With HideSelection false the selection stays visible after the edit loses focus.
  bool showSelection = focused || !hideSelection_;
  size_t selStart = showSelection ? core_.SelStart() : 0;
  size_t selEnd = showSelection ? core_.SelStart() + core_.SelLength() : 0;
  layout_.Paint(cr, o.X, o.Y, text, TextColor(), selStart, selEnd, clHighlight, clHighlightText);
  if (focused && Enabled()) {
    // The caret does not blink: what is drawn depends only on the state.
    TRect caret = OffsetRect(layout_.CaretRect(core_.Caret()), o.X, o.Y);
    // A caret past the right edge (at the end of text scrolled to the last column) is drawn in the
    // last visible column instead of being clipped away.
    if (caret.Left >= text.Right) caret = OffsetRect(caret, text.Right - 1 - caret.Left, 0);
    SetSourceColor(cr, Font()->GetColor());
    cairo_rectangle(cr, caret.Left, caret.Top, 1, caret.Height());
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// --- The edit window's messages ----------------------------------------------------

void TCustomEdit::Beep() const { CurrentHost().Beep(); }

// Client coordinates become layout coordinates by removing the text origin.
size_t TCustomEdit::PosAtClient(int x, int y) const {
  TPoint o = TextOrigin();
  return layout_.PosAtPoint(x - o.X, y - o.Y);
}

void TCustomEdit::MouseSelect(int x, int y, bool extend) {
  size_t pos = PosAtClient(x, y);
  if (!wordSelecting_) {
    core_.MoveCaret(pos, extend);
    return;
  }
  // In word mode, dragging before the double-clicked word anchors at its end and runs back to the
  // start of the word under the pointer; dragging after it anchors at its start and never ends
  // before the original word's end.
  size_t s = 0, e = 0;
  core_.WordAt(pos, s, e);
  if (pos < wordAnchorStart_) core_.SetSelection(wordAnchorEnd_, s);
  else core_.SetSelection(wordAnchorStart_, std::max(e, wordAnchorEnd_));
}

void TCustomEdit::MoveVertically(int lines, bool extend) {
  EnsureLayout();
  int line = layout_.LineOfPos(core_.Caret());
  // preferredX_ remembers the column where a run of vertical moves began, so passing a short line
  // does not pull later lines to its end.
  if (preferredX_ < 0) preferredX_ = layout_.CaretRect(core_.Caret()).Left;
  int target = std::clamp(line + lines, 0, std::max(0, layout_.LineCount() - 1));
  size_t pos = core_.Caret();
  // On the first line Up goes to position 0; on the last line Down goes to the end of the text.
  if (target != line) pos = layout_.PosInLine(target, preferredX_);
  else if (lines < 0) pos = 0;
  else if (lines > 0) pos = core_.Length();
  // MoveCaret may lead to code that resets preferredX_, so it is saved and restored around it.
  int keep = preferredX_;
  core_.MoveCaret(pos, extend);
  preferredX_ = keep;
}

bool TCustomEdit::EditKey(uint16_t key, TShiftState shift) {
  bool extend = shift.Contains(ssShift);
  bool ctrl = shift.Contains(ssCtrl);
  size_t caret = core_.Caret();
  EnsureLayout();
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      bool vertical = key == VK_UP || key == VK_DOWN;
      if (vertical && MultiLine()) {
        MoveVertically(key == VK_UP ? -1 : 1, extend);
        return true;
      }
      bool back = key == VK_LEFT || key == VK_UP;
      // Left or Right without Shift or Ctrl just collapses a selection to its near or far edge.
      if (!extend && !ctrl && core_.HasSelection()) {
        size_t to = back ? core_.SelStart() : core_.SelStart() + core_.SelLength();
        core_.MoveCaret(to, false);
      } else if (back) {
        core_.MoveCaret(ctrl ? core_.WordLeft(caret) : core_.PrevChar(caret), extend);
      } else {
        core_.MoveCaret(ctrl ? core_.WordRight(caret) : core_.NextChar(caret), extend);
      }
      break;
    }
    case VK_PRIOR:
    case VK_NEXT: {
      if (!MultiLine()) return false;
      int line = layout_.LineOfPos(caret);
      int visible = 1;
      int height = TextRect().Height();
      // Counts the lines from the caret line that fit into the text area; a page keeps one of
      // them, so 10 visible lines move 9, and at least 1.
      while (line + visible < layout_.LineCount() &&
             layout_.LineTop(line + visible) + layout_.LineHeight(line + visible) - layout_.LineTop(line) <= height)
        ++visible;
      int step = std::max(1, visible - 1);
      MoveVertically(key == VK_PRIOR ? -step : step, extend);
      int top = topLine_ + (key == VK_PRIOR ? -step : step);
      ScrollToLine(top);
      ScrollCaretIntoView();
      return true;
    }
    case VK_HOME:
      core_.MoveCaret(ctrl || !MultiLine() ? 0 : layout_.LineStart(layout_.LineOfPos(caret)), extend);
      break;
    case VK_END:
      core_.MoveCaret(ctrl || !MultiLine() ? core_.Length() : layout_.LineEnd(layout_.LineOfPos(caret)), extend);
      break;
    case VK_DELETE:
      // Shift+Delete cuts, Ctrl+Insert copies and Shift+Insert pastes; other Insert combinations
      // are left unhandled.
      if (extend) {
        if (!core_.CutToClipboard()) Beep();
      } else if (!core_.DeleteForward(ctrl) && core_.ReadOnly()) {
        Beep();
      }
      break;
    case VK_INSERT:
      if (ctrl && !extend) core_.CopyToClipboard();
      else if (extend && !ctrl && !core_.PasteFromClipboard() && core_.ReadOnly()) Beep();
      else return false;
      break;
    default: return false;
  }
  // Any horizontal or editing key ends a run of vertical moves.
  preferredX_ = -1;
  return true;
}

bool TCustomEdit::EditChar(char32_t ch) {
  // Backspace with Ctrl held, or character 127, deletes a whole word back.
  bool ctrlHeld = GetKeyState(VK_CONTROL) < 0;
  switch (ch) {
    case 1: core_.SelectAll(); return true;                      // Ctrl+A
    case 3: core_.CopyToClipboard(); return true;                // Ctrl+C
    case 22:                                                     // Ctrl+V
      if (!core_.PasteFromClipboard() && core_.ReadOnly()) Beep();
      return true;
    case 24:                                                     // Ctrl+X
      if (!core_.CutToClipboard() && core_.ReadOnly()) Beep();
      return true;
    case 26:                                                     // Ctrl+Z
      if (!core_.Undo()) Beep();
      return true;
    case 8:
    case 127:
      if (!core_.DeleteBackward(ch == 127 || ctrlHeld) && core_.ReadOnly()) Beep();
      return true;
    case 13:
      // A one-line edit leaves Enter and Tab unhandled, so they can reach the dialog.
      if (!MultiLine()) return false;
      if (!core_.InsertText("\n", TEditAction::Typing)) Beep();
      return true;
    case 9:
      if (!MultiLine()) return false;
      if (!core_.InsertText("\t", TEditAction::Typing)) Beep();
      return true;
    default: break;
  }
  // Other control characters are not inserted.
  if (ch < 32) return false;
  std::string s;
  utf8::Append(s, ch);
  if (!core_.InsertText(s, TEditAction::Typing)) Beep();
  return true;
}

void TCustomEdit::HandleKey(uint16_t key, TShiftState shift) {
  bool vertical = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
  // Vertical keys keep preferredX_ so successive moves aim at the same column.
  if (!vertical) preferredX_ = -1;
  EditKey(key, shift);
}

void TCustomEdit::DefaultHandler(TMessage& m) {
  switch (m.Msg) {
    case WM_GETDLGCODE:
      // Multi-line edits ask for all keys, so Enter and Tab come to them instead of moving focus.
      m.Result = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL | (MultiLine() ? unsigned{DLGC_WANTALLKEYS} : 0u);
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      eatNextControlChar_ = false;
      HandleKey(static_cast<uint16_t>(m.WParam), KeyDataToShiftState(m.LParam));
      return;
    case WM_CHAR:
      if (eatNextControlChar_ && m.WParam < 32) {
        eatNextControlChar_ = false;
        return;
      }
      EditChar(static_cast<char32_t>(m.WParam));
      return;
    case WM_CUT:
      core_.CutToClipboard();
      return;
    case WM_COPY:
      core_.CopyToClipboard();
      return;
    case WM_PASTE:
      core_.PasteFromClipboard();
      return;
    case WM_CLEAR:
      core_.DeleteSelection();
      return;
    case WM_UNDO:
    case EM_UNDO:
      m.Result = core_.Undo() ? 1 : 0;
      return;
    case EM_CANUNDO:
      m.Result = core_.CanUndo() ? 1 : 0;
      return;
    case EM_EMPTYUNDOBUFFER:
      core_.ClearUndo();
      return;
    case EM_SETREADONLY:
      core_.SetReadOnly(m.WParam != 0);
      Invalidate();
      m.Result = 1;
      return;
    case EM_LIMITTEXT:
      core_.SetMaxLength(m.WParam);
      return;
    case EM_GETSEL: {
      size_t s = core_.SelStart();
      m.Result = MakeLParam(static_cast<int>(s), static_cast<int>(s + core_.SelLength()));
      return;
    }
    case EM_SETSEL: {
      auto start = static_cast<intptr_t>(m.WParam);
      intptr_t end = m.LParam;
      if (start < 0) return;  // keeps the selection
      // A negative end selects up to the end of the text.
      size_t e = end < 0 ? core_.Length() : static_cast<size_t>(end);
      core_.SetSelection(static_cast<size_t>(start), e);
      return;
    }
    case EM_REPLACESEL:
      core_.ReplaceSelection(m.LParam ? reinterpret_cast<const char*>(m.LParam) : "", m.WParam != 0);
      return;
    case EM_SCROLLCARET:
      ScrollCaretIntoView();
      return;
    case EM_GETLINECOUNT:
      m.Result = std::max(1, ViewLayout().LineCount());
      return;
    case EM_LINEINDEX: {
      int line = static_cast<intptr_t>(m.WParam) < 0 ? ViewLayout().LineOfPos(core_.Caret())
                                                      : static_cast<int>(m.WParam);
      // A negative line means the caret's line; a line past the last returns -1.
      m.Result = line < ViewLayout().LineCount() ? static_cast<LRESULT>(layout_.LineStart(line)) : -1;
      return;
    }
    case EM_LINEFROMCHAR: {
      auto pos = static_cast<intptr_t>(m.WParam);
      m.Result = ViewLayout().LineOfPos(pos < 0 ? core_.Caret() : static_cast<size_t>(pos));
      return;
    }
    case WM_LBUTTONDOWN:
      if (CanFocus() && !Focused()) {
        // Set before SetFocus so CMEnter sees a mouse focus and skips AutoSelect.
        mouseSelecting_ = true;  // the focus comes from the mouse: no AutoSelect
        SetFocus();
      }
      EnsureLayout();
      wordSelecting_ = false;
      mouseSelecting_ = true;
      preferredX_ = -1;
      MouseSelect(TWMMouse{m}.XPos(), TWMMouse{m}.YPos(), (m.WParam & MK_SHIFT) != 0);
      return;
    case WM_LBUTTONDBLCLK: {
      EnsureLayout();
      size_t s = 0, e = 0;
      core_.WordAt(PosAtClient(TWMMouse{m}.XPos(), TWMMouse{m}.YPos()), s, e);
      // The double-clicked word is the anchor that MouseSelect extends from while the button stays
      // down.
      wordAnchorStart_ = s;
      wordAnchorEnd_ = e;
      wordSelecting_ = true;
      mouseSelecting_ = true;
      core_.SetSelection(s, e);
      return;
    }
    case WM_MOUSEMOVE:
      if (mouseSelecting_ && (m.WParam & MK_LBUTTON)) {
        EnsureLayout();
        MouseSelect(TWMMouse{m}.XPos(), TWMMouse{m}.YPos(), true);
      }
      return;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
      // Releasing the button or cancelling the mode ends drag and word selection.
      mouseSelecting_ = false;
      wordSelecting_ = false;
      TWinControl::DefaultHandler(m);
      return;
    case WM_SETFOCUS:
      Invalidate();
      return;
    case WM_KILLFOCUS:
      mouseSelecting_ = false;
      Invalidate();
      return;
    case WM_SIZE:
      // The wrap width and scroll limits depend on the client size.
      InvalidateLayout();
      if (HandleAllocated()) ScrollCaretIntoView();
      return;
    default: break;
  }
  TWinControl::DefaultHandler(m);
}

}  // namespace ui
