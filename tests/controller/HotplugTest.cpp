// The adapter pulled and plugged back while the program runs: the status tick's watchdog
// tears the main window down, shows the no-adapter state, and prepares the adapter again when
// it returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "advanced/CPageWPSDlg.h"
#include "app/CSkylet2007.h"
#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "driver/OidCatalog.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "sim/devices/Devices.h"
#include "sim/driver/Drivers.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/RegistryValues.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::TextValue;
using testsupport::RunInFreshProcess;

namespace {

// Runs the whole program against simulated devices and simulated time, pulls the adapter, and then
// checks what the next status tick leaves in windows, timers, globals, registry and tray. Each
// test body runs through RunInFreshProcess because it reads process-wide state such as g_pHideDlg.
// The helpers take snapshots, so a test must ask again after each Advance to see a later state.
constexpr const char* kDriverKey = testsupport::kAdapterDriverKey;
constexpr const char* kApDefaultKey =
    "System\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\0007"
    "\\ApDefault";

// Finds the icon by its owner window and returns a copy, which does not follow later changes. The
// result is empty when the controller has no icon.
std::optional<plat::TrayIconInfo> OurTrayIcon(HWND controller) {
  for (const plat::TrayIconInfo& icon : plat::TrayIcons()) {
    if (icon.hwnd == controller) return icon;
  }
  return std::nullopt;
}

// LoadIconA hands out a shared handle for a resource that is already loaded, so comparing handles
// is enough to tell which picture is shown.
HICON TrayPicture(UINT iconId) {
  return LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(iconId));
}

// Timer ids belong to a window, so the caller must pass the window that owns the timer: the WPS
// button timer is looked up on the page, the others on the controller.
bool TimerArmed(HWND hwnd, UINT_PTR id) {
  auto timers = plat::ListTimers(hwnd);
  return std::any_of(timers.begin(), timers.end(),
                     [id](const plat::TimerInfo& t) { return t.id == id; });
}

// Opens the key without creating it, so the key must already exist. A failed ASSERT leaves only
// this helper; the calling test goes on.
void SetText(const char* path, const char* name, const char* text) {
  HKEY key = NULL;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                 static_cast<DWORD>(strlen(text) + 1));
  RegCloseKey(key);
}

// The log keeps queries and sets of an OID together; only queries are counted. It accumulates
// until cleared, so clear it before the step to be measured.
size_t QueriesOf(ULONG oid) {
  size_t n = 0;
  for (const auto& r : sim::Drivers::get().log().entriesFor(oid)) n += r.set ? 0 : 1;
  return n;
}

