// TBevel drawing.
#include "ui/controls/bevel.h"

#include "ui/core/class_builder.h"

namespace ui {

// Names are listed in enum order, so each index equals its TBevelShape value.
const TEnumInfo BevelShapeInfo("TBevelShape",
                               {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"});
const TEnumInfo BevelStyleInfo("TBevelStyle", {"bsLowered", "bsRaised"});

const TClassInfo& TBevel::ClassInfo() {
  // The defaults given here equal the fields' initial values in bevel.h.
  static const TClassInfo info =
      TClassBuilder<TBevel>("TBevel", &TGraphicControl::ClassInfo())
          .Republish("Align").Republish("ParentShowHint")
          .Enum("Shape", BevelShapeInfo, &TBevel::Shape, &TBevel::SetShape).Default(bsBox)
          .Republish("ShowHint")
          .Enum("Style", BevelStyleInfo, &TBevel::Style, &TBevel::SetStyle).Default(bsLowered)
          .Republish("Visible")
          .Build();
  return info;
}

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) {
  SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
  // A new bevel starts 50 by 50.
  SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape value) {
  // Setting the same value skips the repaint.
  if (shape_ == value) return;
  shape_ = value;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle value) {
  if (style_ == value) return;
  style_ = value;
  Invalidate();
}

void TBevel::Paint() {
  TCanvas& c = *Canvas();
  // Lowered draws the shadow colour first and the highlight second; raised swaps them.
  TColor first = style_ == bsLowered ? clBtnShadow : clBtnHighlight;
  TColor second = style_ == bsLowered ? clBtnHighlight : clBtnShadow;
  int w = Width();
  int h = Height();
  auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
    c.GetPen().SetColor(color);
    c.GetPen().SetWidth(1);
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
  };
  TRect r = GetClientRect();
  switch (shape_) {
    case bsBox: Frame3D(c, r, first, second, 1); break;
    case bsFrame: {
      // For w = h = 50, the outer frame spans (0,0,49,49) and the inner one (1,1,50,50): two
      // same-coloured rectangles one pixel apart.
      TRect outer = Rect(0, 0, w - 1, h - 1);
      Frame3D(c, outer, first, first, 1);
      TRect inner = Rect(1, 1, w, h);
      Frame3D(c, inner, second, second, 1);
      break;
    }
    case bsTopLine:
      // Each line shape is two one-pixel lines at the chosen edge; bottom at h = 50 uses rows 48
      // and 49.
      line(first, 0, 0, w, 0);
      line(second, 0, 1, w, 1);
      break;
    case bsBottomLine:
      line(first, 0, h - 2, w, h - 2);
      line(second, 0, h - 1, w, h - 1);
      break;
    case bsLeftLine:
      line(first, 0, 0, 0, h);
      line(second, 1, 0, 1, h);
      break;
    case bsRightLine:
      line(first, w - 2, 0, w - 2, h);
      line(second, w - 1, 0, w - 1, h);
      break;
    // A spacer draws nothing.
    case bsSpacer: break;
  }
}

}  // namespace ui
