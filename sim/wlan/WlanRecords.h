// What the Native Wifi service hands across to the platform's Native Wifi API: plain records
// the API layer packs into the published structures. Numbers are those of WlanCodes.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"
#include "sim/world/AccessPoint.h"

namespace sim {

struct WlanInterfaceRecord {
  GUID guid{};
  std::wstring description;  // the device's friendly name, else its description
  int state = 0;
};

struct WlanCapabilityRecord {
  bool dot11dSupported = true;
  DWORD maxDesiredSsidListSize = 1;
  DWORD maxDesiredBssidListSize = 8;
  std::vector<DWORD> phyTypes;
};

struct WlanPhyRadio {
  DWORD index = 0;
  int software = 1;
  int hardware = 1;
};

struct WlanBssRecord {
  Bytes ssid;
  ULONG phyId = 0;
  MacAddress bssid{};
  int bssType = 1;
  DWORD phyType = 0;
  LONG rssi = 0;
  ULONG linkQuality = 0;
  bool inRegDomain = true;
  USHORT beaconPeriod = 100;
  ULONGLONG timestamp = 0;      // the BSS's own TSF, microseconds
  ULONGLONG hostTimestamp = 0;  // when the service last saw it, FILETIME units
  USHORT capability = 0;
  ULONG centerFrequencyKhz = 0;
  std::vector<USHORT> rates;    // 500 kb/s units, bit 15 on basic rates
  Bytes elements;
};

struct WlanNetworkRecord {
  std::wstring profileName;     // empty for the discovery entry
  Bytes ssid;
  int bssType = 1;
  ULONG bssidCount = 0;
  bool connectable = true;
  DWORD notConnectableReason = 0;
  std::vector<DWORD> phyTypes;
  ULONG signalQuality = 0;
  bool securityEnabled = false;
  DWORD authAlgorithm = 1;
  DWORD cipherAlgorithm = 0;
  DWORD flags = 0;
};

struct WlanConnectionRecord {
  int state = 0;
  int mode = 0;
  std::wstring profileName;
  Bytes ssid;
  int bssType = 1;
  MacAddress bssid{};
  DWORD phyType = 0;
  ULONG phyIndex = 0;
  ULONG signalQuality = 0;
  ULONG rxRateKbps = 0;
  ULONG txRateKbps = 0;
  bool securityEnabled = false;
  bool oneXEnabled = false;
  DWORD authAlgorithm = 1;
  DWORD cipherAlgorithm = 0;
};

struct WlanStatisticsRecord {
  ULONGLONG unicastReceived = 0;
  ULONGLONG unicastTransmitted = 0;
  ULONGLONG multicastReceived = 0;
  ULONGLONG multicastTransmitted = 0;
  DWORD phyCount = 1;
};

// A WlanConnect request after the API layer checked its pointers and header.
struct WlanConnectRequest {
  int mode = 0;
  std::wstring profile;             // a profile name, or a temporary profile's XML
  std::optional<Bytes> ssid;
  std::vector<MacAddress> bssids;   // empty: any BSSID
  int bssType = 1;
  DWORD flags = 0;
};

// One notification as the service raises it. Which members carry data depends on `kind`.
struct WlanEvent {
  enum class Kind { None, Reason, Connection, Msm, Radio, Signal };
  DWORD source = 0;
  DWORD code = 0;
  GUID interfaceGuid{};
  Kind kind = Kind::None;
  DWORD reason = 0;                 // Reason, Connection, Msm
  int mode = 0;                     // Connection, Msm
  std::wstring profileName;
  Bytes ssid;
  int bssType = 1;
  bool securityEnabled = false;
  DWORD flags = 0;                  // Connection
  MacAddress peer{};                // Msm
  WlanPhyRadio radio;               // Radio
  ULONG signalQuality = 0;          // Signal

  bool operator==(const WlanEvent& o) const {
    return source == o.source && code == o.code && interfaceGuid == o.interfaceGuid &&
           kind == o.kind && reason == o.reason && mode == o.mode &&
           profileName == o.profileName && ssid == o.ssid && bssType == o.bssType &&
           securityEnabled == o.securityEnabled && flags == o.flags && peer == o.peer &&
           radio.index == o.radio.index && radio.software == o.radio.software &&
           radio.hardware == o.radio.hardware && signalQuality == o.signalQuality;
  }
};

}  // namespace sim
