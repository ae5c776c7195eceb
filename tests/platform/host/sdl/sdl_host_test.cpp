// The SDL host on its own, in the test's X server: windows where the layer put them,
// pop-ups unmanaged, partial presents reaching the screen, real input from xdotool
// in the sink's terms, capture beyond the edge, clipboard, clock, sleeping and
// waking, and the HiDPI scale.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_window.h"
#include "rtl/exceptions.h"
#include "ui/controls/messages.h"
#include "x_clipboard_client.h"
#include "x_session.h"
#include "xsettings_manager.h"

namespace {

using namespace xtest;
using host::THostWindow;

// Every event the host delivers, in the order it came.
struct TEvent {
  std::string kind;  // "down", "up", "move", "wheel", "key", "keyup", "text", "active", "inactive", "expose", "moved"
  THostWindow* window = nullptr;
  int a = 0, b = 0;  // x, y (mouse); virtual key (key); delta (wheel)
  unsigned shift = 0;
  int clicks = 0;
  std::string text;
};

class TRecorder : public host::THostEventSink {
 public:
  void HostMouseButton(THostWindow* w, host::THostButton b, bool down, int x, int y, unsigned shift,
                       int clicks) override {
    if (b == host::THostButton::Left) events.push_back({down ? "down" : "up", w, x, y, shift, clicks, {}});
  }
  void HostMouseMove(THostWindow* w, int x, int y, unsigned shift) override {
    events.push_back({"move", w, x, y, shift, 0, {}});
  }
  void HostMouseWheel(THostWindow* w, int delta, int x, int y, unsigned shift) override {
    events.push_back({"wheel", w, delta, 0, shift, 0, {}});
  }
  void HostKey(THostWindow* w, int vk, bool down, unsigned shift) override {
    events.push_back({down ? "key" : "keyup", w, vk, 0, shift, 0, {}});
  }
  void HostText(THostWindow* w, const std::string& utf8) override { events.push_back({"text", w, 0, 0, 0, 0, utf8}); }
  void HostCloseRequested(THostWindow* w) override { events.push_back({"close", w, 0, 0, 0, 0, {}}); }
  void HostActivated(THostWindow* w, bool active) override {
    events.push_back({active ? "active" : "inactive", w, 0, 0, 0, 0, {}});
  }
  void HostExposed(THostWindow* w) override { events.push_back({"expose", w, 0, 0, 0, 0, {}}); }
  void HostMovedOrResized(THostWindow* w, const host::TScreenRect& r) override {
    events.push_back({"moved", w, r.Left, r.Top, 0, 0, {}});
  }

  const TEvent* Find(const std::function<bool(const TEvent&)>& match) const {
    for (const TEvent& e : events)
      if (match(e)) return &e;
    return nullptr;
  }
  std::vector<TEvent> events;
};

constexpr int kWaitMs = 20000;

class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why = MissingXReason();
    if (!why.empty()) GTEST_SKIP() << why;
    host_ = std::make_unique<host::TSdlHost>();
    host_->SetEventSink(&sink_);
  }
  void TearDown() override {
    windows_.clear();
    host_.reset();
  }

  THostWindow* Make(host::THostWindowKind kind, host::TScreenRect rect, const std::string& title, bool modal = false) {
    host::THostWindowParams p;
    p.kind = kind;
    p.rect = rect;
    p.title = title;
    p.modal = modal;
    windows_.push_back(host_->CreateWindow(p));
    return windows_.back().get();
  }
  // A shown top-level window with its X window, the events of showing delivered.
  unsigned long Show(THostWindow* w, const std::string& title) {
    w->SetVisible(true);
    unsigned long x = FindWindow(title, kWaitMs);
    PumpUntil([&] { return sink_.Find([&](const TEvent& e) { return e.kind == "expose" && e.window == w; }); });
    return x;
  }
  // Pumps events until pred holds or the time is up.
  bool PumpUntil(const std::function<bool()>& pred, int timeoutMs = kWaitMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      host_->PumpEvents(50);
    }
    return true;
  }
  static void Fill(THostWindow* w, double r, double g, double b) {
    cairo_t* cr = cairo_create(w->Surface());
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_destroy(cr);
  }

  TRecorder sink_;
  std::unique_ptr<host::TSdlHost> host_;
  std::vector<std::unique_ptr<THostWindow>> windows_;
};

