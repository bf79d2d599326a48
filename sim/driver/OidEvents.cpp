// The driver's event word: what it last reported through WMI.
#include "platform/base/WinError.h"
#include "sim/driver/OidHandlers.h"

namespace sim {

std::uint32_t QueryDriverEventWord(OidContext& ctx, std::span<std::uint8_t> record,
                                   std::uint32_t& written) {
  WriteU32(record, 0, ctx.state.eventWord);
  written = 4;
  return ERROR_SUCCESS;
}

}  // namespace sim
