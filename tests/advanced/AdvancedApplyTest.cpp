// APPLY on the Advanced page in the running program: the driver-key values in the order they
// are written, the driver requests in the order they are sent and byte for byte, rates by mode
// and TX-rate choice, the CCX word, the TCP window tuning, and the connection taken down and
// made again after a mode change.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "advanced/CPageAdvanceDlg.h"
#include "advanced/TcpWindowTuning.h"
#include "controller/CoreGlobals.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "platform/user/UserSeams.h"
#include "sim/driver/Drivers.h"
#include "tests/advanced/AdvancedMachine.h"
#include "tests/applyconfig/ApplyMachine.h"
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

// SetsOf compares the whole request code, so these constants carry kOidSetMarker exactly where the
// logged set carries it. The CCX and TX block codes are used without the marker. A constant with
// the wrong form matches no record, and a check for an empty result would then pass for the wrong
// reason.
constexpr ULONG kModeSet = OID_VENDOR_WIRELESS_MODE | kOidSetMarker;
constexpr ULONG kHtPhySet = OID_VENDOR_HT_PHY_MODE | kOidSetMarker;
constexpr ULONG kCcxSet = OID_VENDOR2_CCX_CONTROL_SET;
constexpr ULONG kTxBlockSet = OID_VENDOR2_TX_CONFIG_SET;
constexpr ULONG kRegionSet = OID_VENDOR_COUNTRY_REGION | kOidSetMarker;
constexpr ULONG kDesiredRatesSet = OID_802_11_DESIRED_RATES_CODE | kOidSetMarker;
constexpr ULONG kSupportedRatesSet = OID_VENDOR2_SUPPORTED_RATES_SET | kOidSetMarker;

// The list serves three purposes: the values deleted before APPLY, the filter given to Ordered,
// and the expected creation order itself. Reordering it therefore changes what the first test
// demands, and a name left out is neither deleted nor checked.
const std::vector<std::string> kApplyValues = {"ShowAuthStatus", "WirelessMode", "TXBurst",      "BGProtection",
                                               "CountryRegion",  "CountryRegionABand", "CountryIndex", "AdhocOfdm",
                                               "TransRate",      "CCX2Control",  "TransmitSetting"};

const applyconfig_test::KeyValues kHome = {{"SSID", "Lindqvist-Home"}, {"NetworkType", "1"}, {"AuthMode", "7"},
                                           {"CipherMode", "6"}, {"WPAPSK", "amber-lantern-42"}};

// Needs a started harness. The configuration is stored first because the reapply is what makes the
// program take it up, and the advance leaves time for the connection to complete before a caller
// looks at it.
void ConnectHome(ProgramHarness& h) {
  applyconfig_test::WriteConfig(kHome);
  applyconfig_test::Reapply(h);
  h.Advance(4000);
}

// Little-endian bytes of a request's DWORD payload: 0x0701 becomes 01 07 00 00.
Bytes Dword(DWORD v) { return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)}; }

// Keeps the log's order, so with a code sent twice, such as the CCX word, index 0 is the earlier
// set.
std::vector<sim::RequestRecord> SetsOf(ULONG oid) {
  std::vector<sim::RequestRecord> out;
  for (const sim::RequestRecord& r : Sets()) {
    if (r.oid == oid) out.push_back(r);
  }
  return out;
}

// Walks names, not wanted, so the result has the order found in the registry. Walking wanted
// instead would return the expected order whatever the program did. Other values of the driver key
// drop out.
std::vector<std::string> Ordered(const std::vector<std::string>& names, const std::vector<std::string>& wanted) {
  std::vector<std::string> out;
  for (const std::string& n : names) {
    if (std::find(wanted.begin(), wanted.end(), n) != wanted.end()) out.push_back(n);
  }
  return out;
}

