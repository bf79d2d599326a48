// The WMM page in the running program: what each switch writes to the driver key and sends
// to the driver, how it keeps or renews the connection, the direct-link checks and messages,
// and the list of established direct links.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "advanced/CPageWMMDlg.h"
#include "platform/wlanapi/WlanApi.h"
#include "sim/driver/AdapterDriver.h"
#include "sim/driver/Drivers.h"
#include "tests/advanced/PageDriving.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/RegistryValues.h"
#include "tests/support/Scenarios.h"

using namespace radiopages_test;
using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

// These identifiers select one kind of request from the log through SetsOf. The power save word
// and the direct-link switch are four bytes, low byte first; the WMM switch is a single byte.
constexpr std::uint32_t kApsdSet = 0xFFF1012A;
constexpr std::uint32_t kWmmSwitch = 0xFFF1012D;
constexpr std::uint32_t kDlsSwitch = 0xFFF10131;
// A twelve-byte record: the timeout in four bytes, low byte first, then the six address octets,
// then two state bytes that are 0, 1 for a setup and 2, 0 for a tear-down.
constexpr std::uint32_t kDlsEntry = 0xFFF10132;
constexpr std::uint32_t kDisassociate = 0x0D010115;
constexpr std::uint32_t kSsid = 0x0D010102;
const char* const kWilling = "00-22-6B-4D-90-13";  // answers a direct-link setup (default scenario)


// Goes through the main window at each call, so it is used only once h.Start() has run.
CPageWMMDlg* Page() { return Main()->m_pWmmPage; }

// Gives nullopt when the value is absent, which lets a test tell "never written" from "written as
// 0".
std::optional<std::string> KeyValue(const char* name) {
  return testsupport::TextValue(testsupport::kAdapterDriverKey, name);
}

// Adds the values to a copy of the default scenario, so anything not named keeps its default. The
// result has to be ready before the harness is built from it.
nlohmann::json ScenarioWithKey(std::initializer_list<std::pair<const char*, const char*>> values) {
  nlohmann::json scenario = testsupport::DefaultScenario();
  for (const auto& [name, value] : values) testsupport::AdapterDevice(scenario)["driverKey"][name] = value;
  return scenario;
}

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper, and the
// calling test goes on.
void ShowPage(ProgramHarness& h) {
  h.Post(Main()->m_pBtnWmm->GetSafeHwnd(), BM_CLICK);
  ASSERT_TRUE(Page()->IsWindowVisible());
}

std::string Text(ProgramHarness& h, int id) { return h.DlgItemText(Page()->GetSafeHwnd(), id); }

std::size_t CountOf(const std::vector<sim::Millis>& times) { return times.size(); }

