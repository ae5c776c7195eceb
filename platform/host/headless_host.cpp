// The headless host: offscreen windows, a virtual clock and queued input.
#include "host/headless_host.h"

#include <algorithm>
#include <cstdlib>

namespace host {

// An offscreen window: its surface is simply kept.
class THeadlessWindow : public THostWindow {
 public:
  // The surface is made at once, so Surface() is never null, even before the first SetRect. The
  // host adds the window to its z-order list in CreateWindow, not here.
  THeadlessWindow(THeadlessHost* owner, const THostWindowParams& params)
      : owner_(owner), params_(params), rect_(params.rect) {
    Allocate();
  }
  // owner_ is null once the host has been destroyed, because its destructor calls Detach on every
  // window still listed. A window that outlives its host therefore never calls Forget on freed
  // memory.
  ~THeadlessWindow() override {
    if (owner_) owner_->Forget(this);
    if (surface_) cairo_surface_destroy(surface_);
  }

  cairo_surface_t* Surface() override { return surface_; }
  TScreenRect Rect() const override { return rect_; }
  // Only a change of size makes a new surface. A pure move keeps the surface and what was drawn on
  // it. After a resize the old pixels are gone and the layer must ask Surface() again.
  void SetRect(const TScreenRect& rect) override {
    bool resized = rect.Width() != rect_.Width() || rect.Height() != rect_.Height();
    rect_ = rect;
    if (resized) Allocate();
  }
  void SetTitle(const std::string& title) override { params_.title = title; }
  // Hiding a window leaves its place in the z-order. Windows() and ComposeScreen simply skip it.
  void SetVisible(bool visible) override {
    visible_ = visible;
    if (visible && owner_) owner_->BringToFront(this);
  }
  bool Visible() const override { return visible_; }
  void Raise() override {
    if (owner_) owner_->BringToFront(this);
  }
  void SetCursor(THostCursor cursor) override { cursor_ = cursor; }
  // The flush pushes pending Cairo drawing into the image data that ComposeScreen reads. The dirty
  // rectangle is not needed for that.
  void Present(const TScreenRect&) override { cairo_surface_flush(surface_); }
  void SetMouseCapture(bool) override {}

  const std::string& Title() const { return params_.title; }
  void Detach() { owner_ = nullptr; }

 private:
  void Allocate() {
    if (surface_) cairo_surface_destroy(surface_);
    // A zero-sized window still gets a one-pixel surface, so drawing code never
    // meets a null surface.
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, rect_.Width()),
                                          std::max(1, rect_.Height()));
  }

  THeadlessHost* owner_;
  THostWindowParams params_;
  TScreenRect rect_;
  cairo_surface_t* surface_ = nullptr;
  bool visible_ = false;
  THostCursor cursor_ = THostCursor::Arrow;
};

THeadlessHost::THeadlessHost(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

// Detaching here stops windows destroyed later from calling Forget or BringToFront on this host.
THeadlessHost::~THeadlessHost() {
  for (THeadlessWindow* w : windows_) w->Detach();
}

// The caller owns the window; the host keeps only a raw pointer until the window's destructor
// calls Forget. A new window goes on top of the z-order but stays hidden until SetVisible(true).
std::unique_ptr<THostWindow> THeadlessHost::CreateWindow(const THostWindowParams& params) {
  auto w = std::make_unique<THeadlessWindow>(this, params);
  windows_.push_back(w.get());
  return w;
}

// timeoutMs is ignored. An event that a handler queues while the loop runs is still delivered in
// this same call, since the loop runs until the queue is empty.
bool THeadlessHost::PumpEvents(int) {
  if (!sink_) {
    queue_.clear();
    return false;
  }
  bool any = false;
  while (!queue_.empty()) {
    auto event = std::move(queue_.front());
    queue_.pop_front();
    event(*sink_);
    any = true;
  }
  return any;
}

void THeadlessHost::QueueEvent(std::function<void(THostEventSink&)> event) {
  queue_.push_back(std::move(event));
}

std::vector<THostWindow*> THeadlessHost::Windows() const {
  std::vector<THostWindow*> out;
  for (THeadlessWindow* w : windows_)
    if (w->Visible()) out.push_back(w);
  return out;
}

// Windows are painted bottom first, so later ones cover earlier ones. Each fill is limited to the
// window's rectangle, so a zero-sized window's one-pixel surface shows nothing.
cairo_surface_t* THeadlessHost::ComposeScreen() const {
  cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, screenWidth_, screenHeight_);
  cairo_t* cr = cairo_create(screen);
  cairo_set_source_rgb(cr, 0.0, 128.0 / 255.0, 128.0 / 255.0);  // the classic teal desktop
  cairo_paint(cr);
  for (THeadlessWindow* w : windows_) {
    if (!w->Visible()) continue;
    TScreenRect r = w->Rect();
    cairo_set_source_surface(cr, w->Surface(), r.Left, r.Top);
    cairo_rectangle(cr, r.Left, r.Top, r.Width(), r.Height());
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  return screen;
}

void THeadlessHost::Forget(THeadlessWindow* window) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

// Moving the window to the end of the list makes it the top. A window the host no longer lists is
// ignored.
void THeadlessHost::BringToFront(THeadlessWindow* window) {
  auto it = std::find(windows_.begin(), windows_.end(), window);
  if (it == windows_.end()) return;
  windows_.erase(it);
  windows_.push_back(window);
}

}  // namespace host