TEST_F(SdlHostTest, ScreenIsTheDisplays) {
  auto screen = ReadScreen();
  if (!screen) GTEST_SKIP() << "the X server keeps no framebuffer file";
  EXPECT_EQ(host_->ScreenWidth(), screen->width);
  EXPECT_EQ(host_->ScreenHeight(), screen->height);
}

TEST_F(SdlHostTest, TopLevelWindowHasItsTitleRectAndSurface) {
  THostWindow* w = Make(host::THostWindowKind::TopLevel, {30, 40, 30 + 220, 40 + 130}, "Window one");
  EXPECT_FALSE(w->Visible());
  unsigned long x = Show(w, "Window one");
  ASSERT_NE(x, 0u) << "no X window titled 'Window one'";
  auto g = WindowGeometry(x);
  ASSERT_TRUE(g);
  // No window manager runs in the test's server, so the window is exactly where asked.
  EXPECT_EQ(g->x, 30);
  EXPECT_EQ(g->y, 40);
  EXPECT_EQ(g->width, 220);
  EXPECT_EQ(g->height, 130);
  EXPECT_EQ(cairo_image_surface_get_width(w->Surface()), 220);
  EXPECT_EQ(cairo_image_surface_get_height(w->Surface()), 130);

  w->SetTitle("Window renamed");
  EXPECT_NE(FindWindow("Window renamed", kWaitMs), 0u);
  w->SetRect({60, 70, 60 + 300, 70 + 100});
  EXPECT_EQ(cairo_image_surface_get_width(w->Surface()), 300);
  PumpUntil([&] {
    auto now = WindowGeometry(x);
    return now && now->x == 60 && now->width == 300;
  });
  g = WindowGeometry(x);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->x, 60);
  EXPECT_EQ(g->y, 70);
  EXPECT_EQ(g->width, 300);
  EXPECT_EQ(g->height, 100);
  // The layer's own move is not reported back to it as the desktop's.
  EXPECT_EQ(sink_.Find([](const TEvent& e) { return e.kind == "moved"; }), nullptr);
}

// The size limits a window manager reads: a fixed window's minimum and maximum are
// its size, which follows the layer's own resizing; a sizeable one is not held.
TEST_F(SdlHostTest, FixedWindowsTellTheDesktopTheirSize) {
  auto w = static_cast<host::TSdlWindow*>(Make(host::THostWindowKind::TopLevel, {20, 20, 220, 120}, "Fixed test"));
  w->SetResizable(false);
  unsigned long x = Show(w, "Fixed test");
  ASSERT_NE(x, 0u);
  auto hints = [&] {
    std::string out;
    EXPECT_EQ(RunCommand({"xprop", "-id", std::to_string(x), "WM_NORMAL_HINTS"}, kWaitMs, &out), 0);
    return out;
  };
  std::string fixed = hints();
  EXPECT_NE(fixed.find("program specified minimum size: 200 by 100"), std::string::npos) << fixed;
  EXPECT_NE(fixed.find("program specified maximum size: 200 by 100"), std::string::npos) << fixed;
  w->SetRect({20, 20, 320, 140});
  ASSERT_TRUE(PumpUntil([&] {
    auto g = WindowGeometry(x);
    return g && g->width == 300 && g->height == 120;
  })) << "the layer could not resize a fixed window";
  fixed = hints();
  EXPECT_NE(fixed.find("program specified maximum size: 300 by 120"), std::string::npos) << fixed;

  w->SetResizable(true);
  // Sizeable again, the limits no longer hold it at its size.
  std::string sizeable = hints();
  EXPECT_EQ(sizeable.find("minimum size: 300 by 120"), std::string::npos) << sizeable;
  EXPECT_EQ(sizeable.find("maximum size: 300 by 120"), std::string::npos) << sizeable;
}

