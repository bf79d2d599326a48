// The WPS page in the running program on the default machine: runs by push button and by PIN
// as enrollee and as registrar, from the click to the connection, their failures, the start
// requests the driver receives, the PIN and registrar credential, the export to profiles and
// the page's keeping of the controller's WPS watch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "advanced/CPageWPSDlg.h"
#include "controller/CHideDlg.h"
#include "controller/ControllerIds.h"
#include "controller/CoreGlobals.h"
#include "controller/WpsCredential.h"
#include "driver/OidCatalog.h"
#include "mainwnd/CMessageBoxDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "profiles/ApplyCurrentConfig.h"
#include "profiles/CPageProfileDlg.h"
#include "profiles/store/ProfileIniStore.h"
#include "sim/core/Clock.h"
#include "sim/devices/Devices.h"
#include "sim/driver/AdapterDriver.h"
#include "sim/driver/Drivers.h"
#include "driver/DriverTransport.h"
#include "sim/wlan/WlanService.h"
#include "sim/world/World.h"
#include "platform/kits/CProgressCtrlX.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/RunOnUi.h"
#include "tests/support/Scenarios.h"
#include "tests/wps/WpsPageMachine.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using namespace wps_test;

namespace {

constexpr const char* kHome = "Lindqvist-Home";
constexpr const char* kUnconfigured = "NV-Setup-3F2A";
constexpr const char* kUnconfiguredLabelPin = "49226874";

ULONG Set(ULONG oid) { return oid | 0xFF800000u; }

std::string CredentialSsid(int index) {
  const WpsCredential& c = g_WpsCredentials.Credentials[index];
  return std::string(reinterpret_cast<const char*>(c.Ssid), WpsSsidLength(c));
}
std::string CredentialKey(int index) {
  const WpsCredential& c = g_WpsCredentials.Credentials[index];
  return std::string(reinterpret_cast<const char*>(c.Key), WpsKeyLength(c));
}

std::string WscValue(const char* section, const char* key) {
  return std::string(ReadProfileIniValue(g_strNetCfgInstanceId, kProfileFileWps, section, key));
}
std::string ProfileValue(const char* section, const char* key) {
  return std::string(ReadProfileIniValue(g_strNetCfgInstanceId, kProfileFileProfiles, section, key));
}

// The profile the editor stored for a network: its section, found by the SSID it keeps.
std::string ProfileOf(const std::string& ssid) {
  CStringArray names;
  GetProfileIniNames(g_strNetCfgInstanceId, names);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    const std::string name(names[i]);
    if (ProfileValue(name.c_str(), "SSID") == ssid) return name;
  }
  return "";
}

TEST(WpsPage, PushButtonAsEnrolleeConnectsAndSavesTheCredential) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartOnWpsPage(h);
    StoreOpenProfile("Bramble Cafe");
    ASSERT_TRUE(sim::World::get().pressWpsButton("home"));
    const sim::Millis clicked = sim::Clock::get().tick();
    Click(h, Page(), IDC_WPS_START_PBC);
    EXPECT_EQ(StatusText(h), "Start PBC connection");
    EXPECT_EQ(Page()->ProgressPos(), 5);
    EXPECT_FALSE(Page()->GetDlgItem(IDC_WPS_RESCAN)->IsWindowEnabled()) << "no rescan during a run";
    EXPECT_EQ(WpsSetsAfter(clicked), (std::vector<ULONG>{Set(OID_VENDOR_WPS_START), Set(OID_VENDOR_WPS_CREDENTIALS_TO_DRIVER),
                                                         Set(OID_VENDOR_WPS_ASSOC_IE), Set(OID_VENDOR_WPS_PROBE_IE)}));

    // The exchange is shown as it goes.
    h.Advance(3000);
    EXPECT_EQ(StatusText(h).rfind("PBC - ", 0), 0u) << StatusText(h);
    EXPECT_GT(Page()->ProgressPos(), 5);

    h.Advance(9000);
    EXPECT_EQ(CurrentSsid(), kHome);
    EXPECT_EQ(StatusText(h), std::string("WPS status is connected successfully - ") + kHome);
    EXPECT_EQ(Page()->ProgressPos(), 100);
    ASSERT_EQ(Page()->ProfileRows().size(), 1u);
    EXPECT_EQ(std::string(Page()->ProfileRows()[0].strSsid), kHome);
    EXPECT_EQ(Page()->ProfileRows()[0].nState, 0) << "the row shows the connected mark";
    EXPECT_EQ(WscValue("Common", "NumberofProfile"), "1");
    EXPECT_EQ(std::string(UnprotectProfileValue(WscValue("Profile0", "Key").c_str())), "amber-lantern-42");
    // A run deletes the profiles WPS made, never the user's own.
    EXPECT_TRUE(NativeProfileExists("Bramble Cafe"));

    // Export turns the credential into a stored profile.
    Click(h, Page(), IDC_WPS_EXPORT);
    const std::string stored = ProfileOf(kHome);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(ProfileValue(stored.c_str(), "AuthMode"), "7");
    EXPECT_EQ(ProfileValue(stored.c_str(), "CipherMode"), "6");
    EXPECT_EQ(std::string(UnprotectProfileValue(ProfileValue(stored.c_str(), "WPAPSK").c_str())), "amber-lantern-42");
    h.Stop();
  });
}

