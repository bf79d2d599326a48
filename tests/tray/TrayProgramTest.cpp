// The program's tray icon and menu, run on the default machine: the picture and tooltip of
// each adapter state, the driver's WEP key error, the shell restarting, and the two menus.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "app/ProgramIni.h"
#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/StationConfig.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "platform/gdi/IconQueries.h"
#include "platform/wlanapi/WlanApi.h"
#include "sim/devices/Devices.h"
#include "sim/driver/Drivers.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/JoinOpenNetwork.h"
#include "tests/support/OpenProfileXml.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"
#include "res/resource.h"
#include "tests/support/CaseName.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

constexpr UINT kTrayUid = 131;
constexpr sim::Millis kTick = 2000;
const std::string kTipHead = "Velmora Wireless 11n USB Adapter\n";

std::optional<plat::TrayIconInfo> OurIcon(HWND controller) {
  for (const plat::TrayIconInfo& icon : plat::TrayIcons()) {
    if (icon.hwnd == controller && icon.id == kTrayUid) return icon;
  }
  return std::nullopt;
}

// The icon's picture as the resource it came from, and its tooltip.
void ExpectTray(ProgramHarness& h, int iconId, const std::string& tip) {
  std::optional<plat::TrayIconInfo> icon = OurIcon(h.Controller());
  ASSERT_TRUE(icon.has_value()) << "the icon is in the notification area";
  EXPECT_EQ(plat::IconResourceId(icon->icon), iconId);
  EXPECT_EQ(icon->tip, tip);
  EXPECT_EQ(icon->callbackMessage, static_cast<UINT>(WM_USER + 100));
}

void SetAntennas(int first, int second) {
  auto driver = sim::Drivers::get().adapter();
  ASSERT_TRUE(driver != nullptr);
  // Pinned, as the timeline's "rssi" events pin them: the readings stand while associated.
  driver->update([first, second](sim::AdapterState& s) {
    s.rssi = {first, second};
    s.rssiPinned = {true, true};
  });
}

TEST(TrayProgram, StartsDisconnectedAndFollowsTheAdapterAway) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    ExpectTray(h, 132, kTipHead + "Disconnected");
    h.Advance(kTick);
    ExpectTray(h, 132, kTipHead + "Disconnected");

    ASSERT_TRUE(sim::Devices::get().unplug("usb-wlan"));
    h.Advance(kTick);
    ExpectTray(h, 161, kTipHead + "Not exist");
    h.Stop();
    EXPECT_FALSE(OurIcon(h.Controller()).has_value());
  });
}

struct SignalCase {
  int first;
  int second;
  int icon;
  const char* state;
};

void PrintTo(const SignalCase& c, std::ostream* os) {
  *os << "minus " << -c.first << " then minus " << -c.second << " dBm";
}

class TraySignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(TraySignal, ConnectedShowsTheStrongerAntenna) {
  const SignalCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    testsupport::JoinOpenNetwork(h, "Bramble Cafe");
    SetAntennas(c.first, c.second);
    h.Advance(kTick);
    ExpectTray(h, c.icon, kTipHead + c.state + " (Bramble Cafe)");
    h.Stop();
  });
}

INSTANTIATE_TEST_SUITE_P(Table, TraySignal,
                         ::testing::Values(SignalCase{-50, -90, 131, "Status : Good"},
                                           SignalCase{-90, -60, 131, "Status : Good"},
                                           SignalCase{-70, -85, 159, "status : Normal"},
                                           SignalCase{-75, -80, 160, "Status : Weak"},
                                           SignalCase{-80, -95, 160, "Status : Weak"}),
    testsupport::PrintedCaseName());

