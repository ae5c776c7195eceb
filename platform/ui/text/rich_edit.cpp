// TCustomRichEdit: formatted runs and paragraphs laid out with Pango, the attribute
// objects, the stream form of Lines, the formatting shortcuts and the rich edit's events.
#include "ui/text/rich_edit.h"

#include <algorithm>
#include <cmath>

#include "ui/controls/clipboard.h"
#include "ui/controls/window_system.h"
#include "ui/core/class_builder.h"
#include "ui/graphics/text_layout.h"
#include "ui/richtext/rich_text_stream.h"
#include "ui/richtext/utf8.h"

namespace ui {

namespace {

// Twips per screen pixel: 1440 twips make an inch. The division is integer, so at 96 pixels per
// inch the value is 15.
constexpr int kTwipsPerPixel = 1440 / kScreenPixelsPerInch;

// The font height is in pixels and may be negative, so its magnitude is used. Half points are
// pixels * 72 * 2 / pixels per inch: a height of -16 at 96 pixels per inch gives 24 half points
// (12 pt), clamped to the allowed range.
int HalfPointsOfFont(const TFont& font) {
  int h = std::abs(font.GetHeight());
  int half = static_cast<int>(std::lround(h * 144.0 / kScreenPixelsPerInch));
  return std::clamp(half, kMinFontHalfPoints, kMaxFontHalfPoints);
}

// A format with no colour reads as clWindowText. Otherwise the bytes are packed with R lowest,
// then G, then B.
TColor ColorOf(const std::optional<TRgbColor>& c) {
  if (!c) return clWindowText;
  return static_cast<TColor>(c->R | (c->G << 8) | (c->B << 16));
}

// The reverse of ColorOf. Any colour other than clWindowText goes through ColorToRGB first, and
// the result is split into R, G and B bytes.
std::optional<TRgbColor> RgbOf(TColor color) {
  if (color == clWindowText) return std::nullopt;  // the automatic colour
  TColor rgb = ColorToRGB(color);
  return TRgbColor{static_cast<uint8_t>(rgb & 0xFF), static_cast<uint8_t>((rgb >> 8) & 0xFF),
                   static_cast<uint8_t>((rgb >> 16) & 0xFF)};
}

// Widens an 8-bit channel to Pango's 16-bit range: 255 * 257 = 65535 and 0 stays 0.
guint16 Channel(uint8_t v) { return static_cast<guint16>(v * 257); }

}  // namespace

const TEnumInfo& NumberingStyleInfo() {
  static const TEnumInfo info("TNumberingStyle", {"nsNone", "nsBullet"});
  return info;
}

// --- TTextAttributes -----------------------------------------------------------------

const TClassInfo& TTextAttributes::ClassInfo() {
  // The property table is built once on first use. Style is a set over the font styles, and Color
  // takes the colour identifiers.
  static const TClassInfo info =
      TClassBuilder<TTextAttributes>("TTextAttributes", &TPersistent::ClassInfo())
          .Property("Color", &TTextAttributes::Color, &TTextAttributes::SetColor).Idents(ColorIdents())
          .Property("Height", &TTextAttributes::Height, &TTextAttributes::SetHeight)
          .Property("Name", &TTextAttributes::Name, &TTextAttributes::SetName)
          .Property("Protected", &TTextAttributes::Protected, &TTextAttributes::SetProtected).Default(false)
          .Property("Size", &TTextAttributes::Size, &TTextAttributes::SetSize)
          .Set("Style", FontStyleInfo(), &TTextAttributes::Style, &TTextAttributes::SetStyle)
          .Build();
  return info;
}

// The result has three possible sources. An unattached object returns its own copy. The default
// attributes return the document's defaults. The selection attributes, with nothing selected and a
// pending typing format, return that format; in every other case they return what the document
// reports for the selected range.
TCharFormat TTextAttributes::Format() const {
  if (!edit_) return own_;
  const TRichDocument& doc = edit_->Document();
  if (type_ == atDefaultText) return doc.DefAttributes();
  const TTextEditCore& core = edit_->EditCore();
  if (!core.HasSelection() && edit_->storage_.InsertFormat()) return *edit_->storage_.InsertFormat();
  TCharFormat f;
  doc.GetCharFormat(core.SelStart(), core.SelLength(), f);
  return f;
}

TCharAttributes TTextAttributes::ConsistentAttributes() const {
  // An unattached object or the defaults is a single format, so every attribute counts as shared.
  // Otherwise the mask that GetCharFormat returns says which attributes are the same across the
  // whole selection.
  if (!edit_ || type_ == atDefaultText) return kAllCharAttributes;
  const TTextEditCore& core = edit_->EditCore();
  TCharFormat f;
  return edit_->Document().GetCharFormat(core.SelStart(), core.SelLength(), f);
}

// Only the fields named in the mask are taken from the format; every other field of the target
// keeps its value. Three cases follow: the defaults, a caret with nothing selected, and a real
// selection.
void TTextAttributes::SetFormat(const TCharFormat& format, TCharAttributes mask) {
  if (!edit_) {
    AssignCharAttributes(own_, format, mask);
    return;
  }
  TRichDocument& doc = edit_->Document();
  if (type_ == atDefaultText) {
    TCharFormat f = doc.DefAttributes();
    AssignCharAttributes(f, format, mask);
    doc.SetDefAttributes(f);
    // An empty text shows and types in the default attributes at once.
    if (doc.Length() == 0) {
      // The first paragraph's format is read before Clear and put back after it, so clearing to
      // pick up the new defaults keeps the paragraph's look.
      TParaFormat para = doc.Paragraph(0).Format;
      doc.Clear();
      doc.ApplyParaFormat(0, 0, para, kAllParaAttributes);
    }
    // The defaults changed but no characters did, so FormatChanged(false) neither sets Modified
    // nor fires OnChange.
    edit_->FormatChanged(false);
    return;
  }
  const TTextEditCore& core = edit_->EditCore();
  // With only a caret, the change goes into the pending typing format. It starts from the current
  // Format(), so the fields outside the mask keep their present look. SelectionChange drops this
  // pending format.
  if (!core.HasSelection()) {
    TCharFormat f = Format();
    AssignCharAttributes(f, format, mask);
    edit_->storage_.SetInsertFormat(f);
    edit_->FormatChanged(false);
    return;
  }
  // Formatting a selection changes the document, so FormatChanged(true) sets Modified and fires
  // Change.
  doc.ApplyCharFormat(core.SelStart(), core.SelLength(), format, mask);
  edit_->FormatChanged(true);
}

std::string TTextAttributes::Name() const {
  TCharFormat f = Format();
  // The control's font name is used only when the format has no name and the object is attached to
  // an edit.
  return f.Name.empty() && edit_ ? edit_->Font()->GetName() : f.Name;
}

void TTextAttributes::SetName(const std::string& value) {
  TCharFormat f;
  f.Name = value;
  SetFormat(f, caName);
}

// Half points are halved and rounded, so 25 half points read as 13 points.
int TTextAttributes::Size() const { return static_cast<int>(std::lround(Format().SizeHalfPoints / 2.0)); }

void TTextAttributes::SetSize(int value) {
  TCharFormat f;
  // Points are doubled and clamped, so SetSize(12) stores 24 half points.
  f.SizeHalfPoints = std::clamp(value * 2, kMinFontHalfPoints, kMaxFontHalfPoints);
  SetFormat(f, caSize);
}

int TTextAttributes::Height() const {
  // Pixels = half points * pixels per inch / 144, so 24 half points at 96 pixels per inch give 16.
  return static_cast<int>(std::lround(Format().SizeHalfPoints * kScreenPixelsPerInch / 144.0));
}

void TTextAttributes::SetHeight(int value) {
  TCharFormat f;
  // The sign is dropped, so SetHeight(-16) and SetHeight(16) both store 24 half points at 96
  // pixels per inch.
  f.SizeHalfPoints = std::clamp(static_cast<int>(std::lround(std::abs(value) * 144.0 / kScreenPixelsPerInch)),
                                kMinFontHalfPoints, kMaxFontHalfPoints);
  SetFormat(f, caSize);
}

TFontStyles TTextAttributes::Style() const {
  TCharFormat f = Format();
  TFontStyles s;
  if (f.Bold) s.Include(fsBold);
  if (f.Italic) s.Include(fsItalic);
  if (f.Underline) s.Include(fsUnderline);
  if (f.StrikeOut) s.Include(fsStrikeOut);
  return s;
}

void TTextAttributes::SetStyle(TFontStyles value) {
  TCharFormat f;
  f.Bold = value.Contains(fsBold);
  f.Italic = value.Contains(fsItalic);
  f.Underline = value.Contains(fsUnderline);
  f.StrikeOut = value.Contains(fsStrikeOut);
  // All four style bits are in the mask, so any style missing from the value is switched off.
  SetFormat(f, caBold | caItalic | caUnderline | caStrikeOut);
}

TColor TTextAttributes::Color() const { return ColorOf(Format().Color); }

void TTextAttributes::SetColor(TColor value) {
  TCharFormat f;
  // clWindowText becomes an empty colour, which is the automatic colour.
  f.Color = RgbOf(value);
  SetFormat(f, caColor);
}

bool TTextAttributes::Protected() const { return Format().Protected; }

void TTextAttributes::SetProtected(bool value) {
  TCharFormat f;
  f.Protected = value;
  SetFormat(f, caProtected);
}

void TTextAttributes::Assign(const TPersistent& source) {
  // A font supplies the name, size, the four styles and the colour. Protected is not in the mask
  // and keeps its value.
  if (auto* font = dynamic_cast<const TFont*>(&source)) {
    TCharFormat f;
    f.Name = font->GetName();
    f.SizeHalfPoints = HalfPointsOfFont(*font);
    TFontStyles s = font->GetStyle();
    f.Bold = s.Contains(fsBold);
    f.Italic = s.Contains(fsItalic);
    f.Underline = s.Contains(fsUnderline);
    f.StrikeOut = s.Contains(fsStrikeOut);
    f.Color = RgbOf(font->GetColor());
    SetFormat(f, caName | caSize | caBold | caItalic | caUnderline | caStrikeOut | caColor);
    return;
  }
  // The whole format of another attributes object is copied with every attribute. That lets an
  // unattached saved copy be written back into an edit.
  if (auto* other = dynamic_cast<const TTextAttributes*>(&source)) {
    SetFormat(other->Format(), kAllCharAttributes);
    return;
  }
  TPersistent::Assign(source);
}

void TTextAttributes::AssignTo(TPersistent& dest) const {
  if (auto* font = dynamic_cast<TFont*>(&dest)) {
    TCharFormat f = Format();
    font->SetName(Name());
    // The height is written negative, the form that HalfPointsOfFont reads back through its
    // absolute value.
    font->SetHeight(-static_cast<int>(std::lround(f.SizeHalfPoints * kScreenPixelsPerInch / 144.0)));
    font->SetStyle(Style());
    font->SetColor(ColorOf(f.Color));
    return;
  }
  TPersistent::AssignTo(dest);
}

// --- TParagraphAttributes ------------------------------------------------------------

const TClassInfo& TParagraphAttributes::ClassInfo() {
  // The property table is registered under the name "TParaAttributes". Alignment, the three
  // indents and Numbering each have a default.
  static const TClassInfo info =
      TClassBuilder<TParagraphAttributes>("TParaAttributes", &TPersistent::ClassInfo())
          .Enum("Alignment", AlignmentInfo, &TParagraphAttributes::Alignment, &TParagraphAttributes::SetAlignment)
          .Default(taLeftJustify)
          .Property("FirstIndent", &TParagraphAttributes::FirstIndent, &TParagraphAttributes::SetFirstIndent).Default(0)
          .Property("LeftIndent", &TParagraphAttributes::LeftIndent, &TParagraphAttributes::SetLeftIndent).Default(0)
          .Enum("Numbering", NumberingStyleInfo(), &TParagraphAttributes::Numbering,
                &TParagraphAttributes::SetNumbering)
          .Default(nsNone)
          .Property("RightIndent", &TParagraphAttributes::RightIndent, &TParagraphAttributes::SetRightIndent).Default(0)
          .Build();
  return info;
}

TParaFormat TParagraphAttributes::Format() const {
  const TTextEditCore& core = edit_.EditCore();
  TParaFormat f;
  // Reads the paragraph format over the selection's start and length.
  edit_.Document().GetParaFormat(core.SelStart(), core.SelLength(), f);
  return f;
}

// Every paragraph change counts as a text change, so it always sets Modified and fires Change.
void TParagraphAttributes::SetFormat(const TParaFormat& format, TParaAttributes mask) {
  const TTextEditCore& core = edit_.EditCore();
  edit_.Document().ApplyParaFormat(core.SelStart(), core.SelLength(), format, mask);
  edit_.FormatChanged(true);
}

TAlignment TParagraphAttributes::Alignment() const {
  // paJustify, and any other value that is not right or centre, reads as taLeftJustify.
  switch (Format().Alignment) {
    case paRight: return taRightJustify;
    case paCenter: return taCenter;
    default: return taLeftJustify;
  }
}

void TParagraphAttributes::SetAlignment(TAlignment value) {
  TParaFormat f;
  f.Alignment = value == taRightJustify ? paRight : value == taCenter ? paCenter : paLeft;
  SetFormat(f, paaAlignment);
}

// Twips become pixels by integer division, which truncates: 100 twips at 15 per pixel read as 6.
int TParagraphAttributes::FirstIndent() const { return Format().FirstIndent / kTwipsPerPixel; }
int TParagraphAttributes::LeftIndent() const { return Format().LeftIndent / kTwipsPerPixel; }
int TParagraphAttributes::RightIndent() const { return Format().RightIndent / kTwipsPerPixel; }

void TParagraphAttributes::SetFirstIndent(int value) {
  TParaFormat f;
  // The first-line indent may be negative, for a hanging indent. The left and right indents below
  // are clamped to zero or more.
  f.FirstIndent = std::clamp(value * kTwipsPerPixel, -kMaxIndentTwips, kMaxIndentTwips);
  SetFormat(f, paaFirstIndent);
}

void TParagraphAttributes::SetLeftIndent(int value) {
  TParaFormat f;
  f.LeftIndent = std::clamp(value * kTwipsPerPixel, 0, kMaxIndentTwips);
  SetFormat(f, paaLeftIndent);
}

void TParagraphAttributes::SetRightIndent(int value) {
  TParaFormat f;
  f.RightIndent = std::clamp(value * kTwipsPerPixel, 0, kMaxIndentTwips);
  SetFormat(f, paaRightIndent);
}

TNumberingStyle TParagraphAttributes::Numbering() const { return Format().Numbering; }

void TParagraphAttributes::SetNumbering(TNumberingStyle value) {
  TParaFormat f;
  f.Numbering = value;
  SetFormat(f, paaNumbering);
}

void TParagraphAttributes::Assign(const TPersistent& source) {
  if (auto* other = dynamic_cast<const TParagraphAttributes*>(&source)) {
    SetFormat(other->Format(), kAllParaAttributes);
    return;
  }
  TPersistent::Assign(source);
}

// --- TRichEditStrings ----------------------------------------------------------------

TRichEditStrings::TRichEditStrings(TCustomRichEdit& edit) : TMemoStrings(edit), rich_(edit) {}

// Both directions go to the rich edit, so its PlainText setting decides whether the stream is RTF
// or plain text.
void TRichEditStrings::LoadFromStream(rtl::TStream& stream) { rich_.LoadFromStream(stream); }
void TRichEditStrings::SaveToStream(rtl::TStream& stream) const { rich_.SaveToStream(stream); }

void TRichEditStrings::LoadFromFile(const std::string& path) {
  // The file stream is opened for reading here and created for writing in SaveToFile. It is closed
  // when it leaves scope, after the transfer.
  rtl::TFileStream f(path, rtl::fmOpenRead);
  LoadFromStream(f);
}

void TRichEditStrings::SaveToFile(const std::string& path) const {
  rtl::TFileStream f(path, rtl::fmCreate);
  SaveToStream(f);
}

// --- TCustomRichEdit -----------------------------------------------------------------

const TClassInfo& TCustomRichEdit::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TCustomRichEdit>("TCustomRichEdit", &TCustomMemo::ClassInfo())
          .Property("HideScrollBars", &TCustomRichEdit::HideScrollBars, &TCustomRichEdit::SetHideScrollBars)
          .Default(true).Unpublished()
          .Property("PlainText", &TCustomRichEdit::PlainText, &TCustomRichEdit::SetPlainText).Default(false).Unpublished()
          .Event("OnProtectChange", &TCustomRichEdit::OnProtectChange).Unpublished()
          .Event("OnResizeRequest", &TCustomRichEdit::OnResizeRequest).Unpublished()
          .Event("OnSaveClipboard", &TCustomRichEdit::OnSaveClipboard).Unpublished()
          .Event("OnSelectionChange", &TCustomRichEdit::OnSelectionChange).Unpublished()
          .Build();
  return info;
}

