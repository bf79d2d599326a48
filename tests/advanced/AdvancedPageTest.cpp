// The Advanced page in the running program: the modes it offers by what the adapter has, the
// country with its channel texts and region codes, start with Windows, and the stored mode
// and 40 MHz choice kept as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "advanced/Autostart.h"
#include "advanced/CPageAdvanceDlg.h"
#include "controller/CoreGlobals.h"
#include "platform/user/UserSeams.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "sim/driver/Drivers.h"
#include "sim/driver/RequestLog.h"
#include "tests/advanced/AdvancedMachine.h"
#include "tests/support/CaseName.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/RegistryValues.h"
#include "tests/support/Scenarios.h"

using namespace advanced_test;
using testsupport::kAdapterDriverKey;
using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using testsupport::TextValue;

namespace {

using Bytes = std::vector<BYTE>;


// One adapter and the exact contents of its mode combo. The order of modes counts, because the
// test compares whole vectors.
struct ModeListCase {
  const char* name;
  bool aBand;
  std::vector<std::string> modes;
};
// GoogleTest finds this overload through the argument's type and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const ModeListCase& c, std::ostream* os) { *os << c.name; }

class ModeList : public ::testing::TestWithParam<ModeListCase> {};

TEST_P(ModeList, OffersWhatTheAdapterHas) {
  const ModeListCase c = GetParam();
  // The case is captured by value, so the body keeps its own copy and does not have to ask for the
  // parameter again.
  RunInFreshProcess([c] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    // The scenario has to be changed before the harness is built from it.
    if (!c.aBand) WithoutABand(scenario);
    ProgramHarness h(scenario);
    h.Start();
    OpenAdvancedPage(h);
    EXPECT_EQ(Items(h, IDC_ADV_MODE), c.modes);
    // What the page shows after start: mode, country with its channels, start with Windows.
    for (int id : {IDC_ADV_MODE, IDC_ADV_COUNTRY, IDC_ADV_BG_CHANNELS, IDC_ADV_AUTOSTART, IDC_ADV_APPLY}) {
      EXPECT_TRUE(Visible(id)) << id;
    }
    for (int id : {IDC_ADV_BG_REGION, IDC_ADV_PROTECTION, IDC_ADV_TX_RATE, IDC_ADV_CCX, IDC_ADV_TCP_WINDOW,
                   IDC_ADV_HT_GROUP, IDC_ADV_HT_MCS, IDC_ADV_WMM_ENABLE}) {
      EXPECT_FALSE(Visible(id)) << id;
    }
    // The 5 GHz region combo stays hidden in both cases, even when the adapter has that band.
    EXPECT_EQ(Visible(IDC_ADV_A_REGION), false);
    if (!c.aBand) {
      EXPECT_FALSE(Visible(IDC_ADV_A_CHANNELS_LABEL)) << "no 5 GHz, no 11 A >>";
    }
    // The text is compared, not the index, because the same stored mode sits at different places:
    // index 4 in the six-entry list and index 2 in the three-entry one.
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_ADV_MODE), "802.11 B/G/N mix") << "the stored mode 9";
    EXPECT_EQ(Items(h, IDC_ADV_COUNTRY).size(), 99u);
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_ADV_COUNTRY), "United Kingdom") << "no stored country index";
    h.Stop();
  });
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, ModeList,
    ::testing::Values(ModeListCase{"FiveGigahertzAnd11n",
                                   true,
                                   {"802.11 B/G mix", "802.11 B only", "802.11 A only", "802.11 A/B/G mix",
                                    "802.11 B/G/N mix", "802.11 A/B/G/N mix"}},
                      ModeListCase{"TwoPointFourOnly", false, {"802.11 B/G mix", "802.11 B only", "802.11 B/G/N mix"}}),
    testsupport::PrintedCaseName());

// A mode and a country to pick, with what the page must hold afterwards. Region code 0 is a real
// code (HongKong expects it for 5 GHz), so -1 marks a code the pick must not touch.
struct CountryCase {
  const char* mode;
  const char* country;
  int bgCode;  // -1: left as loaded
  int aCode;
  const char* bgText;  // nullptr: hidden
  const char* aText;
};
void PrintTo(const CountryCase& c, std::ostream* os) { *os << c.mode << " " << c.country; }

