// What the adapter's driver keeps between requests: the radio settings the program sets, the
// adapter's fixed facts (MAC, versions, EEPROM), and the link facts the radio world updates.
// Built from the scenario's "adapter" section and the device's driver key when the driver
// starts (machine build, replug).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sim/devices/NetDevice.h"
#include "sim/driver/BlockAckState.h"
#include "sim/driver/WmmState.h"
#include "sim/driver/WpsEngine.h"
#include "sim/driver/Dot11Mib.h"
#include "sim/driver/StationSettings.h"

namespace sim {

struct AdapterState {
  bool wireless = false;  // false: a plain NIC that answers the general NDIS OIDs only
  int family = -1;
  std::array<std::uint8_t, 6> mac{};
  std::uint16_t driverVersion = 0x0501;  // NDIS major.minor in the high and low byte
  std::uint8_t eepromMajor = 0, eepromMinor = 0;
  std::uint8_t firmwareMajor = 0, firmwareMinor = 0;

  std::uint32_t operatingMode = 0;  // 0 station, otherwise access point
  std::uint32_t wirelessMode = 0;
  std::uint8_t region24 = 0, region5 = 0;  // 7-bit region codes
  bool region24Fixed = false, region5Fixed = false;
  // The PHYs of the adapter's interface (Native Wifi PHY type numbers); empty: both bands'.
  std::vector<std::uint32_t> phyTypes;

  // The driver's link code: 0 link up, 1 link down, 2 hardware radio off, 3 software radio
  // off, 4..10 authentication and key-handshake outcomes.
  std::uint32_t linkState = 1;
  // dBm, one per antenna the adapter has: what each reads while the adapter is not associated.
  // While it is, each reads the associated network's signal, a few dB apart, unless the
  // antenna's reading is pinned (an "rssi" event of the timeline): a pinned reading stands
  // whatever the link.
  std::vector<std::int32_t> rssi;
  std::vector<bool> rssiPinned;
  // Where the link record's 32-bit byte counters stood when the association began (they
  // count on from there, and wrap).
  std::uint32_t txBytesBase = 0, rxBytesBase = 0;
  std::array<std::uint8_t, 12> htPhyMode{};
  std::array<std::uint32_t, 8> txConfig{};
  // Latched by a push on the adapter's WPS button; the next query reports and clears it.
  bool wpsButtonPushed = false;
  // The driver's event word (OID 0x0D710133): bit 0 is set by a WEP key error and cleared
  // when the link comes up. Changes reach the WMI provider.
  std::uint32_t eventWord = 0;
  // When the frame counters were last reset (clock tick); they count from there.
  std::int64_t statisticsResetAt = 0;
  bool statisticsReset = false;
  // Milliseconds of steady traffic the frame counters already hold at start, as on an adapter
  // that has carried a link for a long time; a counter reset clears them.
  std::int64_t trafficCountedMs = 0;
  // The WPS run a push on that button or the program's start request starts.
  WpsEngine wps;
  // The program's WPS switches: WPS elements in association and probe requests, and PIN runs
  // that walk the access points themselves.
  std::uint32_t wpsAssociateIe = 1, wpsProbeIe = 1, wpsAutoSelect = 0;
  // Station settings around a connect, and the native 802.11 settings.
  StationSettings station;
  Dot11Mib dot11;
  // 802.11n block-ack and Wi-Fi Multimedia.
  BlockAckState blockAck;
  WmmState wmm;

  std::map<std::uint32_t, std::uint16_t> eeprom;        // by word offset; blank words read 0xFFFF
  std::map<std::uint32_t, std::uint32_t> macRegisters;  // by register offset
  std::map<std::uint32_t, std::uint8_t> bbpRegisters;   // by register id
  // The RF record last set: R1-R4 and the RF tuning switch; and the baseband tuning switch.
  std::array<std::uint32_t, 4> rfRegisters{};
  std::uint32_t rfTuning = 0;
  std::uint32_t bbpTuning = 0;

  // The country-region word as the adapter reports it: bits 7 and 15 tell a fixed region.
  std::uint32_t countryRegionWord() const;
  // The channels the radio tunes to now: those its region codes allow in the bands of its
  // wireless mode and of its PHYs.
  std::set<int> channels() const;

  // The adapter for device from the scenario's "adapter" section when that section names the
  // device, else a plain NIC with the device's own MAC. Driver-key values override the
  // scenario's defaults where the driver keeps its settings (see AdapterDriver). The PHYs are
  // those the world section gives the device's interface.
  static AdapterState fromScenario(const nlohmann::json& adapter, const nlohmann::json& world,
                                   const NetDevice& device);
};

}  // namespace sim
