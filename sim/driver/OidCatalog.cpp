/*
 * Holds the driver's OID table and looks up the row that serves a request. A request arrives as
 * one 32-bit number; find works out its direction from the marker bits, then walks the table from
 * the top and returns the first row that matches and has a handler for that direction. The caller
 * gets a pointer into the table and takes the handler and record sizes from the row, so nothing is
 * called or checked for length here. The table is constant and there is no other state, so lookups
 * can come in any order.
 */
#include "sim/driver/OidCatalog.h"

#include <iterator>

namespace sim {

namespace {

// 0x007FFFFF, the 23 bits a set request keeps of its OID. Deriving it from kSetMarker keeps the
// two masks complementary if the marker changes.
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
    {0xFF0C0009, "link record", 20, true, QueryLinkRecord, nullptr, 0, 16},
    {0xFF0C000A, "noise word", 4, true, QueryNoiseWord, nullptr},
    {0xFF0C000E, "receive word", 4, true, QueryReceiveWord, nullptr},
    {0xFF0C0021, "transmit word", 4, true, QueryTransmitWord, nullptr},
    {0xFF0C0023, "SNR antenna 0", 4, true, QuerySnrAntenna0, nullptr},
    {0xFF0C0024, "SNR antenna 1", 4, true, QuerySnrAntenna1, nullptr},
    {0x0D71011F, "link peer address", 4, true, QueryLinkPeerAddress, nullptr},
    {0xFF0C000B, "frame statistics", 184, true, QueryFrameStatistics, nullptr},
    {0xFF0C000C, "reset counters", 0, true, nullptr, SetResetCounters},
    {0x00020105, "OID_GEN_RCV_NO_BUFFER", 4, false, QueryReceiveNoBuffer, nullptr},
    {0xFF0C001A, "operating mode", 4, true, QueryOperatingMode, SetOperatingMode},
    {0xFF0C0028, "HT phy mode", 12, true, QueryHtPhyMode, SetHtPhyMode},
    {0xFF0C002D, "WPS status", 4, true, QueryWpsStatus, nullptr},
    {0xFF0C002E, "WPS credentials", 996, true, QueryWpsCredentials, nullptr},
    {0xFF0C002F, "WPS button", 4, true, QueryWpsButton, nullptr},
    {0xFF710111, "TX configuration", 32, true, QueryTxConfig, SetTxConfig},
    {0x0D710133, "driver event word", 4, true, QueryDriverEventWord, nullptr},
    // Station settings around a connect.
    {0x0D010101, "OID_802_11_BSSID", 6, true, nullptr, SetBssid},
    {0x0D010102, "OID_802_11_SSID", 36, true, QuerySsid, SetSsid},
    {0x00010114, "OID_GEN_MEDIA_CONNECT_STATUS", 4, false, QueryMediaConnectStatus, nullptr},
    {0x0D010118, "OID_802_11_AUTHENTICATION_MODE", 4, true, QueryAuthenticationMode, nullptr},
    {0x0D01011B, "OID_802_11_ENCRYPTION_STATUS", 4, true, QueryEncryptionStatus, nullptr},
    {0x0D010217, "OID_802_11_BSSID_LIST", 65536, true, QueryBssidList, nullptr},
    {0x0D010115, "OID_802_11_DISASSOCIATE", 0, true, nullptr, SetDisassociate},
    {0x0D010210, "OID_802_11_DESIRED_RATES", 8, true, nullptr, SetDesiredRates},
    {0x0DF10127, "supported rates", 26, true, nullptr, SetSupportedRates},
    {0xFFF10101, "network type", 4, true, nullptr, SetNetworkType},
    {0xFFF1011E, "CCX control", 4, true, nullptr, SetCcxControl},
    {0xFF8C0030, "WPS credential in use", 4, true, nullptr, SetWpsCredentialInUse},
    {0xFFF10151, "WPS band", 4, true, nullptr, SetWpsBand},
    {0xFF0C0007, "transmit power", 4, true, QueryTxPower, SetTxPower},
    {0xFF0C003B, "channel record", 32, true, QueryChannelRecord, SetChannelRecord},
    // Native 802.11.
    {0x0D01030B, "dot11 scan request", 60, true, nullptr, SetScanRequest},
    {0x0D010310, "dot11 reset request", 12, true, nullptr, SetResetRequest},
    {0x0D01031A, "dot11 operational rate set", 132, true, QueryOperationalRates, SetOperationalRates},
    {0x0D01031D, "dot11 WEP ICV error count", 4, true, QueryWepIcvErrors, nullptr},
    {0x0D01031F, "dot11 RTS threshold", 4, true, QueryRtsThreshold, SetRtsThreshold},
    {0x0D010322, "dot11 fragmentation threshold", 4, true, QueryFragmentationThreshold, SetFragmentationThreshold},
    {0x0D010325, "dot11 MAC counters", 52, true, QueryDot11Counters, nullptr},
    {0x0D010326, "dot11 supported PHY types", 264, true, QuerySupportedPhyTypes, nullptr},
    {0x0D010342, "dot11 value 0342", 4, true, QueryValue0342, SetValue0342},
    {0x0E010178, "dot11 auto configuration", 4, true, QueryAutoConfiguration, SetAutoConfiguration},
    {0x0E01017B, "dot11 power management request", 4, true, QueryPowerManagement, SetPowerManagement},
    {0x0E01017C, "dot11 desired SSID list", 48, true, QueryDesiredSsidList, SetDesiredSsidList},
    {0x0E01017D, "dot11 excluded MAC list", 20, true, nullptr, SetExcludedMacList},
    {0x0E01017E, "dot11 desired BSSID list", 20, true, QueryDesiredBssidList, SetDesiredBssidList},
    {0x0E01017F, "dot11 desired BSS type", 4, true, QueryDesiredBssType, SetDesiredBssType},
    {0x0E010181, "dot11 connect request", 0, true, nullptr, SetConnectRequest},
    {0x0E010182, "dot11 exclude unencrypted", 1, true, QueryExcludeUnencrypted, SetExcludeUnencrypted, 4},
    {0x0E010184, "dot11 privacy exemption list", 20, true, nullptr, SetPrivacyExemptionList},
    {0x0E010185, "dot11 enabled authentication algorithm", 16, true, QueryAuthAlgorithm, SetAuthAlgorithm},
    {0x0E010187, "dot11 enabled unicast cipher", 16, true, QueryUnicastCipher, SetUnicastCipher},
    {0x0E010189, "dot11 enabled multicast cipher", 16, true, QueryMulticastCipher, SetMulticastCipher},
    {0x0E01018A, "dot11 cipher default key id", 4, true, QueryDefaultKeyId, SetDefaultKeyId},
    {0x0E01018B, "dot11 cipher default key", 24, true, QueryCipherDefaultKey, SetCipherDefaultKey, 276},
    {0x0E01018E, "dot11 disconnect request", 0, true, nullptr, SetDisconnectRequest},
    {0x0E010192, "dot11 current PHY id", 4, true, QueryCurrentPhyId, SetCurrentPhyId},
};

}  // namespace

