// Client handles, interfaces and capability through the Native Wifi API.
#include <gtest/gtest.h>

#include "sim/devices/Devices.h"
#include "tests/wlan/WlanMachine.h"

namespace {

using wlantest::kAdapterGuid;
using wlantest::WlanMachine;

using SessionTest = WlanMachine;

// Checks a freshly built machine: one interface, carrying the adapter's GUID, and not yet
// connected to anything.
TEST_F(SessionTest, TheAdapterIsTheOnlyInterfaceAndIsNamedByItsFriendlyName) {
  PWLAN_INTERFACE_INFO_LIST list = nullptr;
  ASSERT_EQ(WlanEnumInterfaces(handle_, nullptr, &list), ERROR_SUCCESS);
  ASSERT_EQ(list->dwNumberOfItems, 1u);
  EXPECT_EQ(list->InterfaceInfo[0].InterfaceGuid, kAdapterGuid);
  EXPECT_STREQ(list->InterfaceInfo[0].strInterfaceDescription, L"Velmora 802.11n USB Wireless LAN Card");
  EXPECT_EQ(list->InterfaceInfo[0].isState, wlan_interface_state_disconnected);
  WlanFreeMemory(list);
}

TEST_F(SessionTest, WithoutAFriendlyNameTheDescriptionNamesTheInterface) {
  auto s = wlantest::Scenario();
  // The second network device in the scenario is the wireless adapter. Without its friendly name,
  // the interface has to fall back to the device description.
  s["devices"]["net"][1].erase("friendlyName");
  // The handle belongs to the machine being replaced, so it is closed and cleared before Build
  // makes a new one.
  WlanCloseHandle(handle_, nullptr);
  handle_ = nullptr;
  Build(s);
  PWLAN_INTERFACE_INFO_LIST list = nullptr;
  ASSERT_EQ(WlanEnumInterfaces(handle_, nullptr, &list), ERROR_SUCCESS);
  ASSERT_EQ(list->dwNumberOfItems, 1u);
  EXPECT_STREQ(list->InterfaceInfo[0].strInterfaceDescription, L"802.11n USB Wireless LAN Card");
  WlanFreeMemory(list);
}

TEST_F(SessionTest, AStoppedServiceRefusesHandlesAndEndsTheOnesItGave) {
  // handle_ was opened before the stop, so this covers both effects: new handles are refused, and
  // existing ones turn invalid.
  sim::WlanService::get().stop();
  HANDLE h = nullptr;
  DWORD version = 0;
  EXPECT_EQ(WlanOpenHandle(2, nullptr, &version, &h), ERROR_SERVICE_NOT_ACTIVE);
  EXPECT_EQ(h, nullptr);
  PWLAN_INTERFACE_INFO_LIST list = nullptr;
  EXPECT_EQ(WlanEnumInterfaces(handle_, nullptr, &list), ERROR_INVALID_HANDLE);
  // A failed call leaves no list behind, so there is nothing to free.
  EXPECT_EQ(list, nullptr);
  sim::WlanService::get().start();
  EXPECT_EQ(WlanEnumInterfaces(handle_, nullptr, &list), ERROR_INVALID_HANDLE) << "a restart does not revive it";
  // After the restart only a newly opened handle works.
  ASSERT_EQ(WlanOpenHandle(2, nullptr, &version, &h), ERROR_SUCCESS);
  EXPECT_EQ(WlanEnumInterfaces(h, nullptr, &list), ERROR_SUCCESS);
  WlanFreeMemory(list);
  WlanCloseHandle(h, nullptr);
}

// Every call on a handle that is not open fails, and fails the same way.
TEST_F(SessionTest, EveryCallOnABadHandleFails) {
  // This value was a real handle until it was closed, unlike the garbage below, which was never
  // given out. Both must fail in the same way.
  HANDLE closed = nullptr;
  DWORD version = 0;
  ASSERT_EQ(WlanOpenHandle(2, nullptr, &version, &closed), ERROR_SUCCESS);
  ASSERT_EQ(WlanCloseHandle(closed, nullptr), ERROR_SUCCESS);
  const HANDLE garbage = reinterpret_cast<HANDLE>(0x1234);
  struct Case {
    HANDLE h;
    DWORD expected;
  };
  // Null counts as a bad argument, while a value that is not an open handle counts as an invalid
  // handle.
  for (Case c : {Case{nullptr, ERROR_INVALID_PARAMETER}, Case{garbage, ERROR_INVALID_HANDLE},
                 Case{closed, ERROR_INVALID_HANDLE}}) {
    SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(c.h));
    PWLAN_INTERFACE_INFO_LIST list = nullptr;
    EXPECT_EQ(WlanEnumInterfaces(c.h, nullptr, &list), c.expected);
    PWLAN_INTERFACE_CAPABILITY cap = nullptr;
    EXPECT_EQ(WlanGetInterfaceCapability(c.h, &kAdapterGuid, nullptr, &cap), c.expected);
    EXPECT_EQ(WlanScan(c.h, &kAdapterGuid, nullptr, nullptr, nullptr), c.expected);
    PWLAN_AVAILABLE_NETWORK_LIST nets = nullptr;
    EXPECT_EQ(WlanGetAvailableNetworkList(c.h, &kAdapterGuid, 0, nullptr, &nets), c.expected);
    PWLAN_BSS_LIST bss = nullptr;
    EXPECT_EQ(WlanGetNetworkBssList(c.h, &kAdapterGuid, nullptr, dot11_BSS_type_any, FALSE, nullptr, &bss),
              c.expected);
    DWORD size = 0;
    PVOID data = nullptr;
    EXPECT_EQ(WlanQueryInterface(c.h, &kAdapterGuid, wlan_intf_opcode_interface_state, nullptr, &size, &data,
                                 nullptr),
              c.expected);
    // The other arguments are filled in properly here and in the calls around it, so that the
    // handle is the reason for the refusal.
    WLAN_CONNECTION_PARAMETERS p{wlan_connection_mode_profile, L"Home", nullptr, nullptr,
                                 dot11_BSS_type_infrastructure, 0};
    EXPECT_EQ(WlanConnect(c.h, &kAdapterGuid, &p, nullptr), c.expected);
    EXPECT_EQ(WlanDisconnect(c.h, &kAdapterGuid, nullptr), c.expected);
    PWLAN_PROFILE_INFO_LIST profiles = nullptr;
    EXPECT_EQ(WlanGetProfileList(c.h, &kAdapterGuid, nullptr, &profiles), c.expected);
    EXPECT_EQ(WlanRegisterNotification(c.h, WLAN_NOTIFICATION_SOURCE_ACM, TRUE, &WlanMachine::Callback, this,
                                       nullptr, nullptr),
              c.expected);
    EXPECT_EQ(WlanCloseHandle(c.h, nullptr), c.expected);
    // The failed calls must not have put anything in the output pointers.
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(nets, nullptr);
    EXPECT_EQ(data, nullptr);
  }
}