// Connected to the credential, one tick of the page's connect check asks the service for the
// interface state and reads the connection once: the SSID and the security come from that read.
TEST(WpsPage, TheConnectCheckReadsTheConnectionOnceATick) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartOnWpsPage(h);
    ASSERT_TRUE(sim::World::get().pressWpsButton("home"));
    Click(h, Page(), IDC_WPS_START_PBC);
    h.Advance(12000);
    ASSERT_EQ(StatusText(h), std::string("WPS status is connected successfully - ") + kHome);
    sim::WlanService::get().queries().clear();
    // The timer's own message, with no time passing, so no other timer ticks meanwhile.
    h.Post(Page()->GetSafeHwnd(), WM_TIMER, IDT_WPS_CONNECT_CHECK, 0);
    std::vector<std::string> queries;
    for (const sim::QueryRecord& q : sim::WlanService::get().queries().entries()) queries.push_back(q.query);
    EXPECT_EQ(queries, (std::vector<std::string>{"interfaceState", "currentConnection"}));
    EXPECT_EQ(StatusText(h), std::string("WPS status is connected successfully - ") + kHome);
    EXPECT_EQ(Page()->ProfileRows()[0].nState, 0) << "the row keeps the connected mark";
    h.Stop();
  });
}

// A failure code is shown, and the poll goes on until the user ends the run.
TEST(WpsPage, PushButtonWithoutAnAccessPointInPushButtonModeShowsItsFailureUntilDisconnect) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartOnWpsPage(h);
    Click(h, Page(), IDC_WPS_START_PBC);
    h.Advance(130000);
    EXPECT_EQ(StatusText(h), "PBC - No PBC AP available");
    EXPECT_TRUE(PageTimerArmed(IDT_WPS_POLL)) << "the run is the user's to end";
    EXPECT_FALSE(Page()->GetDlgItem(IDC_WPS_RESCAN)->IsWindowEnabled());
    EXPECT_EQ(g_nWpsMethod, 2);

    Click(h, Page(), IDC_WPS_DISCONNECT);
    EXPECT_FALSE(PageTimerArmed(IDT_WPS_POLL));
    EXPECT_EQ(Page()->ProgressPos(), 0);
    EXPECT_TRUE(Page()->GetDlgItem(IDC_WPS_RESCAN)->IsWindowEnabled());
    EXPECT_EQ(g_nWpsMethod, 0);
    EXPECT_EQ(StatusText(h), "WPS status is disconnected");
    h.Stop();
  });
}

// A driver that reports a failure code while its run goes on: the page keeps polling and
// follows the run to its credentials.
TEST(WpsPage, AFailureCodeTheDriverMovesOnFromStillReachesConfigured) {
  RunInFreshProcess([] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    scenario["adapter"]["wps"]["reportsEmptyRounds"] = true;
    ProgramHarness h(scenario);
    StartOnWpsPage(h);
    Click(h, Page(), IDC_WPS_START_PBC);
    h.Advance(5000);
    ASSERT_EQ(StatusText(h), "PBC - No PBC AP available");
    EXPECT_TRUE(PageTimerArmed(IDT_WPS_POLL));

    // The user reaches the access point and presses its button.
    ASSERT_TRUE(sim::World::get().pressWpsButton("home"));
    h.Advance(12000);
    EXPECT_EQ(CurrentSsid(), kHome);
    EXPECT_EQ(StatusText(h), std::string("WPS status is connected successfully - ") + kHome);
    ASSERT_EQ(Page()->ProfileRows().size(), 1u);
    h.Stop();
  });
}