// The order of writes and sends is the subject here. The checks go from the registry values to the
// sequence of request codes, then to the payload of each request, and end with a second APPLY that
// has nothing new for the TX block.
TEST(AdvancedApply, WritesTheDriverKeyThenSetsTheDriverInTheirOrder) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    OpenAdvancedPage(h);
    // Deleted after the page has loaded, so the page still holds its choices, while each value has
    // to be created anew by this APPLY. Without the deletion, values that existed before would
    // keep their old places in the list.
    DeleteValues(kAdapterDriverKey, kApplyValues);
    h.Send(PageWnd(), WM_COMMAND, ID_BG_PROTECTION_ON);
    // A copy taken before APPLY, because the words the page leaves alone are compared below with
    // what the driver held at this point.
    const auto driverBlock = sim::Drivers::get().adapter()->state().txConfig;
    ClearLog();
    Click(h, IDC_ADV_APPLY);

    // Values are listed in the order they were created.
    EXPECT_EQ(Ordered(ValueNames(kAdapterDriverKey), kApplyValues), kApplyValues);
    EXPECT_EQ(TextValue(kAdapterDriverKey, "WirelessMode"), "9");
    EXPECT_EQ(TextValue(kAdapterDriverKey, "CountryRegion"), "1") << "United Kingdom";
    EXPECT_EQ(TextValue(kAdapterDriverKey, "CountryRegionABand"), "7") << "as loaded";
    EXPECT_EQ(TextValue(kAdapterDriverKey, "CountryIndex"), "91");
    EXPECT_EQ(TextValue(kAdapterDriverKey, "AdhocOfdm"), "9");
    EXPECT_EQ(TextValue(kAdapterDriverKey, "TransRate"), "0");
    EXPECT_EQ(TextValue(kAdapterDriverKey, "BGProtection"), "1");
    EXPECT_EQ(DwordValue(kAdapterDriverKey, "CCX2Control"), 0x00FA4600u);
    EXPECT_EQ(DwordValue(kAdapterDriverKey, "TransmitSetting"), 0xBA19u) << "the HT defaults for mode 9";
    EXPECT_EQ(g_TransmitSetting, 0xBA19u);

    // Only the codes are compared first, as a prefix: the first seven sets must match one for one,
    // and anything later is searched without regard to position. The CCX code stands in the list
    // twice because it is sent both early and at the end.
    std::vector<ULONG> order;
    for (const sim::RequestRecord& r : Sets()) order.push_back(r.oid);
    const std::vector<ULONG> expected = {kModeSet,   kHtPhySet,        kCcxSet, kTxBlockSet,
                                         kRegionSet, kDesiredRatesSet, kCcxSet};
    // Must come before the prefix is cut, since the iterator range and the indexes up to sets[6]
    // further down need at least seven records.
    ASSERT_GE(order.size(), expected.size());
    EXPECT_EQ(std::vector<ULONG>(order.begin(), order.begin() + static_cast<long>(expected.size())), expected);
    // An HT mode then switches WMM on at the driver.
    const std::vector<ULONG> rest(order.begin() + static_cast<long>(expected.size()), order.end());
    EXPECT_NE(std::find(rest.begin(), rest.end(), OID_VENDOR2_WMM_SWITCH_SET), rest.end());
    EXPECT_EQ(std::find(order.begin(), order.end(), kSupportedRatesSet), order.end()) << "HT modes set desired rates only";
    EXPECT_EQ(TextValue(kAdapterDriverKey, "WMMCapable"), "1");
    EXPECT_EQ(TextValue(kAdapterDriverKey, "APSDCapable"), "0");

    const std::vector<sim::RequestRecord> sets = Sets();
    EXPECT_EQ(sets[0].data, Dword(9));
    // The leading 9 is the mode again, and the 33 in the eighth byte is the same Auto MCS number
    // that TransmitSetting carries in bits 4 to 10.
    EXPECT_EQ(sets[1].data, (Bytes{9, 0, 0, 0, 2, 0, 0, 33, 1, 1, 1, 0}));
    // Words 0, 2, 4 and 6 are the page's; the others stay as the driver reported them.
    const Bytes block = sets[3].data;
    ASSERT_EQ(block.size(), 32u);
    // Reads the low two bytes of the i-th four-byte word, so word(2) is block[8] plus block[9]
    // shifted up by 8. The size check before it keeps index 7, bytes 28 and 29, inside the 32-byte
    // block.
    const auto word = [&](int i) { return DWORD(block[4 * i]) | DWORD(block[4 * i + 1]) << 8; };
    EXPECT_EQ(word(0), 0u);
    EXPECT_EQ(word(2), 1u) << "protection ON";
    EXPECT_EQ(word(4), 9u) << "the ad hoc mode code of mode 9";
    EXPECT_EQ(word(6), 0u);
    for (int i : {1, 3, 5, 7}) EXPECT_EQ(word(i), driverBlock[static_cast<std::size_t>(i)]) << "word " << i;
    // Both region values travel in one DWORD: CountryRegion 1 in the low byte and
    // CountryRegionABand 7 in the next one give 0x0701.
    EXPECT_EQ(sets[4].data, Dword(0x0701));
    // Rates are in units of 500 kbit/s, so 108 is 54 Mbps and 11 is 5.5 Mbps. With the rate on
    // Auto the eight entries run from the fastest down to 1 Mbps.
    EXPECT_EQ(sets[5].data, (Bytes{108, 96, 72, 48, 22, 11, 4, 2}));
    EXPECT_EQ(sets[6].data, Dword(0x00FA4600));
    // The program's global copy has to equal what was sent, byte for byte.
    EXPECT_EQ(std::vector<BYTE>(g_TxConfigBlock, g_TxConfigBlock + 32), block);

    // The same choices again: the driver's block already holds them.
    ClearLog();
    // The log was emptied just before, so a TX block found now could only come from this second
    // click.
    Click(h, IDC_ADV_APPLY);
    EXPECT_TRUE(SetsOf(kTxBlockSet).empty());
    h.Stop();
  });
}