const TClassInfo& TRichEdit::ClassInfo() {
  // TRichEdit only republishes inherited properties and events. TabStop is republished with a
  // default of true.
  static const TClassInfo info =
      TClassBuilder<TRichEdit>("TRichEdit", &TCustomRichEdit::ClassInfo())
          .Republish("Align").Republish("Alignment").Republish("BorderStyle").Republish("Color")
          .Republish("Ctl3D").Republish("DragCursor").Republish("DragMode").Republish("Enabled")
          .Republish("Font").Republish("HideScrollBars").Republish("HideSelection").Republish("Lines")
          .Republish("MaxLength").Republish("ParentColor").Republish("ParentCtl3D").Republish("ParentFont")
          .Republish("ParentShowHint").Republish("PlainText").Republish("PopupMenu").Republish("ReadOnly")
          .Republish("ScrollBars").Republish("ShowHint").Republish("TabOrder").Republish("TabStop").Default(true)
          .Republish("Visible").Republish("WantReturns").Republish("WantTabs").Republish("WordWrap")
          .Republish("OnChange").Republish("OnDragDrop").Republish("OnDragOver").Republish("OnEndDrag")
          .Republish("OnEnter").Republish("OnExit").Republish("OnKeyDown").Republish("OnKeyPress")
          .Republish("OnKeyUp").Republish("OnMouseDown").Republish("OnMouseMove").Republish("OnMouseUp")
          .Republish("OnProtectChange").Republish("OnResizeRequest").Republish("OnSaveClipboard")
          .Republish("OnSelectionChange").Republish("OnStartDrag")
          .Build();
  return info;
}

