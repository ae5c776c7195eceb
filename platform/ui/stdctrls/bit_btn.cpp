// TBitBtn: glyph and caption layout and painting on the button face.
#include "ui/stdctrls/bit_btn.h"

#include <algorithm>

#include "ui/controls/form.h"
#include "ui/core/class_builder.h"

namespace ui {

const TClassInfo& TBitBtn::ClassInfo() {
  // Registers the button's published properties on top of TButton's. Margin -1 means centred.
  static const TClassInfo info =
      TClassBuilder<TBitBtn>("TBitBtn", &TButton::ClassInfo())
          .Property("Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph)
          .Enum("Layout", ButtonLayoutInfo, &TBitBtn::Layout, &TBitBtn::SetLayout).Default(blGlyphLeft)
          .Property("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin).Default(-1)
          .Property("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs).Default(1)
          .Property("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing).Default(4)
          .Build();
  return info;
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner), glyph_(std::make_unique<TBitmap>()) {
  // Every change to the owned bitmap goes through GlyphChanged, which recounts the images and
  // repaints.
  glyph_->OnChange = [this](rtl::TObject* sender) { GlyphChanged(sender); };
}

// glyph_ is destroyed after this body runs; clearing the handler first keeps a late change from
// calling back into a half-destroyed button.
TBitBtn::~TBitBtn() { glyph_->OnChange = nullptr; }

void TBitBtn::SetGlyph(TBitmap* value) {
  // Assigning copies into the owned bitmap. Passing the button's own bitmap does nothing, and
  // nullptr empties it.
  if (value && value != glyph_.get()) glyph_->Assign(*value);
  else if (!value) glyph_->SetSize(0, 0);
}

void TBitBtn::GlyphChanged(rtl::TObject*) {
  // A strip of square images tells how many it holds.
  if (glyph_->GetHeight() > 0 && glyph_->GetWidth() % glyph_->GetHeight() == 0) {
    int n = glyph_->GetWidth() / glyph_->GetHeight();
    if (n >= 1 && n <= 4) numGlyphs_ = n;
  }
  Invalidate();
}

void TBitBtn::SetNumGlyphs(int value) {
  // Clamped to 1 to 4, so 0 becomes 1 and dividing the glyph width by numGlyphs_ is always
  // defined.
  value = std::clamp(value, 1, 4);
  if (numGlyphs_ == value) return;
  numGlyphs_ = value;
  Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout value) {
  if (layout_ == value) return;
  layout_ = value;
  Invalidate();
}

void TBitBtn::SetMargin(int value) {
  // -1 means centred; values below -1 are ignored.
  if (margin_ == value || value < -1) return;
  margin_ = value;
  Invalidate();
}

void TBitBtn::SetSpacing(int value) {
  if (spacing_ == value) return;
  spacing_ = value;
  Invalidate();
}

void TBitBtn::CalcLayout(const TRect& client, TRect& glyphRect, TRect& textRect) {
  // The width of one image in the strip; an empty glyph takes no space.
  int gw = glyph_->GetEmpty() ? 0 : glyph_->GetWidth() / numGlyphs_;
  int gh = glyph_->GetEmpty() ? 0 : glyph_->GetHeight();
  TCanvas measure;
  measure.GetFont().Assign(*Font());
  TRect calc = Rect(0, 0, 0, 0);
  std::string caption = GetText();
  if (!caption.empty()) measure.DrawText(caption, calc, DT_CALCRECT | DT_SINGLELINE);
  int tw = calc.Width();
  int th = calc.Height();
  // Spacing counts only when both a glyph and a caption are present.
  int spacing = gw > 0 && tw > 0 ? spacing_ : 0;
  bool horizontal = layout_ == blGlyphLeft || layout_ == blGlyphRight;
  int total = horizontal ? gw + spacing + tw : gh + spacing + th;
  int extent = horizontal ? client.Width() : client.Height();
  // Margin -1 centres the content on the layout axis: an extent of 100 with total 16 + 4 + 40 = 60
  // gives start 20.
  int start = margin_ < 0 ? (extent - total) / 2 : margin_;
  // cx and cy centre the glyph across the layout axis.
  int cx = client.Left + (client.Width() - (horizontal ? 0 : gw)) / 2;
  int cy = client.Top + (client.Height() - (horizontal ? gh : 0)) / 2;
  switch (layout_) {
    case blGlyphLeft:
      glyphRect = Bounds(client.Left + start, cy, gw, gh);
      textRect = Bounds(glyphRect.Right + spacing, client.Top + (client.Height() - th) / 2, tw, th);
      break;
    case blGlyphRight:
      // Right and bottom layouts measure start from the far edge and put the caption before the
      // glyph.
      glyphRect = Bounds(client.Right - start - gw, cy, gw, gh);
      textRect = Bounds(glyphRect.Left - spacing - tw, client.Top + (client.Height() - th) / 2, tw, th);
      break;
    case blGlyphTop:
      glyphRect = Bounds(cx, client.Top + start, gw, gh);
      textRect = Bounds(client.Left + (client.Width() - tw) / 2, glyphRect.Bottom + spacing, tw, th);
      break;
    case blGlyphBottom:
      glyphRect = Bounds(cx, client.Bottom - start - gh, gw, gh);
      textRect = Bounds(client.Left + (client.Width() - tw) / 2, glyphRect.Top - spacing - th, tw, th);
      break;
  }
}

void TBitBtn::Paint() {
  TCanvas& c = *Canvas();
  TRect r = GetClientRect();
  TCustomForm* form = GetParentForm();
  // The frame shows when the button has the focus, or when it is the default button and the active
  // form's active control is not a button.
  bool framed = Focused() || (Default() && form && form->Active() && !dynamic_cast<TButton*>(form->ActiveControl()));
  c.GetBrush().SetColor(clBtnFace);
  c.GetBrush().SetStyle(bsSolid);
  c.FillRect(r);
  if (framed) {
    c.GetBrush().SetColor(clWindowFrame);
    c.FrameRect(r);
    r = InflateRect(r, -1, -1);
  }
  if (Pressed()) {
    c.GetBrush().SetColor(clBtnShadow);
    c.FrameRect(r);
  } else {
    TRect edge = r;
    c.DrawEdge(edge, EDGE_RAISED, BF_RECT | BF_SOFT);
  }
  // The content sits inside a 4-pixel inset, the same rectangle the focus outline uses.
  TRect inner = InflateRect(GetClientRect(), -4, -4);
  TRect glyphRect, textRect;
  CalcLayout(inner, glyphRect, textRect);
  if (Pressed()) {
    // A pressed button shifts its glyph and caption by one pixel right and down.
    glyphRect = OffsetRect(glyphRect, 1, 1);
    textRect = OffsetRect(textRect, 1, 1);
  }
  if (!glyph_->GetEmpty()) {
    int w = glyph_->GetWidth() / numGlyphs_;
    // Image 1 is the disabled look when the glyph has one, image 2 the pressed look.
    int index = 0;
    // A disabled button with more than one image uses image 1; a pressed one with more than two
    // uses image 2; all other cases use image 0. A disabled button with a single image gets its
    // look derived at draw time.
    if (!Enabled() && numGlyphs_ > 1) index = 1;
    else if (Pressed() && numGlyphs_ > 2) index = 2;
    bool derive = !Enabled() && numGlyphs_ == 1;
    DrawGlyphImage(c, *glyph_, Bounds(index * w, 0, w, glyph_->GetHeight()), glyphRect.Left, glyphRect.Top, derive);
  }
  std::string caption = GetText();
  if (!caption.empty()) {
    c.GetFont().Assign(*Font());
    c.GetBrush().SetStyle(bsClear);
    if (Enabled()) {
      c.GetFont().SetColor(clBtnText);
      c.DrawText(caption, textRect, DT_SINGLELINE | DT_NOCLIP);
    } else {
      // A disabled caption is drawn twice: in highlight colour one pixel right and down, then in
      // shadow colour on top, which gives an embossed look.
      TRect shadow = OffsetRect(textRect, 1, 1);
      c.GetFont().SetColor(clBtnHighlight);
      c.DrawText(caption, shadow, DT_SINGLELINE | DT_NOCLIP);
      c.GetFont().SetColor(clBtnShadow);
      c.DrawText(caption, textRect, DT_SINGLELINE | DT_NOCLIP);
    }
    c.GetBrush().SetStyle(bsSolid);
  }
  if (Focused()) {
    c.GetBrush().SetStyle(bsSolid);
    c.DrawFocusRect(InflateRect(GetClientRect(), -4, -4));
  }
}

}  // namespace ui