// Power save and direct link depend on WMM, so switching it off has to take both down in the key,
// the page and the driver. Switching it on again does not bring them back.
TEST(WmmPage, TurningWmmOffClearsPowerSaveAndDirectLinkAndRenewsTheProfileConnection) {
  RunInFreshProcess([] {
    ProgramHarness h(ScenarioWithKey({{"WMMCapable", "1"}, {"APSDCapable", "1"}, {"DLSCapable", "1"}}));
    h.Start();
    ConnectHome(h);
    // Created after the connection is up, so the events counted later are those the switch causes.
    applyconfig_test::ServiceWatch watch;
    ShowPage(h);
    EXPECT_EQ(Text(h, IDC_WMM_STATE), "Enabled");
    EXPECT_EQ(Text(h, IDC_WMM_PS_STATE), "Enabled");
    EXPECT_EQ(Text(h, IDC_WMM_DLS_STATE), "Enabled");
    EXPECT_TRUE(Enabled(Page(), IDC_WMM_DLS_SETUP));
    // A value other than 60, so that the reset to 60 after the click can be seen.
    Type(h, Page(), IDC_WMM_TIMEOUT, "120");

    // Drops what start-up and opening the page sent, leaving only the requests of the click.
    ClearLog();
    Click(h, Page(), IDC_WMM_ENABLE);
    EXPECT_EQ(KeyValue("WMMCapable"), "0");
    EXPECT_EQ(KeyValue("APSDCapable"), "0");
    EXPECT_EQ(KeyValue("DLSCapable"), "0");
    EXPECT_FALSE(Page()->m_bPowerSave);
    EXPECT_FALSE(Page()->m_bDirectLink);
    EXPECT_EQ(Text(h, IDC_WMM_TIMEOUT), "60");
    for (int id : {IDC_WMM_STATE, IDC_WMM_PS_STATE, IDC_WMM_DLS_STATE}) EXPECT_EQ(Text(h, id), "Disabled") << id;
    for (int id : {IDC_WMM_PS_ENABLE, IDC_WMM_AC_BE, IDC_WMM_DLS_ENABLE, IDC_WMM_PEER_0, IDC_WMM_DLS_SETUP}) {
      EXPECT_FALSE(Enabled(Page(), id)) << id;
    }
    EXPECT_EQ(SetsOf(kWmmSwitch), (std::vector<Bytes>{{0}}));
    EXPECT_EQ(SetsOf(kDlsSwitch), (std::vector<Bytes>{{0, 0, 0, 0}}));
    ASSERT_EQ(SetsOf(kApsdSet).size(), 1u);
    // The mask 0x81 picks bits 0 and 7; the category bits between them are not checked here.
    EXPECT_EQ(SetsOf(kApsdSet)[0][0] & 0x81, 0) << "power save and bit 7 are cleared";
    // Profile mode: disconnected and connected again with the same profile.
    h.Advance(3000);
    EXPECT_EQ(CountOf(watch.Times(wlan_notification_acm_disconnected)), 1u);
    EXPECT_EQ(watch.ConnectedSsid(), "Lindqvist-Home");

    // On again: only "WMMCapable" is written; power save and direct link stay off.
    Click(h, Page(), IDC_WMM_ENABLE);
    EXPECT_EQ(KeyValue("WMMCapable"), "1");
    EXPECT_EQ(KeyValue("APSDCapable"), "0");
    EXPECT_EQ(KeyValue("DLSCapable"), "0");
    EXPECT_EQ(Text(h, IDC_WMM_STATE), "Enabled");
    EXPECT_EQ(Text(h, IDC_WMM_PS_STATE), "Disabled");
    // Power save can be chosen again because WMM is on. Its categories and the direct-link setup
    // stay grey, since their own switches are still off.
    EXPECT_TRUE(Enabled(Page(), IDC_WMM_PS_ENABLE));
    EXPECT_FALSE(Enabled(Page(), IDC_WMM_AC_BE));
    EXPECT_FALSE(Enabled(Page(), IDC_WMM_DLS_SETUP));
    h.Stop();
  });
}

// Unlike switching off, which writes three values, switching on must leave the other two alone.
// They are absent at the start and must still be absent afterwards.
TEST(WmmPage, TurningWmmOnWritesOnlyItsOwnValue) {
  RunInFreshProcess([] {
    ProgramHarness h(ScenarioWithKey({{"WMMCapable", "0"}}));
    h.Start();
    ShowPage(h);
    EXPECT_EQ(Text(h, IDC_WMM_STATE), "Disabled");
    Click(h, Page(), IDC_WMM_ENABLE);
    EXPECT_EQ(KeyValue("WMMCapable"), "1");
    EXPECT_EQ(KeyValue("APSDCapable"), std::nullopt);
    EXPECT_EQ(KeyValue("DLSCapable"), std::nullopt);
    h.Stop();
  });
}

// Switching WMM on turns on nothing of power save: bit 0 of the word sent is the driver's own,
// and only while power save is on.
struct WmmOnCase {
  const char* name;
  const char* powerSave;  // "APSDCapable" in the driver key
  bool driverBit;         // bit 0 of the driver's word when WMM is switched on
  // 1 only when power save is on in the key and the driver's own bit is set; either one missing
  // gives 0.
  int sentBit;
};
void PrintTo(const WmmOnCase& c, std::ostream* os) { *os << c.name; }