TEST(TrayProgram, AnSsidWithFormatCharactersShowsAsWritten) {
  RunInFreshProcess([] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    for (auto& network : scenario["world"]["networks"]) {
      if (network["ssid"] == "Bramble Cafe") network["ssid"] = "Cafe %s%n 100%";
    }
    ProgramHarness h(scenario);
    h.Start("-s");
    testsupport::JoinOpenNetwork(h, "Cafe %s%n 100%");
    SetAntennas(-50, -50);
    h.Advance(kTick);
    ExpectTray(h, 131, kTipHead + "Status : Good (Cafe %s%n 100%)");
    h.Stop();
  });
}

TEST(TrayProgram, AWepKeyErrorFromTheDriverShowsTheWepErrorIcon) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    testsupport::JoinOpenNetwork(h, "Bramble Cafe");
    SetAntennas(-50, -50);
    h.Advance(kTick);
    ExpectTray(h, 131, kTipHead + "Status : Good (Bramble Cafe)");
    EXPECT_FALSE(g_bWepError);

    sim::Drivers::get().adapter()->reportWepKeyError();
    h.Idle();
    EXPECT_TRUE(g_bWepError) << "the WMI event made the controller read the driver's word";
    h.Advance(kTick);
    ExpectTray(h, 162, kTipHead + "Status : WEP Error");
    h.Stop();
  });
}

TEST(TrayProgram, AScenarioTimelineWepKeyErrorReachesTheController) {
  RunInFreshProcess([] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    // Far beyond what the start-up takes, so the event comes while the program runs.
    scenario["timeline"] = nlohmann::json::array({{{"at", 60000}, {"event", "wepKeyError"}}});
    ProgramHarness h(scenario);
    h.Start("-s");
    EXPECT_FALSE(g_bWepError);
    h.Advance(60000);
    EXPECT_TRUE(g_bWepError);
    h.Stop();
  });
}

TEST(TrayProgram, ARestartOfTheShellPutsTheIconBack) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(OurIcon(h.Controller()).has_value());
    // The restart empties the tray; the program, running on its own thread, may already have
    // answered the broadcast when the test looks, so only the end state is checked.
    plat::RestartTray();
    h.Idle();
    ExpectTray(h, 132, kTipHead + "Disconnected");
    // The fixed restart numbers do the same.
    for (UINT message : {0xC050u, 0xC088u}) {
      plat::ClearTrayIcons();
      h.Post(h.Controller(), message);
      ExpectTray(h, 132, kTipHead + "Disconnected");
    }
  });
}

TEST(TrayProgram, AnIconLostWithoutNoticeComesBackAtTheNextTick) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    plat::ClearTrayIcons();
    h.Advance(kTick);
    ExpectTray(h, 132, kTipHead + "Disconnected");
    h.Stop();
  });
}

std::string ItemText(HMENU menu, int position) {
  char text[256] = {0};
  GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

// Right-clicks the icon and returns the menu it opened.
HMENU OpenTrayMenu(ProgramHarness& h) {
  EXPECT_TRUE(plat::ClickTrayIcon(h.Controller(), kTrayUid, WM_RBUTTONDOWN));
  h.Idle();
  return plat::ActivePopupMenuHandle();
}

TEST(TrayProgram, TheUsualMenuWithoutTheMainWindowOffersNoProfiles) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    HMENU menu = OpenTrayMenu(h);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 5);
    EXPECT_EQ(ItemText(menu, 0), "List of Profile");
    EXPECT_EQ(ItemText(menu, 2), "Open Velmora Config Utilities ");
    HMENU profiles = GetSubMenu(menu, 0);
    ASSERT_NE(profiles, nullptr);
    EXPECT_EQ(GetMenuItemCount(profiles), 2) << "only the heading and its separator";

    // Nothing happens for the heading; Exit ends the program and takes the icon away.
    ASSERT_TRUE(plat::ChooseMenuItem(ID_TRAY_PROFILE_LIST));
    h.Idle();
    EXPECT_TRUE(h.Running());
    OpenTrayMenu(h);
    ASSERT_TRUE(plat::ChooseMenuItem(ID_TRAY_EXIT));
    h.Idle();
    EXPECT_FALSE(h.Running());
    EXPECT_FALSE(OurIcon(h.Controller()).has_value());
  });
}