TRichEdit::TRichEdit(TComponent* owner) : TCustomRichEdit(owner) {}

// The base class is given a TRichTextStorage, so the cast back to that type in the storage_
// initialiser matches the object that was just created.
TCustomRichEdit::TCustomRichEdit(TComponent* owner)
    : TCustomMemo(owner, std::make_unique<TRichTextStorage>()),
      storage_(static_cast<TRichTextStorage&>(EditCore().Storage())),
      defAttributes_(std::make_unique<TTextAttributes>(*this, atDefaultText)),
      selAttributes_(std::make_unique<TTextAttributes>(*this, atSelected)),
      paragraph_(std::make_unique<TParagraphAttributes>(*this)) {
  // The plain memo's Lines object is replaced by one that also loads and saves the stream form.
  SetLinesObject(std::make_unique<TRichEditStrings>(*this));
  // The core asks before each change, and AllowChange refuses edits to protected text. OnCopied
  // records what this control put on the clipboard.
  EditCore().CanChange = [this](size_t start, size_t count) { return AllowChange(start, count); };
  EditCore().OnCopied = [this](const std::string& text) { copiedText_ = text; };
  // Seeds the default attributes from the control's font as it is at construction.
  FontToDefAttributes();
}

TCustomRichEdit::~TCustomRichEdit() {
  // Both callbacks capture this, so they are cleared before the control's members go away.
  EditCore().CanChange = nullptr;
  EditCore().OnCopied = nullptr;
  // The clipboard still holds what this control put there: the application decides
  // whether it stays once the control is gone.
  if (!copiedText_.empty() && Clipboard()->HasFormat(CF_TEXT) && Clipboard()->AsText() == copiedText_) {
    bool save = true;
    if (OnSaveClipboard) {
      try {
        // The character count is in UTF-8 characters, not bytes, and the object count is always 0.
        OnSaveClipboard(this, 0, static_cast<int>(utf8::Length(copiedText_)), save);
      } catch (...) {
        save = true;  // a destructor lets nothing through
      }
    }
    if (!save) Clipboard()->Clear();
  }
}