class WmmSwitchedOn : public ::testing::TestWithParam<WmmOnCase> {};

TEST_P(WmmSwitchedOn, KeepsThePowerSaveBitAsTheDriverReportedIt) {
  const WmmOnCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(ScenarioWithKey({{"WMMCapable", "0"}, {"APSDCapable", c.powerSave}}));
    h.Start();
    ShowPage(h);
    // Makes sure the page loaded the power save choice from the key, as the expected bit depends
    // on it.
    ASSERT_EQ(Page()->m_bPowerSave != FALSE, std::string(c.powerSave) == "1");
    // The word is changed after the page is shown, so the request has to follow the driver's state
    // at the click. Bit 0 takes the case's value, and 0x06 switches on two categories that must
    // come through unchanged.
    sim::Drivers::get().adapter()->update([&c](sim::AdapterState& s) {
      s.wmm.apsd = (s.wmm.apsd & ~1u) | (c.driverBit ? 1u : 0u) | 0x06u;
    });
    ClearLog();
    Click(h, Page(), IDC_WMM_ENABLE);
    ASSERT_EQ(SetsOf(kApsdSet).size(), 1u);
    EXPECT_EQ(SetsOf(kApsdSet)[0][0] & 0x01, c.sentBit);
    EXPECT_EQ(SetsOf(kApsdSet)[0][0] & 0x06, 0x06) << "the categories as the driver reported them";
    h.Stop();
  });
}

