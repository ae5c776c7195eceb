// TCustomLabel: caption painting and automatic sizing.
#include "ui/stdctrls/label.h"

#include "ui/core/class_builder.h"

namespace ui {

const TClassInfo& TCustomLabel::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TCustomLabel>("TCustomLabel", &TGraphicControl::ClassInfo())
          .Enum("Alignment", AlignmentInfo, &TCustomLabel::Alignment, &TCustomLabel::SetAlignment)
          .Default(taLeftJustify).Unpublished()
          .Property("AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize).Default(true).Unpublished()
          .Property("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar)
          .Default(true).Unpublished()
          .Property("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent)
          .Default(false).Unpublished()
          .Property("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap).Default(false).Unpublished()
          .Build();
  return info;
}

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
  // csOpaque matches Paint, which fills the whole background unless Transparent is on.
  SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
  SetBounds(0, 0, 65, 17);
  SetParentColor(true);
}

void TCustomLabel::SetAutoSize(bool value) {
  if (autoSize_ == value) return;
  autoSize_ = value;
  // AdjustBounds returns at once when AutoSize is off, so switching it off keeps the current size.
  AdjustBounds();
}

void TCustomLabel::SetShowAccelChar(bool value) {
  if (showAccelChar_ == value) return;
  showAccelChar_ = value;
  // Hiding or showing '&' prefixes changes the measured text width, so the bounds are refitted.
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetTransparent(bool value) {
  if (transparent_ == value) return;
  transparent_ = value;
  TControlStyle style = ControlStyle();
  // A transparent label drops csOpaque so the parent's background is painted under it.
  if (value) style.Exclude(csOpaque);
  else style.Include(csOpaque);
  SetControlStyle(style);
  Invalidate();
}

void TCustomLabel::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool value) {
  if (wordWrap_ == value) return;
  wordWrap_ = value;
  AdjustBounds();
  Invalidate();
}

// Example: centred, without WordWrap and with ShowAccelChar off gives DT_EXPANDTABS |
// DT_SINGLELINE | DT_NOPREFIX | DT_CENTER.
unsigned TCustomLabel::TextFlags() const {
  unsigned flags = DT_EXPANDTABS;
  flags |= wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE;
  if (!showAccelChar_) flags |= DT_NOPREFIX;
  if (alignment_ == taCenter) flags |= DT_CENTER;
  if (alignment_ == taRightJustify) flags |= DT_RIGHT;
  return flags;
}

void TCustomLabel::AdjustBounds() {
  // Fitting is skipped while loading, because Loaded calls AdjustBounds once all properties are
  // read.
  if (!autoSize_ || IsLoading()) return;
  // A separate canvas with the label's font is used only to measure, so no painting canvas is
  // needed.
  TCanvas measure;
  measure.GetFont().Assign(*Font());
  // With WordWrap the width is fixed and DT_CALCRECT finds the height; otherwise a width of 0 lets
  // DT_CALCRECT find the single line's width.
  TRect r = Rect(0, 0, wordWrap_ ? Width() : 0, 0);
  std::string text = GetText();
  // An empty caption keeps one line's height.
  measure.DrawText(text.empty() ? " " : text, r, TextFlags() | DT_CALCRECT);
  int width = wordWrap_ ? Width() : r.Width();
  int left = Left();
  // The edge that matches the alignment stays put. Example: left 10, width 65, text 40 wide.
  // Right-justified gives left 35, keeping the right edge at 75; centred gives left 10 + 12 = 22.
  if (!wordWrap_ && alignment_ == taRightJustify) left += Width() - width;
  if (!wordWrap_ && alignment_ == taCenter) left += (Width() - width) / 2;
  // The height always comes from the measured text, with or without WordWrap.
  SetBounds(left, Top(), width, r.Height());
}

void TCustomLabel::CMTextChanged(TMessage& m) {
  TGraphicControl::CMTextChanged(m);
  // A new caption can change both size and text, so the label refits and repaints.
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::CMFontChanged(TMessage& m) {
  TGraphicControl::CMFontChanged(m);
  AdjustBounds();
}

void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TCustomLabel::Paint() {
  TCanvas& c = *Canvas();
  TRect r = GetClientRect();
  // A transparent label paints no background and leaves what the parent drew.
  if (!transparent_) {
    c.GetBrush().SetStyle(bsSolid);
    c.GetBrush().SetColor(Color());
    c.FillRect(r);
  }
  // bsClear keeps DrawText from filling a box behind the glyphs. The solid brush is restored at
  // the end of Paint.
  c.GetBrush().SetStyle(bsClear);
  c.GetFont().Assign(*Font());
  std::string text = GetText();
  if (!Enabled()) {
    // A disabled label draws its text twice: first in the highlight colour one pixel down and
    // right, then in the shadow colour at its place, giving an embossed look.
    TRect shadow = OffsetRect(r, 1, 1);
    c.GetFont().SetColor(clBtnHighlight);
    c.DrawText(text, shadow, TextFlags());
    c.GetFont().SetColor(clBtnShadow);
  }
  c.DrawText(text, r, TextFlags());
  c.GetBrush().SetStyle(bsSolid);
}

const TClassInfo& TLabel::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TLabel>("TLabel", &TCustomLabel::ClassInfo())
          .Republish("Align").Republish("Alignment").Republish("AutoSize").Republish("Caption")
          .Republish("Color").Republish("DragCursor").Republish("DragMode").Republish("Enabled").Republish("Font")
          .Republish("ParentColor").Default(true).Republish("ParentFont").Republish("ParentShowHint")
          .Republish("PopupMenu").Republish("ShowAccelChar").Republish("ShowHint").Republish("Transparent")
          .Republish("Visible").Republish("WordWrap")
          .Republish("OnClick").Republish("OnDblClick").Republish("OnDragDrop").Republish("OnDragOver")
          .Republish("OnEndDrag").Republish("OnMouseDown").Republish("OnMouseMove").Republish("OnMouseUp")
          .Republish("OnStartDrag")
          .Build();
  return info;
}

// TLabel adds no behaviour; it only publishes the inherited properties.
TLabel::TLabel(TComponent* owner) : TCustomLabel(owner) {}

}  // namespace ui
