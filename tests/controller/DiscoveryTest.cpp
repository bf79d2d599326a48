// Finding the adapter: hardware ids from the program INI and built in, the device checks, the
// adapter's name, several candidates; the OS version codes and the administrator test.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "controller/CHideDlg.h"
#include "controller/CardSelection.h"
#include "controller/CoreGlobals.h"
#include "driver/DriverTransport.h"
#include "sim/core/Scenario.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"
#include "res/resource.h"
#include "tests/support/CaseName.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

// Follows the program from the machine's device list to the one adapter it will drive, then checks
// the OS version code and the administrator flag. The adapter tests change the scenario, start the
// program in a fresh process and read the globals that discovery filled in. Two tests call
// SelectCard directly with candidate lists of their own, which the running program would rarely
// produce. The OS and administrator tests need no running program: they set a scenario and call
// the controller's methods in this process. This GUID is the instance id expected for the default
// scenario's adapter.
constexpr const char* kAdapterGuid = "{6F3A9C12-4B7E-4D21-9A35-2C8E1F0B7D64}";

// Each case pairs the ids the device reports with the INI text the program reads. Where found is
// false the program is expected not to keep running, since this is how a start without a usable
// adapter shows.
struct IniCase {
  const char* name;
  std::vector<std::string> adapterIds;  // the adapter device's hardware ids
  std::string programIni;
  bool found;
};
void PrintTo(const IniCase& c, std::ostream* os) { *os << c.name; }

class DiscoveryHardwareIds : public ::testing::TestWithParam<IniCase> {};

TEST_P(DiscoveryHardwareIds, DecideWhetherTheAdapterQualifies) {
  IniCase c = GetParam();
  RunInFreshProcess([c] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    testsupport::AdapterDevice(scenario)["hardwareIds"] = c.adapterIds;
    ProgramHarness h(scenario);
    // The INI has to be in place before Start, because discovery runs during startup. With no text
    // given, no file is written and the built-in ids apply.
    if (!c.programIni.empty()) h.WriteFile(ProgramHarness::ProgramIniPath(), c.programIni);
    h.Start("-s");
    EXPECT_EQ(h.Running(), c.found);
    if (c.found) {
      EXPECT_EQ(std::string(g_strNetCfgInstanceId), kAdapterGuid);
      EXPECT_EQ(std::string(g_szDevicePath), std::string("\\\\.\\") + kAdapterGuid);
    }
  });
}

// USB\VID_2F5A&PID_6B01 is exactly 21 characters long, and only that many are compared, without
// regard to case. A trailing xyz or REV part is therefore ignored, while the 20 characters ending
// in 6B0 do not match. INI entries are cut to the same length, so REV_0001&EXTRA drops off the
// last one. Once the INI lists an id the built-in ones no longer count, and a card they would have
// accepted is turned down.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiscoveryHardwareIds,
    ::testing::Values(
        IniCase{"BuiltInUsbId", {"USB\\VID_2F5A&PID_6B01&REV_0101"}, "", true},
        IniCase{"BuiltInIdIsComparedOn21Characters", {"usb\\vid_2f5a&pid_6b01xyz"}, "", true},
        IniCase{"ShorterIdDoesNotMatch", {"USB\\VID_2F5A&PID_6B0"}, "", false},
        IniCase{"UnknownIdWithoutIni", {"USB\\VID_1111&PID_2222"}, "", false},
        IniCase{"IniIdQualifies", {"USB\\VID_1111&PID_2222&REV_0001"},
                "[KEVA6]\r\nDeviceID_1=usb\\vid_1111&pid_2222\r\n", true},
        IniCase{"IniIdsReplaceTheBuiltInOnes", {"USB\\VID_2F5A&PID_6B01&REV_0101"},
                "[KEVA6]\r\nDeviceID_1=USB\\VID_1111&PID_2222\r\n", false},
        IniCase{"ASectionEndsAtItsFirstEmptyKey", {"USB\\VID_1111&PID_2222"},
                "[KEVA6]\r\nDeviceID_1=\r\nDeviceID_2=USB\\VID_1111&PID_2222\r\n", false},
        IniCase{"ALongIniIdIsCutTo21Characters", {"USB\\VID_1111&PID_2222"},
                "[KEVA3]\r\nDeviceID_1=USB\\VID_1111&PID_2222&REV_0001&EXTRA\r\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Discovery, ADeviceWithoutNetCfgInstanceIdIsSkipped) {
  RunInFreshProcess([] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    // The hardware id still matches here; the missing instance id alone rules the card out, as
    // there is nothing to build a device path from.
    testsupport::AdapterDevice(scenario).erase("netCfgInstanceId");
    ProgramHarness h(scenario);
    h.Start("-s");
    EXPECT_FALSE(h.Running());
  });
}