TEST(WpsPage, TwoAccessPointsInPushButtonModeAreAnOverlap) {
  RunInFreshProcess([] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    ProgramHarness h(scenario);
    StartOnWpsPage(h);
    ASSERT_TRUE(sim::World::get().pressWpsButton("home"));
    ASSERT_TRUE(sim::World::get().pressWpsButton("unconfigured"));
    Click(h, Page(), IDC_WPS_START_PBC);
    h.Advance(4000);
    EXPECT_EQ(StatusText(h), "PBC - Too many PBC AP available");
    EXPECT_TRUE(PageTimerArmed(IDT_WPS_POLL)) << "polling goes on until the user ends the run";
    EXPECT_EQ(CurrentSsid(), "");
    h.Stop();
  });
}

TEST(WpsPage, PinAsEnrolleeConnectsOnceTheRegistrarHoldsThePin) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartOnWpsPage(h);
    const std::string pin = PinText(h);
    ASSERT_EQ(pin.size(), 8u);
    ASSERT_TRUE(sim::World::get().enterWpsPin("home", pin));
    FocusApRow(h, kHome);
    const sim::Millis clicked = sim::Clock::get().tick();
    Click(h, Page(), IDC_WPS_START_PIN);
    EXPECT_EQ(StatusText(h), std::string("Start PIN connection - ") + kHome);
    EXPECT_EQ(WpsSetsAfter(clicked),
              (std::vector<ULONG>{Set(OID_VENDOR_WPS_AP_AUTO_SELECT), Set(OID_VENDOR_WPS_START),
                                  Set(OID_VENDOR_WPS_CREDENTIALS_TO_DRIVER), Set(OID_VENDOR_WPS_ASSOC_IE),
                                  Set(OID_VENDOR_WPS_PROBE_IE)}));
    h.Advance(12000);
    EXPECT_EQ(CurrentSsid(), kHome);
    EXPECT_EQ(StatusText(h), std::string("WPS status is connected successfully - ") + kHome);
    EXPECT_EQ(g_nWpsPinCode, std::stoul(pin));
    h.Stop();
  });
}

TEST(WpsPage, AWrongPinEndsTheRunWithItsFailureText) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartOnWpsPage(h);
    const std::string other = PinText(h) == "12345670" ? "00000000" : "12345670";
    ASSERT_TRUE(sim::World::get().enterWpsPin("home", other));
    FocusApRow(h, kHome);
    Click(h, Page(), IDC_WPS_START_PIN);
    h.Advance(8000);
    EXPECT_EQ(StatusText(h), "PIN - Error PIN Code (R-Hash mismatch)");
    EXPECT_TRUE(PageTimerArmed(IDT_WPS_POLL)) << "polling goes on until the user ends the run";
    EXPECT_EQ(CurrentSsid(), "");
    EXPECT_TRUE(Page()->ProfileRows().empty());
    h.Stop();
  });
}

TEST(WpsPage, APinTheRegistrarNeverGetsTimesOutAndSaysSo) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartOnWpsPage(h);
    FocusApRow(h, kHome);
    Click(h, Page(), IDC_WPS_START_PIN);
    h.Advance(6000);
    EXPECT_EQ(StatusText(h), "PIN - Received M2D") << "the registrar has no PIN for the adapter yet";
    h.Advance(120000);
    EXPECT_EQ(StatusText(h), "PIN - ");
    EXPECT_FALSE(PageTimerArmed(IDT_WPS_POLL)) << "a timed-out run is over";
    EXPECT_EQ(Page()->ProgressPos(), 0);
    h.Stop();
  });
}

