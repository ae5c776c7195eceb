// Hints: the pop-up window and the timing of showing and hiding it.
#include "ui/controls/hint_window.h"

#include <algorithm>

#include "ui/controls/application.h"
#include "ui/controls/screen.h"
#include "ui/controls/window_system.h"
#include "ui/core/class_builder.h"

namespace ui {

namespace {

// Both timers are registered on the same state object, and these ids tell them apart.
constexpr unsigned kShowTimer = 1;
constexpr unsigned kHideTimer = 2;

// Tracks the control under the pointer without keeping it alive: a component that
// hears when that control is destroyed.
class THintState : public TComponent {
 public:
  // The state has no owner, so no form destroys it. It lives for the program and deletes the hint
  // window itself.
  THintState() : TComponent(nullptr) {}
  ~THintState() override { delete window; }
  // The free notification moves from the old control to the new one, so at most one control is
  // watched. Tracking the same control again does nothing.
  void Track(TControl* c) {
    if (control == c) return;
    if (control) control->RemoveFreeNotification(this);
    control = c;
    if (c) c->FreeNotification(this);
  }
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == control) control = nullptr;
  }
  TControl* control = nullptr;
  TPoint point;
  THintWindow* window = nullptr;
  bool showing = false;
};

THintState& State() {
  static THintState state;
  return state;
}

}  // namespace

const TClassInfo& THintWindow::ClassInfo() {
  static const TClassInfo info = TClassBuilder<THintWindow>("THintWindow", &TCustomControl::ClassInfo()).Build();
  return info;
}

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
  SetVisible(false);
  SetColor(clInfoBk);
  Font()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style = WS_POPUP | WS_BORDER;
  params.ExStyle = WS_EX_TOOLWINDOW;
  params.WindowClassStyle |= CS_SAVEBITS;
}

void THintWindow::ActivateHint(TPoint screen, const std::string& text) {
  SetText(text);
  TCanvas measure;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  measure.SetDevice(s);
  measure.GetFont().Assign(*Font());
  TRect r{0, 0, 280, 0};
  // The text is measured on a scratch 1 by 1 surface, wrapped at 280 pixels. DT_CALCRECT fills in
  // the height.
  measure.DrawText(text, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  measure.ReleaseDevice();
  cairo_surface_destroy(s);
  // Example: text measuring 100 by 15 gives a 108 by 19 window. If the bottom would pass the
  // screen's edge, the window goes above the point by its height plus 20, clearing the 20-pixel
  // drop that Show adds.
  int w = r.Width() + 6 + 2;
  int h = r.Height() + 2 + 2;
  int x = std::min(screen.X, Screen->Width() - w);
  int y = screen.Y + h > Screen->Height() ? screen.Y - h - 20 : screen.Y;
  SetBounds(std::max(0, x), std::max(0, y), w, h);
  HandleNeeded();
  Show();
  if (auto* hw = WindowHandle()->HostWindow()) hw->Raise();
  Invalidate();
}

void THintWindow::ReleaseHint() { Hide(); }

void THintWindow::Paint() {
  TCanvas& c = *Canvas();
  TRect r = GetClientRect();
  c.GetBrush().SetColor(Color());
  c.FillRect(r);
  c.GetFont().Assign(*Font());
  c.GetBrush().SetStyle(bsClear);
  // The text is inset by 2 pixels across and 1 down inside the window.
  TRect t = InflateRect(r, -2, -1);
  c.DrawText(GetText(), t, DT_WORDBREAK | DT_NOPREFIX);
}

THintController& Hints() {
  static THintController controller;
  return controller;
}

THintWindow* THintController::Shown() const { return State().showing ? State().window : nullptr; }

TControl* THintController::Control() const { return State().control; }

void THintController::Reset() {
  // Cancel runs first, so no timer can fire on the window after it is deleted.
  Cancel();
  State().Track(nullptr);
  delete State().window;
  State().window = nullptr;
}

void THintController::Forget(TControl* control) {
  if (State().control == control) State().Track(nullptr);
}

void THintController::MouseOver(TControl* control, TPoint screen) {
  THintState& s = State();
  // Moving within the same control does nothing. The timer is not restarted, and the point stays
  // where the pointer entered.
  if (control == s.control) return;
  Cancel();
  // The control is tracked even when hints are off or it has no hint, so Control() still reports
  // it.
  s.Track(control);
  s.point = screen;
  if (!control || !Application->ShowHint() || !HostInstalled()) return;
  if (!control->ShowHint() || control->Hint().empty()) return;
  SetTimerCallback(&s, kShowTimer, Application->HintPause(), [this] { Show(); });
}

void THintController::Show() {
  THintState& s = State();
  // The show timer is killed so that it fires once. The control may have been destroyed or hidden
  // while the timer waited.
  KillTimerCallback(&s, kShowTimer);
  if (!s.control || !s.control->Showing()) return;
  // The window is created on first use and reused afterwards.
  if (!s.window) s.window = new THintWindow(nullptr);
  s.window->Font()->SetColor(clInfoText);
  s.window->ActivateHint({s.point.X, s.point.Y + 20}, s.control->Hint());
  s.showing = true;
  SetTimerCallback(&s, kHideTimer, Application->HintHidePause(), [this] { Cancel(); });
}

void THintController::Cancel() {
  THintState& s = State();
  // Timers are killed only while a host is installed. The showing flag is cleared either way.
  if (HostInstalled()) {
    KillTimerCallback(&s, kShowTimer);
    KillTimerCallback(&s, kHideTimer);
  }
  if (s.showing && s.window) s.window->ReleaseHint();
  s.showing = false;
}

}  // namespace ui
