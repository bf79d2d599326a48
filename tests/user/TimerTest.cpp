// Timers under the virtual clock: exact firing times, thread timers with a TIMERPROC,
// replacement, killing, and a late timer firing once.
#include "UiThread.h"
#include "UserTestSupport.h"

namespace usertest {
namespace {

struct Fired {
  UINT_PTR id;
  sim::Millis at;
};
std::vector<Fired> g_fired;

LRESULT CALLBACK TimerWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER) {
    g_fired.push_back(Fired{wParam, sim::Clock::get().tick()});
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void CALLBACK ThreadTimerProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD) {
  if (!hwnd && msg == WM_TIMER) g_fired.push_back(Fired{1000 + (id & 0xF), sim::Clock::get().tick()});
}

class TimerTest : public VirtualClockTest {
 protected:
  void SetUp() override {
    VirtualClockTest::SetUp();
    g_fired.clear();
    ui_ = std::make_unique<UiThread>();
    ui_->run([this] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = TimerWindowProc;
      wc.lpszClassName = "TimerWindow";
      RegisterClassA(&wc);
      w_ = CreateWindowExA(0, "TimerWindow", "t", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    });
  }
  void TearDown() override {
    ui_->run([this] { DestroyWindow(w_); });
    ui_.reset();
    VirtualClockTest::TearDown();
  }
  std::vector<sim::Millis> timesOf(UINT_PTR id) {
    std::vector<sim::Millis> out;
    for (auto& f : g_fired) {
      if (f.id == id) out.push_back(f.at - start_);
    }
    return out;
  }
  std::unique_ptr<UiThread> ui_;
  HWND w_ = nullptr;
  sim::Millis start_ = 0;
};

TEST_F(TimerTest, WindowAndThreadTimersFireAtExactTimes) {
  UINT_PTR threadId = 0;
  ui_->run([&] {
    start_ = sim::Clock::get().tick();
    EXPECT_EQ(SetTimer(w_, 7, 100, nullptr), 7u);
    threadId = SetTimer(nullptr, 0, 250, ThreadTimerProc);
  });
  ASSERT_NE(threadId, 0u);
  sim::Clock::get().advance(1000);
  EXPECT_EQ(timesOf(7), (std::vector<sim::Millis>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
  EXPECT_EQ(timesOf(1000 + (threadId & 0xF)), (std::vector<sim::Millis>{250, 500, 750, 1000}));
  std::vector<plat::TimerInfo> threadTimers;
  ui_->run([&] {
    threadTimers = plat::ListTimers(nullptr);
    EXPECT_TRUE(KillTimer(nullptr, threadId));
  });
  ASSERT_EQ(threadTimers.size(), 1u);
  EXPECT_EQ(threadTimers[0].periodMs, 250u);
  EXPECT_TRUE(threadTimers[0].hasProc);
}

TEST_F(TimerTest, ReplaceKillAndMinimumPeriod) {
  ui_->run([&] {
    start_ = sim::Clock::get().tick();
    SetTimer(w_, 1, 100, nullptr);
    SetTimer(w_, 2, 1, nullptr);  // raised to USER_TIMER_MINIMUM
  });
  std::vector<plat::TimerInfo> armed = plat::ListTimers(w_);
  ASSERT_EQ(armed.size(), 2u);
  EXPECT_EQ(armed[0].periodMs, 100u);
  EXPECT_EQ(armed[1].periodMs, static_cast<UINT>(USER_TIMER_MINIMUM));
  ui_->run([&] { KillTimer(w_, 2); });
  sim::Clock::get().advance(150);
  ui_->run([&] { SetTimer(w_, 1, 300, nullptr); });  // replaces: next due 300 ms from now
  sim::Clock::get().advance(700);
  EXPECT_EQ(timesOf(1), (std::vector<sim::Millis>{100, 450, 750}));
  BOOL killed = FALSE;
  BOOL again = TRUE;
  ui_->run([&] {
    killed = KillTimer(w_, 1);
    again = KillTimer(w_, 1);
  });
  EXPECT_TRUE(killed);
  EXPECT_FALSE(again);
  sim::Clock::get().advance(1000);
  EXPECT_EQ(timesOf(1).size(), 3u);
  EXPECT_TRUE(timesOf(2).empty());
}

TEST_F(TimerTest, ALateTimerFiresOnceThenKeepsItsPeriodFromThen) {
  ui_->run([&] {
    start_ = sim::Clock::get().tick();
    SetTimer(w_, 3, 100, nullptr);
    // The thread is busy for 550 ms: five periods pass without a message loop.
    sim::Clock::get().sleep(550);
  });
  sim::Clock::get().advance(0);
  EXPECT_EQ(timesOf(3), (std::vector<sim::Millis>{550}));
  sim::Clock::get().advance(100);
  EXPECT_EQ(timesOf(3), (std::vector<sim::Millis>{550, 650}));
}

// Coalescing timers (on the wall clock every SetTimer is one): a timer with tolerance fires on
// a tick another timer of the thread keeps anyway, so the thread wakes once for both.
TEST_F(TimerTest, ACoalescableTimerFiresOnTheTicksOfTheThreadsOtherTimers) {
  ui_->run([&] {
    start_ = sim::Clock::get().tick();
    SetCoalescableTimer(w_, 1, 200, nullptr, 50);
  });
  sim::Clock::get().advance(73);
  // 1073 ms is its own tick; 1200 ms is the 200 ms timer's and within 250 ms of it.
  ui_->run([&] { SetCoalescableTimer(w_, 2, 1000, nullptr, 250); });
  sim::Clock::get().advance(3200 - 73);
  EXPECT_EQ(timesOf(2), (std::vector<sim::Millis>{1200, 2200, 3200}));
  EXPECT_EQ(timesOf(1).size(), 16u);

  // Re-armed 5 ms after one of its ticks (as from inside another timer's message), a timer
  // still joins the tick a period later rather than waiting up to its tolerance.
  sim::Clock::get().advance(5);
  ui_->run([&] { SetCoalescableTimer(w_, 3, 400, nullptr, 100); });
  // Without tolerance a timer keeps its own time.
  ui_->run([&] { SetCoalescableTimer(w_, 4, 130, nullptr, TIMERV_NO_COALESCING); });
  sim::Clock::get().advance(800 - 5);
  EXPECT_EQ(timesOf(3), (std::vector<sim::Millis>{3600, 4000}));
  EXPECT_EQ(timesOf(4), (std::vector<sim::Millis>{3335, 3465, 3595, 3725, 3855, 3985}));
}

TEST_F(TimerTest, ALateCoalescingTimerFiresOnceAndKeepsItsTicks) {
  ui_->run([&] {
    start_ = sim::Clock::get().tick();
    SetCoalescableTimer(w_, 3, 100, nullptr, 20);
    sim::Clock::get().sleep(550);
  });
  sim::Clock::get().advance(0);
  sim::Clock::get().advance(150);
  // Late at 550 ms: fired once, then on its own ticks at 600 and 700 ms.
  EXPECT_EQ(timesOf(3), (std::vector<sim::Millis>{550, 600, 700}));
}

TEST_F(TimerTest, ACoalescingToleranceBeyondTheMaximumIsRefused) {
  UINT_PTR id = 1;
  DWORD error = 0;
  ui_->run([&] {
    id = SetCoalescableTimer(w_, 9, 100, nullptr, TIMERV_COALESCING_MAX + 1);
    error = GetLastError();
  });
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(plat::ListTimers(w_).empty());
}

TEST_F(TimerTest, TimersDieWithTheirWindow) {
  HWND other = nullptr;
  ui_->run([&] {
    other = CreateWindowExA(0, "TimerWindow", "o", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetTimer(other, 5, 50, nullptr);
    DestroyWindow(other);
  });
  EXPECT_TRUE(plat::ListTimers(other).empty());
  sim::Clock::get().advance(200);
  EXPECT_TRUE(timesOf(5).empty());
  BOOL killed = TRUE;
  ui_->run([&] { killed = KillTimer(other, 5); });
  EXPECT_FALSE(killed);
}

}  // namespace
}  // namespace usertest
