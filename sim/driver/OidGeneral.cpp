// General NDIS OIDs and the adapter's version words.
#include "platform/base/WinError.h"
#include "sim/driver/OidHandlers.h"

namespace sim {

std::uint32_t QueryDriverVersion(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  record[0] = static_cast<std::uint8_t>(ctx.state.driverVersion & 0xFF);
  record[1] = static_cast<std::uint8_t>(ctx.state.driverVersion >> 8);
  written = 2;
  return ERROR_SUCCESS;
}

std::uint32_t QueryCurrentAddress(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  for (std::size_t i = 0; i < 6; ++i) record[i] = ctx.state.mac[i];
  written = 6;
  return ERROR_SUCCESS;
}

// The two version words are laid out differently: the EEPROM's major version comes first,
// the firmware's second.
std::uint32_t QueryEepromVersion(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WriteU32(record, 0, ctx.state.eepromMajor | (static_cast<std::uint32_t>(ctx.state.eepromMinor) << 8));
  written = 4;
  return ERROR_SUCCESS;
}

std::uint32_t QueryFirmwareVersion(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WriteU32(record, 0, ctx.state.firmwareMinor | (static_cast<std::uint32_t>(ctx.state.firmwareMajor) << 8));
  written = 4;
  return ERROR_SUCCESS;
}

}  // namespace sim
