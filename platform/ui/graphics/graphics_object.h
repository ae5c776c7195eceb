// Base of the drawing tools (font, pen, brush) and graphics: an object that tells its
// owner about every change through OnChange, so that controls repaint.
#pragma once

#include <functional>

#include "rtl/classes.h"

namespace ui {

using TNotifyEvent = std::function<void(rtl::TObject*)>;

class TGraphicsObject : public rtl::TObject {
 public:
  TNotifyEvent OnChange;

 protected:
  // Fires OnChange with this object as sender.
  virtual void Changed();
};

}  // namespace ui