// The two records are built on what the driver reports: APPLY reads them, changes its own fields
// and sends them back. When the reading fails there is nothing to build on, so no set may follow,
// while the independent requests still go out.
TEST(AdvancedApply, RecordsTheDriverDidNotReportAreNotSet) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    OpenAdvancedPage(h);
    auto driver = sim::Drivers::get().adapter();
    // Armed once the page is open, so that the failure meets the query APPLY makes and is not used
    // up by the page's loading. The code has no set marker because it is the query that fails, and
    // the count of 1 lets later queries succeed.
    driver->faults().failNext(OID_VENDOR_HT_PHY_MODE, 1, ERROR_GEN_FAILURE);
    driver->faults().failNext(OID_VENDOR2_TX_CONFIG, 1, ERROR_GEN_FAILURE);
    ClearLog();
    Click(h, IDC_ADV_APPLY);
    EXPECT_TRUE(SetsOf(kHtPhySet).empty());
    EXPECT_TRUE(SetsOf(kTxBlockSet).empty());
    EXPECT_EQ(SetsOf(kModeSet).size(), 1u) << "the rest is applied";
    EXPECT_EQ(SetsOf(kRegionSet).size(), 1u);
    h.Stop();
  });
}

// One mode with its rate choices and all they lead to. transRate is the stored position in the
// rate list, with Auto at 0, and mcsBits is what TransmitSetting holds in bits 4 to 10, where 33
// stands for Auto.
struct RateCase {
  const char* mode;
  const char* txRate;  // nullptr: Auto
  const char* mcs;     // nullptr: Auto
  Bytes desired;
  Bytes supported;  // empty: not sent
  const char* transRate;
  int mcsBits;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the same namespace
// as the case type. The same holds for the other PrintTo functions below.
void PrintTo(const RateCase& c, std::ostream* os) {
  *os << c.mode << " " << (c.txRate ? c.txRate : "Auto") << " MCS " << (c.mcs ? c.mcs : "Auto");
}

// Builds the 26-byte record: a count at byte 0 with room for 12 rates after it, then a second
// count at byte 13 with room for 12 more. Neither list may exceed 12, or it would run into the
// next part or past the end. For B only, byte 0 is 4, bytes 1 to 4 hold the rates and byte 13 is
// 0.
Bytes Supported(Bytes rates, Bytes extended) {
  Bytes record(26, 0);
  record[0] = static_cast<BYTE>(rates.size());
  std::copy(rates.begin(), rates.end(), record.begin() + 1);
  record[13] = static_cast<BYTE>(extended.size());
  std::copy(extended.begin(), extended.end(), record.begin() + 14);
  return record;
}

class ApplyRates : public ::testing::TestWithParam<RateCase> {};

// The mode is picked first because the rate list depends on it; a rate chosen earlier could be
// missing from the new list or be reset. A null choice leaves the combo as the page set it.
TEST_P(ApplyRates, FollowTheModeAndTheChoice) {
  const RateCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    OpenAdvancedPage(h);
    ASSERT_TRUE(Pick(h, IDC_ADV_MODE, c.mode));
    if (c.txRate != nullptr) {
      ASSERT_TRUE(Pick(h, IDC_ADV_TX_RATE, c.txRate));
    }
    if (c.mcs != nullptr) {
      ASSERT_TRUE(Pick(h, IDC_ADV_HT_MCS, c.mcs));
    }
    ClearLog();
    Click(h, IDC_ADV_APPLY);
    const auto desired = SetsOf(kDesiredRatesSet);
    // Asserted before desired[0] is read, and it also rules out a second set of the same request.
    ASSERT_EQ(desired.size(), 1u);
    EXPECT_EQ(desired[0].data, c.desired);
    const auto supported = SetsOf(kSupportedRatesSet);
    if (c.supported.empty()) {
      EXPECT_TRUE(supported.empty());
    } else {
      ASSERT_EQ(supported.size(), 1u);
      EXPECT_EQ(supported[0].data, c.supported);
    }
    EXPECT_EQ(TextValue(kAdapterDriverKey, "TransRate"), c.transRate);
    const auto setting = DwordValue(kAdapterDriverKey, "TransmitSetting");
    ASSERT_TRUE(setting.has_value());
    // Shifts the MCS field down and keeps seven bits. The default 0xBA19 gives 0xBA1 after the
    // shift, and 0xBA1 & 0x7F is 0x21, or 33.
    EXPECT_EQ(static_cast<int>((*setting >> 4) & 0x7F), c.mcsBits);
    h.Stop();
  });
}

