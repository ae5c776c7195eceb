// Fires a canvas's OnChanging/OnChange once around a (possibly nested) drawing call.
#pragma once

#include "ui/graphics/canvas.h"

namespace ui {

class CanvasChange {
 public:
  explicit CanvasChange(TCanvas& c) : c_(c) {
    if (c_.changeDepth_++ == 0) c_.Changing();
  }
  ~CanvasChange() {
    if (--c_.changeDepth_ == 0) c_.Changed();
  }
  CanvasChange(const CanvasChange&) = delete;
  CanvasChange& operator=(const CanvasChange&) = delete;

 private:
  TCanvas& c_;
};

}  // namespace ui
