// WPS.
#include "platform/base/WinError.h"
#include "sim/core/Clock.h"
#include "sim/driver/OidHandlers.h"
#include "sim/driver/WpsCredentialRecord.h"
#include "sim/world/World.h"

namespace sim {

// A push on the adapter's button is reported once: both the controller and the WPS page poll
// this OID, and a flag that stayed up would start a run on every poll.
std::uint32_t QueryWpsButton(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WriteU32(record, 0, ctx.state.wpsButtonPushed ? 1u : 0u);
  ctx.state.wpsButtonPushed = false;
  written = 4;
  return ERROR_SUCCESS;
}

std::uint32_t QueryWpsStatus(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WriteU32(record, 0, ctx.state.wps.statusWord(Clock::get().tick(), *World::get().inRangeNow()));
  written = 4;
  return ERROR_SUCCESS;
}

std::uint32_t QueryWpsCredentials(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WpsCredentialRecord::write(ctx.state.wps.credentials(Clock::get().tick(), *World::get().inRangeNow()), record);
  written = static_cast<std::uint32_t>(WpsCredentialRecord::kTableBytes);
  return ERROR_SUCCESS;
}

}  // namespace sim