// In the supported rates bit 7 marks a basic rate: 0x8B is 0x80 plus 11, a basic 5.5 Mbps, while
// 0x6C is 108, a plain 54 Mbps. The TransRate numbers follow each mode's own list, so 54 Mbps is 8
// in A only, and 6 Mbps is 5 in A/B/G because four B rates precede it. A chosen MCS leaves
// TransRate at 0 and shows in the MCS bits instead.
INSTANTIATE_TEST_SUITE_P(
    Modes, ApplyRates,
    ::testing::Values(
        RateCase{"802.11 B only", "5.5 Mbps", nullptr, {11, 0, 0, 0, 0, 0, 0, 0},
                 Supported({0x82, 0x84, 0x8B, 0x96}, {}), "3", 33},
        RateCase{"802.11 B/G mix", nullptr, nullptr, {108, 96, 72, 48, 22, 11, 4, 2},
                 Supported({0x82, 0x84, 0x8B, 0x96, 0x12, 0x24, 0x48, 0x6C}, {0x8C, 0x98, 0xB0, 0x60}), "0", 33},
        RateCase{"802.11 A only", "54 Mbps", nullptr, {108, 0, 0, 0, 0, 0, 0, 0},
                 Supported({0x8C, 0x12, 0x98, 0x24, 0xB0, 0x48, 0x60, 0x6C}, {}), "8", 33},
        RateCase{"802.11 A/B/G mix", "6 Mbps", nullptr, {12, 0, 0, 0, 0, 0, 0, 0},
                 Supported({0x82, 0x84, 0x8B, 0x96, 0x12, 0x24, 0x48, 0x6C}, {0x8C, 0x98, 0xB0, 0x60}), "5", 33},
        RateCase{"802.11 B/G/N mix", nullptr, "7", {108, 0, 0, 0, 0, 0, 0, 0}, {}, "0", 7},
        RateCase{"802.11 A/B/G/N mix", nullptr, nullptr, {108, 96, 72, 48, 22, 11, 4, 2}, {}, "0", 33}),
    testsupport::PrintedCaseName());

// Index 7 has no place in the B-only list, whose last index is 4, so the choice has to fall back
// to Auto at index 0. The page must show both resets as soon as the mode is picked, before APPLY;
// the stored zeros then confirm that the reset choices are what is written.
TEST(AdvancedApply, SwitchingToBOnlyResetsAFasterRateAndTheProtection) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    OpenAdvancedPage(h);
    ASSERT_TRUE(Pick(h, IDC_ADV_MODE, "802.11 B/G mix"));
    ASSERT_TRUE(Pick(h, IDC_ADV_TX_RATE, "12 Mbps"));  // index 7
    h.Send(PageWnd(), WM_COMMAND, ID_BG_PROTECTION_ON);
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_ADV_PROTECTION), "ON");
    ASSERT_TRUE(Pick(h, IDC_ADV_MODE, "802.11 B only"));
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_ADV_TX_RATE), "Auto");
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_ADV_PROTECTION), "AUTO");
    EXPECT_EQ(Items(h, IDC_ADV_TX_RATE), (std::vector<std::string>{"Auto", "1 Mbps", "2 Mbps", "5.5 Mbps", "11 Mbps"}));
    Click(h, IDC_ADV_APPLY);
    EXPECT_EQ(TextValue(kAdapterDriverKey, "TransRate"), "0");
    EXPECT_EQ(TextValue(kAdapterDriverKey, "BGProtection"), "0");
    h.Stop();
  });
}

// clicks are check box ids pressed in order, and a null threshold leaves the edit field as loaded.
// word is expected both in the registry and in the two requests.
struct CcxCase {
  const char* name;
  std::vector<int> clicks;
  const char* threshold;
  DWORD word;
};
void PrintTo(const CcxCase& c, std::ostream* os) { *os << c.name; }

