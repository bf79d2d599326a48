// A machine for Native Wifi tests: a fresh machine root, the virtual clock, a scenario with a
// wired and a wireless device and a small radio world, an open client handle on the
// adapter's interface, and a recorder of every notification the handle receives.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/wlanapi/WlanApi.h"
#include "sim/core/Clock.h"
#include "sim/core/MachineRoot.h"
#include "sim/core/Scenario.h"
#include "sim/wlan/WlanService.h"
#include "sim/wlanprofiles/ProfileStore.h"
#include "sim/world/World.h"

namespace wlantest {

// The same GUID that Scenario() gives the usb-wlan device as netCfgInstanceId, in binary form. The
// two must change together, or the calls below name an interface the scenario does not have.
inline constexpr GUID kAdapterGuid = {0x6F3A9C12, 0x4B7E, 0x4D21, {0x9A, 0x35, 0x2C, 0x8E, 0x1F, 0x0B, 0x7D, 0x64}};

// Returned by value, so a test can edit the JSON and hand the result to Build(). Inside the raw
// string a doubled backslash is JSON's own escape: the parsed hardware id holds a single one.
inline nlohmann::json Scenario() {
  return nlohmann::json::parse(R"({
    "os": {"user": {"name": "skylet", "token": "administrator"}},
    "devices": {"net": [
      {"id": "lan", "hardwareIds": ["PCI\\VEN_1A9E&DEV_5012"], "description": "Gigabit Ethernet Controller",
       "instance": 0, "netCfgInstanceId": "{0B7F2D41-96C3-4E58-A1D2-7C4E90F3B215}"},
      {"id": "usb-wlan", "hardwareIds": ["USB\\VID_2F5A&PID_6B01"],
       "friendlyName": "Velmora 802.11n USB Wireless LAN Card", "description": "802.11n USB Wireless LAN Card",
       "instance": 7, "netCfgInstanceId": "{6F3A9C12-4B7E-4D21-9A35-2C8E1F0B7D64}"}]},
    "adapter": {"device": "usb-wlan"},
    "world": {
      "service": {"scanMs": 1500, "connectStepMs": 100},
      "networks": [
        {"id": "open", "ssid": "Cafe", "bssid": "00-13-10-9E-4F-77", "channel": 3, "signal": -60},
        {"id": "wep", "ssid": "Library", "bssid": "00-1D-7E-2B-63-90", "channel": 9, "signal": -70,
         "security": {"type": "wep", "keys": ["12345"]}},
        {"id": "home", "ssid": "Home", "bssid": "00-1F-3A-52-7C-10", "channel": 6, "signal": -48,
         "security": {"type": "wpa2-psk", "passphrase": "amber-lantern-42"}, "ht": {"streams": 2}},
        {"id": "hexkey", "ssid": "Office5", "bssid": "00-24-6B-11-A0-36", "channel": 36, "signal": -61,
         "security": {"type": "wpa2-psk",
                      "psk": "6a1f0e3b9c4d2a7e5f80b1c2d3e4f5061728394a5b6c7d8e9f00112233445566"}},
        {"id": "corp", "ssid": "Corp", "bssid": "00-0B-86-7A-11-C2", "channel": 1, "signal": -70,
         "security": {"type": "wpa2", "ciphers": ["aes"], "identity": "alice@example.net",
                      "password": "s3cret-pass", "serverName": "radius.example.net"}},
        {"id": "hidden", "ssid": "Pinecrest", "hidden": true, "bssid": "00-26-5A-D4-19-E8", "channel": 11,
         "signal": -66, "security": {"type": "wpa2-psk", "passphrase": "north-facing-window"}},
        {"id": "party", "ssid": "Party", "type": "adhoc", "bssid": "02-3C-91-5A-7E-04", "channel": 10,
         "signal": -69}]}
  })");
}

// Holds copies of the notification's values and no pointers into it, so a record can be read after
// the callback has returned. Fields the payload does not carry keep their zero defaults.
struct Received {
  DWORD source = 0;
  DWORD code = 0;
  GUID guid{};
  DWORD reason = 0;      // of connection, MSM and scan-fail data
  DWORD dataSize = 0;
  WLAN_PHY_RADIO_STATE radio{};
  std::wstring profile;
  std::thread::id thread;
};

// SetUp() starts each test on the default scenario. A test that needs another world calls Build()
// again with its own JSON.
class WlanMachine : public ::testing::Test {
 protected:
  void SetUp() override { Build(Scenario()); }

  // The root, the virtual clock and the scenario are put in place before the service is reset and
  // the handle opened, so the service starts from the new world. A second call first deletes the
  // directory of the previous one.
  void Build(nlohmann::json scenario) {
    if (!root_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(root_, ec);
    }
    std::string base = std::filesystem::temp_directory_path() / "skylet-wlan-XXXXXX";
    // mkdtemp writes the generated name over the six X characters in place, which is why it gets
    // the string's own mutable buffer.
    char* made = ::mkdtemp(base.data());
    root_ = made ? std::filesystem::path(made) : std::filesystem::path(base);
    sim::MachineRoot::set(root_);
    sim::Clock::get().setVirtual();
    sim::Scenario::set(std::move(scenario));
    sim::WlanService::get().reset();
    DWORD negotiated = 0;
    ASSERT_EQ(WlanOpenHandle(2, nullptr, &negotiated, &handle_), ERROR_SUCCESS);
    ASSERT_EQ(negotiated, 2u);
    // FALSE asks for repeated notifications as well, so the record is complete. The fixture itself
    // travels as the context pointer, which Callback() casts back.
    ASSERT_EQ(WlanRegisterNotification(handle_, WLAN_NOTIFICATION_SOURCE_ACM | WLAN_NOTIFICATION_SOURCE_MSM, FALSE,
                                       &WlanMachine::Callback, this, nullptr, nullptr),
              ERROR_SUCCESS);
  }

