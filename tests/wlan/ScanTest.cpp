// Scans, the available-network list, the BSS list and the radio through the Native Wifi API.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ndis/ElementCursor.h"
#include "sim/world/ElementBuilder.h"
#include "tests/wlan/WlanMachine.h"
#include "tests/wlanprofiles/ProfileDocuments.h"

namespace {

using wlantest::kAdapterGuid;
using wlantest::WlanMachine;

// The helpers copy what the API returns into vectors and free the API's block themselves, so tests
// never hold memory of the service.
class ScanTest : public WlanMachine {
 protected:
  // The entries are plain structures with their text inside them, so the copies stay valid after
  // the list is freed. A null list gives an empty vector, with the failure already recorded by the
  // EXPECT.
  std::vector<WLAN_AVAILABLE_NETWORK> Available(DWORD flags = 0) {
    PWLAN_AVAILABLE_NETWORK_LIST list = nullptr;
    EXPECT_EQ(WlanGetAvailableNetworkList(handle_, &kAdapterGuid, flags, nullptr, &list), ERROR_SUCCESS);
    std::vector<WLAN_AVAILABLE_NETWORK> out;
    if (!list) return out;
    out.assign(list->Network, list->Network + list->dwNumberOfItems);
    WlanFreeMemory(list);
    return out;
  }
  // An SSID is counted and has no terminator, so its length decides where it ends. A length of 0
  // gives an empty string.
  static std::string Ssid(const DOT11_SSID& s) { return std::string(s.ucSSID, s.ucSSID + s.uSSIDLength); }
  // Starts no scan, so it shows what the service already knows. Hidden networks appear as empty
  // strings.
  std::vector<std::string> BssSsids() {
    PWLAN_BSS_LIST list = nullptr;
    EXPECT_EQ(WlanGetNetworkBssList(handle_, &kAdapterGuid, nullptr, dot11_BSS_type_any, FALSE, nullptr, &list),
              ERROR_SUCCESS);
    std::vector<std::string> out;
    for (DWORD i = 0; list && i < list->dwNumberOfItems; ++i) out.push_back(Ssid(list->wlanBssEntries[i].dot11Ssid));
    WlanFreeMemory(list);
    return out;
  }
};

TEST_F(ScanTest, ScanReturnsAtOnceAndCompletesOnTheServicesThreadAtItsTime) {
  ASSERT_EQ(WlanScan(handle_, &kAdapterGuid, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  // A scan takes 1500 ms: nothing may arrive at 1499, and the next millisecond must bring the
  // completion, ACM code 7.
  sim::Clock::get().advance(1499);
  EXPECT_TRUE(Codes().empty());
  sim::Clock::get().advance(1);
  ASSERT_EQ(Codes(), std::vector<std::string>{"acm 7"});
  auto r = Notifications().front();
  EXPECT_EQ(r.guid, kAdapterGuid);
  // The callback must not run on the thread that advances the clock.
  EXPECT_NE(r.thread, std::this_thread::get_id());
}

TEST_F(ScanTest, ANewNetworkIsListedAfterTheNextScanOnly) {
  auto s = wlantest::Scenario();
  // The first network in the scenario is Cafe, whose id is "open". It starts out absent, so that
  // its later appearance can be tied to a scan.
  s["world"]["networks"][0]["present"] = false;
  // The old handle is closed and cleared before the machine is built again. Build supplies the one
  // used from here on.
  WlanCloseHandle(handle_, nullptr);
  handle_ = nullptr;
  Build(s);
  auto has = [](const std::vector<std::string>& v, const char* x) { return std::find(v.begin(), v.end(), x) != v.end(); };
  EXPECT_FALSE(has(BssSsids(), "Cafe"));
  sim::World::get().setPresent("open", true);
  EXPECT_FALSE(has(BssSsids(), "Cafe")) << "not seen before a scan";
  ASSERT_EQ(WlanScan(handle_, &kAdapterGuid, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  sim::Clock::get().advance(1500);
  EXPECT_TRUE(has(BssSsids(), "Cafe"));
}

TEST_F(ScanTest, AnInjectedFailureEndsTheScanWithItsReason) {
  // The second argument is how many scans fail. With 1, the first of the two scans below ends in
  // failure (ACM code 8) and the second completes normally (code 7).
  sim::WlanService::get().failScans(kAdapterGuid, 1, WLAN_REASON_CODE_SCAN_CALL_FAIL);
  ASSERT_EQ(WlanScan(handle_, &kAdapterGuid, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  ASSERT_EQ(WlanScan(handle_, &kAdapterGuid, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  sim::Clock::get().advance(1500);
  ASSERT_EQ(Codes(), (std::vector<std::string>{"acm 8", "acm 7"}));
  EXPECT_EQ(Notifications()[0].reason, WLAN_REASON_CODE_SCAN_CALL_FAIL);
  // The notification's data is the bare reason code and nothing more.
  EXPECT_EQ(Notifications()[0].dataSize, sizeof(WLAN_REASON_CODE));
}

TEST_F(ScanTest, IgnoringDuplicatesStillDeliversEveryScansEnd) {
  // Registers the same callback again, this time with the ignore-duplicates flag set. Two scans in
  // a row end with identical notifications, and both must still be delivered.
  ASSERT_EQ(WlanRegisterNotification(handle_, WLAN_NOTIFICATION_SOURCE_ACM | WLAN_NOTIFICATION_SOURCE_MSM, TRUE,
                                     &WlanMachine::Callback, this, nullptr, nullptr),
            ERROR_SUCCESS);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(WlanScan(handle_, &kAdapterGuid, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    sim::Clock::get().advance(1500);
  }
  EXPECT_EQ(Codes(), (std::vector<std::string>{"acm 7", "acm 7"}));
}

TEST_F(ScanTest, ReregisteringReportsThePreviousSourcesAndNoneStopsDelivery) {
  DWORD previous = 0;
  // Source NONE needs no callback. The call reports the sources that the fixture had registered
  // before it.
  ASSERT_EQ(WlanRegisterNotification(handle_, WLAN_NOTIFICATION_SOURCE_NONE, FALSE, nullptr, nullptr, nullptr,
                                     &previous),
            ERROR_SUCCESS);
  EXPECT_EQ(previous, DWORD{WLAN_NOTIFICATION_SOURCE_ACM | WLAN_NOTIFICATION_SOURCE_MSM});
  // A real source without a callback is refused. The refusal must not bring delivery back either,
  // so the scan below ends unheard.
  EXPECT_EQ(WlanRegisterNotification(handle_, WLAN_NOTIFICATION_SOURCE_ACM, FALSE, nullptr, nullptr, nullptr, nullptr),
            ERROR_INVALID_PARAMETER);
  ASSERT_EQ(WlanScan(handle_, &kAdapterGuid, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  sim::Clock::get().advance(1500);
  EXPECT_TRUE(Codes().empty());
}

TEST_F(ScanTest, NothingIsDeliveredAfterTheHandleIsClosed) {
  ASSERT_EQ(WlanScan(handle_, &kAdapterGuid, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  // The scan is still running when the handle closes. Advancing 5000 ms passes its end at 1500 ms,
  // so a notification that outlived the handle would show up.
  ASSERT_EQ(WlanCloseHandle(handle_, nullptr), ERROR_SUCCESS);
  handle_ = nullptr;
  sim::Clock::get().advance(5000);
  EXPECT_TRUE(Codes().empty());
}

TEST_F(ScanTest, AHandleClosedFromItsOwnCallbackGetsNothingMore) {
  // A connect step delivers several notifications at one moment; the first one closes.
  SetProfile(wlanprofiles_test::profileXml({.ssid = "Cafe"}));
  Forget();
  onNotification_ = [this](const wlantest::Received& r) {
    // Runs inside the service's own callback. Clearing handle_ after the close makes the test on
    // it false from then on, so the handle is closed only once.
    if (r.code == wlan_notification_msm_connected && handle_) {
      EXPECT_EQ(WlanCloseHandle(handle_, nullptr), ERROR_SUCCESS);
      handle_ = nullptr;
    }
  };
  ASSERT_EQ(ConnectProfile(L"Cafe"), ERROR_SUCCESS);
  sim::Clock::get().advance(2000);
  EXPECT_EQ(Codes().back(), "msm 4") << "the connection-complete after it is not delivered";
}

TEST_F(ScanTest, ANetworkWithAStoredProfileIsListedTwice) {
  SetProfile(wlanprofiles_test::profileXml(
      {.ssid = "Home", .authentication = "WPA2PSK", .encryption = "AES", .keyType = "passPhrase",
       .keyProtected = "false", .keyMaterial = "amber-lantern-42"}));
  auto nets = Available();
  // Collected in list order, so home[0] is the profile's entry and home[1] the one for the network
  // as discovered. Apart from the profile name and the flag, the loop below expects the same
  // values in both.
  std::vector<WLAN_AVAILABLE_NETWORK> home;
  for (const auto& n : nets) {
    if (Ssid(n.dot11Ssid) == "Home") home.push_back(n);
  }
  ASSERT_EQ(home.size(), 2u);
  EXPECT_STREQ(home[0].strProfileName, L"Home");
  EXPECT_EQ(home[0].dwFlags, DWORD{WLAN_AVAILABLE_NETWORK_HAS_PROFILE});
  EXPECT_STREQ(home[1].strProfileName, L"");
  EXPECT_EQ(home[1].dwFlags, 0u);
  for (const auto& n : home) {
    EXPECT_EQ(n.dot11BssType, dot11_BSS_type_infrastructure);
    EXPECT_TRUE(n.bSecurityEnabled);
    EXPECT_EQ(n.dot11DefaultAuthAlgorithm, DOT11_AUTH_ALGO_RSNA_PSK);
    EXPECT_EQ(n.dot11DefaultCipherAlgorithm, DOT11_CIPHER_ALGO_CCMP);
    EXPECT_EQ(n.uNumberOfBssids, 1u);
    // The Native Wifi quality scale reaches 100 at -50 dBm, so -48 is already at the top.
    EXPECT_EQ(n.wlanSignalQuality, 100u);  // -48 dBm
    ASSERT_EQ(n.uNumberOfPhyTypes, 1u);
    EXPECT_EQ(n.dot11PhyTypes[0], dot11_phy_type_ht);
  }
  // The profile entry comes first, ahead of every discovery entry.
  EXPECT_STREQ(nets[0].strProfileName, L"Home");
  // Hidden networks are listed without a name; every other network once.
  EXPECT_EQ(nets.size(), 8u);
  // The eight entries are the seven networks of the BSS list plus the extra one for Home's
  // profile.
  EXPECT_EQ(std::count_if(nets.begin(), nets.end(), [](const auto& n) { return n.dot11Ssid.uSSIDLength == 0; }), 1);
}

TEST_F(ScanTest, TheBssListLaysOutEntriesThenElements) {
  PWLAN_BSS_LIST list = nullptr;
  ASSERT_EQ(WlanGetNetworkBssList(handle_, &kAdapterGuid, nullptr, dot11_BSS_type_any, FALSE, nullptr, &list),
            ERROR_SUCCESS);
  ASSERT_EQ(list->dwNumberOfItems, 7u);
  auto* base = reinterpret_cast<const BYTE*>(list);
  // The element data can start no earlier than the end of the seven fixed-size entries.
  std::size_t entriesEnd = offsetof(WLAN_BSS_LIST, wlanBssEntries) + 7 * sizeof(WLAN_BSS_ENTRY);
  std::size_t previousEnd = entriesEnd;
  // The BSS list follows the world's order, so one index serves both in the loop.
  auto world = sim::World::get().all();
  for (DWORD i = 0; i < list->dwNumberOfItems; ++i) {
    const WLAN_BSS_ENTRY& e = list->wlanBssEntries[i];
    SCOPED_TRACE(world[i].id);
    // ulIeOffset counts from the start of its own entry, not of the list, so the entry's distance
    // from the base is added to get a position in the whole block.
    std::size_t at = reinterpret_cast<const BYTE*>(&e) - base + e.ulIeOffset;
    EXPECT_GE(at, previousEnd) << "elements follow the entries, in order, without overlap";
    // This has to be an ASSERT, because the lines below read these bytes and must not run past the
    // block.
    ASSERT_LE(at + e.ulIeSize, list->dwTotalSize);
    previousEnd = at + e.ulIeSize;
    // The elements must match byte for byte what the builder makes for the same network.
    sim::Bytes expected = sim::ElementBuilder::build(world[i]);
    EXPECT_EQ(sim::Bytes(base + at, base + at + e.ulIeSize), expected);
    EXPECT_EQ(0, std::memcmp(e.dot11Bssid, world[i].bssid.data(), 6));
    EXPECT_EQ(e.lRssi, world[i].signalDbm);
    EXPECT_EQ(e.ulChCenterFrequency, world[i].centerFrequencyKhz());
    EXPECT_EQ(e.usBeaconPeriod, 100);
    EXPECT_EQ(e.uLinkQuality, static_cast<ULONG>(world[i].quality()));
    EXPECT_EQ(e.dot11BssType, world[i].adhoc ? dot11_BSS_type_independent : dot11_BSS_type_infrastructure);
    // Bit 0x10 of the 802.11 capability field is Privacy, so it must be set exactly for networks
    // that use encryption.
    EXPECT_EQ((e.usCapabilityInformation & 0x10) != 0, world[i].security.privacy());
    // A hidden network keeps its place in the list but shows no name.
    if (world[i].hidden) {
      EXPECT_EQ(e.dot11Ssid.uSSIDLength, 0u);
    } else {
      EXPECT_EQ(Ssid(e.dot11Ssid), std::string(world[i].ssid.begin(), world[i].ssid.end()));
    }
  }
  // The last element block ends exactly at the total size, with no spare bytes after it.
  EXPECT_EQ(previousEnd, list->dwTotalSize);
  // A 2.4 GHz b/g cell: 1, 2, 5.5 and 11 Mb/s basic (bit 15), then the OFDM rates.
  const WLAN_RATE_SET& rates = list->wlanBssEntries[0].wlanRateSet;
  // The length is in bytes: twelve rates of two bytes each.
  ASSERT_EQ(rates.uRateSetLength, 24u);
  // Rates count in units of 0.5 Mb/s. 0x8002 is bit 15 plus 2, so 1 Mb/s basic; 0x800B is 11
  // units, so 5.5 Mb/s basic; 0x000C is 12 units, so 6 Mb/s and not basic.
  EXPECT_EQ(rates.usRateSet[0], 0x8002);
  EXPECT_EQ(rates.usRateSet[2], 0x800B);
  EXPECT_EQ(rates.usRateSet[4], 0x000C);
  EXPECT_EQ(list->wlanBssEntries[0].dot11BssPhyType, dot11_phy_type_erp);
  EXPECT_EQ(list->wlanBssEntries[3].dot11BssPhyType, dot11_phy_type_ofdm);  // 5 GHz, no HT
  WlanFreeMemory(list);
}

TEST_F(ScanTest, ABssListForOneNetworkMatchesItsSsidTypeAndSecurity) {
  struct Case {
    const char* ssid;
    DOT11_BSS_TYPE type;
    BOOL secured;
    DWORD expected;
  };
  // Name, type and security must all agree, except that the type "any" matches whatever type the
  // network has. The empty name is no wildcard: it finds one entry, not all seven.
  for (Case c : {Case{"Home", dot11_BSS_type_infrastructure, TRUE, 1}, Case{"Home", dot11_BSS_type_any, TRUE, 1},
                 Case{"Home", dot11_BSS_type_infrastructure, FALSE, 0},
                 Case{"Home", dot11_BSS_type_independent, TRUE, 0}, Case{"Party", dot11_BSS_type_independent, FALSE, 1},
                 Case{"", dot11_BSS_type_infrastructure, TRUE, 1}, Case{"Pinecrest", dot11_BSS_type_any, TRUE, 0}}) {
    SCOPED_TRACE(c.ssid);
    DOT11_SSID ssid{};
    // The length leaves out the terminator, which is not part of an SSID.
    ssid.uSSIDLength = static_cast<ULONG>(std::strlen(c.ssid));
    std::memcpy(ssid.ucSSID, c.ssid, ssid.uSSIDLength);
    PWLAN_BSS_LIST list = nullptr;
    ASSERT_EQ(WlanGetNetworkBssList(handle_, &kAdapterGuid, &ssid, c.type, c.secured, nullptr, &list), ERROR_SUCCESS);
    EXPECT_EQ(list->dwNumberOfItems, c.expected);
    WlanFreeMemory(list);
  }
  DOT11_SSID tooLong{};
  // An SSID holds at most 32 bytes, so 33 is the smallest length that must be refused.
  tooLong.uSSIDLength = 33;
  PWLAN_BSS_LIST list = nullptr;
  EXPECT_EQ(WlanGetNetworkBssList(handle_, &kAdapterGuid, &tooLong, dot11_BSS_type_any, FALSE, nullptr, &list),
            ERROR_INVALID_PARAMETER);
}

class RadioTest : public WlanMachine {
 protected:
  // Copies the state into a local structure before freeing the service's block. If no data came
  // back, the result is all zeros and the failed EXPECT tells why.
  WLAN_RADIO_STATE Radio() {
    DWORD size = 0;
    PVOID data = nullptr;
    WLAN_OPCODE_VALUE_TYPE type = wlan_opcode_value_type_invalid;
    EXPECT_EQ(WlanQueryInterface(handle_, &kAdapterGuid, wlan_intf_opcode_radio_state, nullptr, &size, &data, &type),
              ERROR_SUCCESS);
    EXPECT_EQ(size, sizeof(WLAN_RADIO_STATE));
    WLAN_RADIO_STATE r{};
    if (data) std::memcpy(&r, data, sizeof r);
    WlanFreeMemory(data);
    return r;
  }
  // The size can be overridden so that a test can announce a wrong length while the structure
  // itself stays whole.
  DWORD SetSoftware(DWORD phy, DOT11_RADIO_STATE state, DWORD size = sizeof(WLAN_PHY_RADIO_STATE)) {
    WLAN_PHY_RADIO_STATE r{phy, state, dot11_radio_state_on};
    return WlanSetInterface(handle_, &kAdapterGuid, wlan_intf_opcode_radio_state, size, &r, nullptr);
  }
};

TEST_F(RadioTest, EachChangeOfAPhysSoftwareStateIsAnnounced) {
  WLAN_RADIO_STATE r = Radio();
  ASSERT_EQ(r.dwNumberOfPhys, 4u);
  for (DWORD i = 0; i < 4; ++i) {
    EXPECT_EQ(r.PhyRadioState[i].dwPhyIndex, i);
    EXPECT_EQ(r.PhyRadioState[i].dot11SoftwareRadioState, dot11_radio_state_on);
    EXPECT_EQ(r.PhyRadioState[i].dot11HardwareRadioState, dot11_radio_state_on);
  }
  ASSERT_EQ(SetSoftware(1, dot11_radio_state_off), ERROR_SUCCESS);
  ASSERT_EQ(SetSoftware(1, dot11_radio_state_off), ERROR_SUCCESS);  // no change, no notification
  // Lets the queued notifications arrive before they are counted. Two sets were made but only one
  // changed anything, so a single MSM code 7, the radio state change, is expected.
  sim::Clock::get().runUntilIdle();
  ASSERT_EQ(Codes(), std::vector<std::string>{"msm 7"});
  auto n = Notifications()[0];
  EXPECT_EQ(n.radio.dwPhyIndex, 1u);
  EXPECT_EQ(n.radio.dot11SoftwareRadioState, dot11_radio_state_off);
  EXPECT_EQ(n.radio.dot11HardwareRadioState, dot11_radio_state_on);
  EXPECT_EQ(Radio().PhyRadioState[1].dot11SoftwareRadioState, dot11_radio_state_off);
  // The change stays with PHY 1, and its neighbour keeps its state.
  EXPECT_EQ(Radio().PhyRadioState[0].dot11SoftwareRadioState, dot11_radio_state_on);
}

TEST_F(RadioTest, WithEveryPhyOffThereIsNoScanAndNoList) {
  for (DWORD i = 0; i < 4; ++i) ASSERT_EQ(SetSoftware(i, dot11_radio_state_off), ERROR_SUCCESS);
  // With every PHY off a scan is refused outright, but the list call below still succeeds and
  // returns no entries.
  EXPECT_EQ(WlanScan(handle_, &kAdapterGuid, nullptr, nullptr, nullptr), ERROR_NDIS_DOT11_POWER_STATE_INVALID);
  PWLAN_BSS_LIST list = nullptr;
  ASSERT_EQ(WlanGetNetworkBssList(handle_, &kAdapterGuid, nullptr, dot11_BSS_type_any, FALSE, nullptr, &list),
            ERROR_SUCCESS);
  EXPECT_EQ(list->dwNumberOfItems, 0u);
  WlanFreeMemory(list);
  // One PHY back on is enough for scans to be accepted again.
  ASSERT_EQ(SetSoftware(2, dot11_radio_state_on), ERROR_SUCCESS);
  EXPECT_EQ(WlanScan(handle_, &kAdapterGuid, nullptr, nullptr, nullptr), ERROR_SUCCESS);
}

TEST_F(RadioTest, TheSwitchTurnsEveryPhysHardwareStateAndIsAnnouncedPerPhy) {
  // The hardware switch acts on the whole adapter, so one call changes all four PHYs and raises
  // four notifications. The software states are kept apart from it and stay on.
  ASSERT_TRUE(sim::WlanService::get().setHardwareRadio(kAdapterGuid, false));
  sim::Clock::get().runUntilIdle();
  EXPECT_EQ(Codes().size(), 4u);
  WLAN_RADIO_STATE r = Radio();
  for (DWORD i = 0; i < 4; ++i) {
    EXPECT_EQ(r.PhyRadioState[i].dot11HardwareRadioState, dot11_radio_state_off);
    EXPECT_EQ(r.PhyRadioState[i].dot11SoftwareRadioState, dot11_radio_state_on);
  }
}

TEST_F(RadioTest, BadRadioSetsAreRefused) {
  // PHY indexes run from 0 to 3, so 4 is the first one out of range.
  EXPECT_EQ(SetSoftware(4, dot11_radio_state_off), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(SetSoftware(0, dot11_radio_state_unknown), ERROR_INVALID_PARAMETER);
  // The structure is three 4-byte fields, 12 bytes in all, so a size of 8 is too short. The next
  // call gives the right size but no data.
  EXPECT_EQ(SetSoftware(0, dot11_radio_state_off, 8), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WlanSetInterface(handle_, &kAdapterGuid, wlan_intf_opcode_radio_state, 12, nullptr, nullptr),
            ERROR_INVALID_PARAMETER);
  sim::Clock::get().runUntilIdle();
  // A refused set must not be announced.
  EXPECT_TRUE(Codes().empty());
}

TEST_F(RadioTest, TheAdhocPairsIncludeWpa2PskWithCcmp) {
  DWORD size = 0;
  PVOID data = nullptr;
  ASSERT_EQ(WlanQueryInterface(handle_, &kAdapterGuid, wlan_intf_opcode_supported_adhoc_auth_cipher_pairs, nullptr,
                               &size, &data, nullptr),
            ERROR_SUCCESS);
  auto* pairs = static_cast<WLAN_AUTH_CIPHER_PAIR_LIST*>(data);
  bool found = false;
  for (DWORD i = 0; i < pairs->dwNumberOfItems; ++i) {
    // Both halves must match within one entry. The result is accumulated, so the pair may stand
    // anywhere in the list. RSNA_PSK is the API's name for WPA2-PSK.
    found |= pairs->pAuthCipherPairList[i].AuthAlgoId == DOT11_AUTH_ALGO_RSNA_PSK &&
             pairs->pAuthCipherPairList[i].CipherAlgoId == DOT11_CIPHER_ALGO_CCMP;
  }
  EXPECT_TRUE(found);
  WlanFreeMemory(data);
}

}  // namespace
