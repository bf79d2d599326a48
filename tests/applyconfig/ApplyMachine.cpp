/*
 * Lets a test drive the running program and see what came of it. Profile keys go into the
 * program's ini files, a posted timer message makes the controller apply them, and the outcome is
 * read back in two places. One is the program's active configuration, copied under its lock
 * together with the key blocks it points to. The other is the wireless service, watched through a
 * separate client handle that collects notifications under a mutex. Keys must be written before
 * the re-apply is posted, and a ServiceWatch must exist before the events it is to record.
 */
#include "tests/applyconfig/ApplyMachine.h"

#include <gtest/gtest.h>

#include <cstring>

#include "controller/ControllerIds.h"
#include "controller/CoreGlobals.h"
#include "platform/user/UserSeams.h"
#include "profiles/store/ProfileIniStore.h"
#include "sim/core/Clock.h"

namespace applyconfig_test {

namespace {

// A failed ASSERT returns from this helper only, so the calling test runs on with the remaining
// keys unwritten.
void WriteKeys(int kind, const std::string& section, const KeyValues& keys) {
  for (const auto& [key, value] : keys) {
    const CString stored = IsProfileSecretKey(key.c_str()) ? ProtectProfileValue(value.c_str())
                                                           : CString(value.c_str());
    ASSERT_TRUE(WriteProfileIni(g_strNetCfgInstanceId, kind, section.c_str(), key.c_str(), stored))
        << key;
  }
}

// Yields 0 when the four bytes are not all there, so an empty block reads as a header of zeros.
DWORD Le32(const std::vector<BYTE>& block, std::size_t offset) {
  DWORD v = 0;
  if (block.size() >= offset + 4) std::memcpy(&v, block.data() + offset, 4);
  return v;
}

std::vector<BYTE> CopyBlock(const BYTE* block, ULONG size) {
  if (block == NULL || size == 0) return {};
  return std::vector<BYTE>(block, block + size);
}

}  // namespace

void WriteConfig(const KeyValues& keys) { WriteKeys(kProfileFileStation, "Config", keys); }

void WriteWps(const std::string& section, const KeyValues& keys) {
  WriteKeys(kProfileFileWps, section, keys);
}

void Reapply(testsupport::ProgramHarness& h) { h.Post(h.Controller(), WM_TIMER, IDT_REAPPLY, 0); }

std::optional<UINT> ControllerTimer(testsupport::ProgramHarness& h, UINT_PTR id) {
  for (const plat::TimerInfo& t : plat::ListTimers(h.Controller())) {
    if (t.id == id) return t.periodMs;
  }
  return std::nullopt;
}

std::optional<QueuedConfig> ActiveConfig() {
  // Held until the key blocks are copied too, since the record points into memory the program
  // owns.
  std::lock_guard lock(g_ActiveConfigLock);
  if (g_pActiveStationConfig == NULL) return std::nullopt;
  QueuedConfig out;
  out.record = *g_pActiveStationConfig;
  const StationConfig& c = out.record;
  // The WPA-None block is copied in that mode only; in other modes wpaNone stays empty whatever
  // the record's size field says.
  if (c.AuthMode == kAuthWpaNone) out.wpaNone = CopyBlock(c.WpaNoneKey, c.WpaNoneKeySize);
  for (int i = 0; i < 4; ++i) out.wep[i] = CopyBlock(c.WepKey[i], c.WepKeySize[i]);
  // The copy's pointers belong to the program.
  out.record.WpaNoneKey = NULL;
  for (BYTE*& key : out.record.WepKey) key = NULL;
  return out;
}

KeyBlockHeader HeaderOf(const std::vector<BYTE>& block) {
  KeyBlockHeader h;
  h.length = Le32(block, 0);
  h.keyIndex = Le32(block, 4);
  h.keyLength = Le32(block, 8);
  // Both flags stay false for a block that ends before the key, so a truncated block cannot pass
  // as well formed.
  if (block.size() < kKeyBlockKeyOffset) return h;
  h.broadcastBssid = true;
  for (std::size_t i = 12; i < 18; ++i) h.broadcastBssid = h.broadcastBssid && block[i] == 0xFF;
  h.zeroUpToKey = true;
  for (std::size_t i = 18; i < kKeyBlockKeyOffset; ++i) h.zeroUpToKey = h.zeroUpToKey && block[i] == 0;
  return h;
}

std::vector<BYTE> KeyOf(const std::vector<BYTE>& block) {
  const std::size_t keyLength = Le32(block, 8);
  // The length comes from the block itself, so it is checked against the real size first. A
  // 44-byte block with key length 5 needs 32 + 5 = 37 bytes and passes; the 7 bytes behind the key
  // are left out.
  if (block.size() < kKeyBlockKeyOffset + keyLength) return {};
  return std::vector<BYTE>(block.begin() + kKeyBlockKeyOffset, block.begin() + kKeyBlockKeyOffset + keyLength);
}

// Takes two digits at a time in either letter case; a last odd digit is dropped, and a pair that
// does not start as a hex number makes stoi throw.
std::vector<BYTE> Bytes(const std::string& hex) {
  std::vector<BYTE> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<BYTE>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

ServiceWatch::ServiceWatch() {
  DWORD negotiated = 0;
  EXPECT_EQ(WlanOpenHandle(2, NULL, &negotiated, &client_), 0u);
  PWLAN_INTERFACE_INFO_LIST list = NULL;
  EXPECT_EQ(WlanEnumInterfaces(client_, NULL, &list), 0u);
  if (list != NULL && list->dwNumberOfItems > 0) interface_ = list->InterfaceInfo[0].InterfaceGuid;
  if (list != NULL) WlanFreeMemory(list);
  // Registered last, when interface_ is already set, because the callback receives this object.
  // Duplicate notifications are not suppressed, so the tests can count attempts.
  EXPECT_EQ(WlanRegisterNotification(client_, WLAN_NOTIFICATION_SOURCE_ACM, FALSE, &OnNotification, this,
                                     NULL, NULL),
            0u);
}

ServiceWatch::~ServiceWatch() {
  // Source 0 withdraws the registration, which holds a pointer to this object, before the handle
  // and the members go.
  WlanRegisterNotification(client_, 0, FALSE, NULL, NULL, NULL, NULL);
  WlanCloseHandle(client_, NULL);
}

void WINAPI ServiceWatch::OnNotification(PWLAN_NOTIFICATION_DATA data, PVOID context) {
  auto* self = static_cast<ServiceWatch*>(context);
  std::lock_guard lock(self->mutex_);
  self->seen_.emplace_back(data->NotificationCode, sim::Clock::get().tick());
}

std::optional<std::string> ServiceWatch::ConnectedSsid() {
  PWLAN_CONNECTION_ATTRIBUTES attributes = NULL;
  DWORD size = 0;
  WLAN_OPCODE_VALUE_TYPE type{};
  // A failed query counts as not connected; the tests see no error code.
  if (WlanQueryInterface(client_, &interface_, wlan_intf_opcode_current_connection, NULL, &size,
                         reinterpret_cast<PVOID*>(&attributes), &type) != 0) {
    return std::nullopt;
  }
  std::optional<std::string> ssid;
  // The query can also succeed in a state such as associating, which must not be taken for a
  // connection.
  if (attributes->isState == wlan_interface_state_connected) {
    const DOT11_SSID& s = attributes->wlanAssociationAttributes.dot11Ssid;
    ssid = std::string(reinterpret_cast<const char*>(s.ucSSID), s.uSSIDLength);
  }
  WlanFreeMemory(attributes);
  return ssid;
}

std::vector<sim::Millis> ServiceWatch::Times(DWORD code) {
  std::lock_guard lock(mutex_);
  std::vector<sim::Millis> out;
  for (const auto& [c, at] : seen_) {
    if (c == code) out.push_back(at);
  }
  return out;
}

std::vector<std::wstring> ServiceWatch::ProfileNames() {
  std::vector<std::wstring> out;
  PWLAN_PROFILE_INFO_LIST list = NULL;
  if (WlanGetProfileList(client_, &interface_, NULL, &list) != 0) return out;
  for (DWORD i = 0; i < list->dwNumberOfItems; ++i) out.emplace_back(list->ProfileInfo[i].strProfileName);
  WlanFreeMemory(list);
  return out;
}

std::optional<std::wstring> ServiceWatch::ProfileXml(const std::wstring& name) {
  LPWSTR xml = NULL;
  DWORD flags = 0;
  DWORD access = 0;
  if (WlanGetProfile(client_, &interface_, name.c_str(), NULL, &xml, &flags, &access) != 0) return std::nullopt;
  std::wstring document(xml);
  WlanFreeMemory(xml);
  return document;
}

DWORD ServiceWatch::DeleteProfile(const std::wstring& name) {
  return WlanDeleteProfile(client_, &interface_, name.c_str(), NULL);
}

DWORD ServiceWatch::SetSoftwareRadio(bool on) {
  PWLAN_RADIO_STATE radio = NULL;
  DWORD size = 0;
  WLAN_OPCODE_VALUE_TYPE type{};
  DWORD e = WlanQueryInterface(client_, &interface_, wlan_intf_opcode_radio_state, NULL, &size,
                               reinterpret_cast<PVOID*>(&radio), &type);
  if (e != 0) return e;
  for (DWORD i = 0; i < radio->dwNumberOfPhys && e == 0; ++i) {
    // Starts from the queried entry so that the PHY index goes back unchanged. The loop ends at
    // the first error, and PHYs already switched stay switched.
    WLAN_PHY_RADIO_STATE state = radio->PhyRadioState[i];
    state.dot11SoftwareRadioState = on ? dot11_radio_state_on : dot11_radio_state_off;
    e = WlanSetInterface(client_, &interface_, wlan_intf_opcode_radio_state, sizeof state, &state, NULL);
  }
  WlanFreeMemory(radio);
  return e;
}

}  // namespace applyconfig_test
