// The adapter hears and joins only the channels its region codes allow in the bands of its
// wireless mode, as the program sets them through the driver; and while associated, its
// antennas read the network's signal as the world moves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>

#include "sim/driver/Drivers.h"
#include "sim/driver/OidCatalog.h"
#include "tests/support/OpenProfileXml.h"
#include "tests/wlan/WlanMachine.h"

namespace {

using wlantest::kAdapterGuid;
using wlantest::WlanMachine;

// Copies the value into a four-byte buffer and ORs the set marker into the OID, which is what
// makes the request a write. It returns the adapter's own status, and callers assert that it is 0.
std::uint32_t Set(std::uint32_t oid, std::uint32_t value) {
  std::vector<std::uint8_t> data(4);
  std::memcpy(data.data(), &value, 4);
  std::uint32_t returned = 0;
  return sim::Drivers::get().adapter()->request(oid | sim::kSetMarker, data, returned);
}

// Sends the bare OID, so the request is a read. A failed request is reported with the OID in hex
// and the test goes on. The buffer starts at zero, so if nothing is written into it the result is
// 0. The value is signed because the signal readings are negative dBm.
std::int32_t Query(std::uint32_t oid) {
  std::vector<std::uint8_t> data(4, 0);
  std::uint32_t returned = 0;
  EXPECT_EQ(sim::Drivers::get().adapter()->request(oid, data, returned), 0u) << std::hex << oid;
  std::int32_t v = 0;
  std::memcpy(&v, data.data(), 4);
  return v;
}

// Adds networks on channels 13, 14 and 149 to the shared scenario, so that each region limit under
// test lets a different set of them through.
class RadioReachTest : public WlanMachine {
 protected:
  void SetUp() override {
    nlohmann::json scenario = wlantest::Scenario();
    auto& networks = scenario["world"]["networks"];
    networks.push_back({{"id", "corner"}, {"ssid", "Corner"}, {"bssid", "00-21-5A-40-0D-01"}, {"channel", 13}});
    networks.push_back({{"id", "kanto"}, {"ssid", "Kanto"}, {"bssid", "00-21-5A-40-0D-02"}, {"channel", 14}});
    networks.push_back({{"id", "upper"}, {"ssid", "Upper5"}, {"bssid", "00-21-5A-40-0D-03"}, {"channel", 149}});
    scenario["adapter"]["antennas"] = nlohmann::json::parse(R"([{"rssi": -48}, {"rssi": -53}])");
    Build(scenario);
  }
  // A scan needs 1500 ms of simulated time, so the clock moves 2000 ms before the list is read.
  // Names come back in list order, including networks the tests don't care about.
  std::vector<std::string> Heard() {
    EXPECT_EQ(WlanScan(handle_, &kAdapterGuid, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    sim::Clock::get().advance(2000);
    std::vector<std::string> out;
    PWLAN_BSS_LIST list = nullptr;
    EXPECT_EQ(WlanGetNetworkBssList(handle_, &kAdapterGuid, nullptr, dot11_BSS_type_any, FALSE, nullptr, &list),
              ERROR_SUCCESS);
    // EXPECT_EQ doesn't leave the function, so a failed call can reach this loop with a null list.
    for (DWORD i = 0; list && i < list->dwNumberOfItems; ++i) {
      const DOT11_SSID& s = list->wlanBssEntries[i].dot11Ssid;
      out.emplace_back(reinterpret_cast<const char*>(s.ucSSID), s.uSSIDLength);
    }
    WlanFreeMemory(list);
    return out;
  }
  // The profile XML goes straight into the connect call, so no stored profile is needed. The
  // parameters only point at its text, so the string has to outlive the call. A refused connect
  // and an interface that isn't connected after 2000 ms both give false.
  bool Joins(const std::string& ssid) {
    const std::wstring profile = testsupport::OpenProfileXml(ssid);
    WLAN_CONNECTION_PARAMETERS p{wlan_connection_mode_temporary_profile, profile.c_str(), nullptr, nullptr,
                                 dot11_BSS_type_infrastructure, 0};
    if (WlanConnect(handle_, &kAdapterGuid, &p, nullptr) != ERROR_SUCCESS) return false;
    sim::Clock::get().advance(2000);
    return InterfaceState() == wlan_interface_state_connected;
  }
};

// One row of the table. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct ReachCase {
  const char* name;
  std::uint32_t mode;
  std::uint32_t regions;  // 5 GHz code << 8 | 2.4 GHz code
  std::vector<std::string> heard;  // of the open networks below, in the world's order
};
// GoogleTest finds this by argument lookup and prints the row's name instead of its raw bytes.
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class RadioReach : public RadioReachTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(RadioReach, ListsAndJoinsOnlyWhatTheRadioTunesTo) {
  const ReachCase& c = GetParam();
  ASSERT_EQ(Set(0xFF0C0002, c.mode), 0u);
  ASSERT_EQ(Set(0xFF0C0003, c.regions), 0u);
  std::vector<std::string> heard;
  for (const std::string& ssid : Heard()) {
    // Drops the scenario's other networks but keeps the listed order, because the comparison below
    // is sensitive to order.
    for (const char* open : {"Cafe", "Corner", "Kanto", "Upper5"}) {
      if (ssid == open) heard.push_back(ssid);
    }
  }
  EXPECT_EQ(heard, c.heard);
  // One network from each band: channel 149 at 5 GHz and channel 13 at 2.4 GHz. A network must be
  // joinable exactly when its row says it is heard.
  for (const char* open : {"Upper5", "Corner"}) {
    const bool expected = std::find(c.heard.begin(), c.heard.end(), open) != c.heard.end();
    EXPECT_EQ(Joins(open), expected) << open;
  }
}

// The region word is two codes: 0x0201 is 5 GHz code 2 and 2.4 GHz code 1. Code 1 admits channel
// 13 in mode 9, yet AOnlyLowChannels hears nothing: mode 2 leaves out the 2.4 GHz band, and 5 GHz
// code 2 leaves out channel 149.
INSTANTIATE_TEST_SUITE_P(
    ModesAndRegions, RadioReach,
    ::testing::Values(ReachCase{"BgnChannels1To11", 9, 0x0000, {"Cafe"}},
                      ReachCase{"BgnChannels1To13", 9, 0x0001, {"Cafe", "Corner"}},
                      ReachCase{"BgnChannels1To14", 9, 0x0005, {"Cafe", "Corner", "Kanto"}},
                      ReachCase{"BOnlyChannels10To13", 1, 0x0003, {"Corner"}},
                      ReachCase{"AbgnBothBands", 5, 0x0005, {"Cafe", "Corner", "Kanto", "Upper5"}},
                      ReachCase{"AOnlyLowChannels", 2, 0x0201, {}},
                      ReachCase{"AnUpperChannels", 8, 0x0401, {"Upper5"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RadioReachTest, ALinkOnAChannelTheRegionNoLongerAllowsIsDropped) {
  ASSERT_EQ(Set(0xFF0C0003, 0x0001), 0u);
  ASSERT_TRUE(Joins("Corner"));
  // Code 0 ends at channel 11, so the link on channel 13 loses its permission while it is up.
  ASSERT_EQ(Set(0xFF0C0003, 0x0000), 0u);
  sim::Clock::get().advance(1000);
  EXPECT_EQ(InterfaceState(), wlan_interface_state_disconnected);
  EXPECT_FALSE(Joins("Corner"));
}

TEST_F(RadioReachTest, AntennasReadTheJoinedNetworksSignalUnlessPinned) {
  ASSERT_TRUE(Joins("Cafe"));  // -60 dBm
  EXPECT_EQ(Query(0xFF0C000F), -60);
  // The second antenna reads 3 dB below the first: -60 gives -63, and later -71 gives -74.
  EXPECT_EQ(Query(0xFF0C0010), -63);
  EXPECT_EQ(Query(0xFF0C0023), 35);  // over a -95 dBm floor
  ASSERT_TRUE(sim::World::get().setSignal("open", -71));
  EXPECT_EQ(Query(0xFF0C000F), -71);
  EXPECT_EQ(Query(0xFF0C0010), -74);
  // The second antenna's margin over the same floor: -74 + 95 = 21.
  EXPECT_EQ(Query(0xFF0C0024), 21);
  // A pinned reading stands whatever the link.
  sim::Drivers::get().adapter()->update([](sim::AdapterState& s) {
    s.rssi[1] = -97;
    // Only the second antenna is pinned, so the first must still read -71 at the end.
    s.rssiPinned = {false, true};
  });
  EXPECT_EQ(Query(0xFF0C0010), -97);
  // -97 lies 2 dB under the -95 floor, and the query answers 44 instead of a difference of -2.
  EXPECT_EQ(Query(0xFF0C0024), 44) << "nothing above the floor: not measured";
  EXPECT_EQ(Query(0xFF0C000F), -71);
}

}  // namespace
