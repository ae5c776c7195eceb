// A host that draws window frames itself (as a desktop does): surfaces hold only the
// client area, and input points are relative to it.
#include <memory>
#include <vector>

#include "host/headless_host.h"
#include "ui/controls/application.h"
#include "ui/controls/form.h"
#include "ui/controls/input_router.h"
#include "ui/controls/panel.h"
#include "ui/controls/window_internal.h"
#include "ui/controls/window_system.h"
#include "ui/graphics/canvas.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

class TDecoratingHost : public host::THeadlessHost {
 public:
  bool DecoratesWindows() const override { return true; }
};

TEST(DecoratedHost, SurfaceIsTheClientAreaAndInputIsRelativeToIt) {
  auto h = std::make_unique<TDecoratingHost>();
  TDecoratingHost* hostPtr = h.get();
  InstallHost(std::move(h));
  {
    TForm form(nullptr);
    form.SetBorderStyle(bsSingle);  // 3-pixel frame, 18-pixel caption
    form.SetBounds(50, 60, 200, 120);
    form.SetColor(clWhite);
    auto* panel = new TPanel(&form);
    panel->SetBounds(0, 0, 40, 30);
    panel->SetColor(clRed);
    panel->SetParent(&form);
    std::vector<TPoint> presses;
    panel->OnMouseDown = [&](rtl::TObject*, TMouseButton, TShiftState, int x, int y) { presses.push_back({x, y}); };
    form.Show();
    ProcessPendingMessages();
    host::THostWindow* hw = form.WindowHandle()->HostWindow();
    host::TScreenRect r = hw->Rect();
    EXPECT_EQ(r, (host::TScreenRect{53, 81, 53 + 194, 81 + 96}));  // 200 x 120 less frame and caption
    cairo_surface_t* s = hw->Surface();
    EXPECT_EQ(cairo_image_surface_get_width(s), 194);
    TCanvas c(s);
    EXPECT_EQ(c.GetPixel(5, 5), ColorToRGB(clRed));    // the panel at the surface's corner
    EXPECT_EQ(c.GetPixel(100, 50), ColorToRGB(clWhite));
    hostPtr->QueueEvent([&](host::THostEventSink& sink) {
      sink.HostMouseButton(hw, host::THostButton::Left, true, 7, 9, 0, 1);
      sink.HostMouseButton(hw, host::THostButton::Left, false, 7, 9, 0, 1);
    });
    Application->ProcessMessages();
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0], (TPoint{7, 9}));
  }
  Application->Restart();
  ShutdownHost();
}

}  // namespace
}  // namespace ui