class ApplyCcx : public ::testing::TestWithParam<CcxCase> {};

TEST_P(ApplyCcx, StoresAndSendsTheWord) {
  const CcxCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    OpenAdvancedPage(h);
    // Order matters: turning CCX on also checks its companions, so a companion's click after it
    // turns that one off again.
    for (int id : c.clicks) Click(h, id);
    if (c.threshold != nullptr) h.Send(GetDlgItem(PageWnd(), IDC_ADV_ROAMING_THRESHOLD), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.threshold));
    ClearLog();
    Click(h, IDC_ADV_APPLY);
    EXPECT_EQ(DwordValue(kAdapterDriverKey, "CCX2Control"), c.word);
    const auto sent = SetsOf(kCcxSet);
    ASSERT_EQ(sent.size(), 2u) << "the stored word, then the page's own";
    EXPECT_EQ(sent[0].data, Dword(c.word));
    EXPECT_EQ(sent[1].data, Dword(c.word));
    h.Stop();
  });
}

// The second-lowest byte holds the threshold without its sign: -75 gives 0x4B, and the loaded
// value gives 0x46, or 70. Fast roaming adds 0x20. CCX with its companions fills the low five
// bits, 0x1F, and switching radio measurements off clears two of them, 0x0C, which leaves 0x13.
INSTANTIATE_TEST_SUITE_P(
    Examples, ApplyCcx,
    ::testing::Values(CcxCase{"FastRoamingAtMinus75", {IDC_ADV_FAST_ROAMING}, "-75", 0x00FA4B20},
                      // CCX on turns on its four companions.
                      CcxCase{"CcxOn", {IDC_ADV_CCX}, nullptr, 0x00FA461F},
                      CcxCase{"CcxOnWithoutRadioMeasurements", {IDC_ADV_CCX, IDC_ADV_RADIO_MEASURE}, nullptr, 0x00FA4613}),
    testsupport::PrintedCaseName());

// The limits are checked before anything is stored or sent, so one bad field must leave the
// registry and the driver untouched. The values are deleted first so that a single write would
// show.
TEST(AdvancedApply, OutOfRangeRoamingOrLimitDoesNothingAtAll) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    OpenAdvancedPage(h);
    DeleteValues(kAdapterDriverKey, kApplyValues);
    h.Send(GetDlgItem(PageWnd(), IDC_ADV_NON_SERVING_LIMIT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("2001"));
    ClearLog();
    // Posted rather than sent through Click: the message box runs inside the button's handler, and
    // a sent click would not return until somebody had answered the box.
    h.Post(GetDlgItem(PageWnd(), IDC_ADV_APPLY), BM_CLICK);
    // The exchange tells the range; APPLY then stops without a word of its own.
    HWND box = plat::ActiveMessageBox();
    ASSERT_NE(box, nullptr);
    h.Post(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(plat::ActiveMessageBox(), nullptr);
    EXPECT_TRUE(Sets().empty());
    EXPECT_TRUE(Ordered(ValueNames(kAdapterDriverKey), kApplyValues).empty());
    h.Stop();
  });
}

// The counterpart of the mode-change tests below: with the mode unchanged, the region request goes
// out and the connection must stay up, without a disconnect in between.
TEST(AdvancedApply, ACountryAloneSetsTheRegionWithoutReconnecting) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    ConnectHome(h);
    // Created once the first connection stands, so that the notifications checked below belong to
    // what APPLY does.
    applyconfig_test::ServiceWatch service;
    ASSERT_EQ(service.ConnectedSsid(), std::optional<std::string>("Lindqvist-Home"));
    OpenAdvancedPage(h);
    ASSERT_TRUE(Pick(h, IDC_ADV_COUNTRY, "Japan"));
    ClearLog();
    Click(h, IDC_ADV_APPLY);
    h.Advance(6000);
    EXPECT_EQ(TextValue(kAdapterDriverKey, "CountryRegion"), "5");
    EXPECT_EQ(TextValue(kAdapterDriverKey, "CountryIndex"), "43");
    const auto region = SetsOf(kRegionSet);
    ASSERT_EQ(region.size(), 1u);
    // Japan changes the low byte to 5, while the 5 GHz region in the next byte keeps its 7.
    EXPECT_EQ(region[0].data, Dword(0x0705));
    EXPECT_TRUE(service.Times(wlan_notification_acm_disconnected).empty());
    EXPECT_EQ(service.ConnectedSsid(), std::optional<std::string>("Lindqvist-Home"));
    h.Stop();
  });
}