  // The handle goes first, because its registration points at this fixture. The clock is then run
  // until idle while it is still virtual and the machine root still exists; the directory is
  // deleted last. The handle is null if Build() stopped before opening it.
  void TearDown() override {
    if (handle_) WlanCloseHandle(handle_, nullptr);
    sim::Clock::get().runUntilIdle();
    sim::WlanService::get().reset();
    sim::Clock::get().setReal();
    sim::MachineRoot::set({});
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Turns one notification into a Received. Payload types are told apart by source and size before
  // the cast, since pData is untyped.
  static void WINAPI Callback(PWLAN_NOTIFICATION_DATA data, PVOID context) {
    auto* self = static_cast<WlanMachine*>(context);
    Received r;
    r.source = data->NotificationSource;
    r.code = data->NotificationCode;
    r.guid = data->InterfaceGuid;
    r.dataSize = data->dwDataSize;
    r.thread = std::this_thread::get_id();
    // Other ACM notifications have a smaller payload or none, so the size decides whether the
    // connection structure may be read.
    if (r.source == WLAN_NOTIFICATION_SOURCE_ACM && data->dwDataSize == sizeof(WLAN_CONNECTION_NOTIFICATION_DATA)) {
      auto* c = static_cast<WLAN_CONNECTION_NOTIFICATION_DATA*>(data->pData);
      r.reason = c->wlanReasonCode;
      r.profile = c->strProfileName;
    } else if (r.source == WLAN_NOTIFICATION_SOURCE_MSM &&
               data->dwDataSize == sizeof(WLAN_MSM_NOTIFICATION_DATA)) {
      auto* m = static_cast<WLAN_MSM_NOTIFICATION_DATA*>(data->pData);
      r.reason = m->wlanReasonCode;
      r.profile = m->strProfileName;
    } else if (data->dwDataSize == sizeof(WLAN_PHY_RADIO_STATE) && r.code == wlan_notification_msm_radio_state_change) {
      r.radio = *static_cast<WLAN_PHY_RADIO_STATE*>(data->pData);
    } else if (data->dwDataSize == sizeof(DWORD)) {
      // Any remaining four-byte payload lands in reason, so check source and code before reading
      // it as a reason code.
      r.reason = *static_cast<DWORD*>(data->pData);
    }
    std::lock_guard lock(self->mutex_);
    self->received_.push_back(r);
    // Runs with mutex_ held, and the mutex is not recursive: a hook that calls Notifications(),
    // Codes() or Forget() would deadlock. It must work from the record it is given.
    if (self->onNotification_) self->onNotification_(r);
  }

  // Returns a copy taken under the lock, so the caller can walk it while further notifications
  // arrive.
  std::vector<Received> Notifications() {
    std::lock_guard lock(mutex_);
    return received_;
  }
  // "acm 9", "msm 4", ... in arrival order.
  std::vector<std::string> Codes() {
    std::vector<std::string> out;
    for (const Received& r : Notifications()) {
      // Only ACM and MSM are registered for in Build(), so whatever is not ACM is labelled msm.
      out.push_back(std::string(r.source == WLAN_NOTIFICATION_SOURCE_ACM ? "acm " : "msm ") + std::to_string(r.code));
    }
    return out;
  }
  void Forget() {
    std::lock_guard lock(mutex_);
    received_.clear();
  }

  // A profile for the adapter; ERROR_SUCCESS expected.
  void SetProfile(const std::string& xml, DWORD flags = 0) {
    // Widens byte by byte, so the XML must be plain ASCII; a multi-byte UTF-8 character would
    // become several wrong ones.
    std::wstring w(xml.begin(), xml.end());
    // A start value other than success, so the check below also proves that the call wrote the
    // reason.
    DWORD reason = 99;
    ASSERT_EQ(WlanSetProfile(handle_, &kAdapterGuid, flags, w.c_str(), nullptr, TRUE, nullptr, &reason),
              ERROR_SUCCESS)
        << "reason " << std::hex << reason;
    EXPECT_EQ(reason, WLAN_REASON_CODE_SUCCESS);
  }

  // The zeroed parameters leave SSID and BSSID list null, so the profile alone picks the network.
  // Success means only that the attempt has begun; its outcome arrives as notifications. An ad hoc
  // network such as Party needs the independent BSS type.
  DWORD ConnectProfile(const wchar_t* name, DOT11_BSS_TYPE type = dot11_BSS_type_infrastructure) {
    WLAN_CONNECTION_PARAMETERS p{};
    p.wlanConnectionMode = wlan_connection_mode_profile;
    p.strProfile = name;
    p.dot11BssType = type;
    return WlanConnect(handle_, &kAdapterGuid, &p, nullptr);
  }

  // Gives -1, which is no interface state, when the query returns no data. The buffer is allocated
  // by the query and must be released with WlanFreeMemory, so the value is copied out first.
  int InterfaceState() {
    DWORD size = 0;
    PVOID data = nullptr;
    EXPECT_EQ(WlanQueryInterface(handle_, &kAdapterGuid, wlan_intf_opcode_interface_state, nullptr, &size, &data,
                                 nullptr),
              ERROR_SUCCESS);
    int state = data ? *static_cast<int*>(data) : -1;
    WlanFreeMemory(data);
    return state;
  }

  std::filesystem::path root_;
  HANDLE handle_ = nullptr;
  // Guards received_, which the callback may fill from another thread than the test's.
  std::mutex mutex_;
  std::vector<Received> received_;
  std::function<void(const Received&)> onNotification_;
};

}  // namespace wlantest
