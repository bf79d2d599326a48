// The driver's answer to each OID, one function per direction. A query handler fills the
// record it is given (sized to the OID's record, holding what the caller put in its buffer,
// which is how a query takes input) and may leave written below the record size; a set
// handler reads the record. Both return a platform error code, ERROR_SUCCESS when done.
#pragma once

#include <cstdint>
#include <span>

#include "sim/devices/NetDevice.h"
#include "sim/driver/AdapterState.h"

namespace sim {

// What a handler works on besides its record. Both members are references, so the adapter's state
// and the device must outlive the context, and a change a handler makes to the state is seen by
// later requests.
struct OidContext {
  AdapterState& state;
  // Read-only to handlers. The link queries pass its id to the Native Wifi service to find the
  // association this adapter holds.
  const NetDevice& device;
};

using OidQueryFn = std::uint32_t (*)(OidContext& ctx, std::span<std::uint8_t> record,
                                     std::uint32_t& written);
using OidSetFn = std::uint32_t (*)(OidContext& ctx, std::span<const std::uint8_t> record);

// Little-endian fields of the driver's records.
std::uint32_t ReadU32(std::span<const std::uint8_t> record, std::size_t offset);
// Signed values are cast before the call and keep their two's complement form: an RSSI of -60 dBm
// is stored as 0xFFFFFFC4, bytes C4 FF FF FF, and the reader must cast back.
void WriteU32(std::span<std::uint8_t> record, std::size_t offset, std::uint32_t value);

// General NDIS OIDs (every network adapter answers them).
std::uint32_t QueryDriverVersion(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
// Serves two rows of the catalog, the general 802.3 address and the vendor's own, so a change here
// shows in both.
std::uint32_t QueryCurrentAddress(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
// The adapter's versions.
std::uint32_t QueryEepromVersion(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
// With major 2 and minor 5 the firmware word is 0x0205, while the EEPROM word for the same numbers
// is 0x0502.
std::uint32_t QueryFirmwareVersion(OidContext&, std::span<std::uint8_t>, std::uint32_t&);

// Radio settings.
std::uint32_t QueryWirelessMode(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetWirelessMode(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryCountryRegion(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetCountryRegion(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryOperatingMode(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetOperatingMode(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryHtPhyMode(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetHtPhyMode(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryTxConfig(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
// The row is listed as 0xFF710111, which has bit 23 clear and so is the query; the set arrives as
// 0xFFF10111.
std::uint32_t SetTxConfig(OidContext&, std::span<const std::uint8_t>);

// Link facts.
std::uint32_t QueryLinkState(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
// While associated and not pinned, the antennas step down from one signal: an access point at -60
// dBm reads -60, -63 and -66 on antennas 0, 1 and 2.
std::uint32_t QueryRssiAntenna0(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t QueryRssiAntenna1(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
// Readings derived from the link stop at -100: an access point at -97 dBm would give -103 here and
// is reported as -100. Pinned readings and those without a link are not clamped.
std::uint32_t QueryRssiAntenna2(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
// Fails with ERROR_NOT_READY without an association. A 16-byte record gets the first four fields;
// from 20 bytes on the central channel is added, such as 38 for primary channel 36 with the
// secondary above it. The byte counters are computed from the time since the connect, so they grow
// without any traffic being counted.
std::uint32_t QueryLinkRecord(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
// Two antennas on a 40 MHz HT link with short guard interval give 0x818F: mode 0x8000, guard
// 0x100, width 0x80, MCS 15. Legacy links give 0x4007 or 0x0003.
std::uint32_t QueryTransmitWord(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t QueryReceiveWord(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
// The antenna's RSSI minus the -95 dBm floor, so -60 gives 35. Because 44 is reserved for no
// measurement, a real 44 is sent as 45.
std::uint32_t QuerySnrAntenna0(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
// Without an association this returns ERROR_NOT_SUPPORTED, the same code as for a missing antenna,
// where the link record returns ERROR_NOT_READY.
std::uint32_t QuerySnrAntenna1(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
// A constant 48, from -95 + 143, with or without a link.
std::uint32_t QueryNoiseWord(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t QueryLinkPeerAddress(OidContext&, std::span<std::uint8_t>, std::uint32_t&);

// Frame counters.
std::uint32_t QueryFrameStatistics(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
// A general OID despite its group: its row is not marked wirelessOnly, unlike the other frame
// counters.
std::uint32_t QueryReceiveNoBuffer(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetResetCounters(OidContext&, std::span<const std::uint8_t>);

// MAC, baseband and EEPROM registers.
std::uint32_t QueryRegister(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetRegister(OidContext&, std::span<const std::uint8_t>);

// The driver's event word.
std::uint32_t QueryDriverEventWord(OidContext&, std::span<std::uint8_t>, std::uint32_t&);

// The legacy association queries and the scan list.
std::uint32_t QueryMediaConnectStatus(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t QuerySsid(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t QueryAuthenticationMode(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t QueryEncryptionStatus(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
// Records are packed from offset 4 with no padding: 60 bytes of elements make a record of 116 + 12
// + 60 = 188, so the next starts at 192. Filling stops at the first network that does not fit,
// even if a later one would, and still returns ERROR_SUCCESS; the count covers what was written.
std::uint32_t QueryBssidList(OidContext&, std::span<std::uint8_t>, std::uint32_t&);

// WPS.
std::uint32_t QueryWpsButton(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t QueryWpsStatus(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t QueryWpsCredentials(OidContext&, std::span<std::uint8_t>, std::uint32_t&);

// Station settings around a connect (OidStation.cpp).
std::uint32_t SetBssid(OidContext&, std::span<const std::uint8_t>);
std::uint32_t SetSsid(OidContext&, std::span<const std::uint8_t>);
std::uint32_t SetDisassociate(OidContext&, std::span<const std::uint8_t>);
std::uint32_t SetDesiredRates(OidContext&, std::span<const std::uint8_t>);
std::uint32_t SetSupportedRates(OidContext&, std::span<const std::uint8_t>);
// Its row is listed in the set form already, 0xFFF10101, so the number sent equals the number in
// the table.
std::uint32_t SetNetworkType(OidContext&, std::span<const std::uint8_t>);
std::uint32_t SetCcxControl(OidContext&, std::span<const std::uint8_t>);
std::uint32_t SetWpsCredentialInUse(OidContext&, std::span<const std::uint8_t>);
std::uint32_t SetWpsBand(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryTxPower(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetTxPower(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryChannelRecord(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetChannelRecord(OidContext&, std::span<const std::uint8_t>);

// Native 802.11 (OidNative80211.cpp).
std::uint32_t SetScanRequest(OidContext&, std::span<const std::uint8_t>);
std::uint32_t SetResetRequest(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryOperationalRates(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetOperationalRates(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryWepIcvErrors(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t QueryRtsThreshold(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetRtsThreshold(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryFragmentationThreshold(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetFragmentationThreshold(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryDot11Counters(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t QuerySupportedPhyTypes(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t QueryValue0342(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetValue0342(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryAutoConfiguration(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
// The marker wipes out the leading 0x0E, so 0x0E010178 arrives as 0xFF810178, just as 0x0D010178
// would. A new settable OID must therefore differ from both families in its low 23 bits.
std::uint32_t SetAutoConfiguration(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryPowerManagement(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetPowerManagement(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryDesiredSsidList(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetDesiredSsidList(OidContext&, std::span<const std::uint8_t>);
std::uint32_t SetExcludedMacList(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryDesiredBssidList(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetDesiredBssidList(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryDesiredBssType(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetDesiredBssType(OidContext&, std::span<const std::uint8_t>);
// The record is zero bytes long, so the handler has to take what it needs from the context, and
// settings for the connect must be sent before it.
std::uint32_t SetConnectRequest(OidContext&, std::span<const std::uint8_t>);
// The query record is a single byte, so a WriteU32 here would run past its end.
std::uint32_t QueryExcludeUnencrypted(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetExcludeUnencrypted(OidContext&, std::span<const std::uint8_t>);
std::uint32_t SetPrivacyExemptionList(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryAuthAlgorithm(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetAuthAlgorithm(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryUnicastCipher(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetUnicastCipher(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryMulticastCipher(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetMulticastCipher(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryDefaultKeyId(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetDefaultKeyId(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryCipherDefaultKey(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
// Takes 276 bytes where the query has 24; setLength in the row carries the difference, so the two
// handlers cannot share one record size.
std::uint32_t SetCipherDefaultKey(OidContext&, std::span<const std::uint8_t>);
std::uint32_t SetDisconnectRequest(OidContext&, std::span<const std::uint8_t>);
std::uint32_t QueryCurrentPhyId(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetCurrentPhyId(OidContext&, std::span<const std::uint8_t>);

}  // namespace sim