TEST(Discovery, TheDeviceDescriptionStandsInForAMissingFriendlyName) {
  RunInFreshProcess([] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    testsupport::AdapterDevice(scenario).erase("friendlyName");
    ProgramHarness h(scenario);
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    EXPECT_STREQ(g_szAdapterName, "802.11n USB Wireless LAN Card");
  });
}

// Besides the name, this pins what discovery derives from a matching card: the chip family, the
// USB and 11n flags, the variant and the driver's registry key. Other code reads these as globals,
// so a change in the id tables shows up here first.
TEST(Discovery, TheFriendlyNameNamesTheAdapter) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    EXPECT_STREQ(g_szAdapterName, "Velmora 802.11n USB Wireless LAN Card");
    EXPECT_STREQ(g_szHardwareId, "USB\\VID_2F5A&PID_6B01");
    EXPECT_EQ(g_nChipFamily, 8);
    EXPECT_TRUE(g_bUsbAdapter);
    EXPECT_TRUE(g_b11nFamily);
    EXPECT_EQ(g_n11nVariant, 3);
    EXPECT_EQ(std::string(g_strDriverKeyPath),
              "System\\CurrentControlSet\\Control\\Class\\"
              "{4D36E972-E325-11CE-BFC1-08002BE10318}\\0007");
  });
}

TEST(Discovery, WithTwoCandidatesTheCardSelectionAsksAndItsChoiceIsUsed) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::ScenarioWithTwoAdapters());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    // The dialog is already open when Start returns, so it can be looked up by its title without
    // waiting.
    HWND dialog = FindWindowA(NULL, "Select a Wireless LAN card");
    ASSERT_NE(dialog, nullptr) << "two candidates open the card selection";
    HWND combo = GetDlgItem(dialog, IDC_CARD_COMBO);
    ASSERT_EQ(h.Send(combo, CB_GETCOUNT), 2);
    EXPECT_EQ(h.Send(combo, CB_GETCURSEL), 0);
    const std::string firstMaker = h.DlgItemText(dialog, IDC_CARD_MANUFACTURER);

    // Choosing the second card shows its properties; OK takes it.
    h.Send(combo, CB_SETCURSEL, 1);
    // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, unlike a choice made by the user. The
    // notification is posted by hand, otherwise the dialog would go on showing the first card's
    // properties.
    h.Post(dialog, WM_COMMAND, MAKEWPARAM(IDC_CARD_COMBO, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    EXPECT_EQ(h.DlgItemText(dialog, IDC_CARD_MANUFACTURER), "Second Maker");
    EXPECT_NE(firstMaker, "Second Maker");
    h.Post(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(FindWindowA(NULL, "Select a Wireless LAN card"), nullptr);
    // The choice must reach the globals, not just the dialog: this is the second adapter's
    // instance id, not kAdapterGuid.
    EXPECT_EQ(std::string(g_strNetCfgInstanceId), "{11111111-2222-3333-4444-555555555555}");
    h.Stop();
  });
}

TEST(Discovery, ClosingTheCardSelectionKeepsTheFirstCandidate) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::ScenarioWithTwoAdapters());
    h.Start("-s");
    HWND dialog = FindWindowA(NULL, "Select a Wireless LAN card");
    ASSERT_NE(dialog, nullptr);
    // Cancel does not mean that no card is used. The first item was preselected, and the program
    // goes on with it.
    h.Post(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(std::string(g_strNetCfgInstanceId), kAdapterGuid);
    h.Stop();
  });
}

// The member indexes of the present network devices, by manufacturer.
std::vector<std::pair<DWORD, std::string>> NetDevicesByMaker(HDEVINFO devices) {
  std::vector<std::pair<DWORD, std::string>> out;
  SP_DEVINFO_DATA device = {};
  // SetupAPI rejects the structure unless cbSize holds its size, and the loop would then end at
  // once with an empty list.
  device.cbSize = sizeof device;
  for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
    char maker[256] = {0};
    // The buffer is zeroed and one byte is held back, so the text stays terminated even if the
    // property fills it. The call's result is not tested: a device without a manufacturer is
    // listed with an empty name and keeps its index.
    SetupDiGetDeviceRegistryPropertyA(devices, &device, SPDRP_MFG, NULL, reinterpret_cast<BYTE*>(maker),
                                      sizeof maker - 1, NULL);
    out.emplace_back(index, maker);
  }
  return out;
}