TEST(WpsPage, PinValidationRefusesShortAndWrongPinsBeforeAnythingIsSent) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartOnWpsPage(h);
    ChooseComboItem(h, Page(), IDC_WPS_MODE, 1);  // registrar: the PIN is typed
    FocusApRow(h, kUnconfigured);
    const sim::Millis before = sim::Clock::get().tick();

    TypeText(h, Page(), IDC_WPS_PIN, "1234567");
    Click(h, Page(), IDC_WPS_START_PIN);
    CSmartEdit* edit = static_cast<CSmartEdit*>(Page()->GetDlgItem(IDC_WPS_PIN));
    ASSERT_NE(edit, nullptr);
    CInfoWnd* hint = edit->GetInfoWnd();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->IsWindowVisible());
    CString shown = hint->GetText();
    shown.Trim();
    EXPECT_EQ(std::string(shown), "Invaild Pin Code");
    EXPECT_TRUE(WpsSetsAfter(before).empty());

    // Eight digits with the wrong checksum: the message dialog says so.
    h.Advance(5000);
    TypeText(h, Page(), IDC_WPS_PIN, "12345671");
    h.Post(Page()->GetDlgItem(IDC_WPS_START_PIN)->GetSafeHwnd(), BM_CLICK);
    HWND box = NULL;
    for (HWND w = GetTopWindow(NULL); w != NULL; w = GetNextWindow(w, GW_HWNDNEXT)) {
      if (IsWindowVisible(w) && h.DlgItemText(w, IDC_MESSAGE_TEXT) == "Pin Code error") box = w;
    }
    ASSERT_NE(box, nullptr) << "the PIN error is shown";
    h.Post(box, WM_COMMAND, IDOK);
    EXPECT_TRUE(WpsSetsAfter(before).empty());

    TypeText(h, Page(), IDC_WPS_PIN, "12345670");
    Click(h, Page(), IDC_WPS_START_PIN);
    EXPECT_EQ(g_nWpsPinCode, 12345670u);
    EXPECT_FALSE(WpsSetsAfter(before).empty());
    h.Stop();
  });
}

// The default machine whose home access point answers every PIN exchange with a wrong nonce.
nlohmann::json HomeWithWrongNonce() {
  nlohmann::json scenario = testsupport::DefaultScenario();
  for (nlohmann::json& n : scenario["world"]["networks"]) {
    if (n.value("id", "") == "home") n["wps"]["wrongNonce"] = true;
  }
  return scenario;
}

// A PIN run as enrollee with the home access point's registrar holding the PIN; returns the
// time of the click.
sim::Millis StartPinOnHome(ProgramHarness& h) {
  StartOnWpsPage(h);
  EXPECT_TRUE(sim::World::get().enterWpsPin("home", PinText(h)));
  FocusApRow(h, kHome);
  const sim::Millis clicked = sim::Clock::get().tick();
  Click(h, Page(), IDC_WPS_START_PIN);
  return clicked;
}

// A wrong nonce is retried from the poll timer with the PIN in the edit. A PIN that was
// edited into an invalid one meanwhile ends the run there and says so: the timer opens no
// dialog, and nothing starts with that PIN.
TEST(WpsPage, ATimerRetryWithAPinNoLongerValidEndsTheRunWithoutADialog) {
  RunInFreshProcess([] {
    ProgramHarness h(HomeWithWrongNonce());
    const sim::Millis clicked = StartPinOnHome(h);
    const std::string invalid = "12345671";
    h.Send(Page()->GetDlgItem(IDC_WPS_PIN)->GetSafeHwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(invalid.c_str()));
    h.Advance(10000);
    for (HWND w = GetTopWindow(NULL); w != NULL; w = GetNextWindow(w, GW_HWNDNEXT)) {
      EXPECT_FALSE(IsWindowVisible(w) && h.DlgItemText(w, IDC_MESSAGE_TEXT) == "Pin Code error")
          << "no dialog from the timer";
    }
    EXPECT_EQ(StatusText(h), "Pin Code error");
    EXPECT_FALSE(PageTimerArmed(IDT_WPS_POLL));
    const std::vector<ULONG> sets = WpsSetsAfter(clicked);
    EXPECT_EQ(std::count(sets.begin(), sets.end(), Set(OID_VENDOR_WPS_START)), 1) << "no new start with that PIN";
    h.Stop();
  });
}