TEST_F(SdlHostTest, PopupIsAnUnmanagedMenuWindowAtItsScreenPlace) {
  THostWindow* form = Make(host::THostWindowKind::TopLevel, {10, 10, 210, 160}, "Owner form");
  Show(form, "Owner form");
  THostWindow* pop = Make(host::THostWindowKind::Popup, {50, 100, 50 + 120, 100 + 80}, "Drop-down");
  pop->SetVisible(true);
  unsigned long x = FindWindow("Drop-down", kWaitMs);
  ASSERT_NE(x, 0u);
  auto g = WindowGeometry(x);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->x, 50);
  EXPECT_EQ(g->y, 100);
  EXPECT_EQ(g->width, 120);
  EXPECT_EQ(g->height, 80);
  std::string info;
  ASSERT_EQ(RunCommand({"xwininfo", "-id", std::to_string(x)}, kWaitMs, &info), 0);
  EXPECT_NE(info.find("Override Redirect State: yes"), std::string::npos) << info;
  std::string type;
  ASSERT_EQ(RunCommand({"xprop", "-id", std::to_string(x), "_NET_WM_WINDOW_TYPE"}, kWaitMs, &type), 0);
  EXPECT_NE(type.find("_NET_WM_WINDOW_TYPE_POPUP_MENU"), std::string::npos) << type;
  host_->PumpEvents(100);
  // Whatever the server did with the focus, the layer never sees a pop-up activated.
  EXPECT_EQ(sink_.Find([&](const TEvent& e) { return e.window == pop && (e.kind == "active" || e.kind == "inactive"); }),
            nullptr);
}

TEST_F(SdlHostTest, PresentShowsOnlyTheGivenPart) {
  auto before = ReadScreen();
  if (!before) GTEST_SKIP() << "the X server keeps no framebuffer file";
  THostWindow* w = Make(host::THostWindowKind::TopLevel, {100, 100, 300, 250}, "Present test");
  Show(w, "Present test");
  Fill(w, 1, 1, 1);
  w->Present({0, 0, 200, 150});
  auto white = ReadScreen();
  ASSERT_TRUE(white);
  EXPECT_EQ(white->At(100 + 5, 100 + 5), 0xFFFFFFu);
  EXPECT_EQ(white->At(100 + 195, 100 + 145), 0xFFFFFFu);

  // Blue everywhere on the surface, but only one corner is finished and shown.
  Fill(w, 0, 0, 1);
  w->Present({10, 20, 60, 50});
  auto screen = ReadScreen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->At(100 + 10, 100 + 20), 0x0000FFu);
  EXPECT_EQ(screen->At(100 + 59, 100 + 49), 0x0000FFu);
  EXPECT_EQ(screen->At(100 + 60, 100 + 49), 0xFFFFFFu);
  EXPECT_EQ(screen->At(100 + 59, 100 + 50), 0xFFFFFFu);
  EXPECT_EQ(screen->At(100 + 9, 100 + 20), 0xFFFFFFu);
  EXPECT_EQ(screen->At(100 + 150, 100 + 100), 0xFFFFFFu);
}

TEST_F(SdlHostTest, MouseFromTheServerArrivesInSurfacePoints) {
  THostWindow* w = Make(host::THostWindowKind::TopLevel, {100, 80, 400, 280}, "Mouse test");
  unsigned long x = Show(w, "Mouse test");
  ASSERT_NE(x, 0u);
  ASSERT_TRUE(ClickAt(x, 25, 35));
  ASSERT_TRUE(PumpUntil([&] { return sink_.Find([](const TEvent& e) { return e.kind == "up"; }); }));
  const TEvent* down = sink_.Find([](const TEvent& e) { return e.kind == "down"; });
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->window, w);
  EXPECT_EQ(down->a, 25);
  EXPECT_EQ(down->b, 35);
  EXPECT_EQ(down->clicks, 1);
  EXPECT_EQ(down->shift & host::hsLeft, 0u);  // held before this press: nothing
  const TEvent* up = sink_.Find([](const TEvent& e) { return e.kind == "up"; });
  EXPECT_NE(up->shift & host::hsLeft, 0u);   // the button was held until this release

  // Two quick clicks make a double click (away from the first click, which would
  // otherwise start the count); the wheel turns by notches.
  sink_.events.clear();
  ASSERT_EQ(RunCommand({"xdotool", "mousemove", "--window", std::to_string(x), "200", "150", "click", "--repeat", "2",
                        "--delay", "40", "1"},
                       kWaitMs),
            0);
  ASSERT_EQ(RunCommand({"xdotool", "click", "4", "click", "5", "click", "5"}, kWaitMs), 0);
  ASSERT_TRUE(PumpUntil([&] {
    int wheels = 0;
    for (const TEvent& e : sink_.events) wheels += e.kind == "wheel";
    return wheels == 3;
  }));
  std::vector<int> clicks, deltas;
  for (const TEvent& e : sink_.events) {
    if (e.kind == "down") clicks.push_back(e.clicks);
    if (e.kind == "wheel") deltas.push_back(e.a);
  }
  EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
  EXPECT_EQ(deltas, (std::vector<int>{1, -1, -1}));
}

