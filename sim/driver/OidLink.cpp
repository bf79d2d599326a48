// Link facts the radio side keeps up to date.
#include "platform/base/WinError.h"
#include "sim/driver/OidHandlers.h"

namespace sim {

namespace {
// An antenna the adapter does not have is an OID its driver does not support, which is how
// the link view learns how many signal bars to show.
std::uint32_t queryRssi(OidContext& ctx, std::size_t antenna, std::span<std::uint8_t> record,
                        std::uint32_t& written) {
  if (antenna >= ctx.state.rssi.size()) return ERROR_NOT_SUPPORTED;
  WriteU32(record, 0, static_cast<std::uint32_t>(ctx.state.rssi[antenna]));
  written = 4;
  return ERROR_SUCCESS;
}
}  // namespace

std::uint32_t QueryLinkState(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WriteU32(record, 0, ctx.state.linkState);
  written = 4;
  return ERROR_SUCCESS;
}

std::uint32_t QueryRssiAntenna0(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& w) {
  return queryRssi(ctx, 0, r, w);
}
std::uint32_t QueryRssiAntenna1(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& w) {
  return queryRssi(ctx, 1, r, w);
}
std::uint32_t QueryRssiAntenna2(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& w) {
  return queryRssi(ctx, 2, r, w);
}

}  // namespace sim
