// The controller's main loop under the virtual clock: the status tick, the busy guard, power
// events, the trace file and Exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/CSkylet2007.h"
#include "controller/CHideDlg.h"
#include "driver/OidCatalog.h"
#include "sim/driver/Drivers.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"
#include "tests/support/CaseName.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

// Sorted, so that tests can compare whole lists without depending on the order in which the timers
// are listed.
std::vector<UINT_PTR> TimerIds(HWND hwnd) {
  std::vector<UINT_PTR> ids;
  for (const plat::TimerInfo& t : plat::ListTimers(hwnd)) ids.push_back(t.id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Returns 0 when the timer is not armed, so comparing with 2000 also proves that it exists.
UINT TimerPeriod(HWND hwnd, UINT_PTR id) {
  for (const plat::TimerInfo& t : plat::ListTimers(hwnd)) {
    if (t.id == id) return t.periodMs;
  }
  return 0;
}

// Splits at '\n' only. A last line without a newline still counts, and an empty text gives no
// lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Counts lines equal to the whole of the given one. A trace file that does not exist counts as 0,
// so a caller may ask before anything is written.
size_t CountLines(const std::optional<std::string>& text, const std::string& line) {
  if (!text) return 0;
  auto lines = Lines(*text);
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

constexpr const char* kTraceFile = "C:\\Skylet_test.txt";
// 0x0113 is WM_TIMER. The leading space belongs to the traced line and is needed for the exact
// match in CountLines.
constexpr const char* kTimerMessageLine = " Message = 0x00000113";

// The status tick asks the driver for the link state once per tick; the other controller
// timers are killed first, so what runs is timer 1 and nothing else.
size_t LinkStateQueries() { return sim::Drivers::get().log().entriesFor(OID_VENDOR_LINK_STATE).size(); }

// Measures the period from the driver's side: each tick shows up as one more link state query in
// the simulated driver's log.
TEST(ControllerLoop, TheStatusTickRunsEvery2000Ms) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    HWND controller = h.Controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(TimerPeriod(controller, IDT_STATUS), 2000u);
    // TimerIds returns a copy, so killing timers inside the loop does not disturb it.
    for (UINT_PTR id : TimerIds(controller)) {
      if (id != IDT_STATUS) ::KillTimer(controller, id);
    }
    ASSERT_EQ(TimerIds(controller), std::vector<UINT_PTR>{IDT_STATUS});
    // Line up with a tick of timer 1.
    size_t count = LinkStateQueries();
    // Start-up leaves the timer at an unknown point of its period. Stepping by 1 ms stops right on
    // a tick, which makes the 1999 + 1 split below exact.
    for (int ms = 0; ms < 2000 && LinkStateQueries() == count; ++ms) h.Advance(1);
    ASSERT_GT(LinkStateQueries(), count) << "no tick within 2000 ms";
    for (int tick = 0; tick < 3; ++tick) {
      count = LinkStateQueries();
      // One millisecond short of the period: a timer re-armed too short would already show a query
      // here.
      h.Advance(1999);
      EXPECT_EQ(LinkStateQueries(), count) << "nothing before the 2000 ms are up, tick " << tick;
      h.Advance(1);
      EXPECT_EQ(LinkStateQueries(), count + 1) << "one tick at 2000 ms, tick " << tick;
      // Read after the tick, so it shows the period the handler left behind and not only the one
      // set at start-up.
      EXPECT_EQ(TimerPeriod(controller, IDT_STATUS), 2000u) << "re-armed to 2000 ms";
    }
  });
}

// Uses the trace file as a probe: a timer message that reaches the default procedure leaves a line
// there, and one dropped by the busy guard leaves none.
TEST(ControllerLoop, ATickWhileBusyDoesNothingButRearmsTheStatusTimer) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    // Must be written before Start, since the trace has to be on while the program runs.
    h.WriteFile(ProgramHarness::ProgramIniPath(), "[Advance]\r\nOpenFile=1\r\n");
    h.Start("-s");
    HWND controller = h.Controller();
    ASSERT_NE(g_pHideDlg, nullptr);
    // Let the one-shot timers of preparation pass first, so only the status tick remains.
    h.Advance(6000);
    // The baseline is taken after the 6000 ms, so timer lines from preparation do not count
    // against the busy tick.
    size_t before = CountLines(h.ReadFile(kTraceFile), kTimerMessageLine);
    // The flag is set directly on the dialog, in place of an operation that would keep the program
    // busy.
    g_pHideDlg->m_bBusy = TRUE;
    h.Advance(2000);
    EXPECT_EQ(CountLines(h.ReadFile(kTraceFile), kTimerMessageLine), before)
        << "a busy tick must not reach the default procedure";
    EXPECT_EQ(TimerPeriod(controller, IDT_STATUS), 2000u) << "timer 1 is re-armed";
    g_pHideDlg->m_bBusy = FALSE;
    h.Advance(2000);
    // The control half of the test: with the flag cleared the same 2000 ms do add lines, so the
    // unchanged count above was due to the guard and not to a dead trace.
    EXPECT_GT(CountLines(h.ReadFile(kTraceFile), kTimerMessageLine), before);
  });
}