bool IsUpperHex(const std::string& text) {
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c)) || std::islower(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

TEST(WpsPage, RegistrarConfiguresAnUnconfiguredAccessPointAndConnectsToIt) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartOnWpsPage(h);
    StoreOpenProfile("Bramble Cafe");

    // The registrar's credential: named after the adapter's MAC, a fresh random key each time.
    ChooseComboItem(h, Page(), IDC_WPS_MODE, 1);
    ASSERT_EQ(WpsCredentialCount(g_WpsCredentials), 1u);
    const WpsCredential& c = g_WpsCredentials.Credentials[0];
    BYTE mac[6] = {};
    ULONG returned = 0;
    ASSERT_TRUE(QueryOid(OID_802_3_CURRENT_ADDRESS_CODE, mac, sizeof mac, &returned));
    char expected[16];
    snprintf(expected, sizeof expected, "ExRegNW%02X%02X%02X", mac[3], mac[4], mac[5]);
    EXPECT_EQ(CredentialSsid(0), expected);
    EXPECT_EQ(c.SsidLength, 13u);
    EXPECT_EQ(c.AuthType, 32u);
    EXPECT_EQ(c.EncrType, 8u);
    EXPECT_EQ(c.KeyIndex, 1u);
    EXPECT_EQ(c.KeyLength, 64u);
    const std::string firstKey = CredentialKey(0);
    EXPECT_EQ(firstKey.size(), 64u);
    EXPECT_TRUE(IsUpperHex(firstKey)) << firstKey;
    EXPECT_FALSE(Page()->GetDlgItem(IDC_WPS_DELETE)->IsWindowVisible());
    EXPECT_FALSE(Page()->GetDlgItem(IDC_WPS_RENEW)->IsWindowEnabled());

    ChooseComboItem(h, Page(), IDC_WPS_MODE, 0);
    EXPECT_EQ(WpsCredentialCount(g_WpsCredentials), 0u) << "back to enrollee: no credential";
    EXPECT_TRUE(Page()->ProfileRows().empty());
    EXPECT_TRUE(NativeProfileExists("Bramble Cafe")) << "switching modes leaves the user's profiles";
    ChooseComboItem(h, Page(), IDC_WPS_MODE, 1);
    const std::string key = CredentialKey(0);
    EXPECT_NE(key, firstKey) << "every switch to registrar draws a new key";

    // The access point's label PIN, typed; the access point adopts the credential.
    TypeText(h, Page(), IDC_WPS_PIN, kUnconfiguredLabelPin);
    FocusApRow(h, kUnconfigured);
    const sim::Millis clicked = sim::Clock::get().tick();
    Click(h, Page(), IDC_WPS_START_PIN);
    EXPECT_EQ(WpsSetsAfter(clicked),
              (std::vector<ULONG>{Set(OID_VENDOR_WPS_AP_AUTO_SELECT), Set(OID_VENDOR_WPS_START),
                                  Set(OID_VENDOR_WPS_CREDENTIALS_TO_DRIVER), Set(OID_VENDOR_WPS_ASSOC_IE),
                                  Set(OID_VENDOR_WPS_PROBE_IE)}));
    h.Advance(6000);
    const std::optional<sim::AccessPoint> ap = sim::World::get().find("unconfigured");
    ASSERT_TRUE(ap.has_value());
    EXPECT_EQ(std::string(ap->ssid.begin(), ap->ssid.end()), expected) << "it beacons the new network";
    ASSERT_TRUE(ap->wps.has_value());
    EXPECT_EQ(ap->wps->state, 2) << "configured";
    h.Advance(10000);
    EXPECT_EQ(CurrentSsid(), expected);
    EXPECT_EQ(StatusText(h), std::string("WPS status is connected successfully - ") + expected);
    EXPECT_TRUE(NativeProfileExists("Bramble Cafe"));
    h.Stop();
  });
}

