// The running program on the default machine, seen from a test of the apply path: the active
// profile keys written as the profile page would leave them, the re-apply run through the
// controller's timer message, the configuration the controller queued last, and the Native
// Wifi service watched from a client of the test's own.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controller/StationConfig.h"
#include "platform/Platform.h"
#include "platform/wlanapi/WlanApi.h"
#include "tests/support/ProgramHarness.h"

namespace applyconfig_test {

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// Writes keys of "_sta" section "Config"; secret keys are stored protected, as the editor
// stores them.
void WriteConfig(const KeyValues& keys);
// Writes keys of one section of the "_wsc" file.
void WriteWps(const std::string& section, const KeyValues& keys);

// The controller's re-apply, as its timer runs it.
void Reapply(testsupport::ProgramHarness& h);

// The period of the controller's timer id, if it is armed.
std::optional<UINT> ControllerTimer(testsupport::ProgramHarness& h, UINT_PTR id);

// A copy of the configuration queued last, with its key blocks.
struct QueuedConfig {
  StationConfig record{};
  std::vector<BYTE> wep[4];
  std::vector<BYTE> wpaNone;
};
std::optional<QueuedConfig> ActiveConfig();

// The fields of a key block's header.
struct KeyBlockHeader {
  DWORD length = 0;
  DWORD keyIndex = 0;
  DWORD keyLength = 0;
  bool broadcastBssid = false;
  bool zeroUpToKey = false;  // bytes 18-31
};
KeyBlockHeader HeaderOf(const std::vector<BYTE>& block);
// The KeyLength bytes of key material.
std::vector<BYTE> KeyOf(const std::vector<BYTE>& block);
std::vector<BYTE> Bytes(const std::string& hex);

// A client of the Native Wifi service beside the program's: the interface's connection and the
// connection notifications, each with the virtual time it came at.
class ServiceWatch {
 public:
  ServiceWatch();
  ~ServiceWatch();
  ServiceWatch(const ServiceWatch&) = delete;
  ServiceWatch& operator=(const ServiceWatch&) = delete;

  // The SSID of the current connection; nothing while not connected.
  std::optional<std::string> ConnectedSsid();
  // The virtual times of the notifications with this ACM code.
  std::vector<sim::Millis> Times(DWORD code);
  std::vector<std::wstring> ProfileNames();
  // The document the service holds under that name; nothing when it holds none.
  std::optional<std::wstring> ProfileXml(const std::wstring& name);
  // Switches the software radio of every PHY of the interface.
  DWORD SetSoftwareRadio(bool on);
  DWORD DeleteProfile(const std::wstring& name);

 private:
  static void WINAPI OnNotification(PWLAN_NOTIFICATION_DATA data, PVOID context);

  HANDLE client_ = NULL;
  GUID interface_{};
  std::mutex mutex_;
  std::vector<std::pair<DWORD, sim::Millis>> seen_;
};

}  // namespace applyconfig_test
