// The adapter pulled and plugged back a thousand times while the program runs, in virtual
// time: afterwards the program is connected again and holds as many windows, timers, kernel
// handles, drawing objects, open files and threads as before the cycles, and (in the sanitizer
// build) nothing it allocated is lost.
#include <gtest/gtest.h>

#include <dirent.h>

#include <functional>
#include <ostream>
#include <string>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "mainwnd/CLinkStatusDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "platform/display/Display.h"
#include "platform/gdi/GdiTable.h"
#include "platform/kernel/HandleCount.h"
#include "platform/user/UserSeams.h"
#include "sim/devices/Devices.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/LeakCheck.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;

namespace {

// A thousand in all, in two runs of their own (they run beside each other).
constexpr int kCyclesWithTheWindowOpen = 400;
constexpr int kCyclesInTheTray = 600;
constexpr sim::Millis kSettleMs = 6000;

CSkylet2007Dlg* Main() { return g_pHideDlg != nullptr ? g_pHideDlg->m_pMainDlg : nullptr; }

// Entries of a /proc/self folder, without "." and "..".
int EntriesOf(const char* folder) {
  DIR* dir = opendir(folder);
  if (dir == nullptr) return -1;
  int n = 0;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') ++n;
  }
  closedir(dir);
  return n - 1;  // the folder's own descriptor while it is read
}

// What a program that leaks per replug would pile up.
struct Resources {
  int windows = 0;
  int timers = 0;
  std::size_t kernelHandles = 0;
  std::size_t gdiObjects = 0;
  int openFiles = 0;
  int threads = 0;
  bool operator==(const Resources&) const = default;
};

void PrintTo(const Resources& r, std::ostream* os) {
  *os << r.windows << " windows, " << r.timers << " timers, " << r.kernelHandles << " kernel handles, "
      << r.gdiObjects << " GDI objects, " << r.openFiles << " open files, " << r.threads << " threads";
}

BOOL CALLBACK CountWindow(HWND hwnd, LPARAM counts) {
  Resources& r = *reinterpret_cast<Resources*>(counts);
  ++r.windows;
  r.timers += static_cast<int>(plat::ListTimers(hwnd).size());
  return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND hwnd, LPARAM counts) {
  CountWindow(hwnd, counts);
  EnumChildWindows(hwnd, CountWindow, counts);
  return TRUE;
}

Resources Count(ProgramHarness& h) {
  Resources r;
  h.Send(h.Controller(), WM_NULL);  // every posted message handled before counting
  EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&r));
  r.kernelHandles = plat::LiveHandleCount();
  r.gdiObjects = plat::gdi::GdiTable::get().size();
  r.openFiles = EntriesOf("/proc/self/fd");
  r.threads = EntriesOf("/proc/self/task");
  return r;
}

void ShowStatusPage(ProgramHarness& h) {
  ASSERT_NE(Main(), nullptr) << "the main window is open";
  h.Send(Main()->GetStatusBarButton()->GetSafeHwnd(), BM_CLICK);
  ASSERT_TRUE(Main()->m_pStatusPage->IsWindowVisible());
}

// One pull and one return of the adapter, each followed by the ticks that notice it.
void Replug(ProgramHarness& h, int cycle) {
  ASSERT_TRUE(sim::Devices::get().unplug("usb-wlan")) << "cycle " << cycle;
  h.Advance(2000);
  ASSERT_FALSE(g_pHideDlg->m_bAdapterPresent) << "cycle " << cycle;
  ASSERT_TRUE(sim::Devices::get().replug("usb-wlan")) << "cycle " << cycle;
  h.Advance(2000);
  ASSERT_TRUE(g_pHideDlg->m_bAdapterPresent) << "cycle " << cycle;
}

const applyconfig_test::KeyValues kHome = {{"SSID", "Lindqvist-Home"}, {"NetworkType", "1"}, {"AuthMode", "7"},
                                           {"CipherMode", "6"}, {"WPAPSK", "amber-lantern-42"}};

// Connects to the home network, runs the cycles and checks what is left: the first cycle
// makes what the program keeps once made (pictures it loads on the first return of the
// adapter), so the counts after it are the ones to come back to.
void SoakReplugs(int cycles, bool painted, const std::function<void(ProgramHarness&, int)>& cycle) {
  testsupport::RunInFreshProcess(
      [&] {
        {
          ProgramHarness h(testsupport::DefaultScenario());
          if (painted) h.AroundProgram([] { plat::StartDisplay("headless"); }, [] { plat::StopDisplay(); });
          h.Start();
          h.Advance(6000);
          applyconfig_test::WriteConfig(kHome);
          applyconfig_test::Reapply(h);
          h.Advance(4000);
          applyconfig_test::ServiceWatch service;
          ASSERT_EQ(service.ConnectedSsid(), "Lindqvist-Home");
          // Counted once the program is back at rest: connected, no one-shot timer armed.
          cycle(h, 0);
          if (::testing::Test::HasFatalFailure()) return;
          h.Advance(kSettleMs);
          const Resources start = Count(h);
          for (int n = 1; n < cycles; ++n) {
            cycle(h, n);
            if (::testing::Test::HasFatalFailure()) return;
          }
          h.Advance(kSettleMs);
          EXPECT_EQ(service.ConnectedSsid(), "Lindqvist-Home");
          EXPECT_EQ(Count(h), start);
          h.Stop();
          ASSERT_FALSE(h.Running());
        }
        EXPECT_TRUE(testsupport::NothingLeaked()) << "the leak report is above";
      },
      1500);
}

// With the main window open on the Status page, painted: each return of the adapter opens
// the window again, and the user goes back to the page.
TEST(ReplugSoak, OnTheStatusPageReplugsLeaveTheProgramConnectedWithNothingPiledUp) {
  SoakReplugs(kCyclesWithTheWindowOpen, true, [](ProgramHarness& h, int cycle) {
    Replug(h, cycle);
    ShowStatusPage(h);
    h.Advance(1000);  // the page's next refresh
  });
}

// In the tray: the user closes (hides) the window that each return of the adapter opens.
TEST(ReplugSoak, InTheTrayReplugsLeaveTheProgramConnectedWithNothingPiledUp) {
  SoakReplugs(kCyclesInTheTray, false, [](ProgramHarness& h, int cycle) {
    Replug(h, cycle);
    ASSERT_NE(Main(), nullptr) << "cycle " << cycle;
    h.Post(Main()->GetSafeHwnd(), WM_CLOSE);
    ASSERT_FALSE(IsWindowVisible(Main()->GetSafeHwnd())) << "cycle " << cycle;
  });
}

}  // namespace
