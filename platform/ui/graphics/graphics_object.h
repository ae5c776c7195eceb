// Base of the drawing tools (font, pen, brush) and graphics: a persistent object that
// tells its owner about every change through OnChange, so that controls repaint.
#pragma once

#include "ui/core/events.h"
#include "ui/core/persistent.h"

namespace ui {

class TGraphicsObject : public TPersistent {
 public:
  static const TClassInfo& ClassInfo();
  const TClassInfo& GetClassInfo() const override { return ClassInfo(); }

  TNotifyEvent OnChange;

 protected:
  // Fires OnChange with this object as sender.
  virtual void Changed();
};

}  // namespace ui