// Keys and close requests reaching the hidden controller after a tray menu closed (the
// controller is the foreground window then) leave the program running; Exit still ends it.
TEST(TrayProgram, EscapeEnterOrCloseAfterTheMenuLeaveTheProgramRunning) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_NE(OpenTrayMenu(h), nullptr);
    plat::CancelMenu();
    h.Idle();
    ASSERT_EQ(GetForegroundWindow(), h.Controller());
    for (UINT key : {VK_ESCAPE, VK_RETURN}) {
      plat::PressKey(key);
      h.Idle();
      EXPECT_TRUE(h.Running()) << "key " << key;
    }
    h.Post(h.Controller(), WM_CLOSE);
    h.Command(IDCANCEL);
    h.Command(IDOK);
    EXPECT_TRUE(h.Running());
    OpenTrayMenu(h);
    ASSERT_TRUE(plat::ChooseMenuItem(ID_TRAY_EXIT));
    h.Idle();
    EXPECT_FALSE(h.Running());
  });
}

// However the main window was opened, at start or from the tray, the first time or again
// after it was hidden, it has the keyboard: Escape hides it each time.
struct ReopenCase {
  const char* name;
  const char* arguments;  // "-s": the program starts in the tray only
};
void PrintTo(const ReopenCase& c, std::ostream* os) { *os << c.name; }

class MainWindowReopened : public ::testing::TestWithParam<ReopenCase> {};

TEST_P(MainWindowReopened, EscapeHidesItEachTimeTheTrayOpensIt) {
  const ReopenCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start(c.arguments);
    const auto escapeHides = [&h](const char* how) {
      ASSERT_NE(g_pHideDlg->m_pMainDlg, nullptr) << how;
      const HWND main = g_pHideDlg->m_pMainDlg->GetSafeHwnd();
      ASSERT_TRUE(IsWindowVisible(main)) << how;
      EXPECT_EQ(GetForegroundWindow(), main) << how;
      plat::PressKey(VK_ESCAPE);
      h.Idle();
      EXPECT_FALSE(IsWindowVisible(main)) << how << ": Escape hides the window";
      EXPECT_TRUE(h.Running()) << how;
    };
    if (std::string(c.arguments).empty()) {
      escapeHides("opened at start");
    } else {
      ASSERT_EQ(g_pHideDlg->m_pMainDlg, nullptr) << "started in the tray only";
    }
    const struct {
      const char* how;
      bool fromMenu;
      bool barClickedBefore;  // the user clicked the bar, then hid the window from the tray menu
    } openers[] = {{"double click", false, false},        {"double click again", false, false},
                   {"the menu's Open", true, false},      {"double click after the menu", false, false},
                   {"double click after a bar click", false, true}, {"the menu's Open after a bar click", true, true}};
    for (const auto& o : openers) {
      if (o.barClickedBefore) {
        ASSERT_TRUE(plat::ClickTrayIcon(h.Controller(), kTrayUid, WM_LBUTTONDBLCLK));
        h.Idle();
        const HWND bar = g_pHideDlg->m_pMainDlg->m_pBtnNetwork->GetSafeHwnd();
        RECT r{};
        GetClientRect(bar, &r);
        plat::ClickAt(bar, r.right / 2, r.bottom / 2);
        h.Idle();
        ASSERT_NE(OpenTrayMenu(h), nullptr);
        ASSERT_TRUE(plat::ChooseMenuItem(ID_TRAY_HIDE));
        h.Idle();
        ASSERT_FALSE(IsWindowVisible(g_pHideDlg->m_pMainDlg->GetSafeHwnd())) << o.how;
      }
      if (o.fromMenu) {
        ASSERT_NE(OpenTrayMenu(h), nullptr);
        ASSERT_TRUE(plat::ChooseMenuItem(ID_TRAY_OPEN));
      } else {
        EXPECT_TRUE(plat::ClickTrayIcon(h.Controller(), kTrayUid, WM_LBUTTONDBLCLK));
      }
      h.Idle();
      escapeHides(o.how);
    }
    h.Stop();
  });
}