// The second and third rows have the same driver bit and differ only in the key, which shows that
// the key can hold the bit back. The last argument supplies the test names, so each must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, WmmSwitchedOn,
                         ::testing::Values(WmmOnCase{"PowerSaveOnDriverOff", "1", false, 0},
                                           WmmOnCase{"PowerSaveOnDriverOn", "1", true, 1},
                                           WmmOnCase{"PowerSaveOffDriverOn", "0", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WmmPage, ACategoryChangeReassociatesByOidOnlyWhileConnected) {
  RunInFreshProcess([] {
    ProgramHarness h(ScenarioWithKey({{"APSDCapable", "1"}}));
    h.Start();
    // Time passes for start-up, but no connection is made, so the first half runs unconnected.
    h.Advance(6000);
    ShowPage(h);
    ASSERT_TRUE(Enabled(Page(), IDC_WMM_AC_BE));
    // Not connected: the settings are kept, and nothing rejoins any network.
    ClearLog();
    Click(h, Page(), IDC_WMM_AC_VO);
    // 0x11 is bit 0 for power save plus bit 4 for AC_VO.
    EXPECT_EQ(SetsOf(kApsdSet), (std::vector<Bytes>{{0x11, 0, 0, 0}}));
    EXPECT_EQ(KeyValue("APSDAC_VO"), "1");
    // The untouched category is written too, as an explicit 0.
    EXPECT_EQ(KeyValue("APSDAC_BE"), "0");
    EXPECT_TRUE(SetsOf(kDisassociate).empty());
    EXPECT_TRUE(SetsOf(kSsid).empty());

    ConnectHome(h);
    applyconfig_test::ServiceWatch watch;
    ClearLog();
    Click(h, Page(), IDC_WMM_AC_BE);
    // AC_BE adds bit 1 to the 0x11 from before, so the earlier choice is kept.
    EXPECT_EQ(SetsOf(kApsdSet), (std::vector<Bytes>{{0x13, 0, 0, 0}}));
    EXPECT_EQ(Text(h, IDC_WMM_PS_STATE), "Enabled:AC_BE:AC_VO");
    EXPECT_EQ(KeyValue("APSDAC_BE"), "1");
    // Now that there is a connection, the same kind of click also sends one disassociate and one
    // SSID request.
    EXPECT_EQ(SetsOf(kDisassociate).size(), 1u);
    const std::vector<Bytes> ssid = SetsOf(kSsid);
    ASSERT_EQ(ssid.size(), 1u);
    // The SSID request is a four-byte length followed by a fixed 32-byte name field, 36 bytes in
    // all. The name has 14 characters, so it occupies bytes 4 to 17.
    ASSERT_EQ(ssid[0].size(), 36u);
    EXPECT_EQ(ssid[0][0], 14u);
    EXPECT_EQ(std::string(ssid[0].begin() + 4, ssid[0].begin() + 18), "Lindqvist-Home");
    // The link drops and the station joins the same network again with its profile.
    h.Advance(3000);
    EXPECT_EQ(CountOf(watch.Times(wlan_notification_acm_disconnected)), 1u);
    // One drop and one completed connection: the two requests must not lead to a second round of
    // joining.
    EXPECT_EQ(CountOf(watch.Times(wlan_notification_acm_connection_complete)), 1u);
    EXPECT_EQ(watch.ConnectedSsid(), "Lindqvist-Home");
    h.Stop();
  });
}

// Power save on and off: bit 0 of the driver's word (its categories kept), "APSDCapable", the
// four category checks with it, and the connection left as it is.
TEST(WmmPage, PowerSaveSwitchesBitZeroAndItsCategoriesWithoutReconnecting) {
  RunInFreshProcess([] {
    ProgramHarness h(ScenarioWithKey({{"WMMCapable", "1"}, {"APSDCapable", "0"}}));
    h.Start();
    ConnectHome(h);
    applyconfig_test::ServiceWatch watch;
    ShowPage(h);
    // Bits 2 and 4 set and bit 0 clear: categories chosen while power save is off. The switch may
    // change only bit 0, so the expected words are 0x15 and then 0x14 again.
    sim::Drivers::get().adapter()->update([](sim::AdapterState& s) { s.wmm.apsd = 0x14; });
    const int categories[] = {IDC_WMM_AC_BE, IDC_WMM_AC_BK, IDC_WMM_AC_VI, IDC_WMM_AC_VO};
    for (int id : categories) EXPECT_FALSE(Enabled(Page(), id)) << id;

    ClearLog();
    Click(h, Page(), IDC_WMM_PS_ENABLE);
    EXPECT_EQ(SetsOf(kApsdSet), (std::vector<Bytes>{{0x15, 0, 0, 0}}));
    EXPECT_EQ(KeyValue("APSDCapable"), "1");
    // rfind with position 0 tests for a prefix, so category names that follow "Enabled" do not
    // matter here.
    EXPECT_EQ(Text(h, IDC_WMM_PS_STATE).rfind("Enabled", 0), 0u) << Text(h, IDC_WMM_PS_STATE);
    for (int id : categories) EXPECT_TRUE(Enabled(Page(), id)) << id;

    ClearLog();
    Click(h, Page(), IDC_WMM_PS_ENABLE);
    EXPECT_EQ(SetsOf(kApsdSet), (std::vector<Bytes>{{0x14, 0, 0, 0}}));
    EXPECT_EQ(KeyValue("APSDCapable"), "0");
    EXPECT_EQ(Text(h, IDC_WMM_PS_STATE), "Disabled");
    for (int id : categories) EXPECT_FALSE(Enabled(Page(), id)) << id;

    // A reconnect would take a while to show, so time has to pass before its absence means
    // anything.
    h.Advance(3000);
    EXPECT_TRUE(SetsOf(kDisassociate).empty());
    EXPECT_EQ(CountOf(watch.Times(wlan_notification_acm_disconnected)), 0u) << "no reconnect";
    EXPECT_EQ(watch.ConnectedSsid(), "Lindqvist-Home");
    h.Stop();
  });
}

// Direct link on a link without WPA: the page renews the connection so the new setting is
// taken up.
TEST(WmmPage, DirectLinkRenewsAConnectionWithoutWpa) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    // Replaces the connection with one to an open test network, because the page treats a link
    // without WPA differently.
    applyconfig_test::WriteConfig({{"SSID", "Bramble Cafe"}, {"NetworkType", "1"}, {"AuthMode", "0"},
                                   {"CipherMode", "1"}});
    applyconfig_test::Reapply(h);
    h.Advance(4000);
    applyconfig_test::ServiceWatch watch;
    // Stops the test here if the setup failed; the disconnect counted below needs a link to begin
    // with.
    ASSERT_EQ(watch.ConnectedSsid(), "Bramble Cafe");
    ShowPage(h);
    Click(h, Page(), IDC_WMM_DLS_ENABLE);
    EXPECT_EQ(KeyValue("DLSCapable"), "1");
    h.Advance(3000);
    EXPECT_EQ(CountOf(watch.Times(wlan_notification_acm_disconnected)), 1u);
    EXPECT_EQ(watch.ConnectedSsid(), "Bramble Cafe") << "connected again with its profile";
    h.Stop();
  });
}