// The span covers the static table itself, so it stays valid for the whole run and its length
// follows the rows by itself.
std::span<const OidEntry> OidCatalog::entries() { return kCatalog; }

// The row returned has a handler for the direction asked, but the other one may be null: the row
// of OID_802_11_BSSID is found for a set and has no query handler. Test the other pointer before
// calling it.
const OidEntry* OidCatalog::find(std::uint32_t oidAsSent) {
  // All nine marker bits must be on. 0xFF0C0002 starts with FF but has bit 23 clear, so it is a
  // query of the wireless mode; its set arrives as 0xFF8C0002.
  const bool set = isSet(oidAsSent);
  for (const OidEntry& e : kCatalog) {
    if (set) {
      // The handler test also settles which row wins. Setting the SSID arrives as 0xFF810102,
      // whose low bits 0x010102 fit both 0x01010102 (current address) and 0x0D010102 (SSID). The
      // address row comes first but has no set handler, so it is passed over and the SSID row is
      // returned.
      if (e.set && (e.oid & kBelowMarker) == (oidAsSent & kBelowMarker)) return &e;
    } else if (e.query && e.oid == oidAsSent) {
      // Queries compare all 32 bits, since 0x01010102 and 0x0D010102 are different questions that
      // differ only above the low 23 bits.
      return &e;
    }
  }
  // An OID with no row and an OID known only in the other direction end alike: querying
  // 0x0D010101, which can only be set, gives null just as an unknown number does.
  return nullptr;
}

}  // namespace sim