// Suspend has to clear every timer of the controller window, while resume arms just one of them
// again.
TEST(ControllerLoop, SuspendKillsTheTimersAndResumeRearmsOnlyTheStatusTick) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    HWND controller = h.Controller();
    std::vector<UINT_PTR> armed = TimerIds(controller);
    // Both timers must be armed beforehand, otherwise the empty list after the suspend would prove
    // nothing about them.
    EXPECT_NE(std::find(armed.begin(), armed.end(), IDT_STATUS), armed.end());
    EXPECT_NE(std::find(armed.begin(), armed.end(), IDT_WPS_START), armed.end());
    h.Post(controller, WM_POWERBROADCAST, 4 /* PBT_APMSUSPEND */, 0);
    EXPECT_TRUE(TimerIds(controller).empty());
    h.Post(controller, WM_POWERBROADCAST, 7 /* PBT_APMRESUMESUSPEND */, 0);
    // Equality with a list of one also rules out any other timer coming back.
    EXPECT_EQ(TimerIds(controller), std::vector<UINT_PTR>{IDT_STATUS});
    // Five status periods pass, enough to show that the ticks themselves do not arm the WPS timer
    // again.
    h.Advance(10000);
    EXPECT_EQ(TimerIds(controller), std::vector<UINT_PTR>{IDT_STATUS})
        << "the WPS start check comes back only with the next preparation";
  });
}

TEST(ControllerLoop, ExitDestroysTheMainWindowKillsTheTimersAndEndsTheLoop) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    // Started without "-s", unlike most tests here, because this one needs the main window to
    // exist.
    h.Start();
    ASSERT_NE(FindWindowA(NULL, kMainWindowCaption), nullptr);
    h.Command(ID_TRAY_EXIT);
    EXPECT_FALSE(h.Running());
    // The window is looked up again by its caption, since the earlier handle would say nothing
    // about its destruction.
    EXPECT_EQ(FindWindowA(NULL, kMainWindowCaption), nullptr);
    EXPECT_EQ(h.ExitCode(), 0);
  });
}

// The same command is sent twice and only the flag differs, so the flag alone decides whether the
// program ends.
TEST(ControllerLoop, ExitIsIgnoredWhileBusy) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    g_pHideDlg->m_bBusy = TRUE;
    h.Command(ID_TRAY_EXIT);
    EXPECT_TRUE(h.Running());
    g_pHideDlg->m_bBusy = FALSE;
    h.Command(ID_TRAY_EXIT);
    EXPECT_FALSE(h.Running());
  });
}

// The start-up steps, in order, as the trace file records them.
const std::vector<std::string> kStartupTrace = {
    "Start to set task bar",         "End to set task bar",
    "Start to IniWMIMsgEvent",       "Start to set window handle",
    "End to set window handle",      "Start to set message string",
    "End to set message string",     "Start to register event",
    // The WMI subscription's own steps.
    "Start to coinitializeEx",       "End to coinitializeEx",
    "Start to Coinitializesecurity", "End to Coinitializesecurity",
    "Start to CoCreateInstance",     "End to CoCreateInstance",
    "Start to ConnectServer",        "End to ConnectServer",
    "Start to ExecuteQuery",         "End to ExecuteQuery",
    "End to register event",         "End to IniWMIMsgEvent",
    "Start to set event be zero",    "End to set event be zero",
};

// The trace must hold the start-up steps in order, with nothing missing and nothing added, after
// what the file already contained.
TEST(ControllerTrace, OpenFileOneAppendsExactlyTheStartupSteps) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.WriteFile(ProgramHarness::ProgramIniPath(), "[Advance]\r\nOpenFile=1\r\n");
    // Text from before the run; finding it first in the result shows that the program appends and
    // does not truncate.
    h.WriteFile(kTraceFile, "kept\n");
    h.Start("-s");
    auto text = h.ReadFile(kTraceFile);
    ASSERT_TRUE(text.has_value());
    std::vector<std::string> steps;
    // rfind with position 0 tests only the start of the line, so a step that merely contains the
    // message text further on would be kept.
    for (const std::string& line : Lines(*text)) {
      // Messages that reach the default procedure are traced between the steps.
      if (line.rfind(" Message = 0x", 0) == 0) continue;
      steps.push_back(line);
    }
    std::vector<std::string> expected = {"kept"};
    expected.insert(expected.end(), kStartupTrace.begin(), kStartupTrace.end());
    EXPECT_EQ(steps, expected);
  });
}

// The parameter is the complete INI text of the run.
class ControllerTraceOff : public ::testing::TestWithParam<const char*> {};

TEST_P(ControllerTraceOff, AnyOtherValueWritesNothing) {
  std::string ini = GetParam();
  RunInFreshProcess([ini] {
    ProgramHarness h(testsupport::DefaultScenario());
    // The empty parameter means no INI file at all, not an empty one.
    if (!ini.empty()) h.WriteFile(ProgramHarness::ProgramIniPath(), ini);
    h.Start("-s");
    // Two status periods, so that ticks as well as start-up had a chance to write the file.
    h.Advance(4000);
    EXPECT_FALSE(h.ReadFile(kTraceFile).has_value());
  });
}

// "11" begins with the enabling digit and must still count as off, and the right key in another
// section must not switch the trace on.
INSTANTIATE_TEST_SUITE_P(Values, ControllerTraceOff,
                         ::testing::Values("", "[Advance]\r\nOpenFile=0\r\n",
                                           "[Advance]\r\nOpenFile=yes\r\n",
                                           "[Advance]\r\nOpenFile=11\r\n",
                                           "[Other]\r\nOpenFile=1\r\n"),
    testsupport::PrintedCaseName());

}  // namespace