// The counterpart of the test above: the setting goes to the key and the driver in the same way,
// but the running connection is not touched.
TEST(WmmPage, DirectLinkLeavesAWpa2ConnectionAlone) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    ConnectHome(h);
    applyconfig_test::ServiceWatch watch;
    ShowPage(h);
    ClearLog();
    Click(h, Page(), IDC_WMM_DLS_ENABLE);
    EXPECT_EQ(KeyValue("DLSCapable"), "1");
    EXPECT_EQ(SetsOf(kDlsSwitch), (std::vector<Bytes>{{1, 0, 0, 0}}));
    EXPECT_EQ(Text(h, IDC_WMM_DLS_STATE), "Enabled");
    EXPECT_TRUE(Enabled(Page(), IDC_WMM_DLS_SETUP));
    h.Advance(3000);
    EXPECT_EQ(CountOf(watch.Times(wlan_notification_acm_disconnected)), 0u);
    EXPECT_EQ(watch.ConnectedSsid(), "Lindqvist-Home");
    h.Stop();
  });
}

// A connection the service made without a profile cannot be made again by the page: it ends,
// and the user is told.
TEST(WmmPage, ADiscoveryConnectionIsEndedWithAWarning) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    applyconfig_test::ServiceWatch watch;
    // The connection is made directly through the WLAN API, outside the program, because it must
    // have no profile.
    HANDLE client = nullptr;
    DWORD version = 0;
    ASSERT_EQ(WlanOpenHandle(2, nullptr, &version, &client), ERROR_SUCCESS);
    PWLAN_INTERFACE_INFO_LIST interfaces = nullptr;
    ASSERT_EQ(WlanEnumInterfaces(client, nullptr, &interfaces), ERROR_SUCCESS);
    ASSERT_GE(interfaces->dwNumberOfItems, 1u);
    DOT11_SSID ssid{};
    const char cafe[] = "Bramble Cafe";
    // The array's size includes the terminating zero, which is not part of an SSID, so the length
    // is 12.
    ssid.uSSIDLength = sizeof cafe - 1;
    std::memcpy(ssid.ucSSID, cafe, ssid.uSSIDLength);
    // Zeroing leaves strProfile null, as a discovery connection requires; the network is named by
    // pDot11Ssid instead.
    WLAN_CONNECTION_PARAMETERS params{};
    params.wlanConnectionMode = wlan_connection_mode_discovery_unsecure;
    params.pDot11Ssid = &ssid;
    params.dot11BssType = dot11_BSS_type_infrastructure;
    ASSERT_EQ(WlanConnect(client, &interfaces->InterfaceInfo[0].InterfaceGuid, &params, nullptr), ERROR_SUCCESS);
    // The list is freed only after WlanConnect, which still reads the interface GUID from it.
    WlanFreeMemory(interfaces);
    // WlanConnect returns before the connection is complete, so the result is checked after some
    // time has passed.
    h.Advance(2000);
    ASSERT_EQ(watch.ConnectedSsid(), "Bramble Cafe");

    ShowPage(h);
    Click(h, Page(), IDC_WMM_ENABLE);
    EXPECT_EQ(AnswerMessage(h), StringOf(246));
    h.Advance(2000);
    // Time has passed since the message was answered, so an attempt to rejoin would have shown by
    // now.
    EXPECT_EQ(watch.ConnectedSsid(), std::nullopt);
    WlanCloseHandle(client, nullptr);
    h.Stop();
  });
}

