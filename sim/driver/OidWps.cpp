// WPS.
#include "platform/base/WinError.h"
#include "sim/driver/OidHandlers.h"

namespace sim {

// A push on the adapter's button is reported once: both the controller and the WPS page poll
// this OID, and a flag that stayed up would start a run on every poll.
std::uint32_t QueryWpsButton(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WriteU32(record, 0, ctx.state.wpsButtonPushed ? 1u : 0u);
  ctx.state.wpsButtonPushed = false;
  written = 4;
  return ERROR_SUCCESS;
}

}  // namespace sim