TEST_F(SessionTest, UnpluggingAndReplugggingTheAdapterRemovesAndAddsItsInterface) {
  ASSERT_TRUE(sim::Devices::get().unplug("usb-wlan"));
  PWLAN_INTERFACE_INFO_LIST list = nullptr;
  ASSERT_EQ(WlanEnumInterfaces(handle_, nullptr, &list), ERROR_SUCCESS);
  // The client handle outlives the adapter: listing still succeeds with no interfaces, and a scan
  // on the missing one gives "not found" rather than a handle error.
  EXPECT_EQ(list->dwNumberOfItems, 0u);
  WlanFreeMemory(list);
  EXPECT_EQ(WlanScan(handle_, &kAdapterGuid, nullptr, nullptr, nullptr), ERROR_NOT_FOUND);
  ASSERT_TRUE(sim::Devices::get().replug("usb-wlan"));
  ASSERT_EQ(WlanEnumInterfaces(handle_, nullptr, &list), ERROR_SUCCESS);
  EXPECT_EQ(list->dwNumberOfItems, 1u);
  WlanFreeMemory(list);
  sim::Clock::get().runUntilIdle();
  // ACM code 14 is the interface's removal and 13 its arrival, in the order they happened.
  EXPECT_EQ(Codes(), (std::vector<std::string>{"acm 14", "acm 13"}));
  for (const auto& r : Notifications()) EXPECT_EQ(r.guid, kAdapterGuid);
}

TEST_F(SessionTest, AnAdapterUnpluggedAndPluggedInAgainBetweenTwoQueriesArrivesAgain) {
  PWLAN_INTERFACE_INFO_LIST list = nullptr;
  // This first query makes sure that the service has seen the adapter before it is pulled out.
  ASSERT_EQ(WlanEnumInterfaces(handle_, nullptr, &list), ERROR_SUCCESS);
  WlanFreeMemory(list);
  // Nobody asks while it is out: the next question still finds a new arrival.
  ASSERT_TRUE(sim::Devices::get().unplug("usb-wlan"));
  ASSERT_TRUE(sim::Devices::get().replug("usb-wlan"));
  ASSERT_EQ(WlanEnumInterfaces(handle_, nullptr, &list), ERROR_SUCCESS);
  EXPECT_EQ(list->dwNumberOfItems, 1u);
  WlanFreeMemory(list);
  sim::Clock::get().runUntilIdle();
  const std::vector<std::string> codes = Codes();
  ASSERT_FALSE(codes.empty());
  // Only the last notification is checked, so the test doesn't fix what is reported ahead of the
  // arrival.
  EXPECT_EQ(codes.back(), "acm 13") << "the interface arrives again";
}