// The mode is stored by the time the click returns, but the reconnection needs time, so the
// service is looked at after the advance. Exactly one disconnect is allowed. Completion is checked
// as at least one, and the SSID at the end shows which network was joined.
TEST(AdvancedApply, AModeChangeTakesTheConnectionDownAndMakesItAgain) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    ConnectHome(h);
    applyconfig_test::ServiceWatch service;
    OpenAdvancedPage(h);
    ASSERT_TRUE(Pick(h, IDC_ADV_MODE, "802.11 B/G mix"));
    Click(h, IDC_ADV_APPLY);
    EXPECT_EQ(TextValue(kAdapterDriverKey, "WirelessMode"), "0");
    EXPECT_EQ(g_nWirelessMode, 0);
    h.Advance(6000);
    EXPECT_EQ(service.Times(wlan_notification_acm_disconnected).size(), 1u);
    EXPECT_GE(service.Times(wlan_notification_acm_connection_complete).size(), 1u);
    EXPECT_EQ(service.ConnectedSsid(), std::optional<std::string>("Lindqvist-Home")) << "reconnected by its profile";
    h.Stop();
  });
}

// A Native Wifi client beside the program's, as another tool on the machine would be, on the
// adapter's interface.
struct OtherClient {
  // Stays NULL when the service cannot be opened, which the tests assert against before using the
  // client. The guid is that of the first interface and stays all zero when none is listed.
  HANDLE handle = NULL;
  GUID guid{};
  OtherClient() {
    DWORD negotiated = 0;
    if (WlanOpenHandle(2, NULL, &negotiated, &handle) != 0) return;
    PWLAN_INTERFACE_INFO_LIST list = NULL;
    if (WlanEnumInterfaces(handle, NULL, &list) == 0 && list != NULL && list->dwNumberOfItems > 0) {
      guid = list->InterfaceInfo[0].InterfaceGuid;
    }
    if (list != NULL) WlanFreeMemory(list);
  }
  ~OtherClient() {
    if (handle != NULL) WlanCloseHandle(handle, NULL);
  }
  // The destructor closes the handle, so a copy would close it a second time.
  OtherClient(const OtherClient&) = delete;
  OtherClient& operator=(const OtherClient&) = delete;
};

// A connection the service made without a stored profile of the program's has no profile to
// make it again by: a mode change takes it down and leaves it down.
TEST(AdvancedApply, AModeChangeDoesNotRemakeAConnectionWithoutProfile) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    // Starts before the cafe connection is made. Nothing is connected at that moment, so the
    // single disconnect expected at the end is the one the mode change causes.
    applyconfig_test::ServiceWatch service;
    const OtherClient other;
    ASSERT_NE(other.handle, nullptr);
    HANDLE client = other.handle;
    const GUID guid = other.guid;
    DOT11_SSID ssid = {};
    const std::string cafe = "Bramble Cafe";
    // An SSID is counted bytes without a terminator: the length is 12 here, and ucSSID has room
    // for 32.
    ssid.uSSIDLength = static_cast<ULONG>(cafe.size());
    std::memcpy(ssid.ucSSID, cafe.data(), cafe.size());
    WLAN_CONNECTION_PARAMETERS parameters = {};
    // Discovery mode connects by SSID and BSS type without a stored profile, which is the state
    // this test needs.
    parameters.wlanConnectionMode = wlan_connection_mode_discovery_unsecure;
    parameters.strProfile = L"";
    parameters.pDot11Ssid = &ssid;
    parameters.dot11BssType = dot11_BSS_type_infrastructure;
    ASSERT_EQ(WlanConnect(client, &guid, &parameters, NULL), 0u);
    h.Advance(4000);
    ASSERT_EQ(service.ConnectedSsid(), std::optional<std::string>(cafe));

    OpenAdvancedPage(h);
    ASSERT_TRUE(Pick(h, IDC_ADV_MODE, "802.11 B/G mix"));
    Click(h, IDC_ADV_APPLY);
    h.Advance(6000);
    EXPECT_EQ(service.Times(wlan_notification_acm_disconnected).size(), 1u);
    // The time advanced is the same as in the test that does reconnect, so an attempt to come back
    // would have had its chance to show.
    EXPECT_EQ(service.ConnectedSsid(), std::nullopt);
    h.Stop();
  });
}

