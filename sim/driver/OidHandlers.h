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

struct OidContext {
  AdapterState& state;
  const NetDevice& device;
};

using OidQueryFn = std::uint32_t (*)(OidContext& ctx, std::span<std::uint8_t> record,
                                     std::uint32_t& written);
using OidSetFn = std::uint32_t (*)(OidContext& ctx, std::span<const std::uint8_t> record);

// Little-endian fields of the driver's records.
std::uint32_t ReadU32(std::span<const std::uint8_t> record, std::size_t offset);
void WriteU32(std::span<std::uint8_t> record, std::size_t offset, std::uint32_t value);

// General NDIS OIDs (every network adapter answers them).
std::uint32_t QueryDriverVersion(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t QueryCurrentAddress(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
// The adapter's versions.
std::uint32_t QueryEepromVersion(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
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
std::uint32_t SetTxConfig(OidContext&, std::span<const std::uint8_t>);

// Link facts.
std::uint32_t QueryLinkState(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t QueryRssiAntenna0(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t QueryRssiAntenna1(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t QueryRssiAntenna2(OidContext&, std::span<std::uint8_t>, std::uint32_t&);

// MAC, baseband and EEPROM registers.
std::uint32_t QueryRegister(OidContext&, std::span<std::uint8_t>, std::uint32_t&);
std::uint32_t SetRegister(OidContext&, std::span<const std::uint8_t>);

// WPS.
std::uint32_t QueryWpsButton(OidContext&, std::span<std::uint8_t>, std::uint32_t&);

}  // namespace sim
