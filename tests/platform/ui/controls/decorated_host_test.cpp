// A host that draws window frames itself (as a desktop does): surfaces hold only the
// client area, and input points are relative to it.
#include <memory>
#include <string>
#include <vector>

#include "host/headless_host.h"
#include "ui/controls/application.h"
#include "ui/controls/form.h"
#include "ui/controls/input_router.h"
#include "ui/controls/panel.h"
#include "ui/controls/window.h"
#include "ui/controls/window_internal.h"
#include "ui/controls/window_system.h"
#include "ui/graphics/canvas.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

// What the layer told a host window about itself, in order.
struct TWindowLog {
  std::vector<std::string> calls;
};

// A headless window that writes down the modal and resizable states it is given.
class TRecordingWindow : public host::THostWindow {
 public:
  TRecordingWindow(std::unique_ptr<host::THostWindow> inner, TWindowLog* log) : inner_(std::move(inner)), log_(log) {}
  cairo_surface_t* Surface() override { return inner_->Surface(); }
  host::TScreenRect Rect() const override { return inner_->Rect(); }
  void SetRect(const host::TScreenRect& rect) override { inner_->SetRect(rect); }
  void SetTitle(const std::string& title) override { inner_->SetTitle(title); }
  void SetVisible(bool visible) override {
    log_->calls.push_back(visible ? "show" : "hide");
    inner_->SetVisible(visible);
  }
  bool Visible() const override { return inner_->Visible(); }
  void Raise() override { inner_->Raise(); }
  void SetCursor(host::THostCursor cursor) override { inner_->SetCursor(cursor); }
  void Present(const host::TScreenRect& dirty) override { inner_->Present(dirty); }
  void SetMouseCapture(bool on) override { inner_->SetMouseCapture(on); }
  void SetModal(bool modal) override { log_->calls.push_back(modal ? "modal" : "modeless"); }
  void SetResizable(bool resizable) override { log_->calls.push_back(resizable ? "resizable" : "fixed"); }

 private:
  std::unique_ptr<host::THostWindow> inner_;
  TWindowLog* log_;
};

class TDecoratingHost : public host::THeadlessHost {
 public:
  bool DecoratesWindows() const override { return true; }
  int DoubleClickTime() const override { return 320; }
  std::unique_ptr<host::THostWindow> CreateWindow(const host::THostWindowParams& params) override {
    return std::make_unique<TRecordingWindow>(THeadlessHost::CreateWindow(params), &log);
  }
  TWindowLog log;
};

// Installs a decorating host for one test and takes it down again.
class DecoratedHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto h = std::make_unique<TDecoratingHost>();
    host_ = h.get();
    InstallHost(std::move(h));
  }
  void TearDown() override {
    Application->Restart();
    ShutdownHost();
  }
  TDecoratingHost* host_ = nullptr;
};

// A white form with a red 40 x 30 panel in its client area's corner, shown.
TPanel* ShowFormWithRedCorner(TForm& form, TFormBorderStyle style, int left, int top, int width, int height) {
  form.SetBorderStyle(style);
  form.SetBounds(left, top, width, height);
  form.SetColor(clWhite);
  auto* panel = new TPanel(&form);
  panel->SetBounds(0, 0, 40, 30);
  panel->SetColor(clRed);
  panel->SetParent(&form);
  form.Show();
  ProcessPendingMessages();
  return panel;
}

