// TCustomPanel: bevels, border and caption.
#include "ui/controls/panel.h"

#include "ui/core/class_builder.h"

namespace ui {

// Names of the TBevelCut values in enum order, used when a bevel property is written or read by
// name.
const TEnumInfo BevelCutInfo("TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});

// TCustomPanel registers its properties unpublished, each default matching the field initialisers
// in the class; TPanel republishes them.
const TClassInfo& TCustomPanel::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TCustomPanel>("TCustomPanel", &TCustomControl::ClassInfo())
          .Enum("Alignment", AlignmentInfo, &TCustomPanel::Alignment, &TCustomPanel::SetAlignment)
          .Default(taCenter).Unpublished()
          .Enum("BevelInner", BevelCutInfo, &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner)
          .Default(bvNone).Unpublished()
          .Enum("BevelOuter", BevelCutInfo, &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter)
          .Default(bvRaised).Unpublished()
          .Property("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1).Unpublished()
          .Property("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth).Default(0).Unpublished()
          .Enum("BorderStyle", BorderStyleInfo, &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle)
          .Default(bsNone).Unpublished()
          .Property("Locked", &TCustomPanel::Locked, &TCustomPanel::SetLocked).Default(false).Unpublished()
          .Event("OnResize", &TCustomPanel::OnResize).Unpublished()
          .Build();
  return info;
}

// Republishing makes the inherited properties and events visible for TPanel; Color is given
// clBtnFace as its default, the colour the constructor sets.
const TClassInfo& TPanel::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TPanel>("TPanel", &TCustomPanel::ClassInfo())
          .Republish("Align").Republish("Alignment").Republish("BevelInner").Republish("BevelOuter")
          .Republish("BevelWidth").Republish("BorderWidth").Republish("BorderStyle").Republish("DragCursor")
          .Republish("DragMode").Republish("Enabled").Republish("Caption").Republish("Color").Default(clBtnFace)
          .Republish("Ctl3D").Republish("Font").Republish("Locked").Republish("ParentColor")
          .Republish("ParentCtl3D").Republish("ParentFont").Republish("ParentShowHint").Republish("PopupMenu")
          .Republish("ShowHint").Republish("TabOrder").Republish("TabStop").Republish("Visible")
          .Republish("OnClick").Republish("OnDblClick").Republish("OnDragDrop").Republish("OnDragOver")
          .Republish("OnEndDrag").Republish("OnEnter").Republish("OnExit").Republish("OnMouseDown")
          .Republish("OnMouseMove").Republish("OnMouseUp").Republish("OnResize").Republish("OnStartDrag")
          .Build();
  return info;
}

// csOpaque makes WMEraseBkgnd skip its background fill, since Paint fills the whole face itself.
TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks,
                   csReplicatable});
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

TPanel::TPanel(TComponent* owner) : TCustomPanel(owner) {}

// TCustomControl's handler runs first; OnResize is skipped while the panel is being loaded.
void TCustomPanel::WMSize(TMessage& m) {
  TCustomControl::WMSize(m);
  if (!IsLoading() && OnResize) OnResize(this);
}

void TCustomPanel::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  Invalidate();
}

// A bevel change moves the rectangle children align in, so they are realigned before the repaint.
void TCustomPanel::SetBevelInner(TBevelCut value) {
  if (bevelInner_ == value) return;
  bevelInner_ = value;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut value) {
  if (bevelOuter_ == value) return;
  bevelOuter_ = value;
  Realign();
  Invalidate();
}

// Widths below 1 are ignored, so any bevel other than bvNone is at least one pixel wide.
void TCustomPanel::SetBevelWidth(TBevelWidth value) {
  if (bevelWidth_ == value || value < 1) return;
  bevelWidth_ = value;
  Realign();
  Invalidate();
}

// Negative widths are ignored; 0 means no border band between the bevels.
void TCustomPanel::SetBorderWidth(TBorderWidth value) {
  if (borderWidth_ == value || value < 0) return;
  borderWidth_ = value;
  Realign();
  Invalidate();
}