class CountryChoice : public ::testing::TestWithParam<CountryCase> {};

TEST_P(CountryChoice, SetsThePendingCodesAndShowsTheirChannels) {
  const CountryCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    OpenAdvancedPage(h);
    // The driver key holds 1 and 7.
    ASSERT_TRUE(Pick(h, IDC_ADV_MODE, c.mode));
    // Read after the mode pick and before the country pick, so a code expected to stay is measured
    // against the country pick alone. For Japan in B/G mix the B/G code must become 5 while the 5
    // GHz code must still equal aBefore.
    const int bgBefore = Page()->m_nPendingBgRegion;
    const int aBefore = Page()->m_nPendingARegion;
    ASSERT_TRUE(Pick(h, IDC_ADV_COUNTRY, c.country));
    EXPECT_EQ(Page()->m_nPendingBgRegion, c.bgCode < 0 ? bgBefore : c.bgCode);
    EXPECT_EQ(Page()->m_nPendingARegion, c.aCode < 0 ? aBefore : c.aCode);
    // The global name follows the pick at once; nothing in this test clicks Apply.
    EXPECT_EQ(std::string(g_strCountryName), c.country);
    if (c.bgText != nullptr) {
      EXPECT_TRUE(Visible(IDC_ADV_BG_CHANNELS));
      EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_ADV_BG_CHANNELS), c.bgText);
    } else {
      EXPECT_FALSE(Visible(IDC_ADV_BG_CHANNELS));
    }
    if (c.aText != nullptr) {
      EXPECT_TRUE(Visible(IDC_ADV_A_CHANNELS));
      EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_ADV_A_CHANNELS), c.aText);
    } else {
      EXPECT_FALSE(Visible(IDC_ADV_A_CHANNELS));
    }
    h.Stop();
  });
}

// A mode without one of the bands pairs -1 with a null text for that band: its code stays and its
// channel text is hidden. The A/B/G and A/B/G/N rows check both bands together. The line break in
// Portugal's 5 GHz text is part of the expected string.
INSTANTIATE_TEST_SUITE_P(
    Examples, CountryChoice,
    ::testing::Values(CountryCase{"802.11 B/G mix", "Japan", 5, -1, "CH1,2,3,4,5,6,7,8,9,10,11,12,13,14", nullptr},
                      CountryCase{"802.11 A only", "Greenland", -1, 7, nullptr, "No been Verified"},
                      CountryCase{"802.11 A/B/G mix", "HongKong", 1, 0, "CH1,2,3,4,5,6,7,8,9,10,11,12,13",
                                  "CH36,40,44,48,52,56,60,64,149,153,157,161,165"},
                      CountryCase{"802.11 A/B/G/N mix", "Portugal", 0, 1, "CH1,2,3,4,5,6,7,8,9,10,11",
                                  "CH36,40,44,48,52,56,60,64,100,104,108,\n112,116,120,124,128,132,136,140"},
                      CountryCase{"802.11 B/G/N mix", "United States", 0, -1, "CH1,2,3,4,5,6,7,8,9,10,11", nullptr}),
    testsupport::PrintedCaseName());