TEST_F(DecoratedHostTest, SurfaceIsTheClientAreaAndInputIsRelativeToIt) {
  TForm form(nullptr);
  TPanel* panel = ShowFormWithRedCorner(form, bsSingle, 50, 60, 200, 120);  // 3-pixel frame, 18-pixel caption
  std::vector<TPoint> presses;
  panel->OnMouseDown = [&](rtl::TObject*, TMouseButton, TShiftState, int x, int y) { presses.push_back({x, y}); };
  host::THostWindow* hw = form.WindowHandle()->HostWindow();
  host::TScreenRect r = hw->Rect();
  EXPECT_EQ(r, (host::TScreenRect{53, 81, 53 + 194, 81 + 96}));  // 200 x 120 less frame and caption
  cairo_surface_t* s = hw->Surface();
  EXPECT_EQ(cairo_image_surface_get_width(s), 194);
  TCanvas c(s);
  EXPECT_EQ(c.GetPixel(5, 5), ColorToRGB(clRed));  // the panel at the surface's corner
  EXPECT_EQ(c.GetPixel(100, 50), ColorToRGB(clWhite));
  host_->QueueEvent([&](host::THostEventSink& sink) {
    sink.HostMouseButton(hw, host::THostButton::Left, true, 7, 9, 0, 1);
    sink.HostMouseButton(hw, host::THostButton::Left, false, 7, 9, 0, 1);
  });
  Application->ProcessMessages();
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0], (TPoint{7, 9}));
}

TEST_F(DecoratedHostTest, DialogFormsAreFramedByTheHostToo) {
  TForm form(nullptr);
  ShowFormWithRedCorner(form, bsDialog, 40, 30, 220, 140);
  host::THostWindow* hw = form.WindowHandle()->HostWindow();
  cairo_surface_t* s = hw->Surface();
  // The surface is the client area alone: the desktop draws the caption, not the layer.
  EXPECT_EQ(cairo_image_surface_get_width(s), form.ClientWidth());
  EXPECT_EQ(cairo_image_surface_get_height(s), form.ClientHeight());
  EXPECT_LT(form.ClientHeight(), 140 - 18);
  TCanvas c(s);
  EXPECT_EQ(c.GetPixel(2, 2), ColorToRGB(clRed));
  EXPECT_EQ(c.GetPixel(100, 60), ColorToRGB(clWhite));
  form.Hide();
}

TEST_F(DecoratedHostTest, OnlySizeableFormsAreResizableByTheUser) {
  struct TCase {
    TFormBorderStyle style;
    const char* expected;
  };
  for (TCase k : {TCase{bsSizeable, "resizable"}, TCase{bsSingle, "fixed"}, TCase{bsDialog, "fixed"},
                  TCase{bsSizeToolWin, "resizable"}, TCase{bsToolWindow, "fixed"}}) {
    host_->log.calls.clear();
    TForm form(nullptr);
    form.SetBorderStyle(k.style);
    form.SetBounds(10, 10, 150, 100);
    form.Show();
    ProcessPendingMessages();
    ASSERT_FALSE(host_->log.calls.empty()) << k.style;
    EXPECT_EQ(host_->log.calls.front(), k.expected) << "border style " << k.style;
    form.Hide();
  }
}

TEST_F(DecoratedHostTest, ShowModalMakesTheHostWindowModalWhileItRuns) {
  TForm form(nullptr);
  form.SetBorderStyle(bsDialog);
  form.SetBounds(10, 10, 150, 100);
  std::vector<std::string> whileShown;
  host_->QueueEvent([&](host::THostEventSink&) {
    whileShown = host_->log.calls;
    form.SetModalResult(mrOk);
  });
  host_->log.calls.clear();
  EXPECT_EQ(form.ShowModal(), mrOk);
  // Modal before it shows, so no click reaches the others in between; modeless again
  // before it hides, so the window below takes input back at once.
  EXPECT_EQ(whileShown, (std::vector<std::string>{"fixed", "modal", "show"}));
  EXPECT_EQ(host_->log.calls, (std::vector<std::string>{"fixed", "modal", "show", "modeless", "hide"}));
  // A second run reuses the window.
  host_->log.calls.clear();
  host_->QueueEvent([&](host::THostEventSink&) { form.SetModalResult(mrCancel); });
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(host_->log.calls, (std::vector<std::string>{"modal", "show", "modeless", "hide"}));
}

TEST_F(DecoratedHostTest, TheDoubleClickIntervalIsTheHosts) { EXPECT_EQ(GetDoubleClickTime(), 320u); }

}  // namespace
}  // namespace ui
