// Timers on the virtual clock: window timers by identifier and TTimer.
#include <utility>
#include <vector>

#include "headless_fixture.h"
#include "ui/controls/custom_control.h"
#include "ui/controls/form.h"
#include "ui/controls/timer.h"

namespace ui::testing {
namespace {

// Logs each WM_TIMER as its identifier paired with the tick count at delivery.
class TTimerWindow : public TCustomControl {
 public:
  explicit TTimerWindow(TComponent* owner) : TCustomControl(owner) {}
  std::vector<std::pair<unsigned, uint32_t>> ticks;  // (id, time)

 protected:
  void WMTimer(TMessage& m) override { ticks.emplace_back(TWMTimer{m}.TimerID(), GetTickCount()); }
};

class TimersTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    form_ = Application->CreateForm<TForm>();
    window_ = new TTimerWindow(form_);
    window_->SetParent(form_);
    form_->Show();
  }
  TForm* form_ = nullptr;
  TTimerWindow* window_ = nullptr;
};

TEST_F(TimersTest, RepeatTimerFirstAt400ThenEvery100) {
  // The auto-repeat pattern: the first tick shortens the interval.
  TTimer timer(nullptr);
  // The timer stays disabled while its handler and interval are set, so counting starts from
  // start.
  timer.SetEnabled(false);
  std::vector<uint32_t> times;
  // The handler changes the interval from inside a tick, so after the first 400 ms wait the ticks
  // come every 100 ms.
  timer.OnTimer = [&](rtl::TObject*) {
    times.push_back(GetTickCount());
    timer.SetInterval(100);
  };
  uint32_t start = GetTickCount();
  timer.SetInterval(400);
  timer.SetEnabled(true);
  AdvanceTime(399);
  EXPECT_TRUE(times.empty());
  AdvanceTime(1);
  // Ticks land at 400, 500, 600, 700 and 800 ms: five in all.
  AdvanceTime(400);
  std::vector<uint32_t> expected;
  for (uint32_t t : {400u, 500u, 600u, 700u, 800u}) expected.push_back(start + t);
  EXPECT_EQ(times, expected);
  // Once disabled, nothing fires during the next 1000 ms.
  timer.SetEnabled(false);
  AdvanceTime(1000);
  EXPECT_EQ(times.size(), 5u);
}

TEST_F(TimersTest, ATimerOnAFormInDesignModeStandsStill) {
  auto* timer = new TTimer(form_);
  timer->SetInterval(100);
  int ticks = 0;
  timer->OnTimer = [&](rtl::TObject*) { ++ticks; };
  AdvanceTime(100);
  EXPECT_EQ(ticks, 1);
  // While its owning form is in design mode, the timer does not fire. After design mode ends, a
  // tick comes 100 ms later.
  form_->SetDesigning(true);
  AdvanceTime(500);
  EXPECT_EQ(ticks, 1);
  form_->SetDesigning(false);
  AdvanceTime(100);
  EXPECT_EQ(ticks, 2);
}

TEST_F(TimersTest, WindowTimersInterleaveByDueTime) {
  HWND h = window_->Handle();
  uint32_t t0 = GetTickCount();
  // On success, SetTimer returns the identifier.
  ASSERT_EQ(SetTimer(h, 1, 30), 1u);
  ASSERT_EQ(SetTimer(h, 2, 50), 2u);
  AdvanceTime(100);
  // Timer 1 fires at 30, 60 and 90 ms and timer 2 at 50 and 100 ms, merged in order of due time.
  // Timer 1's next tick, at 120, falls outside the 100 ms window.
  std::vector<std::pair<unsigned, uint32_t>> expected{
      {1, t0 + 30}, {2, t0 + 50}, {1, t0 + 60}, {1, t0 + 90}, {2, t0 + 100}};
  EXPECT_EQ(window_->ticks, expected);
}

TEST_F(TimersTest, SetTimerAgainRestartsAndKillTimerStops) {
  HWND h = window_->Handle();
  uint32_t t0 = GetTickCount();
  SetTimer(h, 7, 100);
  AdvanceTime(60);
  // The restart at 60 ms moves the due time to 160 ms, so nothing has fired at 159.
  SetTimer(h, 7, 100);  // restarted: next tick 100 ms from now
  AdvanceTime(99);
  EXPECT_TRUE(window_->ticks.empty());
  AdvanceTime(1);
  ASSERT_EQ(window_->ticks.size(), 1u);
  EXPECT_EQ(window_->ticks[0].second, t0 + 160);
  EXPECT_TRUE(KillTimer(h, 7));
  // The second KillTimer fails because the timer is already gone.
  EXPECT_FALSE(KillTimer(h, 7));
  AdvanceTime(500);
  EXPECT_EQ(window_->ticks.size(), 1u);
}

TEST_F(TimersTest, TimersDieWithTheirWindowAndNullHandlesFail) {
  SetTimer(window_->Handle(), 1, 10);
  // Deleting the window must also remove its timer.
  delete window_;
  window_ = nullptr;
  AdvanceTime(100);  // would touch freed memory if the timer outlived the window
  EXPECT_EQ(SetTimer(nullptr, 1, 10), 0u);
  // -1 means no timer is left pending.
  EXPECT_EQ(NextTimerDelay(), -1);
}

TEST_F(TimersTest, TickCountFollowsTheHostClock) {
  uint32_t a = GetTickCount();
  // Advancing the host clock moves GetTickCount by the same amount.
  host_->AdvanceClock(1234);
  EXPECT_EQ(GetTickCount(), a + 1234);
}

TEST_F(TimersTest, TimerHandlerErrorsGoToTheApplication) {
  int seen = 0;
  Application->OnException = [&](rtl::TObject*, const std::exception& e) {
    ++seen;
    EXPECT_STREQ(e.what(), "tick failed");
  };
  TTimer timer(nullptr);
  timer.SetInterval(10);
  // The exception does not escape AdvanceTime. Instead it reaches OnException: with a 10 ms
  // interval over 25 ms, ticks at 10 and 20 give two calls.
  timer.OnTimer = [](rtl::TObject*) { throw rtl::Exception("tick failed"); };
  AdvanceTime(25);
  EXPECT_EQ(seen, 2);
  // Clearing the handler keeps it from reaching later tests.
  Application->OnException = nullptr;
}

}  // namespace
}  // namespace ui::testing