// What the driver key holds comes into the page when it opens: the CCX word's choices, TX
// burst and B/G protection; a negative TX rate index is the first rate.
TEST(AdvancedLoad, BringsTheStoredCcxBurstAndProtectionIntoThePage) {
  RunInFreshProcess([] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    // This is a reference into the scenario, so the values set through it are in the scenario the
    // harness receives below.
    nlohmann::json& key = testsupport::AdapterDevice(scenario)["driverKey"];
    key["TXBurst"] = "1";
    key["BGProtection"] = "2";
    key["TransRate"] = "-3";
    // CCX on with CCKM and radio measurements, roaming at -75 dBm, 250 ms off channel.
    key["CCX2Control"] = 0x00FA4B07;
    ProgramHarness h(scenario);
    h.Start();
    OpenAdvancedPage(h);
    EXPECT_TRUE(Checked(h, IDC_ADV_CCX));
    EXPECT_TRUE(Checked(h, IDC_ADV_CCKM));
    // The threshold comes from the 0x4B byte of the CCX word: 0x4B is 75, held without a sign and
    // negated for the page.
    EXPECT_EQ(Page()->m_nRoamingThreshold, -75);
    EXPECT_TRUE(Checked(h, IDC_ADV_TX_BURST));
    EXPECT_EQ(Page()->m_nBgProtection, 2);
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_ADV_PROTECTION), "OFF");
    EXPECT_EQ(Page()->m_nTxRateIndex, 0);
    // The combo is checked as well as the member: CB_GETCURSEL gives -1 when nothing is selected,
    // so 0 proves the first rate is really chosen.
    EXPECT_EQ(h.Send(GetDlgItem(PageWnd(), IDC_ADV_TX_RATE), CB_GETCURSEL), 0);
    h.Stop();
  });
}

TEST(WmmRadios, SwitchWmmInTheDriverKeyAndAtTheDriverThenReassociate) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    OpenAdvancedPage(h);
    // The driver's own link is up on the home network.
    const std::string home = "Lindqvist-Home";
    sim::Drivers::get().adapter()->update([&](sim::AdapterState& s) {
      s.linkState = 0;
      s.station.ssidLength = static_cast<std::uint32_t>(home.size());
      std::copy(home.begin(), home.end(), s.station.ssid.begin());
    });
    // One failure is armed, and only after the page is open, so that requests made during start-up
    // cannot use it up before the click.
    sim::Drivers::get().adapter()->faults().failNext(OID_VENDOR2_APSD_FLAGS, 1, ERROR_GEN_FAILURE);
    // Cleared right before the click, so Sets() returns only what the click caused.
    ClearLog();
    Click(h, IDC_ADV_WMM_DISABLE);
    EXPECT_FALSE(g_bAdvWmmOn);
    EXPECT_EQ(TextValue(kAdapterDriverKey, "WMMCapable"), "0");
    EXPECT_EQ(TextValue(kAdapterDriverKey, "APSDCapable"), "0");
    EXPECT_EQ(TextValue(kAdapterDriverKey, "DLSCapable"), "0");
    // Both vectors are filled in step: the data at an index belongs to the request at the same
    // index of order.
    std::vector<ULONG> order;
    std::vector<Bytes> data;
    for (const sim::RequestRecord& r : Sets()) {
      order.push_back(r.oid);
      data.push_back(r.data);
    }
    // The driver did not report its APSD flags, so they are not set from a guess.
    EXPECT_EQ(std::find(order.begin(), order.end(), OID_VENDOR2_APSD_FLAGS_SET), order.end());
    // Gives the position of the first such request, or order.size() when there is none. A
    // comparison with the size is therefore a presence check, and it must come before the position
    // is used as an index into data.
    const auto at = [&](ULONG oid) { return std::find(order.begin(), order.end(), oid) - order.begin(); };
    ASSERT_LT(at(OID_VENDOR2_WMM_SWITCH_SET), static_cast<long>(order.size()));
    EXPECT_EQ(data[static_cast<std::size_t>(at(OID_VENDOR2_WMM_SWITCH_SET))], (Bytes{0}));
    // This also proves the DLS set was sent, since a missing one would have position order.size().
    EXPECT_LT(at(OID_VENDOR2_DLS_ENABLE_SET), at(OID_VENDOR2_WMM_SWITCH_SET));
    // Then the adapter re-associates with the SSID it is on.
    const long disassociate = at(OID_802_11_DISASSOCIATE_CODE | kOidSetMarker);
    const long ssid = at(OID_802_11_SSID_CODE | kOidSetMarker);
    ASSERT_LT(ssid, static_cast<long>(order.size()));
    EXPECT_LT(at(OID_VENDOR2_WMM_SWITCH_SET), disassociate);
    EXPECT_LT(disassociate, ssid);
    const Bytes& record = data[static_cast<std::size_t>(ssid)];
    // The record is a 4-byte length followed by 32 bytes for the SSID. The length is little-endian
    // and at most 32, so its first byte is enough: here 14, which makes the name bytes 4 to 17.
    ASSERT_EQ(record.size(), 36u);
    EXPECT_EQ(std::string(record.begin() + 4, record.begin() + 4 + record[0]), "Lindqvist-Home");

    // Without a link there is no SSID to re-associate with, and none is made up.
    sim::Drivers::get().adapter()->update([](sim::AdapterState& s) { s.linkState = 1; });
    ClearLog();
    Click(h, IDC_ADV_WMM_ENABLE);
    EXPECT_TRUE(g_bAdvWmmOn);
    EXPECT_EQ(TextValue(kAdapterDriverKey, "WMMCapable"), "1");
    // The 0 is left over from the disable click above.
    EXPECT_EQ(TextValue(kAdapterDriverKey, "APSDCapable"), "0") << "switching on writes only WMMCapable";
    for (const sim::RequestRecord& r : Sets()) {
      EXPECT_NE(r.oid, OID_802_11_DISASSOCIATE_CODE | kOidSetMarker);
      EXPECT_NE(r.oid, OID_802_11_SSID_CODE | kOidSetMarker);
    }
    h.Stop();
  });
}