// Octets and timeout are kept as typed text, so that a row can hold input that is no valid number,
// such as "5" for an octet or "6o" for the timeout.
struct PeerCase {
  const char* name;
  const char* octets[6];
  const char* timeout;
  UINT message;  // 0: the entry is sent
};

// In the order the page checks them: the first failing check speaks.
const PeerCase kPeerCases[] = {
    {"a one-digit octet", {"00", "22", "6B", "4D", "90", "5"}, "60", 332},
    {"no address", {"00", "00", "00", "00", "00", "00"}, "60", 332},
    {"broadcast", {"FF", "FF", "FF", "FF", "FF", "FF"}, "70000", 332},
    {"the adapter itself", {"00", "0E", "2F", "8A", "41", "C7"}, "60", 332},
    {"a group address", {"01", "00", "5E", "00", "00", "01"}, "70000", 333},
    {"timeout over 65535", {"00", "22", "6B", "4D", "90", "13"}, "70000", 335},
    {"timeout that is no number", {"00", "22", "6B", "4D", "90", "13"}, "6o", 335},
    {"a station", {"00", "22", "6B", "4D", "90", "13"}, "65535", 0},
};

// Some rows are wrong in two ways to fix the order of the checks. Broadcast with timeout 70000
// gives 332 and a group address with the same timeout gives 333, so both address checks come
// before the timeout's 335.
TEST(WmmPage, ChecksTheDirectLinkPeerInOrderAndSendsOnlyAValidOne) {
  RunInFreshProcess([] {
    ProgramHarness h(ScenarioWithKey({{"DLSCapable", "1"}}));
    h.Start();
    ShowPage(h);
    for (const PeerCase& c : kPeerCases) {
      SCOPED_TRACE(c.name);
      TypeOctets(h, Page(), c.octets);
      Type(h, Page(), IDC_WMM_TIMEOUT, c.timeout);
      // All rows share one running program, so the log is cleared for each; otherwise an earlier
      // request could count for a later row.
      ClearLog();
      Click(h, Page(), IDC_WMM_DLS_SETUP);
      if (c.message != 0) {
        EXPECT_EQ(AnswerMessage(h), StringOf(c.message));
        EXPECT_TRUE(SetsOf(kDlsEntry).empty());
      } else {
        // An empty answer means that no message box was open.
        EXPECT_EQ(AnswerMessage(h), "");
        // 65535 is the largest timeout accepted and appears as 0xFF, 0xFF, 0, 0 in front of the
        // address.
        EXPECT_EQ(SetsOf(kDlsEntry), (std::vector<Bytes>{{0xFF, 0xFF, 0, 0, 0x00, 0x22, 0x6B, 0x4D, 0x90, 0x13, 0, 1}}));
      }
    }
    h.Stop();
  });
}