// A profile another tool stored, with a name longer than any the program makes of an SSID.
TEST(AdvancedApply, AModeChangeRemakesAConnectionByItsWholeProfileName) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    applyconfig_test::ServiceWatch service;
    const OtherClient other;
    ASSERT_NE(other.handle, nullptr);
    HANDLE client = other.handle;
    const GUID guid = other.guid;
    const std::wstring name = L"Bramble Cafe - the corner table by the window, kept by hand";
    // An SSID has at most 32 bytes, 33 with a terminator. The name has 59 characters, so a program
    // that kept it in an SSID-sized buffer would ask for a profile that does not exist and stay
    // disconnected.
    ASSERT_GT(name.size(), 33u);
    const std::wstring xml =
        L"<?xml version=\"1.0\"?>\n"
        L"<WLANProfile xmlns=\"http://www.microsoft.com/networking/WLAN/profile/v1\">"
        L"<name>" + name + L"</name>"
        L"<SSIDConfig><SSID><name>Bramble Cafe</name></SSID></SSIDConfig>"
        L"<connectionType>ESS</connectionType><connectionMode>manual</connectionMode>"
        L"<MSM><security><authEncryption><authentication>open</authentication><encryption>none</encryption>"
        L"<useOneX>false</useOneX></authEncryption></security></MSM></WLANProfile>";
    DWORD reason = 0;
    // Stored by the other client, with overwriting allowed. The reason code is printed on failure
    // because it tells what the service disliked in the XML.
    ASSERT_EQ(WlanSetProfile(client, &guid, 0, xml.c_str(), NULL, TRUE, NULL, &reason), 0u) << reason;
    WLAN_CONNECTION_PARAMETERS parameters = {};
    // The service takes the SSID from the named profile, so none is passed here. The profile name
    // becomes the only link between this connection and its remaking.
    parameters.wlanConnectionMode = wlan_connection_mode_profile;
    parameters.strProfile = name.c_str();
    parameters.dot11BssType = dot11_BSS_type_infrastructure;
    ASSERT_EQ(WlanConnect(client, &guid, &parameters, NULL), 0u);
    h.Advance(4000);
    ASSERT_EQ(service.ConnectedSsid(), std::optional<std::string>("Bramble Cafe"));

    OpenAdvancedPage(h);
    ASSERT_TRUE(Pick(h, IDC_ADV_MODE, "802.11 B/G mix"));
    Click(h, IDC_ADV_APPLY);
    h.Advance(6000);
    EXPECT_EQ(service.Times(wlan_notification_acm_disconnected).size(), 1u);
    EXPECT_EQ(service.ConnectedSsid(), std::optional<std::string>("Bramble Cafe"));
    h.Stop();
  });
}

// clicks counts presses of the check box before APPLY. values follows the order of the names array
// in the test, and nullopt means the value must be absent.
struct TcpCase {
  const char* name;
  bool presetByOthers;
  int clicks;
  std::vector<std::optional<DWORD>> values;  // TCPWindowSize, SackOpts, TcpMaxDupAcks, Tcp1323Opts
};
void PrintTo(const TcpCase& c, std::ostream* os) { *os << c.name; }

class TcpTuning : public ::testing::TestWithParam<TcpCase> {};

TEST_P(TcpTuning, TouchesTheTcpipValuesOnlyWhenTheUserChangesIt) {
  const TcpCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    // Written before the program starts, so that the page finds the values when it loads and shows
    // the box checked.
    if (c.presetByOthers) {
      WriteDword(kTcpipParametersPath, "TCPWindowSize", 131072);
      WriteDword(kTcpipParametersPath, "SackOpts", 0);
    }
    h.Start();
    OpenAdvancedPage(h);
    EXPECT_EQ(Checked(h, IDC_ADV_TCP_WINDOW), c.presetByOthers);
    for (int i = 0; i < c.clicks; ++i) Click(h, IDC_ADV_TCP_WINDOW);
    Click(h, IDC_ADV_APPLY);
    const char* names[] = {"TCPWindowSize", "SackOpts", "TcpMaxDupAcks", "Tcp1323Opts"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(DwordValue(kTcpipParametersPath, names[i]), c.values[i]) << names[i];
    h.Stop();
  });
}