TEST_F(SdlHostTest, CaptureFollowsThePointerOutsideTheWindow) {
  THostWindow* w = Make(host::THostWindowKind::TopLevel, {100, 100, 300, 200}, "Capture test");
  unsigned long x = Show(w, "Capture test");
  ASSERT_NE(x, 0u);
  ASSERT_EQ(RunCommand({"xdotool", "mousemove", "--window", std::to_string(x), "50", "50", "mousedown", "1"}, kWaitMs),
            0);
  ASSERT_TRUE(PumpUntil([&] { return sink_.Find([](const TEvent& e) { return e.kind == "down"; }); }));
  w->SetMouseCapture(true);
  // 150 pixels right of the window's right edge and above its top.
  ASSERT_EQ(RunCommand({"xdotool", "mousemove", "550", "40"}, kWaitMs), 0);
  bool outside = PumpUntil([&] {
    return sink_.Find([](const TEvent& e) { return e.kind == "move" && e.a == 450 && e.b == -60; });
  });
  ASSERT_EQ(RunCommand({"xdotool", "mouseup", "1"}, kWaitMs), 0);
  PumpUntil([&] { return sink_.Find([](const TEvent& e) { return e.kind == "up"; }); });
  w->SetMouseCapture(false);
  EXPECT_TRUE(outside) << "no move at (450, -60) reached the window";
  const TEvent* up = sink_.Find([](const TEvent& e) { return e.kind == "up"; });
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->window, w);
  EXPECT_EQ(up->a, 450);
}

TEST_F(SdlHostTest, KeysBecomeVirtualKeysAndTextComesAsUtf8) {
  THostWindow* w = Make(host::THostWindowKind::TopLevel, {100, 100, 300, 200}, "Key test");
  unsigned long x = Show(w, "Key test");
  ASSERT_NE(x, 0u);
  ASSERT_TRUE(ClickAt(x, 20, 20));  // the pointer over the window: the keys go there
  ASSERT_EQ(RunCommand({"xdotool", "type", "--delay", "30", "aB"}, kWaitMs), 0);
  ASSERT_EQ(RunCommand({"xdotool", "key", "--delay", "30", "ctrl+c", "Return", "F5", "alt+x", "Left"}, kWaitMs), 0);
  ASSERT_TRUE(PumpUntil([&] {
    return sink_.Find([](const TEvent& e) { return e.kind == "keyup" && e.a == ui::VK_LEFT; });
  }));
  std::vector<std::string> seen;
  for (const TEvent& e : sink_.events) {
    if (e.kind == "text") seen.push_back("text " + e.text);
    if (e.kind == "key" && e.a != ui::VK_SHIFT && e.a != ui::VK_CONTROL && e.a != ui::VK_MENU)
      seen.push_back("key " + std::to_string(e.a) + "/" + std::to_string(e.shift));
  }
  std::vector<std::string> want{
      "key 65/0",   "text a",
      "key 66/1",   "text B",                                   // Shift held
      "key 67/2",                                               // Ctrl+C: a key, no text
      "key 13/0",   "key " + std::to_string(ui::VK_F5) + "/0",
      "key 88/4",   "text x",                                   // Alt+X, and the character
      "key 37/0"};
  EXPECT_EQ(seen, want);
}