TEST(WmmPage, ListsOnlyEstablishedLinksAndTearsTheChosenOneDown) {
  RunInFreshProcess([] {
    ProgramHarness h(ScenarioWithKey({{"DLSCapable", "1"}}));
    h.Start();
    ConnectHome(h);
    ShowPage(h);
    // Types a peer and a timeout and presses the setup button, without letting time pass, so no
    // peer has answered when it returns.
    const auto setUp = [&](const char* const octets[6]) {
      TypeOctets(h, Page(), octets);
      Type(h, Page(), IDC_WMM_TIMEOUT, "300");
      Click(h, Page(), IDC_WMM_DLS_SETUP);
    };
    const char* const willing[6] = {"00", "22", "6B", "4D", "90", "13"};
    const char* const silent[6] = {"00", "22", "6B", "00", "00", "77"};
    setUp(willing);
    setUp(silent);
    // Both wait for their peer's answer: the driver lists them, the page does not.
    EXPECT_EQ(sim::Drivers::get().adapter()->state().wmm.links.size(), 2u);
    // Sends the page its timer message by hand, which refreshes the list while both setups are
    // still waiting.
    h.Post(Page()->GetSafeHwnd(), WM_TIMER, 1);
    EXPECT_TRUE(Page()->m_DlsRows.empty());

    h.Advance(1000);
    // After a second the willing peer has answered and gets its row; the silent one stays off the
    // list.
    ASSERT_EQ(Page()->m_DlsRows.size(), 1u);
    EXPECT_EQ(Cell(h, Page(), IDC_WMM_DLS_LIST, 0, 0), kWilling);
    EXPECT_EQ(Cell(h, Page(), IDC_WMM_DLS_LIST, 0, 1), "300");

    // Tear Down needs a chosen row.
    Click(h, Page(), IDC_WMM_DLS_TEAR_DOWN);
    EXPECT_EQ(AnswerMessage(h), "No selected item");
    CQuickList* list = static_cast<CQuickList*>(Page()->GetDlgItem(IDC_WMM_DLS_LIST));
    // The click has to hit the row itself, so the middle of its first cell is used as the mouse
    // position.
    const CRect cell = list->CellRect(0, 0);
    const LPARAM at = MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y);
    // Windows delivers a double click as down, up, double click, up. MK_LBUTTON is set while the
    // button is held and is 0 on each release.
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
      h.Post(list->GetSafeHwnd(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
    }
    EXPECT_EQ(std::string(g_strWmmDlsSelMac), kWilling);
    EXPECT_EQ(Text(h, IDC_WMM_PEER_5), "13") << "a double click fills the entry";
    EXPECT_EQ(Text(h, IDC_WMM_TIMEOUT), "300");
    ClearLog();
    Click(h, Page(), IDC_WMM_DLS_TEAR_DOWN);
    // The timeout 300 is 0x012C, sent low byte first as 0x2C, 0x01. The closing 2, 0 tells this
    // request from a setup, which ends in 0, 1.
    EXPECT_EQ(SetsOf(kDlsEntry), (std::vector<Bytes>{{0x2C, 0x01, 0, 0, 0x00, 0x22, 0x6B, 0x4D, 0x90, 0x13, 2, 0}}));
    h.Advance(1000);
    EXPECT_TRUE(Page()->m_DlsRows.empty());
    h.Stop();
  });
}

// Entries for different peers are different targets: a retry waiting for one does not
// swallow the entry for another.
TEST(WmmPage, EveryPeersEntryReachesTheDriverWhileARetryWaits) {
  RunInFreshProcess([] {
    nlohmann::json scenario = ScenarioWithKey({{"DLSCapable", "1"}});
    // Both peers answer here, so a missing row can only mean that an entry did not get through.
    scenario["adapter"]["directLinkStations"] = {kWilling, "00-22-6B-4D-90-14"};
    ProgramHarness h(scenario);
    h.Start();
    ConnectHome(h);
    ShowPage(h);
    // Only the first entry request fails, which leaves a retry waiting when the second peer is
    // entered.
    sim::Drivers::get().adapter()->faults().failNext(kDlsEntry, 1, ERROR_GEN_FAILURE);
    ClearLog();
    const char* const first[6] = {"00", "22", "6B", "4D", "90", "13"};
    const char* const second[6] = {"00", "22", "6B", "4D", "90", "14"};
    // No time passes between the two clicks, so the second entry is sent while the first still
    // waits for its retry.
    for (const char* const* octets : {first, second}) {
      TypeOctets(h, Page(), octets);
      Click(h, Page(), IDC_WMM_DLS_SETUP);
    }
    h.Advance(3000);
    // The failed attempt is in the log as well, hence three requests for two peers.
    EXPECT_EQ(SetsOf(kDlsEntry).size(), 3u) << "the first, the second, the first again";
    ASSERT_EQ(Page()->m_DlsRows.size(), 2u);
    // The second peer is listed first, because its entry went through at once while the first
    // needed the retry.
    EXPECT_EQ(std::string(Page()->m_DlsRows[0].Mac), "00-22-6B-4D-90-14");
    EXPECT_EQ(std::string(Page()->m_DlsRows[1].Mac), kWilling);
    h.Stop();
  });
}

}  // namespace