INSTANTIATE_TEST_SUITE_P(Starts, MainWindowReopened,
                         ::testing::Values(ReopenCase{"WindowAtStart", ""}, ReopenCase{"TrayOnly", "-s"}),
                         testsupport::PrintedCaseName());

struct MenuCase {
  const char* name;
  bool helpers;      // Hostlet.exe and QsSwap.exe beside the program
  const char* iniSection;  // the program INI section naming the adapter's id (its chip family)
  const char* token;
  int items;         // 2: the short menu; 5: the usual one
};
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class TrayMenuChoice : public ::testing::TestWithParam<MenuCase> {};

TEST_P(TrayMenuChoice, TheShortMenuNeedsTheHelpersTheFamilyAndAdministrator) {
  const MenuCase c = GetParam();
  RunInFreshProcess([c] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    testsupport::AdapterDevice(scenario)["hardwareIds"] = {"USB\\VID_1111&PID_2222&REV_0001"};
    testsupport::SetUserToken(scenario, c.token);
    ProgramHarness h(scenario);
    h.WriteFile(ProgramHarness::ProgramIniPath(),
                std::string("[") + c.iniSection + "]\r\nDeviceID_1=USB\\VID_1111&PID_2222\r\n");
    if (c.helpers) {
      std::string folder = ProgramHarness::ProgramIniPath();
      folder = folder.substr(0, folder.rfind('\\') + 1);
      h.WriteFile(folder + "Hostlet.exe", "MZ");
      h.WriteFile(folder + "QsSwap.exe", "MZ");
    }
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    // Not an administrator: the start-up notice comes first.
    if (HWND notice = GetForegroundWindow(); notice && notice != h.Controller() &&
                                              std::string(c.token) != "administrator") {
      h.Post(notice, WM_COMMAND, IDOK, 0);
    }
    HMENU menu = OpenTrayMenu(h);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), c.items);
    if (c.items == 2) {
      EXPECT_EQ(ItemText(menu, 0), "Launch Config Utilities ");
    }
    plat::CancelMenu();
    h.Idle();
    h.Stop();
  });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrayMenuChoice,
    ::testing::Values(MenuCase{"FamilyFiveWithHelpers", true, "KEVA3", "administrator", 2},
                      MenuCase{"FamilyFourWithHelpers", true, "KEVA2", "administrator", 2},
                      MenuCase{"WithoutHelpers", false, "KEVA3", "administrator", 5},
                      MenuCase{"OtherFamily", true, "KEVA6", "administrator", 5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// While the controller waits in one of its own prompts, the tray's clicks do nothing: no menu
// opens, no main window is made; once it is free again they work.
TEST(TrayProgram, ClicksWhileBusyDoNothing) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    ASSERT_NE(g_pHideDlg, nullptr);
    g_pHideDlg->m_bBusy = TRUE;
    EXPECT_TRUE(plat::ClickTrayIcon(h.Controller(), kTrayUid, WM_RBUTTONDOWN));
    h.Idle();
    EXPECT_EQ(plat::ActivePopupMenuHandle(), nullptr) << "no menu while busy";
    EXPECT_TRUE(plat::ClickTrayIcon(h.Controller(), kTrayUid, WM_LBUTTONDBLCLK));
    h.Idle();
    EXPECT_EQ(g_pHideDlg->m_pMainDlg, nullptr) << "no main window while busy";

    g_pHideDlg->m_bBusy = FALSE;
    EXPECT_TRUE(plat::ClickTrayIcon(h.Controller(), kTrayUid, WM_LBUTTONDBLCLK));
    h.Idle();
    EXPECT_NE(g_pHideDlg->m_pMainDlg, nullptr) << "the same click opens it when free";
    h.Stop();
  });
}

}  // namespace