// The preset 131072 differs from the tuning's own 65536 on purpose: a needless rewrite would show.
// Two clicks return the box to its loaded state and so count as no change, whereas one click on a
// checked box removes the values even though others wrote them.
INSTANTIATE_TEST_SUITE_P(
    Cases, TcpTuning,
    ::testing::Values(TcpCase{"UntouchedValuesOfOthersStay", true, 0, {131072u, 0u, std::nullopt, std::nullopt}},
                      TcpCase{"UntouchedAbsentValuesStayAbsent", false, 0, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
                      TcpCase{"TurnedOnWritesTheTuning", false, 1, {65536u, 1u, 2u, 1u}},
                      TcpCase{"TurnedOffDeletesThem", true, 1, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
                      TcpCase{"OnAndOffAgainIsNoChange", true, 2, {131072u, 0u, std::nullopt, std::nullopt}}),
    testsupport::PrintedCaseName());

struct StoredModeCase {
  const char* name;
  bool aBand;
  const char* stored;  // nullptr: no "WirelessMode"
  const char* written;
};
void PrintTo(const StoredModeCase& c, std::ostream* os) { *os << c.name; }

class StoredMode : public ::testing::TestWithParam<StoredModeCase> {};

// Only the country is picked, so APPLY writes a mode the user never touched. It has to be the
// stored one, even when the combo has no entry for it.
TEST_P(StoredMode, ThatTheListDoesNotOfferIsKept) {
  const StoredModeCase c = GetParam();
  RunInFreshProcess([c] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    if (!c.aBand) WithoutABand(scenario);
    nlohmann::json& key = testsupport::AdapterDevice(scenario)["driverKey"];
    if (c.stored != nullptr) {
      key["WirelessMode"] = c.stored;
    } else {
      // Erased, not left alone, because the default scenario may bring a mode of its own.
      key.erase("WirelessMode");
    }
    ProgramHarness h(scenario);
    h.Start();
    OpenAdvancedPage(h);
    ASSERT_TRUE(Pick(h, IDC_ADV_COUNTRY, "Germany"));
    Click(h, IDC_ADV_APPLY);
    EXPECT_EQ(TextValue(kAdapterDriverKey, "WirelessMode"), c.written);
    h.Stop();
  });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredMode,
    ::testing::Values(StoredModeCase{"GOnlyWithFiveGigahertz", true, "4", "4"},
                      StoredModeCase{"GOnlyWithoutFiveGigahertz", false, "4", "4"},
                      // Without a stored mode the adapter's own (the A/B/G/N mix folded onto 2.4 GHz).
                      StoredModeCase{"NoneWithoutFiveGigahertz", false, nullptr, "9"},
                      StoredModeCase{"NoneWithFiveGigahertz", true, nullptr, "5"}),
    testsupport::PrintedCaseName());

struct FortyCase {
  const char* name;
  DWORD stored;
  const char* eepromGates;  // word 0x36
  DWORD bandwidthBit;
};
void PrintTo(const FortyCase& c, std::ostream* os) { *os << c.name; }

class FortyMHz : public ::testing::TestWithParam<FortyCase> {};

// Bit 11 of TransmitSetting is the 40 MHz choice. Loading the page and applying an unrelated
// country must neither lose it nor switch it on, unless the EEPROM word forbids it.
TEST_P(FortyMHz, StoredChoiceSurvivesShowingAndApplying) {
  const FortyCase c = GetParam();
  RunInFreshProcess([c] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    scenario["adapter"]["eeprom"]["0x36"] = c.eepromGates;
    testsupport::AdapterDevice(scenario)["driverKey"]["TransmitSetting"] = c.stored;
    ProgramHarness h(scenario);
    h.Start();
    OpenAdvancedPage(h);
    ASSERT_TRUE(Pick(h, IDC_ADV_COUNTRY, "United States"));
    Click(h, IDC_ADV_APPLY);
    const auto setting = DwordValue(kAdapterDriverKey, "TransmitSetting");
    ASSERT_TRUE(setting.has_value());
    // 0xBA19 shifted right by 11 is 23, which is odd, so the bit is set; 0xB219 gives 22, so it is
    // clear.
    EXPECT_EQ((*setting >> 11) & 1, c.bandwidthBit) << std::hex << *setting;
    h.Stop();
  });
}

// The third case stores the same 0xBA19 as the first and differs in the EEPROM word alone, so its
// 0 comes from that gate.
INSTANTIATE_TEST_SUITE_P(Cases, FortyMHz,
                         ::testing::Values(FortyCase{"FortyAllowedAndStored", 0xBA19, "0x0000", 1},
                                           FortyCase{"TwentyStoredStaysTwenty", 0xB219, "0x0000", 0},
                                           // EEPROM bit 8 set: no 40 MHz in the B/G/N mix.
                                           FortyCase{"EepromRulesItOut", 0xBA19, "0x0100", 0}),
                         testsupport::PrintedCaseName());

}  // namespace