TEST(WpsPage, TakesOverTheControllersWatchAndHandsItBack) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartOnWpsPage(h);
    EXPECT_FALSE(applyconfig_test::ControllerTimer(h, IDT_WPS_START).has_value());
    EXPECT_FALSE(applyconfig_test::ControllerTimer(h, IDT_WPS_VERIFY).has_value());
    EXPECT_TRUE(PageTimerArmed(IDT_WPS_BUTTON));

    // The adapter's own button, while the page is open: the page follows the run without a
    // start request of its own.
    const sim::Millis before = sim::Clock::get().tick();
    ASSERT_TRUE(sim::World::get().pressWpsButton("home"));
    sim::Drivers::get().adapter()->pushWpsButton();
    h.Advance(1500);
    EXPECT_EQ(StatusText(h).rfind("PBC - ", 0), 0u) << StatusText(h);
    EXPECT_TRUE(WpsSetsAfter(before).empty());
    EXPECT_TRUE(g_bWscActive && g_bWpsRunning);

    // The page goes with the main window while the run is active: the controller's start
    // check and its credential check are armed again.
    ASSERT_TRUE(sim::Devices::get().unplug("usb-wlan"));
    h.Advance(2500);
    EXPECT_EQ(Page(), nullptr);
    EXPECT_EQ(applyconfig_test::ControllerTimer(h, IDT_WPS_START), std::optional<UINT>(kWpsStartMs));
    EXPECT_EQ(applyconfig_test::ControllerTimer(h, IDT_WPS_VERIFY), std::optional<UINT>(kWpsVerifyMs));
    h.Stop();
  });
}

TEST(WpsPage, AWrongNonceIsRetriedABoundedNumberOfTimes) {
  RunInFreshProcess([] {
    ProgramHarness h(HomeWithWrongNonce());
    const sim::Millis clicked = StartPinOnHome(h);
    h.Advance(60000);
    std::size_t starts = 0;
    for (ULONG oid : WpsSetsAfter(clicked)) starts += oid == Set(OID_VENDOR_WPS_START) ? 1 : 0;
    EXPECT_EQ(starts, 1u + CPageWPSDlg::kNonceRetryLimit) << "the first start and its retries, no more";
    EXPECT_EQ(StatusText(h), "PIN - Receive EAP with wrong NONCE");
    EXPECT_TRUE(PageTimerArmed(IDT_WPS_POLL)) << "polling goes on until the user ends the run";
    h.Stop();
  });
}

// The tick that starts a retry shows the new start, not the code that caused it, and leaves
// the bar's colour as it was; the next tick colours the bar by its new position.
TEST(WpsPage, TheTickThatStartsARetryWritesNeitherTheCodeNorTheBarColour) {
  RunInFreshProcess([] {
    ProgramHarness h(HomeWithWrongNonce());
    StartOnWpsPage(h);
    // Off the beat of the page's one-second timer, whose tick colours the bar too.
    h.Advance(37);
    ASSERT_TRUE(sim::World::get().enterWpsPin("home", PinText(h)));
    FocusApRow(h, kHome);
    const sim::Millis clicked = sim::Clock::get().tick();
    Click(h, Page(), IDC_WPS_START_PIN);
    CProgressCtrlX* bar = static_cast<CProgressCtrlX*>(Page()->GetDlgItem(IDC_WPS_PROGRESS));
    ASSERT_NE(bar, nullptr);
    auto starts = [clicked] {
      const std::vector<ULONG> sets = WpsSetsAfter(clicked);
      return std::count(sets.begin(), sets.end(), Set(OID_VENDOR_WPS_START));
    };
    std::vector<COLORREF> colours = bar->GetGradientColors();
    for (int ms = 0; ms < 10000 && starts() == 1; ++ms) {
      colours = bar->GetGradientColors();
      h.Advance(1);
    }
    ASSERT_EQ(starts(), 2) << "the wrong nonce was retried";
    EXPECT_EQ(StatusText(h), std::string("Start PIN connection - ") + kHome);
    EXPECT_EQ(Page()->ProgressPos(), 5);
    ASSERT_FALSE(colours.empty());
    EXPECT_NE(colours.front(), 0x00FF00u) << "the bar was past the first third before the retry";
    EXPECT_EQ(bar->GetGradientColors(), colours) << "the retry's tick leaves the colour";
    h.Advance(200);
    EXPECT_EQ(bar->GetGradientColors().front(), 0x00FF00u) << "the next tick colours the new position";
    h.Stop();
  });
}