void TCustomRichEdit::FontToDefAttributes() {
  TCharFormat f;
  f.Name = Font()->GetName();
  f.SizeHalfPoints = HalfPointsOfFont(*Font());
  TFontStyles s = Font()->GetStyle();
  f.Bold = s.Contains(fsBold);
  f.Italic = s.Contains(fsItalic);
  f.Underline = s.Contains(fsUnderline);
  f.StrikeOut = s.Contains(fsStrikeOut);
  // The colour is not in the mask, so a font change leaves the default colour as it was.
  defAttributes_->SetFormat(f, caName | caSize | caBold | caItalic | caUnderline | caStrikeOut);
}

void TCustomRichEdit::CMFontChanged(TMessage& m) {
  TCustomMemo::CMFontChanged(m);
  FontToDefAttributes();
}

void TCustomRichEdit::SetDefAttributes(TTextAttributes* value) {
  // A null value is ignored. A non-null one is copied into the control's own object; the pointer
  // itself is never stored.
  if (value) defAttributes_->Assign(*value);
}

void TCustomRichEdit::SetSelAttributes(TTextAttributes* value) {
  if (value) selAttributes_->Assign(*value);
}

void TCustomRichEdit::SetHideScrollBars(bool value) {
  if (hideScrollBars_ == value) return;
  hideScrollBars_ = value;
  if (HandleAllocated()) {
    // A change only takes effect by recreating the window, and the caret is then scrolled back
    // into view.
    RecreateWnd();
    ScrollCaretIntoView();
  }
}

