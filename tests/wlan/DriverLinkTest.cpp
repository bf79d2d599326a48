// The adapter's driver and the Native Wifi service see one link: the driver's link OIDs
// describe the association the service made, and a disassociate sent to the driver ends the
// service's connection with its notifications.
#include <gtest/gtest.h>

#include <cstring>

#include "sim/driver/Drivers.h"
#include "sim/driver/OidCatalog.h"
#include "tests/wlan/WlanMachine.h"
#include "tests/wlanprofiles/ProfileDocuments.h"

namespace {

using wlantest::WlanMachine;

const std::vector<std::string> kDisconnected = {"acm 20", "msm 9", "msm 10", "acm 21"};

struct Answer {
  std::uint32_t error = 0;
  std::vector<std::uint8_t> bytes;
  std::uint32_t returned = 0;
  std::uint32_t u32(std::size_t offset = 0) const {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
  }
};

Answer Ask(std::uint32_t oid, std::size_t size) {
  Answer a;
  a.bytes.assign(size, 0);
  a.error = sim::Drivers::get().adapter()->request(oid, a.bytes, a.returned);
  return a;
}

class DriverLinkTest : public WlanMachine {
 protected:
  void SetUp() override {
    nlohmann::json scenario = wlantest::Scenario();
    scenario["adapter"]["antennas"] = nlohmann::json::parse(R"([{"rssi": -48}, {"rssi": -51}])");
    Build(scenario);
  }
  void Join(const std::string& ssid, const std::string& passphrase) {
    wlanprofiles_test::WriterProfile p{.ssid = ssid};
    if (!passphrase.empty()) {
      p = {.ssid = ssid, .authentication = "WPA2PSK", .encryption = "AES", .keyType = "passPhrase",
           .keyProtected = "false", .keyMaterial = passphrase};
    }
    SetProfile(wlanprofiles_test::profileXml(p));
    sim::Clock::get().runUntilIdle();
    std::wstring name(ssid.begin(), ssid.end());
    ASSERT_EQ(ConnectProfile(name.c_str()), ERROR_SUCCESS);
    sim::Clock::get().advance(2000);
    ASSERT_EQ(InterfaceState(), wlan_interface_state_connected);
  }
};

TEST_F(DriverLinkTest, WithoutAnAssociationTheLinkIsDownAndHasNoRecord) {
  EXPECT_EQ(Ask(0xFF0C000D, 4).u32(), 1u);
  EXPECT_NE(Ask(0xFF0C0009, 20).error, 0u);
  EXPECT_NE(Ask(0xFF0C0021, 4).error, 0u);
  EXPECT_NE(Ask(0xFF0C0023, 4).error, 0u);
}

TEST_F(DriverLinkTest, TheLinkRecordCountsTrafficFromTheAssociation) {
  Join("Home", "amber-lantern-42");
  EXPECT_EQ(Ask(0xFF0C000D, 4).u32(), 0u);
  Answer first = Ask(0xFF0C0009, 20);
  ASSERT_EQ(first.error, 0u);
  EXPECT_EQ(first.returned, 20u);
  sim::Clock::get().advance(2000);
  Answer later = Ask(0xFF0C0009, 20);
  // Two seconds of the link's steady traffic, both ways.
  EXPECT_EQ(later.u32(8) - first.u32(8), 84000u);
  EXPECT_EQ(later.u32(12) - first.u32(12), 620000u);
  EXPECT_EQ(later.u32(16), 6u);  // a 20 MHz link is centred on its own channel
  // The older, shorter record is answered too, without the central channel.
  Answer legacy = Ask(0xFF0C0009, 16);
  EXPECT_EQ(legacy.error, 0u);
  EXPECT_EQ(legacy.returned, 16u);
  EXPECT_NE(Ask(0xFF0C0009, 12).error, 0u);
}

TEST_F(DriverLinkTest, RatesAndSignalFollowTheAccessPoint) {
  Join("Home", "amber-lantern-42");
  // An 802.11n access point: the HT mode in bits 14-15.
  EXPECT_EQ(Ask(0xFF0C0021, 4).u32() >> 14, 2u);
  EXPECT_EQ(Ask(0xFF0C000E, 4).u32() >> 14, 2u);
  EXPECT_EQ(static_cast<std::int32_t>(Ask(0xFF0C000F, 4).u32()), -48);
  EXPECT_EQ(Ask(0xFF0C0023, 4).u32(), 47u);  // -48 dBm over a -95 dBm floor
  // The second antenna hears it 3 dB weaker; 44 itself would mean "not measured".
  EXPECT_EQ(Ask(0xFF0C0024, 4).u32(), 45u);
  EXPECT_NE(Ask(0xFF0C0022, 4).error, 0u);   // and there is no third
  EXPECT_EQ(static_cast<std::int32_t>(Ask(0xFF0C000A, 4).u32()) - 143, -95);
}

TEST_F(DriverLinkTest, ALegacyAccessPointGetsALegacyRate) {
  Join("Cafe", "");
  EXPECT_LT(Ask(0xFF0C0021, 4).u32() >> 14, 2u);
}

TEST_F(DriverLinkTest, ADisassociateAtTheDriverEndsTheServiceConnection) {
  Join("Home", "amber-lantern-42");
  Forget();
  std::vector<std::uint8_t> none;
  std::uint32_t returned = 0;
  ASSERT_EQ(sim::Drivers::get().adapter()->request(0x0D010115 | sim::kSetMarker, none, returned), 0u);
  sim::Clock::get().advance(1000);
  EXPECT_EQ(Codes(), kDisconnected);
  EXPECT_EQ(InterfaceState(), wlan_interface_state_disconnected);
  EXPECT_EQ(Ask(0xFF0C000D, 4).u32(), 1u);
}

}  // namespace