// Checks that a combo item is mapped to the card it stands for, not to the candidate at the same
// position. With two devices and Second Maker at index 1, the candidates are 5, 0 and 1. Index 5
// cannot be listed, so combo item 0 is card 0 and item 1 is card 1. Reading the candidates by
// combo position would return card 0 for item 1.
TEST(Discovery, ACandidateTheSetNoLongerYieldsShiftsNoItemOfTheCardSelection) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::ScenarioWithTwoAdapters());  // the devices, without the program
    GUID net[3];
    DWORD guids = 0;
    ASSERT_TRUE(SetupDiClassGuidsFromNameA("Net", net, 3, &guids));
    HDEVINFO devices = SetupDiGetClassDevsA(&net[0], NULL, NULL, DIGCF_PRESENT);
    ASSERT_NE(devices, INVALID_HANDLE_VALUE);
    const auto present = NetDevicesByMaker(devices);
    const auto second = std::find_if(present.begin(), present.end(),
                                     [](const auto& d) { return d.second == "Second Maker"; });
    ASSERT_NE(second, present.end());
    // Any present device other than Second Maker will do; index 0 is taken unless Second Maker
    // itself is there.
    const DWORD other = second->first == 0 ? 1 : 0;
    // The first candidate is gone from the set (an index past its end).
    CArray<int, int> candidates;
    candidates.Add(static_cast<int>(present.size() + 3));
    candidates.Add(static_cast<int>(other));
    candidates.Add(static_cast<int>(second->first));

    int chosen = -1;
    // SelectCard returns only when its dialog closes, so it runs on the UI thread while the test
    // operates the dialog. Because chosen is captured by reference, it may be read only after
    // JoinUiThread.
    h.StartUiThread([&] { chosen = SelectCard(NULL, devices, candidates); });
    HWND dialog = FindWindowA(NULL, "Select a Wireless LAN card");
    ASSERT_NE(dialog, nullptr);
    HWND combo = GetDlgItem(dialog, IDC_CARD_COMBO);
    ASSERT_EQ(h.Send(combo, CB_GETCOUNT), 2) << "the missing candidate is not listed";
    EXPECT_EQ(h.DlgItemText(dialog, IDC_CARD_MANUFACTURER), present[other].second)
        << "the texts are those of the item shown";

    h.Send(combo, CB_SETCURSEL, 1);
    h.Post(dialog, WM_COMMAND, MAKEWPARAM(IDC_CARD_COMBO, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    EXPECT_EQ(h.DlgItemText(dialog, IDC_CARD_MANUFACTURER), "Second Maker");
    h.Post(dialog, WM_COMMAND, IDOK, 0);
    h.JoinUiThread();
    // SelectCard returns the member index in the device set, not the position in the combo or in
    // the candidate array.
    EXPECT_EQ(chosen, static_cast<int>(second->first)) << "the card picked, not the one after it";
    SetupDiDestroyDeviceInfoList(devices);
  });
}

// Closed without OK, the dialog gives the card it showed selected, never a first candidate it
// could not list; with no card listed, none.
TEST(Discovery, ClosingTheCardSelectionKeepsTheCardItShowedNotAnUnlistedOne) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::ScenarioWithTwoAdapters());
    GUID net[3];
    DWORD guids = 0;
    ASSERT_TRUE(SetupDiClassGuidsFromNameA("Net", net, 3, &guids));
    HDEVINFO devices = SetupDiGetClassDevsA(&net[0], NULL, NULL, DIGCF_PRESENT);
    ASSERT_NE(devices, INVALID_HANDLE_VALUE);
    const auto present = NetDevicesByMaker(devices);
    ASSERT_GE(present.size(), 2u);
    const int gone = static_cast<int>(present.size() + 3);
    // The first case lists device 1 ahead of device 0, so a result taken from the lowest index, or
    // from the unlisted first candidate, would differ from the expected one. The second has
    // nothing to list and expects -1.
    const struct {
      std::vector<int> candidates;
      int expected;
    } cases[] = {{{gone, static_cast<int>(present[1].first), static_cast<int>(present[0].first)},
                  static_cast<int>(present[1].first)},
                 {{gone, gone + 1}, -1}};
    for (const auto& c : cases) {
      CArray<int, int> candidates;
      for (int index : c.candidates) candidates.Add(index);
      // Starts at -2 because -1 is a real answer here, so a call that never stored its result
      // can't pass.
      int chosen = -2;
      h.StartUiThread([&] { chosen = SelectCard(NULL, devices, candidates); });
      HWND dialog = FindWindowA(NULL, "Select a Wireless LAN card");
      ASSERT_NE(dialog, nullptr);
      h.Post(dialog, WM_COMMAND, IDCANCEL, 0);
      // Joining before the next round makes sure the old dialog is gone; otherwise FindWindowA
      // could pick it up again. It also keeps the device set in use by one call at a time until it
      // is destroyed after the loop.
      h.JoinUiThread();
      EXPECT_EQ(chosen, c.expected) << "first listed " << c.expected;
    }
    SetupDiDestroyDeviceInfoList(devices);
  });
}