void TCustomRichEdit::SetText(const std::string& value) {
  // Setting the same text returns at once, so nothing is reported as changed.
  if (value == GetText()) return;
  ReplaceContent([&] {
    // The pending typing format is dropped, so it does not outlive the text it was picked for.
    storage_.SetInsertFormat(std::nullopt);
    Document().SetText(value);
  });
}

void TCustomRichEdit::LoadFromStream(rtl::TStream& stream) {
  ReplaceContent([&] {
    LoadRichTextFromStream(Document(), stream, plainText_);
    storage_.SetInsertFormat(std::nullopt);
  });
}

// PlainText decides whether the document is written as RTF or as plain text.
void TCustomRichEdit::SaveToStream(rtl::TStream& stream) const { SaveRichTextToStream(Document(), stream, plainText_); }

void TCustomRichEdit::FormatChanged(bool textChanged) {
  // The layout is rebuilt and repainted on every call. Only a text change marks the control as
  // modified and fires Change.
  InvalidateLayout();
  if (HandleAllocated()) ScrollCaretIntoView();
  Invalidate();
  if (textChanged) {
    SetModified(true);
    Change();
  }
}

bool TCustomRichEdit::AllowChange(size_t start, size_t count) {
  bool isProtected = false;
  // An insertion is protected if the pending typing format is protected or, without a pending
  // format, if the format the document would use at that position is. A replacement is protected
  // if its characters do not all share a protected flag or all share true. So a range that is only
  // half protected asks too.
  if (count == 0) {
    isProtected = storage_.InsertFormat() ? storage_.InsertFormat()->Protected
                                          : Document().InsertionFormat(start).Protected;
  } else {
    TCharFormat f;
    TCharAttributes shared = Document().GetCharFormat(start, count, f);
    isProtected = (shared & caProtected) ? f.Protected : true;
  }
  if (!isProtected) return true;
  // With no OnProtectChange handler, a change to protected text is refused. The handler receives
  // the range as start and end positions.
  bool allow = false;
  if (OnProtectChange) OnProtectChange(this, static_cast<int>(start), static_cast<int>(start + count), allow);
  return allow;
}

