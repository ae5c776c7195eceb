// TGraphicsObject: change notification shared by fonts, pens and brushes.
#include "ui/graphics/graphics_object.h"

namespace ui {

void TGraphicsObject::Changed() {
  if (OnChange) OnChange(this);
}

}  // namespace ui
