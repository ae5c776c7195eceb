// TBrush: how areas are filled: a colour and a style (solid, hatched or clear).
#pragma once

#include "ui/core/type_info.h"
#include "ui/graphics/colors.h"
#include "ui/graphics/graphics_object.h"

namespace ui {

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

// Member names of the enumeration, for the property table.
const TEnumInfo& BrushStyleInfo();

class TBrush : public TGraphicsObject {
 public:
  static const TClassInfo& ClassInfo();
  const TClassInfo& GetClassInfo() const override { return ClassInfo(); }

  TColor GetColor() const { return color_; }
  // Setting a colour while the style is clear makes the brush solid again.
  void SetColor(TColor value);
  TBrushStyle GetStyle() const { return style_; }
  void SetStyle(TBrushStyle value);
  void Assign(const TPersistent& source) override;

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

}  // namespace ui