// The border lives in the window styles that CreateParams builds, so the window is rebuilt;
// Realign follows because the client area changes with the border.
void TCustomPanel::SetBorderStyle(TBorderStyle value) {
  if (borderStyle_ == value) return;
  borderStyle_ = value;
  RecreateWnd();
  Realign();
}

// A single border becomes a sunken client edge when new-style controls and Ctl3D are both on,
// otherwise a plain WS_BORDER; bsNone adds neither.
void TCustomPanel::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  if (borderStyle_ == bsSingle) {
    if (NewStyleControls && Ctl3D()) {
      params.ExStyle |= WS_EX_CLIENTEDGE;
    } else {
      params.Style |= WS_BORDER;
    }
  }
}

// The choice between client edge and WS_BORDER depends on Ctl3D, so a single-bordered panel
// rebuilds its window when Ctl3D changes.
void TCustomPanel::CMCtl3DChanged(TMessage& m) {
  if (NewStyleControls && borderStyle_ == bsSingle) RecreateWnd();
  TCustomControl::CMCtl3DChanged(m);
}

// Frame width on each side: the border plus one bevelWidth for each bevel that is not bvNone.
// Example: border 2, raised outer, lowered inner and bevel width 1 give 4.
int TCustomPanel::EdgeWidth() const {
  int w = borderWidth_;
  if (bevelOuter_ != bvNone) w += bevelWidth_;
  if (bevelInner_ != bvNone) w += bevelWidth_;
  return w;
}

// Shrinks the client rect by EdgeWidth on every side; with an edge of 4, a 185 by 41 client area
// leaves 4,4 to 181,37 for aligned children.
TRect TCustomPanel::GetAlignRect() const { return InflateRect(GetClientRect(), -EdgeWidth(), -EdgeWidth()); }

void TCustomPanel::CMTextChanged(TMessage& m) {
  TCustomControl::CMTextChanged(m);
  Invalidate();
}

// Draws the outer bevel, the border and the inner bevel on r in that order, then fills r in Color
// and draws the caption over it.
void TCustomPanel::Paint() {
  TCanvas& c = *Canvas();
  TRect r = GetClientRect();
  // bvLowered puts shadow on top and highlight below, bvRaised the reverse, and bvSpace draws a
  // band in the panel's own colour.
  auto bevel = [&](TBevelCut cut) {
    if (cut == bvNone) return;
    TColor top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
    TColor bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
    if (cut == bvSpace) top = bottom = Color();
    Frame3D(c, r, top, bottom, bevelWidth_);
  };
  bevel(bevelOuter_);
  if (borderWidth_ > 0) {
    // The border between the bevels is painted in the panel's colour.
    Frame3D(c, r, Color(), Color(), borderWidth_);
  }
  bevel(bevelInner_);
  c.GetBrush().SetColor(Color());
  c.GetBrush().SetStyle(bsSolid);
  c.FillRect(r);
  std::string text = GetText();
  if (text.empty()) return;
  c.GetFont().Assign(*Font());
  c.GetBrush().SetStyle(bsClear);
  // The caption is always one line, centred vertically; taLeftJustify adds no horizontal flag and
  // so stays at the left.
  unsigned flags = DT_VCENTER | DT_SINGLELINE;
  if (alignment_ == taCenter) flags |= DT_CENTER;
  if (alignment_ == taRightJustify) flags |= DT_RIGHT;
  // A disabled caption is drawn first in highlight one pixel down and right, then in shadow at r
  // over it, which gives the engraved look.
  if (!Enabled()) {
    TRect shadow = OffsetRect(r, 1, 1);
    c.GetFont().SetColor(clBtnHighlight);
    c.DrawText(text, shadow, flags);
    c.GetFont().SetColor(clBtnShadow);
  }
  c.DrawText(text, r, flags);
}

}  // namespace ui
