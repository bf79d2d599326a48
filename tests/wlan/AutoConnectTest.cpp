// The service's own connects: when the radio comes back on, or the adapter's interface arrives
// again, it connects once with the first auto-mode profile whose network is there, and it
// retries nothing else by itself.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "sim/devices/Devices.h"
#include "tests/wlan/WlanMachine.h"
#include "tests/wlanprofiles/ProfileDocuments.h"

namespace {

using wlanprofiles_test::WriterProfile;
using wlantest::kAdapterGuid;
using wlantest::WlanMachine;

// Checks which connects the simulated WLAN service makes by itself after a radio outage, a
// vanished network or a replugged adapter. Each test stores profiles, joins one explicitly, takes
// the link away, restores it and lets the virtual clock run before looking at the connection. The
// connection mode tells the service's own connect from the explicit one, and the radio tests run
// once with the software switch and once with the hardware switch.
const WriterProfile kHome = {.ssid = "Home", .authentication = "WPA2PSK", .encryption = "AES",
                             .keyType = "passPhrase", .keyProtected = "false", .keyMaterial = "amber-lantern-42"};
const WriterProfile kCafe = {.ssid = "Cafe"};

// Works by text replacement, so it relies on the generated XML holding exactly this auto element.
std::string Manual(const WriterProfile& p) {
  return wlanprofiles_test::replaced(wlanprofiles_test::profileXml(p), "<connectionMode>auto</connectionMode>",
                                     "<connectionMode>manual</connectionMode>");
}

class AutoConnectTest : public WlanMachine {
 protected:
  struct Link {
    DWORD error = 0;
    WLAN_CONNECTION_ATTRIBUTES attributes{};
    std::wstring profile() const { return attributes.strProfileName; }
  };
  // Returns the error instead of asserting, because having no connection is an expected answer in
  // some tests. The attributes are copied out before the service's buffer is freed and stay zeroed
  // when the query yields no data.
  Link Current() {
    Link l;
    DWORD size = 0;
    PVOID data = nullptr;
    l.error = WlanQueryInterface(handle_, &kAdapterGuid, wlan_intf_opcode_current_connection, nullptr, &size, &data,
                                 nullptr);
    if (data) std::memcpy(&l.attributes, data, sizeof l.attributes);
    WlanFreeMemory(data);
    return l;
  }
  // Every PHY's software switch, as the program's Radio button sets them.
  DWORD SetSoftwareRadio(DOT11_RADIO_STATE state) {
    // Each call switches a single PHY, so the whole radio takes four. The first error ends the
    // loop and leaves the PHYs before it already switched.
    for (DWORD phy = 0; phy < 4; ++phy) {
      WLAN_PHY_RADIO_STATE r{phy, state, dot11_radio_state_on};
      if (DWORD e = WlanSetInterface(handle_, &kAdapterGuid, wlan_intf_opcode_radio_state, sizeof r, &r, nullptr)) {
        return e;
      }
    }
    return ERROR_SUCCESS;
  }
  void RadioOff() { ASSERT_EQ(SetSoftwareRadio(dot11_radio_state_off), 0u); }
  void RadioOn() { ASSERT_EQ(SetSoftwareRadio(dot11_radio_state_on), 0u); }
  // Makes an explicit connect so that a test starts from a known link. Characters are widened one
  // by one, which suits ASCII names only. A failed ASSERT leaves just this helper; the calling
  // test carries on.
  void JoinWith(const char* profile) {
    sim::Clock::get().runUntilIdle();
    std::wstring name(profile, profile + std::strlen(profile));
    ASSERT_EQ(ConnectProfile(name.c_str()), ERROR_SUCCESS);
    sim::Clock::get().advance(2000);
    ASSERT_EQ(InterfaceState(), wlan_interface_state_connected);
  }
};

// Which switch takes the radio away and brings it back.
struct Outage {
  const char* name;
  bool hardware;
};
void PrintTo(const Outage& o, std::ostream* os) { *os << o.name; }

class RadioComesBack : public AutoConnectTest, public ::testing::WithParamInterface<Outage> {
 protected:
  void Radio(bool on) {
    if (GetParam().hardware) {
      ASSERT_TRUE(sim::WlanService::get().setHardwareRadio(kAdapterGuid, on));
    } else {
      ASSERT_EQ(SetSoftwareRadio(on ? dot11_radio_state_on : dot11_radio_state_off), 0u);
    }
  }
};

const Outage kOutages[] = {{"SoftwareSwitch", false}, {"HardwareSwitch", true}};

TEST_P(RadioComesBack, ReconnectsWithTheAutoProfile) {
  SetProfile(wlanprofiles_test::profileXml(kHome));
  JoinWith("Home");
  Radio(false);
  sim::Clock::get().advance(2000);
  ASSERT_EQ(InterfaceState(), wlan_interface_state_disconnected);
  EXPECT_EQ(Current().error, static_cast<DWORD>(ERROR_INVALID_STATE));
  Radio(true);
  sim::Clock::get().advance(2000);
  Link l = Current();
  ASSERT_EQ(l.error, 0u);
  EXPECT_EQ(l.profile(), L"Home");
  // An explicit connect by profile reports wlan_connection_mode_profile, so the auto mode proves
  // that this is a new connection and not the one from JoinWith.
  EXPECT_EQ(l.attributes.wlanConnectionMode, wlan_connection_mode_auto) << "the service's own connect";
  EXPECT_EQ(InterfaceState(), wlan_interface_state_connected);
}

TEST_P(RadioComesBack, LeavesAManualProfileAlone) {
  SetProfile(Manual(kHome));
  JoinWith("Home");
  Radio(false);
  sim::Clock::get().advance(2000);
  Radio(true);
  // The auto profile is back within 2000 ms in the test above, so 5000 ms without a connection
  // shows that none is coming.
  sim::Clock::get().advance(5000);
  EXPECT_EQ(InterfaceState(), wlan_interface_state_disconnected);
}

INSTANTIATE_TEST_SUITE_P(Switches, RadioComesBack, ::testing::ValuesIn(kOutages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoConnectTest, TakesTheFirstAutoProfileWhoseNetworkIsThere) {
  // A new profile goes first; in the interface's order: a manual profile whose network is
  // there, an auto one whose network is away, then the one the service takes.
  SetProfile(wlanprofiles_test::profileXml(kHome));
  SetProfile(wlanprofiles_test::profileXml({.ssid = "Nowhere"}));
  // The order is now Cafe (manual), Nowhere (auto, absent), Home (auto, present). Joining Cafe
  // next also shows that the service does not simply return to the last network used.
  SetProfile(Manual(kCafe));
  JoinWith("Cafe");
  RadioOff();
  sim::Clock::get().advance(2000);
  ASSERT_EQ(InterfaceState(), wlan_interface_state_disconnected);
  RadioOn();
  sim::Clock::get().advance(2000);
  EXPECT_EQ(Current().profile(), L"Home");
}

TEST_F(AutoConnectTest, ANetworkThatComesBackIsNotRejoined) {
  SetProfile(wlanprofiles_test::profileXml(kHome));
  JoinWith("Home");
  // Only the network goes away here; the radio stays on and the adapter plugged in, so neither of
  // the events that trigger an automatic connect occurs.
  ASSERT_TRUE(sim::World::get().setPresent("home", false));
  sim::Clock::get().advance(2000);
  ASSERT_EQ(InterfaceState(), wlan_interface_state_disconnected);
  ASSERT_TRUE(sim::World::get().setPresent("home", true));
  sim::Clock::get().advance(10000);
  EXPECT_EQ(InterfaceState(), wlan_interface_state_disconnected) << "no retries of its own";
}

TEST_F(AutoConnectTest, AnInterfaceThatArrivesAgainConnects) {
  SetProfile(wlanprofiles_test::profileXml(kHome));
  JoinWith("Home");
  ASSERT_TRUE(sim::Devices::get().unplug("usb-wlan"));
  sim::Clock::get().advance(1000);
  ASSERT_TRUE(sim::Devices::get().replug("usb-wlan"));
  sim::Clock::get().advance(1000);
  // The service takes in the arrival when it is next asked.
  DWORD count = 0;
  PWLAN_INTERFACE_INFO_LIST list = nullptr;
  ASSERT_EQ(WlanEnumInterfaces(handle_, nullptr, &list), ERROR_SUCCESS);
  // The count is copied out so that the list can be freed before an assertion may leave the test.
  count = list->dwNumberOfItems;
  WlanFreeMemory(list);
  ASSERT_EQ(count, 1u);
  // The connect starts only after the enumeration above, so the clock has to run again before the
  // link is examined.
  sim::Clock::get().advance(2000);
  Link l = Current();
  ASSERT_EQ(l.error, 0u);
  EXPECT_EQ(l.profile(), L"Home");
  EXPECT_EQ(l.attributes.wlanConnectionMode, wlan_connection_mode_auto);
}

}  // namespace
