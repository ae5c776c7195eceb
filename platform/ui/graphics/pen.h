// TPen: colour, width, style and mix mode of lines and shape outlines.
#pragma once

#include "ui/core/type_info.h"
#include "ui/graphics/colors.h"
#include "ui/graphics/graphics_object.h"

namespace ui {

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// How the pen's colour P mixes with the pixels D already there (bitwise on RGB).
enum TPenMode {
  pmBlack,         // 0
  pmWhite,         // 1
  pmNop,           // D
  pmNot,           // ~D
  pmCopy,          // P
  pmNotCopy,       // ~P
  pmMergePenNot,   // P | ~D
  pmMaskPenNot,    // P & ~D
  pmMergeNotPen,   // ~P | D
  pmMaskNotPen,    // ~P & D
  pmMerge,         // P | D
  pmNotMerge,      // ~(P | D)
  pmMask,          // P & D
  pmNotMask,       // ~(P & D)
  pmXor,           // P ^ D
  pmNotXor,        // ~(P ^ D)
};

// Member names of the enumerations, for the property table.
const TEnumInfo& PenStyleInfo();
const TEnumInfo& PenModeInfo();

class TPen : public TGraphicsObject {
 public:
  static const TClassInfo& ClassInfo();
  const TClassInfo& GetClassInfo() const override { return ClassInfo(); }

  TColor GetColor() const { return color_; }
  void SetColor(TColor value);
  int GetWidth() const { return width_; }
  // Widths below 1 are drawn as 1.
  void SetWidth(int value);
  TPenStyle GetStyle() const { return style_; }
  void SetStyle(TPenStyle value);
  TPenMode GetMode() const { return mode_; }
  void SetMode(TPenMode value);
  void Assign(const TPersistent& source) override;

 private:
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
};

}  // namespace ui