TEST_F(SdlHostTest, ActivationFollowsTheDesktopFocus) {
  THostWindow* one = Make(host::THostWindowKind::TopLevel, {10, 10, 210, 110}, "Focus one");
  THostWindow* two = Make(host::THostWindowKind::TopLevel, {300, 10, 500, 110}, "Focus two");
  Show(one, "Focus one");
  Show(two, "Focus two");
  sink_.events.clear();
  one->Raise();
  ASSERT_TRUE(PumpUntil([&] { return sink_.Find([&](const TEvent& e) { return e.kind == "active" && e.window == one; }); }));
  sink_.events.clear();
  two->Raise();
  ASSERT_TRUE(PumpUntil([&] { return sink_.Find([&](const TEvent& e) { return e.kind == "active" && e.window == two; }); }));
  EXPECT_NE(sink_.Find([&](const TEvent& e) { return e.kind == "inactive" && e.window == one; }), nullptr);
}

// A modal window keeps mouse, wheel, keys and the close box away from the program's
// other windows until it is hidden; the blocked window's click brings it forward.
// It is modal from its creation, or made modal once shown (as a form shown modally
// after it was made).
TEST_F(SdlHostTest, ModalWindowBlocksInputToTheOtherWindows) {
  for (bool fromCreation : {true, false}) {
    SCOPED_TRACE(fromCreation ? "modal from creation" : "made modal when shown");
    std::string suffix = fromCreation ? "1" : "2";
    THostWindow* owner = Make(host::THostWindowKind::TopLevel, {10, 10, 310, 210}, "Modal owner " + suffix);
    unsigned long ownerX = Show(owner, "Modal owner " + suffix);
    THostWindow* dialog =
        Make(host::THostWindowKind::TopLevel, {400, 10, 600, 160}, "Modal dialog " + suffix, fromCreation);
    unsigned long dialogX = Show(dialog, "Modal dialog " + suffix);
    if (!fromCreation) static_cast<host::TSdlWindow*>(dialog)->SetModal(true);
    ASSERT_NE(ownerX, 0u);
    ASSERT_NE(dialogX, 0u);
    EXPECT_EQ(host_->ModalWindow(), dialog);

    // The desktop is told the dialog is modal and whose it is.
    std::string props;
    ASSERT_EQ(RunCommand({"xprop", "-id", std::to_string(dialogX), "WM_TRANSIENT_FOR", "_NET_WM_STATE"}, kWaitMs, &props),
              0);
    EXPECT_NE(props.find("_NET_WM_STATE_MODAL"), std::string::npos) << props;
    char owner16[32];
    std::snprintf(owner16, sizeof owner16, "0x%lx", ownerX);
    EXPECT_NE(props.find(std::string("window id # ") + owner16), std::string::npos) << props;

    // Click, wheel and a key over the owner; then a click on the dialog, which
    // arrives after them.
    sink_.events.clear();
    ASSERT_TRUE(ClickAt(ownerX, 50, 50));
    ASSERT_EQ(RunCommand({"xdotool", "click", "5", "key", "x"}, kWaitMs), 0);
    ASSERT_TRUE(ClickAt(dialogX, 20, 20));
    ASSERT_TRUE(PumpUntil([&] {
      return sink_.Find([&](const TEvent& e) { return e.kind == "up" && e.window == dialog; });
    }));
    EXPECT_EQ(sink_.Find([&](const TEvent& e) { return e.window == owner && e.kind != "inactive"; }), nullptr)
        << "the owner got input while the dialog was shown";
    const TEvent* key = sink_.Find([](const TEvent& e) { return e.kind == "key" && e.a == 'X'; });
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->window, dialog);
    // The refused click gave the dialog the keyboard focus.
    EXPECT_EQ(SDL_GetKeyboardFocus(), static_cast<host::TSdlWindow*>(dialog)->Handle());

    // Hidden, the dialog blocks nothing and is no longer marked modal.
    dialog->SetVisible(false);
    EXPECT_EQ(host_->ModalWindow(), nullptr);
    ASSERT_EQ(RunCommand({"xprop", "-id", std::to_string(dialogX), "_NET_WM_STATE"}, kWaitMs, &props), 0);
    EXPECT_EQ(props.find("_NET_WM_STATE_MODAL"), std::string::npos) << props;
    sink_.events.clear();
    ASSERT_TRUE(ClickAt(ownerX, 60, 60));
    ASSERT_TRUE(PumpUntil([&] { return sink_.Find([&](const TEvent& e) { return e.kind == "up" && e.window == owner; }); }));
    owner->SetVisible(false);
  }
}