// A run that ends configured with nothing the adapter can use has failed, as on the
// controller's watch: "WSC" stays 0, no credential is tried, and the user's profile is what
// the next apply connects.
struct NothingUsableCase {
  const char* name;
  nlohmann::json credentials;  // handed out by the home network; null: the table cannot be read
};
void PrintTo(const NothingUsableCase& c, std::ostream* os) { *os << c.name; }

class WpsPageNothingUsable : public ::testing::TestWithParam<NothingUsableCase> {};

nlohmann::json WepCredential(const std::string& key) {
  return {{"ssid", kHome}, {"authType", 0x01}, {"encrType", 0x02}, {"key", key}};
}

TEST_P(WpsPageNothingUsable, TheRunFailsAndTheUsersProfileAppliesAgain) {
  const NothingUsableCase c = GetParam();
  RunInFreshProcess([c] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    for (nlohmann::json& n : scenario["world"]["networks"]) {
      if (n.value("id", "") == "home" && !c.credentials.is_null()) n["wps"]["credentials"] = c.credentials;
    }
    ProgramHarness h(scenario);
    StartOnWpsPage(h);
    applyconfig_test::WriteConfig({{"SSID", kHome}, {"NetworkType", "1"}, {"AuthMode", "7"}, {"CipherMode", "6"},
                                   {"WPAPSK", "amber-lantern-42"}});
    if (c.credentials.is_null()) {
      sim::Drivers::get().adapter()->faults().failNext(OID_VENDOR_WPS_CREDENTIALS, 1, ERROR_GEN_FAILURE);
    }
    ASSERT_TRUE(sim::World::get().pressWpsButton("home"));
    Click(h, Page(), IDC_WPS_START_PBC);
    h.Advance(8000);
    ASSERT_TRUE(g_bWpsConfigured) << "the run came to its end";
    EXPECT_EQ(std::string(ReadProfileIniValue(g_strNetCfgInstanceId, kProfileFileStation, "Config", "WSC")), "0");
    EXPECT_FALSE(g_bWscActive);
    EXPECT_FALSE(PageTimerArmed(IDT_WPS_CONNECT_CHECK)) << "no credential to check";

    applyconfig_test::Reapply(h);
    h.Advance(4000);
    EXPECT_EQ(CurrentSsid(), kHome) << "the user's profile connects";
    EXPECT_TRUE(g_bProfileApplied);
    h.Stop();
  });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WpsPageNothingUsable,
    ::testing::Values(NothingUsableCase{"TheTableCannotBeRead", nullptr},
                      NothingUsableCase{"AWepCredentialWithoutAKey", nlohmann::json::array({WepCredential("")})},
                      NothingUsableCase{"AWepKeyOfSixteenCharacters",
                                        nlohmann::json::array({WepCredential("sixteen-chars-ab")})}),
    [](const auto& info) { return std::string(info.param.name); });

// The driver's list fetched by OID greys the page while it is read; afterwards every control
// has the state the page had given it.
TEST(WpsPage, AScanListReadByOidGivesEachControlItsStateBack) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartOnWpsPage(h);
    Click(h, Page(), IDC_WPS_START_PBC);
    std::vector<std::pair<HWND, bool>> before;
    for (HWND child = GetWindow(Page()->GetSafeHwnd(), GW_CHILD); child != NULL; child = GetWindow(child, GW_HWNDNEXT)) {
      before.emplace_back(child, IsWindowEnabled(child) != FALSE);
    }
    ASSERT_FALSE(Page()->GetDlgItem(IDC_WPS_INFORMATION)->IsWindowEnabled());
    ASSERT_FALSE(Page()->GetDlgItem(IDC_WPS_RESCAN)->IsWindowEnabled()) << "a run greys Rescan";
    testsupport::RunOnUi(h, [] { g_pHideDlg->RefreshBssListByOid(); });
    for (const auto& [child, enabled] : before) {
      EXPECT_EQ(IsWindowEnabled(child) != FALSE, enabled) << "control " << GetDlgCtrlID(child);
    }
    h.Stop();
  });
}