TEST(StartWithWindows, TheCheckWritesAndRemovesTheRunValue) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    OpenAdvancedPage(h);
    EXPECT_FALSE(Checked(h, IDC_ADV_AUTOSTART));
    // The check takes effect on the click itself, without Apply; the second click below undoes it.
    Click(h, IDC_ADV_AUTOSTART);
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(NULL, exe, sizeof exe);
    EXPECT_EQ(TextValue(kRunKeyPath, kRunValueName), "\"" + std::string(exe) + "\"");
    EXPECT_TRUE(IsAutostartEnabled());
    Click(h, IDC_ADV_AUTOSTART);
    // Unchecking must delete the value; an empty string left behind would fail here.
    EXPECT_EQ(TextValue(kRunKeyPath, kRunValueName), std::nullopt);
    EXPECT_EQ(plat::ActiveMessageBox(), nullptr);
    h.Stop();
  });
}

TEST(StartWithWindows, AValueTooLongForItsBufferCountsAsAbsent) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    HKEY key = NULL;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunKeyPath, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    // The quoted path is 156 characters, 157 bytes with the terminator that a REG_SZ size
    // includes. It is written before Start(), so it is already there when the program first looks.
    const std::string longPath = "\"C:\\" + std::string(140, 'x') + "\\skylet.exe\"";
    RegSetValueExA(key, kRunValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(longPath.c_str()),
                   static_cast<DWORD>(longPath.size() + 1));
    RegCloseKey(key);
    h.Start();
    OpenAdvancedPage(h);
    EXPECT_FALSE(Checked(h, IDC_ADV_AUTOSTART));
    h.Stop();
  });
}

TEST(StartWithWindows, AStandardUserIsToldTheValueCannotBeWritten) {
  RunInFreshProcess([] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    // The token belongs to the scenario, so it is set before the harness is built.
    testsupport::SetUserToken(scenario, "standard");
    ProgramHarness h(scenario);
    h.Start();
    // The start-up warning about the missing rights comes first.
    if (HWND warning = FindWindowA(nullptr, "Skylet")) h.Post(warning, WM_COMMAND, IDOK);
    OpenAdvancedPage(h);
    // Posted, because a sent BM_CLICK would not return until the message box it opens is closed.
    h.Post(GetDlgItem(PageWnd(), IDC_ADV_AUTOSTART), BM_CLICK);
    HWND box = plat::ActiveMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(h.DlgItemText(box, plat::kMessageBoxTextId), "System parameter Error,didn't Start-Up With OS!");
    // The box is dismissed before the harness stops, so the program is not left waiting in it.
    h.Post(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(TextValue(kRunKeyPath, kRunValueName), std::nullopt);
    h.Stop();
  });
}

}  // namespace
