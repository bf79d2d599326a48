// The gradient bar's animation: it scrolls, and so repaints, only while some of its filled
// part can be seen; an empty, hidden or clipped-away bar lets its timer go, and takes it up
// again when it is painted filled and on screen.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/kits/CProgressCtrlX.h"
#include "platform/user/UserSeams.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/CaseName.h"

namespace {

constexpr UINT kPeriodMs = 55;

class GradientBarAnimation : public controlstest::ControlsTest {
 protected:
  void SetUp() override {
    // This thread drives the clock itself: it must not count as one the clock waits for.
    plat::MarkThreadAsClockParticipant();
    ControlsTest::SetUp();
    ASSERT_TRUE(host.CreateHost(300, 200));
    // A pane like the main window's drawer: its lower part lies below the host's bottom.
    ASSERT_TRUE(pane.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 100, 300, 300), &host));
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 30), &pane, 1));
    bar.SetGradientColors(RGB(0, 255, 0), RGB(166, 202, 240), RGB(0, 255, 0));
    bar.SetAnimation(kPeriodMs);
    bar.SetPos(50);
  }
  void TearDown() override {
    bar.DestroyWindow();
    pane.DestroyWindow();
    host.DestroyWindow();
    ControlsTest::TearDown();
  }

  struct Tick {
    bool timer = false;        // the animation's timer came
    bool invalidated = false;  // and left the bar to be painted again
  };
  // Paints whatever is pending, lets one period pass and hands the bar its timer messages.
  Tick NextTick() {
    Pump();
    sim::Clock::get().advance(kPeriodMs);
    Tick tick;
    MSG msg{};
    while (::PeekMessageA(&msg, bar.GetSafeHwnd(), WM_TIMER, WM_TIMER, PM_REMOVE)) {
      tick.timer = true;
      ::DispatchMessageA(&msg);
    }
    RECT update;
    tick.invalidated = ::GetUpdateRect(bar.GetSafeHwnd(), &update, FALSE) != FALSE;
    return tick;
  }
  // The animation has stopped: the next tick brings nothing, nor do the ones after it.
  void ExpectStopped() {
    const Tick first = NextTick();
    EXPECT_FALSE(first.invalidated);
    for (int i = 0; i < 3; ++i) {
      const Tick later = NextTick();
      EXPECT_FALSE(later.timer) << "tick " << i;
      EXPECT_FALSE(later.invalidated) << "tick " << i;
    }
  }
  void ExpectRunning() {
    for (int i = 0; i < 3; ++i) {
      const Tick tick = NextTick();
      EXPECT_TRUE(tick.timer) << "tick " << i;
      EXPECT_TRUE(tick.invalidated) << "tick " << i;
    }
  }

  controlstest::CHostWnd host;
  CStatic pane;
  CProgressCtrlX bar;
};

TEST_F(GradientBarAnimation, AFilledBarOnScreenScrollsEveryPeriod) { ExpectRunning(); }

struct UnseenCase {
  const char* name;
  void (*hide)(CStatic& pane, CProgressCtrlX& bar);  // makes the bar's fill unseen
  void (*show)(CStatic& pane, CProgressCtrlX& bar);  // brings it back
};
void PrintTo(const UnseenCase& c, std::ostream* os) { *os << c.name; }

const UnseenCase kUnseen[] = {
    {"Empty", [](CStatic&, CProgressCtrlX& bar) { bar.SetPos(0); },
     [](CStatic&, CProgressCtrlX& bar) { bar.SetPos(50); }},
    {"OnAHiddenPane", [](CStatic& pane, CProgressCtrlX&) { pane.ShowWindow(SW_HIDE); },
     [](CStatic& pane, CProgressCtrlX&) { pane.ShowWindow(SW_SHOW); }},
    {"ItselfHidden", [](CStatic&, CProgressCtrlX& bar) { bar.ShowWindow(SW_HIDE); },
     [](CStatic&, CProgressCtrlX& bar) { bar.ShowWindow(SW_SHOW); }},
    // Moved to the pane's part below the host's bottom edge, as a drawer pane is while the
    // drawer is closed; moved back, as the drawer opening uncovers it.
    {"ClippedAwayByItsParent",
     [](CStatic&, CProgressCtrlX& bar) { bar.SetWindowPos(nullptr, 10, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
     [](CStatic&, CProgressCtrlX& bar) { bar.SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }},
};

class GradientBarUnseen : public GradientBarAnimation, public ::testing::WithParamInterface<UnseenCase> {};

TEST_P(GradientBarUnseen, StopsItsTimerAndTakesItUpWhenSeenAgain) {
  const UnseenCase& c = GetParam();
  ASSERT_TRUE(NextTick().invalidated);
  c.hide(pane, bar);
  ExpectStopped();
  c.show(pane, bar);
  ExpectRunning();
}

INSTANTIATE_TEST_SUITE_P(Cases, GradientBarUnseen, ::testing::ValuesIn(kUnseen), testsupport::PrintedCaseName());

}  // namespace