TEST_F(SessionTest, AnInterfaceThatIsNotTheMachinesIsNotFound) {
  GUID other = kAdapterGuid;
  // Flipping one bit gives a well-formed GUID that is certain to differ from the adapter's.
  other.Data1 ^= 1;
  PWLAN_INTERFACE_CAPABILITY cap = nullptr;
  EXPECT_EQ(WlanGetInterfaceCapability(handle_, &other, nullptr, &cap), ERROR_NOT_FOUND);
  EXPECT_EQ(WlanScan(handle_, &other, nullptr, nullptr, nullptr), ERROR_NOT_FOUND);
  // A missing GUID is a bad argument, not an unknown interface.
  EXPECT_EQ(WlanScan(handle_, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(SessionTest, CapabilityListsThePhysAndFailsOnlyAsOftenAsAsked) {
  // The second argument is the number of calls that fail, so the first two queries below fail and
  // the third succeeds.
  sim::WlanService::get().failCapability(kAdapterGuid, 2);
  PWLAN_INTERFACE_CAPABILITY cap = nullptr;
  EXPECT_NE(WlanGetInterfaceCapability(handle_, &kAdapterGuid, nullptr, &cap), ERROR_SUCCESS);
  EXPECT_NE(WlanGetInterfaceCapability(handle_, &kAdapterGuid, nullptr, &cap), ERROR_SUCCESS);
  // Neither failed call may leave a pointer behind.
  EXPECT_EQ(cap, nullptr);
  ASSERT_EQ(WlanGetInterfaceCapability(handle_, &kAdapterGuid, nullptr, &cap), ERROR_SUCCESS);
  EXPECT_EQ(cap->interfaceType, wlan_interface_type_native_802_11);
  ASSERT_EQ(cap->dwNumberOfSupportedPhys, 4u);
  // The order is part of what is checked: 802.11b, g, a and then n.
  EXPECT_EQ(cap->dot11PhyTypes[0], dot11_phy_type_hrdsss);
  EXPECT_EQ(cap->dot11PhyTypes[1], dot11_phy_type_erp);
  EXPECT_EQ(cap->dot11PhyTypes[2], dot11_phy_type_ofdm);
  EXPECT_EQ(cap->dot11PhyTypes[3], dot11_phy_type_ht);
  WlanFreeMemory(cap);
}

TEST_F(SessionTest, OpenChecksItsArguments) {
  HANDLE h = nullptr;
  DWORD version = 0;
  // Both output pointers are required, and the reserved argument in the third call must be null.
  EXPECT_EQ(WlanOpenHandle(2, nullptr, nullptr, &h), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WlanOpenHandle(2, nullptr, &version, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WlanOpenHandle(2, &version, &version, &h), ERROR_INVALID_PARAMETER);
  // A client that asks for version 1 gets a handle and is told that version 1 was agreed.
  ASSERT_EQ(WlanOpenHandle(1, nullptr, &version, &h), ERROR_SUCCESS);
  EXPECT_EQ(version, 1u);
  WlanCloseHandle(h, nullptr);
}

TEST_F(SessionTest, MemoryIsZeroedAndOnlyOwnBlocksAreFreed) {
  auto* p = static_cast<BYTE*>(WlanAllocateMemory(64));
  ASSERT_NE(p, nullptr);
  // WlanAllocateMemory must clear its blocks, so callers may rely on every byte being zero.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(p[i], 0);
  int local = 0;
  WlanFreeMemory(&local);  // not ours: left alone
  WlanFreeMemory(p);
  // Freeing null is allowed and does nothing.
  WlanFreeMemory(nullptr);
}

TEST_F(SessionTest, ReasonTextsAreCutToTheBuffer) {
  WCHAR text[256];
  ASSERT_EQ(WlanReasonCodeToString(WLAN_REASON_CODE_MSMSEC_PSK_MISMATCH_SUSPECTED, 256, text, nullptr), ERROR_SUCCESS);
  // A buffer of 256 characters leaves room for a real sentence, so a very short text here would
  // mean that the reason has no proper description.
  EXPECT_GT(std::wcslen(text), 10u);
  WCHAR small[6];
  ASSERT_EQ(WlanReasonCodeToString(WLAN_REASON_CODE_NETWORK_NOT_AVAILABLE, 6, small, nullptr), ERROR_SUCCESS);
  // The size counts characters including the terminator, so a buffer of 6 holds the first 5
  // characters and the closing null.
  EXPECT_EQ(std::wcslen(small), 5u);
  // A zero size and a missing buffer are both refused, since neither leaves room even for the
  // terminator.
  EXPECT_EQ(WlanReasonCodeToString(0, 0, small, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WlanReasonCodeToString(0, 6, nullptr, nullptr), ERROR_INVALID_PARAMETER);
}

}  // namespace