TEST_F(SdlHostTest, ClipboardHoldsUtf8Text) {
  host_->SetClipboardText("Zürich – 東京");
  EXPECT_EQ(host_->ClipboardText(), "Zürich – 東京");
  host_->SetClipboardText("");
  EXPECT_EQ(host_->ClipboardText(), "");
}

// Another program asks for our clipboard text twice: for a window it destroys at once
// (a program that gave up waiting, or ended), then for one it keeps. The answer to
// the first goes to a window that no longer exists; the host must carry on and
// answer the second.
TEST_F(SdlHostTest, ClipboardRequestFromAVanishedWindowIsSurvived) {
  THostWindow* w = Make(host::THostWindowKind::TopLevel, {10, 10, 110, 110}, "Owner test");
  Show(w, "Owner test");
  host_->SetClipboardText("kept text");
  TClipboardClient other;
  ASSERT_TRUE(other.Connected());
  // The host's claim on the clipboard reaches the server with its next requests.
  ASSERT_TRUE(PumpUntil([&] { return other.ClipboardOwned(); })) << "the host does not own the clipboard";
  other.RequestForVanishedWindow();
  other.Request();
  std::optional<std::string> text;
  PumpUntil([&] { return (text = other.Answer()).has_value(); });
  ASSERT_TRUE(text) << "the second request was never answered";
  EXPECT_EQ(*text, "kept text");
  EXPECT_EQ(host_->ClipboardText(), "kept text");
}

double ThreadCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

TEST_F(SdlHostTest, IdlePumpSleepsAndWakeEndsTheSleep) {
  THostWindow* w = Make(host::THostWindowKind::TopLevel, {10, 10, 110, 110}, "Idle test");
  Show(w, "Idle test");
  while (host_->PumpEvents(0)) {
  }
  uint32_t t0 = host_->TickCount();
  double cpu0 = ThreadCpuSeconds();
  host_->PumpEvents(1500);
  double cpu = ThreadCpuSeconds() - cpu0;
  uint32_t slept = host_->TickCount() - t0;
  EXPECT_GE(slept, 1400u) << "the wait ended early";
  EXPECT_LT(cpu, 0.1) << "waiting used " << cpu << " s of CPU";

  // Another thread's Wake ends a long wait early.
  std::atomic<bool> woke{false};
  std::thread waker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    woke = true;
    host_->Wake();
  });
  t0 = host_->TickCount();
  host_->PumpEvents(20000);
  uint32_t waited = host_->TickCount() - t0;
  waker.join();
  EXPECT_TRUE(woke);
  EXPECT_LT(waited, 15000u);
}

TEST_F(SdlHostTest, ClockIsRealTime) {
  EXPECT_FALSE(host_->HasVirtualClock());
  uint32_t t0 = host_->TickCount();
  host_->AdvanceClock(100000);  // a real clock cannot be moved
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  uint32_t dt = host_->TickCount() - t0;
  EXPECT_GE(dt, 300u);
  EXPECT_LT(dt, 100000u);
}

TEST_F(SdlHostTest, OnlyOneSdlHostAtATime) {
  try {
    host::TSdlHost second;
    FAIL() << "a second host opened";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "Host 'sdl' is already open in this process");
  }
}

// A desktop scale of 2: the layer keeps its sizes, the screen gets twice the pixels.
class SdlScaledHostTest : public SdlHostTest {
 protected:
  void SetUp() override {
    setenv("KORVANE_SCALE", "2", 1);
    SdlHostTest::SetUp();
    unsetenv("KORVANE_SCALE");
  }
};