void TCustomRichEdit::ToggleStyle(TFontStyle style) {
  // A read-only control beeps and changes nothing.
  if (ReadOnly()) {
    CurrentHost().Beep();
    return;
  }
  TFontStyles s = selAttributes_->Style();
  if (s.Contains(style)) s.Exclude(style); else s.Include(style);
  TCharFormat f;
  f.Bold = s.Contains(fsBold);
  f.Italic = s.Contains(fsItalic);
  f.Underline = s.Contains(fsUnderline);
  // Only the toggled style is in the mask, so the other fields of f have no effect. Any style
  // other than bold or italic is treated as underline.
  TCharAttributes mask = style == fsBold ? caBold : style == fsItalic ? caItalic : caUnderline;
  selAttributes_->SetFormat(f, mask);
}

bool TCustomRichEdit::EditKey(uint16_t key, TShiftState shift) {
  // Only Ctrl alone counts, so Ctrl+Shift+B falls through to the memo. The fallback value of style
  // is never used.
  if (shift == TShiftState{ssCtrl}) {
    TFontStyle style;
    bool shortcut = true;
    switch (key) {
      case 'B': style = fsBold; break;
      case 'I': style = fsItalic; break;
      case 'U': style = fsUnderline; break;
      default: shortcut = false; style = fsBold; break;
    }
    if (shortcut) {
      ToggleStyle(style);
      ConsumeNextControlChar();  // Ctrl+I makes a Tab character too: it is no text here
      return true;
    }
  }
  return TCustomMemo::EditKey(key, shift);
}

