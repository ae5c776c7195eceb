// TPen and TBrush: published properties, and setters that store the value and notify
// only on a real change.
#include "ui/core/class_builder.h"
#include "ui/graphics/brush.h"
#include "ui/graphics/pen.h"

namespace ui {

const TEnumInfo& PenStyleInfo() {
  // The names follow TPenStyle order, so each name's index is its enumerator value.
  static const TEnumInfo info("TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear",
                                            "psInsideFrame"});
  return info;
}

const TEnumInfo& PenModeInfo() {
  // The 16 names follow TPenMode order, so each name's index is its enumerator value.
  static const TEnumInfo info("TPenMode", {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy",
                                           "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen",
                                           "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"});
  return info;
}

const TEnumInfo& BrushStyleInfo() {
  // The names follow TBrushStyle order, so each name's index is its enumerator value.
  static const TEnumInfo info("TBrushStyle", {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                                              "bsBDiagonal", "bsCross", "bsDiagCross"});
  return info;
}

const TClassInfo& TPen::ClassInfo() {
  // A value equal to its Default is not written when the form is stored.
  static const TClassInfo info =
      TClassBuilder<TPen>("TPen", &TGraphicsObject::ClassInfo())
          .Property("Color", &TPen::GetColor, &TPen::SetColor).Default(clBlack).Idents(ColorIdentMap())
          .Enum("Mode", PenModeInfo(), &TPen::GetMode, &TPen::SetMode).Default(pmCopy)
          .Enum("Style", PenStyleInfo(), &TPen::GetStyle, &TPen::SetStyle).Default(psSolid)
          .Property("Width", &TPen::GetWidth, &TPen::SetWidth).Default(1)
          .Build();
  return info;
}

const TClassInfo& TBrush::ClassInfo() {
  // A brush's stored defaults are clWhite and bsSolid.
  static const TClassInfo info =
      TClassBuilder<TBrush>("TBrush", &TGraphicsObject::ClassInfo())
          .Property("Color", &TBrush::GetColor, &TBrush::SetColor).Default(clWhite).Idents(ColorIdentMap())
          .Enum("Style", BrushStyleInfo(), &TBrush::GetStyle, &TBrush::SetStyle).Default(bsSolid)
          .Build();
  return info;
}

void TPen::SetColor(TColor value) {
  if (color_ == value) return;
  color_ = value;
  Changed();
}

void TPen::SetWidth(int value) {
  // The width is clamped before the comparison, so SetWidth(0) on a 1-wide pen changes nothing and
  // fires nothing.
  if (value < 1) value = 1;
  if (width_ == value) return;
  width_ = value;
  Changed();
}

void TPen::SetStyle(TPenStyle value) {
  if (style_ == value) return;
  style_ = value;
  Changed();
}

void TPen::SetMode(TPenMode value) {
  if (mode_ == value) return;
  mode_ = value;
  Changed();
}

void TPen::Assign(const TPersistent& persistent) {
  const auto* pen = dynamic_cast<const TPen*>(&persistent);
  if (!pen) {
    TGraphicsObject::Assign(persistent);
    return;
  }
  const TPen& source = *pen;
  if (&source == this) return;
  // Copying from an equal pen returns before Changed, so no notification fires.
  if (color_ == source.color_ && width_ == source.width_ && style_ == source.style_ &&
      mode_ == source.mode_)
    return;
  // The fields are copied directly, with one Changed for the whole copy; the source width is at
  // least 1, because SetWidth clamps it and Assign copies from pens kept the same way.
  color_ = source.color_;
  width_ = source.width_;
  style_ = source.style_;
  mode_ = source.mode_;
  Changed();
}

void TBrush::SetColor(TColor value) {
  // On a clear brush even the same colour goes on: for example, bsClear with SetColor(clWhite) on
  // a white brush becomes bsSolid and notifies.
  if (color_ == value && style_ != bsClear) return;
  color_ = value;
  // A clear brush given a colour becomes solid: the caller plainly wants to paint.
  if (style_ == bsClear) style_ = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle value) {
  // Changing the style leaves the colour untouched.
  if (style_ == value) return;
  style_ = value;
  Changed();
}

void TBrush::Assign(const TPersistent& persistent) {
  const auto* brush = dynamic_cast<const TBrush*>(&persistent);
  if (!brush) {
    TGraphicsObject::Assign(persistent);
    return;
  }
  const TBrush& source = *brush;
  if (&source == this) return;
  // The style is copied as it is, so a clear source gives a clear brush, unlike SetColor.
  if (color_ == source.color_ && style_ == source.style_) return;
  color_ = source.color_;
  style_ = source.style_;
  Changed();
}

}  // namespace ui
