// The controller's life in the running program: Exit takes the main window down before the
// tray icon goes, and its ticks wait while it asks the user which card to use.
#include <gtest/gtest.h>

#include <string>

#include "controller/CHideDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "platform/shell/ShellSeams.h"
#include "sim/devices/Devices.h"
#include "sim/driver/Drivers.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

constexpr char kCardSelection[] = "Select a Wireless LAN card";

// What the main window was when the controller's icon left the notification area.
class IconRemovalWatch : public plat::TrayDisplay {
 public:
  explicit IconRemovalWatch(HWND mainWindow) : main_(mainWindow) {}
  void iconRemoved(HWND, UINT) override {
    ++removals;
    mainWindowThen = IsWindow(main_) != FALSE;
    mainObjectThen = g_pHideDlg != nullptr && g_pHideDlg->m_pMainDlg != nullptr;
  }
  int removals = 0;
  bool mainWindowThen = true;
  bool mainObjectThen = true;

 private:
  HWND main_;
};

TEST(ControllerLife, ExitDestroysTheMainWindowBeforeTheTrayIconGoes) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    ASSERT_NE(g_pHideDlg->m_pMainDlg, nullptr);
    const HWND main = g_pHideDlg->m_pMainDlg->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(main));
    IconRemovalWatch watch(main);
    plat::SetTrayDisplay(&watch);
    h.Command(ID_TRAY_EXIT);
    plat::SetTrayDisplay(nullptr);
    EXPECT_FALSE(h.Running());
    EXPECT_EQ(watch.removals, 1);
    EXPECT_FALSE(watch.mainWindowThen) << "the main window was still there when the icon went";
    EXPECT_FALSE(watch.mainObjectThen);
    EXPECT_TRUE(plat::TrayIcons().empty());
  });
}

int OpenCardSelections() {
  int count = 0;
  for (HWND w = FindWindowExA(NULL, NULL, NULL, kCardSelection); w != NULL; w = FindWindowExA(NULL, w, NULL, kCardSelection)) {
    if (IsWindowVisible(w)) ++count;
  }
  return count;
}

// Both cards leave and come back: the next tick finds two candidates and asks. Ticks that come
// while the question is open do nothing at all, so none asks a second time.
TEST(ControllerLife, TicksWaitWhileTheCardSelectionIsOpen) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::ScenarioWithTwoAdapters());
    h.Start("-s");
    ASSERT_EQ(OpenCardSelections(), 1) << "two candidates at start";
    h.Post(FindWindowA(NULL, kCardSelection), WM_COMMAND, IDOK, 0);
    ASSERT_EQ(OpenCardSelections(), 0);
    ASSERT_TRUE(g_pHideDlg->m_bAdapterPresent);

    ASSERT_TRUE(sim::Devices::get().unplug("usb-wlan"));
    ASSERT_TRUE(sim::Devices::get().unplug("usb-wlan-2"));
    h.Advance(2000);
    ASSERT_FALSE(g_pHideDlg->m_bAdapterPresent);
    ASSERT_TRUE(sim::Devices::get().replug("usb-wlan"));
    ASSERT_TRUE(sim::Devices::get().replug("usb-wlan-2"));
    h.Advance(2000);
    ASSERT_EQ(OpenCardSelections(), 1) << "the tick after the return asks which card to use";
    EXPECT_TRUE(g_pHideDlg->m_bBusy);

    sim::Drivers::get().log().clear();
    h.Advance(6000);
    EXPECT_EQ(OpenCardSelections(), 1) << "a tick asked again inside the open question";
    EXPECT_TRUE(sim::Drivers::get().log().entries().empty()) << "a tick reached the driver";

    h.Post(FindWindowA(NULL, kCardSelection), WM_COMMAND, IDOK, 0);
    EXPECT_EQ(OpenCardSelections(), 0);
    EXPECT_FALSE(g_pHideDlg->m_bBusy);
    EXPECT_TRUE(g_pHideDlg->m_bAdapterPresent);
    h.Advance(2000);
    EXPECT_FALSE(sim::Drivers::get().log().entries().empty()) << "the ticks run again";
    h.Stop();
  });
}

}  // namespace