// platform, productType and the version fields carry the values Windows reports: platform 1 is the
// 9x line and 2 is NT, product type 1 is a workstation and 3 a server.
struct OsCase {
  int platform, major, minor, build, productType;
  int code;
};

void PrintTo(const OsCase& c, std::ostream* os) {
  *os << "platform " << c.platform << " version " << c.major << "." << c.minor << " build " << c.build
      << " product " << c.productType;
}

class OsVersionCode : public ::testing::TestWithParam<OsCase> {};

TEST_P(OsVersionCode, FollowsTheVersionTable) {
  OsCase c = GetParam();
  nlohmann::json scenario = testsupport::DefaultScenario();
  scenario["os"]["platform"] = c.platform;
  scenario["os"]["major"] = c.major;
  scenario["os"]["minor"] = c.minor;
  scenario["os"]["build"] = c.build;
  scenario["os"]["productType"] = c.productType;
  sim::Scenario::set(scenario);
  CHideDlg controller;
  // The code is returned and also stored in the global; both are checked, since CheckAdminRights
  // takes no version argument.
  EXPECT_EQ(controller.DetectOsVersion(), c.code);
  EXPECT_EQ(g_nOsVersionCode, c.code);
}

// Some versions need more than major and minor. Version 4.10 is split by build, 1998 giving 3 and
// 2222 giving 4. Version 5.2 gives 9 for a server and 10 for a workstation, and 7.0 gives 13 and
// 12. For 6.0 and 6.1 the code is 11, and the server row shows that product type makes no
// difference there.
INSTANTIATE_TEST_SUITE_P(Table, OsVersionCode,
                         ::testing::Values(OsCase{1, 4, 0, 950, 1, 2},
                                           OsCase{1, 4, 10, 1998, 1, 3},
                                           OsCase{1, 4, 10, 2222, 1, 4},
                                           OsCase{1, 4, 90, 3000, 1, 5},
                                           OsCase{2, 4, 0, 1381, 1, 6},
                                           OsCase{2, 5, 0, 2195, 1, 7},
                                           OsCase{2, 5, 1, 2600, 1, 8},
                                           OsCase{2, 5, 2, 3790, 3, 9},
                                           OsCase{2, 5, 2, 3790, 1, 10},
                                           OsCase{2, 6, 0, 6002, 1, 11},
                                           OsCase{2, 6, 1, 7600, 3, 11},
                                           OsCase{2, 7, 0, 9000, 1, 12},
                                           OsCase{2, 7, 0, 9000, 3, 13}),
    testsupport::PrintedCaseName());

struct AdminCase {
  const char* token;
  int major;
  int minor;
  BOOL admin;
};

void PrintTo(const AdminCase& c, std::ostream* os) {
  *os << c.token << " on " << c.major << "." << c.minor;
}

class AdministratorTest : public ::testing::TestWithParam<AdminCase> {};

TEST_P(AdministratorTest, ReadsTheTokenGroups) {
  AdminCase c = GetParam();
  nlohmann::json scenario = testsupport::DefaultScenario();
  testsupport::SetUserToken(scenario, c.token);
  scenario["os"]["major"] = c.major;
  scenario["os"]["minor"] = c.minor;
  sim::Scenario::set(scenario);
  CHideDlg controller;
  // The version must be detected first, because the administrator check depends on it: the same
  // standard token gives FALSE on 6.0 but TRUE on 4.0.
  controller.DetectOsVersion();
  controller.CheckAdminRights();
  EXPECT_EQ(g_bIsAdmin, c.admin) << c.token;
}

INSTANTIATE_TEST_SUITE_P(Tokens, AdministratorTest,
                         ::testing::Values(AdminCase{"administrator", 6, 0, TRUE},
                                           AdminCase{"standard", 6, 0, FALSE},
                                           // A filtered token's deny-only group still counts.
                                           AdminCase{"denyonly", 6, 0, TRUE},
                                           // NT 4 and older are not asked.
                                           AdminCase{"standard", 4, 0, TRUE}),
    testsupport::PrintedCaseName());

}  // namespace
