// The headless host: surfaces, stacking, the virtual clock, queued input, clipboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless_host.h"

namespace host {
namespace {

// Records what the host delivers.
class TRecordingSink : public THostEventSink {
 public:
  // One line per delivered call, in delivery order, so tests compare whole sequences.
  std::vector<std::string> log;
  void HostMouseButton(THostWindow*, THostButton, bool down, int x, int y, unsigned, int clicks) override {
    log.push_back(std::string(down ? "down " : "up ") + std::to_string(x) + "," + std::to_string(y) + " x" +
                  std::to_string(clicks));
  }
  void HostMouseMove(THostWindow*, int x, int y, unsigned) override {
    log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  }
  void HostMouseWheel(THostWindow*, int delta, int, int, unsigned) override { log.push_back("wheel " + std::to_string(delta)); }
  void HostKey(THostWindow*, int vk, bool down, unsigned) override {
    log.push_back(std::string(down ? "key " : "keyup ") + std::to_string(vk));
  }
  void HostText(THostWindow*, const std::string& t) override { log.push_back("text " + t); }
  void HostCloseRequested(THostWindow*) override { log.push_back("close"); }
  void HostActivated(THostWindow*, bool a) override { log.push_back(a ? "active" : "inactive"); }
  void HostExposed(THostWindow*) override { log.push_back("exposed"); }
  void HostMovedOrResized(THostWindow*, const TScreenRect&) override { log.push_back("moved"); }
};

// The rect is left, top, right, bottom: {10, 20, 110, 70} gives a surface of 100 by 50. SetRect
// resizes the surface to match, and a 0-by-0 rect must still leave one in place.
TEST(HeadlessHost, SurfacesMatchTheWindowSize) {
  THeadlessHost h(640, 480);
  EXPECT_EQ(h.ScreenWidth(), 640);
  EXPECT_EQ(h.ScreenHeight(), 480);
  THostWindowParams p;
  p.rect = {10, 20, 110, 70};
  auto w = h.CreateWindow(p);
  EXPECT_EQ(cairo_image_surface_get_width(w->Surface()), 100);
  EXPECT_EQ(cairo_image_surface_get_height(w->Surface()), 50);
  w->SetRect({0, 0, 30, 40});
  EXPECT_EQ(cairo_image_surface_get_width(w->Surface()), 30);
  EXPECT_EQ(cairo_image_surface_get_height(w->Surface()), 40);
  w->SetRect({0, 0, 0, 0});  // a zero-sized window still has a surface to draw on
  EXPECT_NE(w->Surface(), nullptr);
  EXPECT_FALSE(h.DecoratesWindows());
}

// New windows start hidden, so the list is empty. Windows are listed bottom to top in the order
// shown. Raise moves a window to the end, and destroying a window removes it.
TEST(HeadlessHost, VisibleWindowsStackInShowingOrder) {
  THeadlessHost h;
  THostWindowParams p;
  p.rect = {0, 0, 10, 10};
  auto a = h.CreateWindow(p);
  auto b = h.CreateWindow(p);
  EXPECT_TRUE(h.Windows().empty());
  b->SetVisible(true);
  a->SetVisible(true);
  EXPECT_EQ(h.Windows(), (std::vector<THostWindow*>{b.get(), a.get()}));
  b->Raise();
  EXPECT_EQ(h.Windows(), (std::vector<THostWindow*>{a.get(), b.get()}));
  b.reset();
  EXPECT_EQ(h.Windows(), (std::vector<THostWindow*>{a.get()}));
}

// The window is painted red before it is shown. (15, 15) lies inside its rect from 10 to 20 and
// must be red. (5, 5) lies outside it and shows the desktop colour the test expects. The caller
// destroys the composed surface.
TEST(HeadlessHost, ComposedScreenShowsWindowsOverTheDesktop) {
  THeadlessHost h(40, 30);
  THostWindowParams p;
  p.rect = {10, 10, 20, 20};
  auto w = h.CreateWindow(p);
  cairo_t* cr = cairo_create(w->Surface());
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  w->SetVisible(true);
  cairo_surface_t* screen = h.ComposeScreen();
  cairo_surface_flush(screen);
  // Reads one pixel as a 32-bit word and masks off the top byte, keeping only the colour bits.
  auto pixel = [&](int x, int y) {
    auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(screen) +
                                            y * cairo_image_surface_get_stride(screen));
    return row[x] & 0xFFFFFF;
  };
  EXPECT_EQ(pixel(15, 15), 0xFF0000u);
  EXPECT_EQ(pixel(5, 5), 0x008080u);
  cairo_surface_destroy(screen);
}

// PumpEvents(1000) returns at once without moving the tick count; only AdvanceClock moves it, here
// by exactly 250.
TEST(HeadlessHost, ClockMovesOnlyWhenAdvanced) {
  THeadlessHost h;
  EXPECT_TRUE(h.HasVirtualClock());
  uint32_t t = h.TickCount();
  EXPECT_FALSE(h.PumpEvents(1000));  // no waiting on a virtual clock
  EXPECT_EQ(h.TickCount(), t);
  h.AdvanceClock(250);
  EXPECT_EQ(h.TickCount(), t + 250);
}

// The first batch is pumped with no sink, so it is discarded and the queue empties. The second
// batch differs by clicks = 2, so "x2" in the log proves that none of the first batch reached the
// sink.
TEST(HeadlessHost, QueuedInputIsDeliveredInOrder) {
  THeadlessHost h;
  TRecordingSink sink;
  THostWindowParams p;
  auto w = h.CreateWindow(p);
  h.QueueEvent([&](THostEventSink& s) { s.HostMouseButton(w.get(), THostButton::Left, true, 3, 4, 0, 1); });
  h.QueueEvent([&](THostEventSink& s) { s.HostKey(w.get(), 13, true, 0); });
  h.QueueEvent([&](THostEventSink& s) { s.HostText(w.get(), "é"); });
  EXPECT_FALSE(h.PumpEvents(0));  // no sink yet: nothing to deliver to, and dropped
  EXPECT_EQ(h.PendingEvents(), 0u);
  h.SetEventSink(&sink);
  h.QueueEvent([&](THostEventSink& s) { s.HostMouseButton(w.get(), THostButton::Left, true, 3, 4, 0, 2); });
  h.QueueEvent([&](THostEventSink& s) { s.HostKey(w.get(), 13, true, 0); });
  h.QueueEvent([&](THostEventSink& s) { s.HostText(w.get(), "é"); });
  EXPECT_TRUE(h.PumpEvents(0));
  EXPECT_EQ(sink.log, (std::vector<std::string>{"down 3,4 x2", "key 13", "text é"}));
}

TEST(HeadlessHost, ClipboardKeepsTextAndBeepsAreCounted) {
  THeadlessHost h;
  EXPECT_EQ(h.ClipboardText(), "");
  h.SetClipboardText("copied");
  EXPECT_EQ(h.ClipboardText(), "copied");
  h.Beep();
  EXPECT_EQ(h.Beeps(), 1);
}

// The window is used after its host has been destroyed, and its visibility must still read back
// true.
TEST(HeadlessHost, WindowsOutliveTheirHostSafely) {
  THostWindowParams p;
  std::unique_ptr<THostWindow> w;
  {
    THeadlessHost h;
    w = h.CreateWindow(p);
  }
  w->SetVisible(true);  // the host is gone: the window no longer touches it
  w->Raise();
  EXPECT_TRUE(w->Visible());
}

}  // namespace
}  // namespace host