TEST(Hotplug, UnpluggingClosesTheMainWindowWithinOneTickAndReplugPreparesAgain) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    HWND controller = h.Controller();
    ASSERT_NE(FindWindowA(NULL, kMainWindowCaption), nullptr);
    h.Advance(100);

    ASSERT_TRUE(sim::Devices::get().unplug("usb-wlan"));
    // The status timer has a 2 s period, so 2000 ms take in one tick wherever in a period the
    // adapter is pulled.
    h.Advance(2000);
    EXPECT_EQ(FindWindowA(NULL, kMainWindowCaption), nullptr);
    EXPECT_EQ(g_pHideDlg->m_pMainDlg, nullptr);
    EXPECT_FALSE(g_pHideDlg->m_bAdapterPresent);
    EXPECT_FALSE(g_bUsbAdapter);
    EXPECT_TRUE(g_strDriverKeyPath.IsEmpty());
    auto icon = OurTrayIcon(controller);
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->icon, TrayPicture(IDI_TRAY_NO_ADAPTER));
    EXPECT_NE(icon->tip.find("Not exist"), std::string::npos) << icon->tip;
    EXPECT_FALSE(TimerArmed(controller, IDT_MAINDLG_SYNC));

    // Discovery is retried on every tick meanwhile, and the state holds.
    h.Advance(6000);
    EXPECT_TRUE(h.Running());
    EXPECT_EQ(FindWindowA(NULL, kMainWindowCaption), nullptr);
    // The status timer has to outlive the main window, since its tick is what finds the adapter
    // again.
    EXPECT_TRUE(TimerArmed(controller, IDT_STATUS));

    // What the user set for the access point while the adapter was away is kept.
    SetText(kApDefaultKey, "SSID", "Mine");
    // Channel 14 is a deliberate misfit for this machine's region. Reading back 1 later proves
    // that the check ran again on replug.
    SetText(kDriverKey, "Channel", "14");
    // Cleared just before the replug so that the queries counted below cannot come from the first
    // start.
    sim::Drivers::get().log().clear();
    ASSERT_TRUE(sim::Devices::get().replug("usb-wlan"));
    h.Advance(2000);
    EXPECT_TRUE(g_pHideDlg->m_bAdapterPresent);
    EXPECT_TRUE(g_bUsbAdapter);
    EXPECT_FALSE(g_strDriverKeyPath.IsEmpty());
    EXPECT_NE(FindWindowA(NULL, kMainWindowCaption), nullptr) << "the main window comes back";
    EXPECT_GE(QueriesOf(OID_VENDOR_COUNTRY_REGION), 1u);
    EXPECT_GE(QueriesOf(OID_GEN_DRIVER_VERSION_CODE), 1u);
    EXPECT_EQ(TextValue(kDriverKey, "Channel"), std::string("1")) << "the region check ran";
    EXPECT_EQ(TextValue(kApDefaultKey, "SSID"), std::string("Mine"));
    // The main window's WPS page keeps the watch for the adapter's button while it exists.
    CPageWPSDlg* wps = g_pHideDlg->m_pMainDlg != nullptr ? g_pHideDlg->m_pMainDlg->GetWpsPage() : nullptr;
    // Stops here when either the main window or its page is missing, because the next line
    // dereferences the page.
    ASSERT_NE(wps, nullptr);
    EXPECT_TRUE(TimerArmed(wps->GetSafeHwnd(), IDT_WPS_BUTTON));
    // The controller's own WPS timer must be off while the page polls the button, or the driver
    // would be asked by both.
    EXPECT_FALSE(TimerArmed(controller, IDT_WPS_START));
    EXPECT_TRUE(TimerArmed(controller, IDT_MAINDLG_SYNC));
    // Fetched again because the earlier copy still holds the no-adapter picture.
    icon = OurTrayIcon(controller);
    ASSERT_TRUE(icon.has_value());
    EXPECT_NE(icon->icon, TrayPicture(IDI_TRAY_NO_ADAPTER));
    h.Stop();
    EXPECT_FALSE(h.Running());
  });
}

TEST(Hotplug, AnAdapterPulledWhileTheProgramRunsHiddenShowsTheNoAdapterState) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    HWND controller = h.Controller();
    // Confirms that -s starts without a main window, so the window found at the end can only come
    // from the replug.
    ASSERT_EQ(FindWindowA(NULL, kMainWindowCaption), nullptr);
    ASSERT_TRUE(sim::Devices::get().unplug("usb-wlan"));
    h.Advance(2000);
    auto icon = OurTrayIcon(controller);
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->icon, TrayPicture(IDI_TRAY_NO_ADAPTER));
    // The tray's open command finds no adapter and offers nothing.
    h.Command(ID_TRAY_OPEN);
    EXPECT_EQ(FindWindowA(NULL, kMainWindowCaption), nullptr);
    ASSERT_TRUE(sim::Devices::get().replug("usb-wlan"));
    h.Advance(2000);
    EXPECT_TRUE(g_pHideDlg->m_bAdapterPresent);
    EXPECT_NE(FindWindowA(NULL, kMainWindowCaption), nullptr)
        << "a returning adapter opens the main window";
  });
}

}  // namespace