TEST(WpsPage, DeletingTheCredentialInUseDisconnectsAndRemovesItsProfile) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartOnWpsPage(h);
    ASSERT_TRUE(sim::World::get().pressWpsButton("home"));
    Click(h, Page(), IDC_WPS_START_PBC);
    h.Advance(12000);
    ASSERT_EQ(CurrentSsid(), kHome);
    ASSERT_TRUE(NativeProfileExists(kHome));
    Click(h, Page(), IDC_WPS_DELETE);
    h.Advance(2000);
    EXPECT_EQ(CurrentSsid(), "");
    EXPECT_FALSE(NativeProfileExists(kHome));
    EXPECT_EQ(WpsCredentialCount(g_WpsCredentials), 0u);
    EXPECT_TRUE(Page()->ProfileRows().empty());
    EXPECT_EQ(WscValue("Common", "NumberofProfile"), "0");
    EXPECT_EQ(StatusText(h), "WPS status is disconnected");
    h.Stop();
  });
}

TEST(WpsPage, ExportTurnsEveryCredentialIntoAProfileThroughTheEditor) {
  RunInFreshProcess([] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    for (nlohmann::json& n : scenario["world"]["networks"]) {
      if (n.value("id", "") != "home") continue;
      n["wps"]["credentials"] = {
          {{"ssid", "Haverford"}, {"authType", 0x22}, {"encrType", 0x0C}, {"key", "copper kettle morning"}},
          {{"ssid", "OakHill-Library"}, {"authType", 0x04}, {"encrType", 0x02}, {"keyIndex", 1}, {"key", "OakHillLibrar"}},
          {{"ssid", "Bramble Cafe"}, {"authType", 0x01}, {"encrType", 0x01}}};
    }
    ProgramHarness h(scenario);
    StartOnWpsPage(h);
    ASSERT_TRUE(sim::World::get().pressWpsButton("home"));
    Click(h, Page(), IDC_WPS_START_PBC);
    h.Advance(8000);
    ASSERT_EQ(WpsCredentialCount(g_WpsCredentials), 3u);
    Click(h, Page(), IDC_WPS_EXPORT);

    // Each is a new profile of the editor, named as Create New names them.
    const std::string mixed = ProfileOf("Haverford");
    const std::string wep = ProfileOf("OakHill-Library");
    const std::string open = ProfileOf("Bramble Cafe");
    EXPECT_EQ(mixed, "PROF1");
    EXPECT_EQ(wep, "PROF2");
    EXPECT_EQ(open, "PROF3");
    // WPA-PSK and WPA2-PSK together become a WPA-PSK profile with the passphrase, TKIP with AES
    // together TKIP.
    EXPECT_EQ(ProfileValue(mixed.c_str(), "AuthMode"), "4");
    EXPECT_EQ(ProfileValue(mixed.c_str(), "CipherMode"), "4");
    EXPECT_EQ(std::string(UnprotectProfileValue(ProfileValue(mixed.c_str(), "WPAPSK").c_str())), "copper kettle morning");
    // A shared-key WEP credential: its key in the credential's slot, typed in ASCII.
    EXPECT_EQ(ProfileValue(wep.c_str(), "AuthMode"), "1");
    EXPECT_EQ(ProfileValue(wep.c_str(), "CipherMode"), "0");
    EXPECT_EQ(ProfileValue(wep.c_str(), "WEPKeyUse"), "2");
    EXPECT_EQ(ProfileValue(wep.c_str(), "WEPKey2Type"), "1");
    EXPECT_FALSE(ProfileValue(wep.c_str(), "WEPKey2").empty());
    EXPECT_EQ(ProfileValue(wep.c_str(), "WEPKey2").find("OakHillLibrar"), std::string::npos) << "stored protected";
    EXPECT_EQ(ProfileValue(open.c_str(), "AuthMode"), "0");
    EXPECT_EQ(ProfileValue(open.c_str(), "CipherMode"), "1");
    EXPECT_EQ(ProfileValue(open.c_str(), "WPAPSK"), "");
    EXPECT_TRUE(IsWindowVisible(g_pHideDlg->m_pMainDlg->m_pProfilePage->GetSafeHwnd())) << "the editor's OK shows the Profile page";
    h.Stop();
  });
}

}  // namespace
