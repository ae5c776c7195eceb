// TGraphicsObject: change notification shared by fonts, pens and brushes.
#include "ui/graphics/graphics_object.h"

#include "ui/core/class_builder.h"

namespace ui {

const TClassInfo& TGraphicsObject::ClassInfo() {
  static const TClassInfo info = TClassBuilder<TGraphicsObject>("TGraphicsObject", &TPersistent::ClassInfo()).Build();
  return info;
}

void TGraphicsObject::Changed() {
  if (OnChange) OnChange(this);
}

}  // namespace ui
