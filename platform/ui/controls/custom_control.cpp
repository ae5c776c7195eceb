// TGraphicControl and TCustomControl: painting through a canvas.
#include "ui/controls/custom_control.h"

#include "rtl/flag_scope.h"
#include "ui/controls/window_internal.h"
#include "ui/controls/window_system.h"
#include "ui/core/class_builder.h"

namespace ui {

bool BindCanvasToControl(TCanvas& canvas, const TControl& control) {
  const TWinControl* w = dynamic_cast<const TWinControl*>(&control);
  // A windowed control draws on its own window and any other control uses its parent's window. A
  // graphic control with no parent, or a parent without a handle, therefore returns false and
  // leaves the canvas untouched.
  const TWinControl* holder = w ? w : control.Parent();
  if (!holder || !holder->WindowHandle()) return false;
  // Drawing goes to the host surface of the top-level window, so all offsets are measured from
  // that window.
  HWND top = TopLevelWindow(holder->WindowHandle());
  if (!top || !top->HostWindow()) return false;
  TPoint topOrigin = WindowScreenOrigin(top);
  TPoint off = SurfaceOffset(top);
  TPoint co = control.ClientOrigin();
  // Example: the client origin is at screen (150,120), the top-level window is at (100,80) and the
  // surface offset is (0,20). The canvas origin becomes (50,20), and the client rect is shifted by
  // that amount to form the clip.
  TPoint o{co.X - topOrigin.X - off.X, co.Y - topOrigin.Y - off.Y};
  TRect clip = OffsetRect(control.GetClientRect(), o.X, o.Y);
  canvas.SetDevice(top->HostWindow()->Surface(), o, clip);
  // Whatever is drawn this way is shown (not painted over) by the next paint pass.
  top->Unpresented() = UnionRect(top->Unpresented(), clip);
  return true;
}

// --- TGraphicControl -------------------------------------------------------------------

const TClassInfo& TGraphicControl::ClassInfo() {
  static const TClassInfo info = TClassBuilder<TGraphicControl>("TGraphicControl", &TControl::ClassInfo()).Build();
  return info;
}

// Each control owns its canvas. The canvas has no device until Canvas or PaintOn binds one.
TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), canvas_(std::make_unique<TCanvas>()) {}

TGraphicControl::~TGraphicControl() = default;

TCanvas* TGraphicControl::Canvas() {
  // Outside a paint pass the canvas is rebound on every call, so it follows the control's current
  // position. While Paint runs, the device set by PaintOn is kept. If binding fails, the canvas
  // keeps whatever device it had before.
  if (!painting_) BindCanvasToControl(*canvas_, *this);
  return canvas_.get();
}

void TGraphicControl::PaintOn(TCanvas& canvas) {
  // The clip is offset by the origin, which is the same form BindCanvasToControl passes to
  // SetDevice.
  canvas_->SetDevice(canvas.Surface(), canvas.GetOrigin(),
                     OffsetRect(canvas.GetClipRect(), canvas.GetOrigin().X, canvas.GetOrigin().Y));
  // Font and brush colour are reset from the control's properties on every pass, so changes Paint
  // made to the canvas last time do not carry over.
  canvas_->GetFont().Assign(*Font());
  canvas_->GetBrush().SetColor(Color());
  try {
    // painting_ is scoped to Paint, so a Canvas call made inside Paint returns the canvas bound
    // here instead of rebinding it.
    rtl::FlagScope painting(painting_);
    Paint();
  } catch (...) {
    // The device is released on both the normal and the exception path, so the canvas never keeps
    // the surface after the pass. The exception then goes on to the caller.
    canvas_->ReleaseDevice();
    throw;
  }
  canvas_->ReleaseDevice();
}

// --- TCustomControl --------------------------------------------------------------------

const TClassInfo& TCustomControl::ClassInfo() {
  static const TClassInfo info = TClassBuilder<TCustomControl>("TCustomControl", &TWinControl::ClassInfo()).Build();
  return info;
}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), canvas_(std::make_unique<TCanvas>()) {}

TCustomControl::~TCustomControl() = default;

TCanvas* TCustomControl::Canvas() {
  if (!painting_) BindCanvasToControl(*canvas_, *this);
  return canvas_.get();
}

void TCustomControl::PaintWindow(TCanvas& canvas) {
  canvas_->SetDevice(canvas.Surface(), canvas.GetOrigin(),
                     OffsetRect(canvas.GetClipRect(), canvas.GetOrigin().X, canvas.GetOrigin().Y));
  canvas_->GetFont().Assign(*Font());
  canvas_->GetBrush().SetColor(Color());
  // Unlike TGraphicControl::PaintOn, this also sets a solid brush, so fills use the control's
  // colour. A graphic control keeps whatever brush style Paint last left on its canvas.
  canvas_->GetBrush().SetStyle(bsSolid);
  try {
    rtl::FlagScope painting(painting_);
    Paint();
  } catch (...) {
    canvas_->ReleaseDevice();
    throw;
  }
  canvas_->ReleaseDevice();
}

}  // namespace ui
