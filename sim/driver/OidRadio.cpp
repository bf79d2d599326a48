// Radio settings. The driver keeps the ones that must survive a restart in its key, as the
// installed driver does, and reads them back when it starts (AdapterState::fromScenario).
#include <cstdio>

#include "platform/base/WinError.h"
#include "sim/devices/DriverKey.h"
#include "sim/driver/OidHandlers.h"

namespace sim {

namespace {
void storeNumber(const NetDevice& device, const char* name, std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", value);
  DriverKey(device).setText(name, text);
}
}  // namespace

std::uint32_t QueryWirelessMode(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WriteU32(record, 0, ctx.state.wirelessMode);
  written = 4;
  return ERROR_SUCCESS;
}

std::uint32_t SetWirelessMode(OidContext& ctx, std::span<const std::uint8_t> record) {
  ctx.state.wirelessMode = ReadU32(record, 0);
  storeNumber(ctx.device, "WirelessMode", ctx.state.wirelessMode);
  return ERROR_SUCCESS;
}

std::uint32_t QueryCountryRegion(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WriteU32(record, 0, ctx.state.countryRegionWord());
  written = 4;
  return ERROR_SUCCESS;
}

// A region the adapter's EEPROM fixes stays what it is whatever the program sends; bits 7 and
// 15 are the adapter's to report, never the program's to set.
std::uint32_t SetCountryRegion(OidContext& ctx, std::span<const std::uint8_t> record) {
  std::uint32_t word = ReadU32(record, 0);
  if (!ctx.state.region24Fixed) {
    ctx.state.region24 = static_cast<std::uint8_t>(word & 0x7F);
    storeNumber(ctx.device, "CountryRegion", ctx.state.region24);
  }
  if (!ctx.state.region5Fixed) {
    ctx.state.region5 = static_cast<std::uint8_t>((word >> 8) & 0x7F);
    storeNumber(ctx.device, "CountryRegionABand", ctx.state.region5);
  }
  return ERROR_SUCCESS;
}

std::uint32_t QueryOperatingMode(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WriteU32(record, 0, ctx.state.operatingMode);
  written = 4;
  return ERROR_SUCCESS;
}

// Kept in "OpMode", so an adapter switched to access-point mode comes up that way again.
std::uint32_t SetOperatingMode(OidContext& ctx, std::span<const std::uint8_t> record) {
  ctx.state.operatingMode = ReadU32(record, 0);
  storeNumber(ctx.device, "OpMode", ctx.state.operatingMode);
  return ERROR_SUCCESS;
}

std::uint32_t QueryHtPhyMode(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  for (std::size_t i = 0; i < ctx.state.htPhyMode.size(); ++i) record[i] = ctx.state.htPhyMode[i];
  written = static_cast<std::uint32_t>(ctx.state.htPhyMode.size());
  return ERROR_SUCCESS;
}

std::uint32_t SetHtPhyMode(OidContext& ctx, std::span<const std::uint8_t> record) {
  for (std::size_t i = 0; i < ctx.state.htPhyMode.size(); ++i) ctx.state.htPhyMode[i] = record[i];
  return ERROR_SUCCESS;
}

std::uint32_t QueryTxConfig(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  for (std::size_t i = 0; i < ctx.state.txConfig.size(); ++i) WriteU32(record, 4 * i, ctx.state.txConfig[i]);
  written = 32;
  return ERROR_SUCCESS;
}

std::uint32_t SetTxConfig(OidContext& ctx, std::span<const std::uint8_t> record) {
  for (std::size_t i = 0; i < ctx.state.txConfig.size(); ++i) ctx.state.txConfig[i] = ReadU32(record, 4 * i);
  return ERROR_SUCCESS;
}

}  // namespace sim