void TCustomRichEdit::Change() {
  TCustomMemo::Change();
  // A resize request is sent only when the laid-out height differs from the last one reported.
  // contentHeight_ starts at -1, so the first Change with a handler always reports. The rectangle
  // uses the current client width.
  if (OnResizeRequest) {
    int h = ViewLayout().Height();
    if (h != contentHeight_) {
      contentHeight_ = h;
      OnResizeRequest(this, TRect{0, 0, ClientWidth(), h});
    }
  }
}

void TCustomRichEdit::SelectionChange() {
  // Attributes picked for typing hold only until the caret moves.
  storage_.SetInsertFormat(std::nullopt);
  TCustomMemo::SelectionChange();
  // The event fires after the pending format is dropped and the memo has handled the selection
  // change.
  if (OnSelectionChange) OnSelectionChange(this);
}

// The result is the paragraph's Pango text with an attribute list. start_index and end_index are
// byte offsets, so from and to are measured in out.text after each break has been replaced.
TLayoutParagraph TCustomRichEdit::LayoutParagraph(int index) const {
  const TRichParagraph& para = Document().Paragraph(index);
  TLayoutParagraph out;
  out.attrs = pango_attr_list_new();
  auto fontOf = [this](const TCharFormat& f) {
    // The control's font gives the base. Only the name, size, bold and italic come from the run;
    // underline and strike-out are added as separate Pango attributes below.
    TFont font;
    font.Assign(*Font());
    if (!f.Name.empty()) font.SetName(f.Name);
    font.SetHeight(-static_cast<int>(std::lround(f.SizeHalfPoints * kScreenPixelsPerInch / 144.0)));
    TFontStyles s;
    if (f.Bold) s.Include(fsBold);
    if (f.Italic) s.Include(fsItalic);
    font.SetStyle(s);
    return CreateFontDescription(font);
  };
  auto add = [&](PangoAttribute* a, size_t from, size_t to) {
    a->start_index = static_cast<guint>(from);
    a->end_index = static_cast<guint>(to);
    pango_attr_list_insert(out.attrs, a);
  };
  for (const TTextRun& run : para.Runs) {
    size_t from = out.text.size();
    for (char c : run.Text) {
      // A line break inside the paragraph: the line separator breaks the line.
      if (c == kLineBreakChar) out.text += "\xE2\x80\xA8"; else out.text += c;
    }
    size_t to = out.text.size();
    // A run that adds no text gets no attributes.
    if (from == to) continue;
    PangoFontDescription* desc = fontOf(run.Format);
    add(pango_attr_font_desc_new(desc), from, to);
    // pango_attr_font_desc_new keeps its own copy, so the description made here is freed at once.
    pango_font_description_free(desc);
    if (run.Format.Underline) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), from, to);
    if (run.Format.StrikeOut) add(pango_attr_strikethrough_new(TRUE), from, to);
    // A run with no colour gets no foreground attribute and draws in the layout's default colour.
    if (run.Format.Color) {
      const TRgbColor& c = *run.Format.Color;
      add(pango_attr_foreground_new(Channel(c.R), Channel(c.G), Channel(c.B)), from, to);
    }
    if (run.Format.Highlight) {
      const TRgbColor& c = *run.Format.Highlight;
      add(pango_attr_background_new(Channel(c.R), Channel(c.G), Channel(c.B)), from, to);
    }
  }
  // The paragraph font comes from its first run, or from the document defaults when the paragraph
  // has no runs.
  out.font = fontOf(para.Runs.empty() ? Document().DefAttributes() : para.Runs.front().Format);
  switch (para.Format.Alignment) {
    case paRight: out.alignment = laRight; break;
    case paCenter: out.alignment = laCenter; break;
    case paJustify: out.alignment = laJustify; break;
    default: out.alignment = laLeft; break;
  }
  // Indents are stored in twips and converted to pixels by truncating division.
  out.leftIndent = para.Format.LeftIndent / kTwipsPerPixel;
  out.rightIndent = para.Format.RightIndent / kTwipsPerPixel;
  out.firstIndent = para.Format.FirstIndent / kTwipsPerPixel;
  out.bullet = para.Format.Numbering == nsBullet;
  return out;
}

}  // namespace ui
