// TGraphicControl (a control without a window, drawn on its parent) and
// TCustomControl (a windowed control that paints itself); both paint through Paint on
// their Canvas.
#pragma once

#include <memory>

#include "ui/controls/win_control.h"
#include "ui/graphics/canvas.h"

namespace ui {

class TGraphicControl : public TControl {
  KORVANE_PUBLISHED
 public:
  explicit TGraphicControl(TComponent* owner);
  ~TGraphicControl() override;
  // The canvas: while painting it draws on the control's area of its window; outside
  // painting it is bound to the window's surface on each request.
  TCanvas* Canvas();

 protected:
  virtual void Paint() {}
  void PaintOn(TCanvas& canvas) override;

 private:
  std::unique_ptr<TCanvas> canvas_;
  bool painting_ = false;
};

class TCustomControl : public TWinControl {
  KORVANE_PUBLISHED
 public:
  explicit TCustomControl(TComponent* owner);
  ~TCustomControl() override;
  TCanvas* Canvas();

 protected:
  virtual void Paint() {}
  void PaintWindow(TCanvas& canvas) override;

 private:
  std::unique_ptr<TCanvas> canvas_;
  bool painting_ = false;
};

// Binds canvas to the part of the window surface where control's client area lies,
// for drawing outside a paint pass; false when the control is not on a surface.
bool BindCanvasToControl(TCanvas& canvas, const TControl& control);

}  // namespace ui
