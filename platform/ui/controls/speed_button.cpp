// TSpeedButton: pressing, grouping, glyph and caption drawing.
#include "ui/controls/speed_button.h"

#include <algorithm>

#include "ui/controls/button.h"
#include "ui/controls/win_control.h"
#include "ui/core/class_builder.h"
#include "ui/graphics/glyphs.h"

namespace ui {

// Names of the TButtonLayout values in enum order, for reading and writing Layout by name.
const TEnumInfo ButtonLayoutInfo("TButtonLayout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});

// Margin defaults to -1, which centres the glyph and caption block; Glyph is registered without a
// default.
const TClassInfo& TSpeedButton::ClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TSpeedButton>("TSpeedButton", &TGraphicControl::ClassInfo())
          .Property("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false)
          .Property("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0)
          .Property("Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(false)
          .Republish("Caption").Republish("Enabled")
          .Property("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false)
          .Republish("Font")
          .Property("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph)
          .Enum("Layout", ButtonLayoutInfo, &TSpeedButton::Layout, &TSpeedButton::SetLayout).Default(blGlyphLeft)
          .Property("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin).Default(-1)
          .Property("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1)
          .Republish("ParentFont").Republish("ParentShowHint").Republish("ShowHint")
          .Property("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing).Default(4)
          .Republish("Visible").Republish("OnClick").Republish("OnDblClick").Republish("OnMouseDown")
          .Republish("OnMouseMove").Republish("OnMouseUp")
          .Build();
  return info;
}

// The button owns its glyph bitmap from the start; the bitmap's OnChange runs GlyphChanged, so
// loading or assigning a picture recounts its images.
TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner), glyph_(std::make_unique<TBitmap>()) {
  SetControlStyle({csCaptureMouse, csDoubleClicks});
  SetBounds(0, 0, 23, 22);
  glyph_->OnChange = [this](rtl::TObject* s) { GlyphChanged(s); };
}

TSpeedButton::~TSpeedButton() = default;

// value's content goes into the button's own bitmap and the pointer itself is not kept; passing
// the button's own glyph does nothing, and null empties the glyph to 0 by 0.
void TSpeedButton::SetGlyph(TBitmap* value) {
  if (value && value != glyph_.get()) {
    glyph_->Assign(*value);
  } else if (!value) {
    glyph_->SetSize(0, 0);
  }
}

void TSpeedButton::GlyphChanged(rtl::TObject*) {
  // A glyph whose width is a whole multiple of its height holds that many images.
  if (!glyph_->GetEmpty() && glyph_->GetHeight() > 0 && glyph_->GetWidth() % glyph_->GetHeight() == 0) {
    // Example: 64 by 16 gives 4 images and 48 by 16 gives 3; 80 by 16 (five) or 20 by 16 (not a
    // multiple) leaves NumGlyphs as it was.
    int n = glyph_->GetWidth() / glyph_->GetHeight();
    if (n >= 1 && n <= 4) numGlyphs_ = n;
  }
  Invalidate();
}

// Clamped to 1 through 4: 0 becomes 1 and 6 becomes 4.
void TSpeedButton::SetNumGlyphs(TNumGlyphs value) {
  value = std::clamp(value, 1, 4);
  if (numGlyphs_ == value) return;
  numGlyphs_ = value;
  Invalidate();
}

// Joining a group may require another button of that group to pop up, so the group is told.
void TSpeedButton::SetGroupIndex(int value) {
  if (groupIndex_ == value) return;
  groupIndex_ = value;
  UpdateExclusive();
}

// Checks run in order: a button without a group can never be down; a button down in a group can be
// raised only when AllowAllUp is set; going down tells the group so the others pop up. Example:
// group 1, down, AllowAllUp false: SetDown(false) changes nothing.
void TSpeedButton::SetDown(bool value) {
  if (groupIndex_ == 0) value = false;
  if (value == down_) return;
  if (down_ && !value && !allowAllUp_) return;
  down_ = value;
  state_ = value ? bsExclusive : bsUp;
  Invalidate();
  if (value) UpdateExclusive();
}

// The new setting is broadcast, so every button of the group takes it over in CMButtonPressed.
void TSpeedButton::SetAllowAllUp(bool value) {
  if (allowAllUp_ == value) return;
  allowAllUp_ = value;
  UpdateExclusive();
}

void TSpeedButton::SetFlat(bool value) {
  if (flat_ == value) return;
  flat_ = value;
  Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout value) {
  if (layout_ == value) return;
  layout_ = value;
  Invalidate();
}

void TSpeedButton::SetMargin(int value) {
  if (margin_ == value || value < -1) return;
  margin_ = value;
  Invalidate();
}

void TSpeedButton::SetSpacing(int value) {
  if (spacing_ == value) return;
  spacing_ = value;
  Invalidate();
}

// Sends CM_BUTTONPRESSED with the group in WParam and this button in LParam to every child of the
// parent; no handler here sets Result, so Broadcast reaches them all. Without a group or a parent
// nothing is sent.
void TSpeedButton::UpdateExclusive() {
  if (groupIndex_ == 0 || !Parent()) return;
  TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(groupIndex_), reinterpret_cast<LPARAM>(this), 0};
  Parent()->Broadcast(m);
}

// Ignored unless it comes from another button of the same group. A sibling that is down pops up
// when the sender is down, and every sibling adopts the sender's AllowAllUp, so the group shares
// one value.
void TSpeedButton::CMButtonPressed(TMessage& m) {
  auto* sender = reinterpret_cast<TSpeedButton*>(m.LParam);
  if (static_cast<int>(m.WParam) != groupIndex_ || sender == this || !sender) return;
  if (sender->Down() && down_) {
    down_ = false;
    state_ = bsUp;
    Invalidate();
  }
  allowAllUp_ = sender->AllowAllUp();
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

// A button already down keeps its drawn state; dragging_ marks the press that MouseMove and
// MouseUp then follow.
void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  if (button == mbLeft && Enabled()) {
    if (!down_) {
      state_ = bsDown;
      Repaint();
    }
    dragging_ = true;
  }
}

// While the press lasts, the look follows the pointer: inside shows bsDown and outside bsUp, while
// a down button stays bsExclusive either way. It repaints only when the state changes.
void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
  TGraphicControl::MouseMove(shift, x, y);
  if (!dragging_) return;
  TButtonState newState = down_ ? bsExclusive : bsUp;
  if (x >= 0 && x < ClientWidth() && y >= 0 && y <= ClientHeight()) newState = down_ ? bsExclusive : bsDown;
  if (newState != state_) {
    state_ = newState;
    Repaint();
  }
}

// A release inside the button counts as a click. Without a group the button always pops back up;
// in a group a click toggles Down through SetDown, which may refuse to raise it; released outside,
// a down button returns to bsExclusive.
void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseUp(button, shift, x, y);
  if (!dragging_) return;
  dragging_ = false;
  bool doClick = x >= 0 && x < ClientWidth() && y >= 0 && y <= ClientHeight();
  if (groupIndex_ == 0) {
    state_ = bsUp;
    Repaint();
  } else if (doClick) {
    SetDown(!down_);
    if (down_) Repaint();
  } else {
    if (down_) state_ = bsExclusive;
    Repaint();
  }
  // Click comes last, after the state is settled, so OnClick sees the new Down.
  if (doClick) Click();
}

// Disabling ends any press in progress and restores the resting look.
void TSpeedButton::CMEnabledChanged(TMessage& m) {
  TGraphicControl::CMEnabledChanged(m);
  if (!Enabled()) {
    dragging_ = false;
    state_ = down_ ? bsExclusive : bsUp;
  }
  Invalidate();
}

void TSpeedButton::CMTextChanged(TMessage& m) {
  TGraphicControl::CMTextChanged(m);
  Invalidate();
}

// Result 1 stops the parent's Broadcast, so only one control takes the accelerator; any other
// character goes on to the base handler.
void TSpeedButton::CMDialogChar(TMessage& m) {
  if (IsAccel(static_cast<char32_t>(m.WParam), GetText()) && Enabled() && Visible() && Parent() &&
      Parent()->Showing()) {
    Click();
    m.Result = 1;
    return;
  }
  TGraphicControl::CMDialogChar(m);
}

// The source is first clipped to the bitmap; an empty bitmap or a source lying outside it draws
// nothing.
void DrawGlyphImage(TCanvas& canvas, const TBitmap& bitmap, const TRect& source, int x, int y, bool disabled) {
  TRect src = IntersectRect(source, {0, 0, bitmap.GetWidth(), bitmap.GetHeight()});
  if (bitmap.GetEmpty() || src.IsEmpty()) return;
  // The image's pixels are copied row by row into a bitmap of its own size, so its bottom-left
  // pixel can be read; PixelsChanged follows the direct writes through ScanLine.
  TBitmap part(src.Width(), src.Height());
  for (int row = 0; row < src.Height(); ++row) {
    const uint32_t* from = bitmap.ScanLine(src.Top + row) + src.Left;
    std::copy(from, from + src.Width(), part.ScanLine(row));
  }
  part.PixelsChanged();
  // The image's own bottom-left pixel is its transparent colour.
  TColor transparent = GlyphTransparentColor(part);
  if (disabled) {
    TBitmap look;
    CreateDisabledGlyph(part, transparent, look);
    canvas.Draw(x, y, look);
    return;
  }
  part.SetTransparentColor(transparent);
  part.SetTransparent(true);
  canvas.Draw(x, y, part);
}

// Each image is Width/NumGlyphs wide and image i starts at i times that. Index 1 with a single
// image draws image 0 in the derived disabled look; any other index past the images falls back to
// image 0 as it is. Example: 64 by 16 with 4 images, index 2 reads 32,0 to 48,16.
void TSpeedButton::DrawGlyph(TCanvas& canvas, int x, int y, int index) {
  if (glyph_->GetEmpty()) return;
  int imageWidth = glyph_->GetWidth() / numGlyphs_;
  bool derivedDisabled = index == 1 && numGlyphs_ < 2;
  if (index >= numGlyphs_) index = 0;
  TRect source = Bounds(index * imageWidth, 0, imageWidth, glyph_->GetHeight());
  DrawGlyphImage(canvas, *glyph_, source, x, y, derivedDisabled);
}

// Paint also keeps state_ in step with Enabled: a disabled button shows bsDisabled and drops any
// press, and a re-enabled one returns to bsExclusive or bsUp.
void TSpeedButton::Paint() {
  TCanvas& c = *Canvas();
  TRect r = GetClientRect();
  if (!Enabled()) {
    state_ = bsDisabled;
    dragging_ = false;
  } else if (state_ == bsDisabled) {
    state_ = down_ ? bsExclusive : bsUp;
  }
  c.GetBrush().SetColor(clBtnFace);
  c.GetBrush().SetStyle(bsSolid);
  c.FillRect(r);
  // A flat button draws an edge only while pushed; other buttons always have a raised or sunken
  // edge.
  bool pushed = state_ == bsDown || state_ == bsExclusive;
  if (!flat_) {
    TRect edge = r;
    if (pushed) {
      c.DrawEdge(edge, EDGE_SUNKEN, BF_RECT);
    } else {
      c.DrawEdge(edge, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
  } else if (pushed) {
    TRect edge = r;
    c.DrawEdge(edge, BDR_SUNKENOUTER, BF_RECT);
  }
  if (state_ == bsExclusive && !dragging_) {
    // A button held down in its group shows a dithered face.
    TRect inner = InflateRect(r, -2, -2);
    // The first column alternates with the row (the parity of row plus left edge), and every
    // second pixel is set, which gives a checkerboard of highlight.
    for (int yy = inner.Top; yy < inner.Bottom; ++yy)
      for (int xx = inner.Left + ((yy + inner.Left) & 1); xx < inner.Right; xx += 2)
        c.SetPixel(xx, yy, clBtnHighlight);
  }
  // The pushed look shifts glyph and caption one pixel down and right.
  int offset = pushed ? 1 : 0;
  // Glyph and caption as one block, centred unless a margin is set.
  int gw = glyph_->GetEmpty() ? 0 : glyph_->GetWidth() / numGlyphs_;
  int gh = glyph_->GetEmpty() ? 0 : glyph_->GetHeight();
  c.GetFont().Assign(*Font());
  std::string text = GetText();
  TRect tr{0, 0, 0, 0};
  // DT_CALCRECT measures the caption without drawing it; an empty caption leaves 0 by 0.
  if (!text.empty()) c.DrawText(text, tr, DT_CALCRECT | DT_SINGLELINE);
  int tw = tr.Width();
  int th = tr.Height();
  // Spacing counts only when both a glyph and a caption are present.
  int spacing = (gw > 0 && tw > 0) ? spacing_ : 0;
  bool horizontal = layout_ == blGlyphLeft || layout_ == blGlyphRight;
  int blockW = horizontal ? gw + spacing + tw : std::max(gw, tw);
  int blockH = horizontal ? std::max(gh, th) : gh + spacing + th;
  // Margin places the block only along the layout's axis; the other axis is always centred.
  // Example: width 80, height 22, glyph left 16 by 16, caption 30 by 13, spacing 4: the block is
  // 50 by 16, bx = (80-50+1)/2 = 15, by = 3, and the caption lands at 35,4.
  int bx = margin_ >= 0 && horizontal ? margin_ : (r.Width() - blockW + 1) / 2;
  int by = margin_ >= 0 && !horizontal ? margin_ : (r.Height() - blockH + 1) / 2;
  int gx = bx;
  int gy = by;
  int tx = bx;
  int ty = by;
  switch (layout_) {
    case blGlyphLeft: gy = by + (blockH - gh) / 2; tx = bx + gw + spacing; ty = by + (blockH - th) / 2; break;
    case blGlyphRight: tx = bx; ty = by + (blockH - th) / 2; gx = bx + tw + spacing; gy = by + (blockH - gh) / 2; break;
    case blGlyphTop: gx = bx + (blockW - gw) / 2; tx = bx + (blockW - tw) / 2; ty = by + gh + spacing; break;
    case blGlyphBottom: tx = bx + (blockW - tw) / 2; ty = by; gx = bx + (blockW - gw) / 2; gy = by + th + spacing; break;
  }
  // Image index by state: disabled 1, down 2, exclusive 3, otherwise 0.
  int index = state_ == bsDisabled ? 1 : state_ == bsDown ? 2 : state_ == bsExclusive ? 3 : 0;
  DrawGlyph(c, gx + offset, gy + offset, index);
  if (!text.empty()) {
    c.GetBrush().SetStyle(bsClear);
    TRect t = Bounds(tx + offset, ty + offset, tw, th);
    // Disabled text is drawn in highlight one pixel down and right, then in shadow over it, the
    // same engraved look as the glyph's.
    if (state_ == bsDisabled) {
      TRect s = OffsetRect(t, 1, 1);
      c.GetFont().SetColor(clBtnHighlight);
      c.DrawText(text, s, DT_SINGLELINE);
      c.GetFont().SetColor(clBtnShadow);
    }
    c.DrawText(text, t, DT_SINGLELINE);
  }
}

}  // namespace ui
