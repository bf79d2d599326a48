#include "sim/driver/OidCatalog.h"

#include <iterator>

namespace sim {

namespace {

constexpr std::uint32_t kBelowMarker = ~kSetMarker;

// Later OIDs join the same way: one row each, with the handlers in the file of their group.
const OidEntry kCatalog[] = {
    {0x00010110, "OID_GEN_DRIVER_VERSION", 2, false, QueryDriverVersion, nullptr},
    {0x01010102, "OID_802_3_CURRENT_ADDRESS", 6, false, QueryCurrentAddress, nullptr},
    {0x0D010702, "current address", 6, true, QueryCurrentAddress, nullptr},
    {0xFF0C0002, "wireless mode", 4, true, QueryWirelessMode, SetWirelessMode},
    {0xFF0C0003, "country region", 4, true, QueryCountryRegion, SetCountryRegion},
    {0xFF0C0004, "EEPROM version", 4, true, QueryEepromVersion, nullptr},
    {0xFF0C0005, "firmware version", 4, true, QueryFirmwareVersion, nullptr},
    {0xFF0C0008, "register access", 12, true, QueryRegister, SetRegister},
    {0xFF0C000D, "link state", 4, true, QueryLinkState, nullptr},
    {0xFF0C000F, "RSSI antenna 0", 4, true, QueryRssiAntenna0, nullptr},
    {0xFF0C0010, "RSSI antenna 1", 4, true, QueryRssiAntenna1, nullptr},
    {0xFF0C0022, "RSSI antenna 2", 4, true, QueryRssiAntenna2, nullptr},
    {0xFF0C001A, "operating mode", 4, true, QueryOperatingMode, SetOperatingMode},
    {0xFF0C0028, "HT phy mode", 12, true, QueryHtPhyMode, SetHtPhyMode},
    {0xFF0C002F, "WPS button", 4, true, QueryWpsButton, nullptr},
    {0xFF710111, "TX configuration", 32, true, QueryTxConfig, SetTxConfig},
};

}  // namespace

std::span<const OidEntry> OidCatalog::entries() { return kCatalog; }

const OidEntry* OidCatalog::find(std::uint32_t oidAsSent) {
  const bool set = isSet(oidAsSent);
  for (const OidEntry& e : kCatalog) {
    if (set) {
      if (e.set && (e.oid & kBelowMarker) == (oidAsSent & kBelowMarker)) return &e;
    } else if (e.query && e.oid == oidAsSent) {
      return &e;
    }
  }
  return nullptr;
}

}  // namespace sim