TEST_F(SdlScaledHostTest, WindowsAndInputScaleAndSurfacesDrawAtScreenResolution) {
  ASSERT_EQ(host_->Scale(), 2.0);
  THostWindow* w = Make(host::THostWindowKind::TopLevel, {20, 30, 20 + 100, 30 + 60}, "Scaled test");
  unsigned long x = Show(w, "Scaled test");
  ASSERT_NE(x, 0u);
  auto g = WindowGeometry(x);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->x, 40);
  EXPECT_EQ(g->y, 60);
  EXPECT_EQ(g->width, 200);
  EXPECT_EQ(g->height, 120);
  EXPECT_EQ(w->Rect(), (host::TScreenRect{20, 30, 120, 90}));
  // The surface has the screen's pixels and draws logical units on them.
  cairo_surface_t* s = w->Surface();
  EXPECT_EQ(cairo_image_surface_get_width(s), 200);
  double sx = 0, sy = 0;
  cairo_surface_get_device_scale(s, &sx, &sy);
  EXPECT_EQ(sx, 2.0);
  Fill(w, 1, 1, 1);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_rectangle(cr, 10, 10, 5, 5);  // logical: 20..30 on the screen
  cairo_fill(cr);
  cairo_destroy(cr);
  w->Present({0, 0, 100, 60});
  if (auto screen = ReadScreen()) {
    EXPECT_EQ(screen->At(40 + 20, 60 + 20), 0xFF0000u);
    EXPECT_EQ(screen->At(40 + 29, 60 + 29), 0xFF0000u);
    EXPECT_EQ(screen->At(40 + 30, 60 + 30), 0xFFFFFFu);
    EXPECT_EQ(screen->At(40 + 19, 60 + 19), 0xFFFFFFu);
  }
  ASSERT_TRUE(ClickAt(x, 50, 24));
  ASSERT_TRUE(PumpUntil([&] { return sink_.Find([](const TEvent& e) { return e.kind == "down"; }); }));
  const TEvent* down = sink_.Find([](const TEvent& e) { return e.kind == "down"; });
  EXPECT_EQ(down->a, 25);
  EXPECT_EQ(down->b, 12);
  auto screen = ReadScreen();
  if (screen) {
    EXPECT_EQ(host_->ScreenWidth(), screen->width / 2);
  }
}

// The clicks SDL counted for two left clicks delayMs apart, with a settings manager
// saying the double-click interval is intervalMs (none when 0). SDL times clicks as
// it takes them in, so the host pumps while xdotool clicks.
struct TClicks {
  int hostInterval = 0;     // the host's DoubleClickTime
  std::vector<int> clicks;  // SDL's count at each press
};
TClicks ClicksWithDesktopInterval(int intervalMs, int delayMs) {
  std::unique_ptr<TSettingsManager> manager;
  if (intervalMs) {
    manager = std::make_unique<TSettingsManager>(intervalMs);
    if (!manager->Running()) ADD_FAILURE() << "cannot open the display";
  }
  host::TSdlHost h;
  TRecorder sink;
  h.SetEventSink(&sink);
  host::THostWindowParams p;
  p.rect = {100, 100, 300, 200};
  p.title = "Interval test";
  auto w = h.CreateWindow(p);
  w->SetVisible(true);
  unsigned long x = FindWindow("Interval test", kWaitMs);
  if (!x) ADD_FAILURE() << "no window";
  TTempDir dir;
  TChild clicker({"xdotool", "mousemove", "--window", std::to_string(x), "30", "30", "click", "--repeat", "2", "--delay",
                  std::to_string(delayMs), "1"},
                 dir.Path(), "xdotool");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  std::vector<int> clicks;
  while (std::chrono::steady_clock::now() < deadline) {
    h.PumpEvents(10);
    clicks.clear();
    for (const TEvent& e : sink.events)
      if (e.kind == "down") clicks.push_back(e.clicks);
    if (clicks.size() == 2) break;
  }
  clicker.Wait(kWaitMs);
  return {h.DoubleClickTime(), clicks};
}

TEST(SdlDesktopSettings, DoubleClicksFollowTheDesktopsInterval) {
  std::string why = MissingXReason();
  if (!why.empty()) GTEST_SKIP() << why;
  // Clicks 1.5 s apart: two single clicks by SDL's own half second, a double click
  // on a desktop that allows 3 s; and single clicks again once the desktop says
  // nothing (the earlier host's interval must not linger).
  struct TCase {
    int desktopMs;
    int hostInterval;
    std::vector<int> clicks;
  };
  const TCase cases[] = {{0, 500, {1, 1}}, {3000, 3000, {1, 2}}, {0, 500, {1, 1}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE("desktop interval " + std::to_string(c.desktopMs));
    TClicks got = ClicksWithDesktopInterval(c.desktopMs, 1500);
    EXPECT_EQ(got.hostInterval, c.hostInterval);
    EXPECT_EQ(got.clicks, c.clicks);
  }
}

}  // namespace
