// The WPS page's list of access points in the running program: the cells the user reads, the
// lock rule, the band filter with its one retry after an empty rescan, the automatic PIN
// selection that passes over access points waiting for a push on their button, and what an
// adapter that cannot hear 5 GHz lists and finds in a push-button run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "advanced/CPageWPSDlg.h"
#include "controller/ChannelTable.h"
#include "controller/CoreGlobals.h"
#include "controller/WpsCredential.h"
#include "driver/OidCatalog.h"
#include "platform/kits/QuickListCell.h"
#include "sim/core/Clock.h"
#include "sim/driver/AdapterDriver.h"
#include "sim/driver/Drivers.h"
#include "sim/driver/OidCatalog.h"
#include "sim/world/World.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"
#include "tests/wps/WpsPageMachine.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using namespace wps_test;

namespace {

// The default machine with the page's band choice offered, and a WPS access point on 5 GHz.
// The default machine with its 5 GHz office network offering WPS, and the adapter in
// A/B/G/N, so it hears both bands.
nlohmann::json BandsMachine() {
  nlohmann::json scenario = testsupport::DefaultScenario();
  scenario["devices"]["net"][2]["driverKey"]["WirelessMode"] = "5";
  for (nlohmann::json& n : scenario["world"]["networks"]) {
    if (n.value("id", "") == "office5") n["wps"] = {{"state", "configured"}, {"configMethods", "0x0084"}};
  }
  return scenario;
}

void StartWithBands(ProgramHarness& h) {
  h.WriteFile(ProgramHarness::ProgramIniPath(), "[Advance]\r\nSupportPhyModeinWps=1\r\n");
  StartOnWpsPage(h);
}

std::string Cell(ProgramHarness& h, int row, int column, int* image = nullptr) {
  QuickListCell cell;
  cell.nItem = row;
  cell.nSubItem = column;
  h.Send(Page()->GetSafeHwnd(), WMU_LIST_CELL_REQUEST, IDC_WPS_AP_LIST, reinterpret_cast<LPARAM>(&cell));
  if (image != nullptr) *image = cell.nImage;
  return std::string(cell.strText);
}

int RowOf(const std::string& ssid) {
  const std::vector<WpsApItem>& rows = Page()->ApRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (std::string(rows[i].strSsid) == ssid) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::string> Listed() {
  std::vector<std::string> out;
  for (const WpsApItem& r : Page()->ApRows()) out.emplace_back(r.strSsid);
  std::sort(out.begin(), out.end());
  return out;
}

void Rescan(ProgramHarness& h) {
  Click(h, Page(), IDC_WPS_RESCAN);
  h.Advance(6000);
}

struct RowCase {
  const char* ssid;
  const char* id;       // the ID cell
  const char* channel;
  bool locked;          // the lock image in the last column
  // The program's channel table without this channel's row: the access point's frequency is
  // then one the page cannot number.
  int unnumbered = 0;
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.ssid; }

void ForgetChannel(int channel) {
  for (ChannelFreq& row : g_ChannelFreqTable) {
    if (row.nChannel == channel) row.uFreqKHz = 0;
  }
}

class WpsApRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(WpsApRow, ShowsItsIdChannelAndLock) {
  const RowCase c = GetParam();
  RunInFreshProcess([c] {
    if (c.unnumbered != 0) ForgetChannel(c.unnumbered);
    ProgramHarness h(testsupport::DefaultScenario());
    StartOnWpsPage(h);
    // The home access point waits for a push: it announces the push-button password.
    ASSERT_TRUE(sim::World::get().pressWpsButton("home"));
    Rescan(h);
    const int row = RowOf(c.ssid);
    ASSERT_GE(row, 0) << c.ssid << " is listed";
    EXPECT_EQ(Cell(h, row, 1), c.id);
    EXPECT_EQ(Cell(h, row, 2), c.ssid);
    EXPECT_EQ(Cell(h, row, 4), c.channel);
    int image = -1;
    Cell(h, row, 5, &image);
    EXPECT_EQ(image >= 0, c.locked);
    EXPECT_EQ(RowOf("Bramble Cafe"), -1) << "a network without WPS is not listed";
    h.Stop();
  });
}

INSTANTIATE_TEST_SUITE_P(Rows, WpsApRow,
                         ::testing::Values(RowCase{"Lindqvist-Home", "ID : 0x0004", "6", true},
                                           RowCase{"Haverford", "ID : ", "11", true},
                                           RowCase{"NV-Setup-3F2A", "ID : ", "6", false},
                                           RowCase{"Haverford", "ID : ", "", true, 11}),
                         [](const auto& info) {
                           std::string name = info.param.ssid;
                           name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                           if (info.param.unnumbered != 0) name += "OnAnUnknownFrequency";
                           return name;
                         });

// The band choice filters the list by channel; a rescan that finds nothing in the chosen band
// lists every band once, and the choice stays as the user made it.
TEST(WpsApList, TheBandFiltersTheListAndAnEmptyRescanListsEveryBandOnce) {
  RunInFreshProcess([] {
    ProgramHarness h(BandsMachine());
    StartWithBands(h);
    ASSERT_TRUE(Page()->GetDlgItem(IDC_WPS_BAND)->IsWindowVisible());
    ChooseComboItem(h, Page(), IDC_WPS_BAND, 0);
    h.Advance(6000);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Haverford", "Lindqvist-Home", "NV-Setup-3F2A"})) << "2.4 GHz";
    ChooseComboItem(h, Page(), IDC_WPS_BAND, 1);
    h.Advance(6000);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Tessera-5G"})) << "5 GHz";
    ChooseComboItem(h, Page(), IDC_WPS_BAND, 2);
    h.Advance(6000);
    EXPECT_EQ(Listed().size(), 4u) << "Auto lists both bands";

    // No WPS access point on 5 GHz any more: the rescan's empty list is retried with Auto.
    ChooseComboItem(h, Page(), IDC_WPS_BAND, 1);
    h.Advance(6000);
    ASSERT_TRUE(sim::World::get().setPresent("office5", false));
    Rescan(h);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Haverford", "Lindqvist-Home", "NV-Setup-3F2A"}));
    EXPECT_EQ(g_nWpsBand, 1) << "the band is the combo's again";
    h.Stop();
  });
}

// The 5 GHz office network waits for a push beside the home network. The adapter lists and
// finds in its push-button run only the access points of the bands its mode and its PHYs
// hear: one band's access point alone is no overlap, and the run joins it.
struct ReachCase {
  const char* name;
  std::uint32_t wirelessMode;             // the driver's mode after the program's start
  std::vector<unsigned> phyTypes;         // the interface's PHYs; empty: the usual four
  std::vector<std::string> listed;
  const char* joins;                      // "": two access points found, an overlap
};
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class WpsApReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(WpsApReach, OnlyTheAccessPointsTheAdapterHearsAreListedAndFound) {
  const ReachCase c = GetParam();
  RunInFreshProcess([c] {
    nlohmann::json scenario = BandsMachine();
    if (!c.phyTypes.empty()) {
      scenario["world"]["interfaces"] = nlohmann::json::array({{{"device", "usb-wlan"}, {"phyTypes", c.phyTypes}}});
    }
    for (nlohmann::json& n : scenario["world"]["networks"]) {
      if (n.value("id", "") == "office5") n["wps"]["pushButton"] = true;
    }
    ProgramHarness h(scenario);
    StartOnWpsPage(h);
    // The program gives an adapter a mode of the bands its PHYs run; the driver takes the
    // mode of the row from any caller, so only the PHYs narrow the dual-band mode.
    std::vector<std::uint8_t> mode(4);
    std::memcpy(mode.data(), &c.wirelessMode, sizeof c.wirelessMode);
    std::uint32_t returned = 0;
    ASSERT_EQ(sim::Drivers::get().adapter()->request(OID_VENDOR_WIRELESS_MODE | sim::kSetMarker, mode, returned), 0u);
    ASSERT_EQ(g_nWpsBand, 2) << "the list takes every band";
    ASSERT_TRUE(sim::World::get().pressWpsButton("home"));
    ASSERT_TRUE(sim::World::get().pressWpsButton("office5"));
    Rescan(h);
    EXPECT_EQ(Listed(), c.listed);

    Click(h, Page(), IDC_WPS_START_PBC);
    h.Advance(12000);
    if (std::string(c.joins).empty()) {
      EXPECT_EQ(StatusText(h), "PBC - Too many PBC AP available");
    } else {
      EXPECT_EQ(StatusText(h), std::string("WPS status is connected successfully - ") + c.joins);
    }
    EXPECT_EQ(CurrentSsid(), c.joins);
    h.Stop();
  });
}

const std::vector<std::string> k24GHzWps = {"Haverford", "Lindqvist-Home", "NV-Setup-3F2A"};
const std::vector<std::string> kEveryWps = {"Haverford", "Lindqvist-Home", "NV-Setup-3F2A", "Tessera-5G"};

INSTANTIATE_TEST_SUITE_P(
    Adapters, WpsApReach,
    ::testing::Values(ReachCase{"BgnMode", 9, {}, k24GHzWps, "Lindqvist-Home"},
                      ReachCase{"TwoPointFourGhzPhys", 5, {5u, 6u, 7u}, k24GHzWps, "Lindqvist-Home"},
                      ReachCase{"FiveGhzPhys", 5, {4u, 7u}, {"Tessera-5G"}, "Tessera-5G"},
                      ReachCase{"BothBands", 5, {}, kEveryWps, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Automatic selection passes over an access point that waits for a push on its button.
TEST(WpsApList, AutomaticPinSelectionSkipsThePushButtonAccessPoint) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartOnWpsPage(h);
    ASSERT_TRUE(sim::World::get().pressWpsButton("home"));
    Rescan(h);
    ASSERT_EQ(RowOf("Lindqvist-Home"), 0) << "the test needs the push-button access point first";
    ASSERT_EQ(Cell(h, 0, 1), "ID : 0x0004");
    h.Send(Page()->GetDlgItem(IDC_WPS_AUTO)->GetSafeHwnd(), BM_CLICK);
    ASSERT_TRUE(Page()->m_bAutoSelect);
    const sim::Millis clicked = sim::Clock::get().tick();
    Click(h, Page(), IDC_WPS_START_PIN);
    const std::vector<sim::RequestRecord> starts = sim::Drivers::get().log().entriesFor(OID_VENDOR_WPS_START);
    std::string ssid;
    for (const sim::RequestRecord& r : starts) {
      if (r.tick < clicked || r.data.size() < 48) continue;
      ULONG length = 0;
      std::memcpy(&length, r.data.data() + 12, sizeof length);
      ssid.assign(reinterpret_cast<const char*>(r.data.data() + 16), std::min<ULONG>(length, 32));
    }
    EXPECT_NE(ssid, "");
    EXPECT_NE(ssid, "Lindqvist-Home");
    EXPECT_EQ(g_nWpsPinApIndex, 1);
    h.Stop();
  });
}

}  // namespace
