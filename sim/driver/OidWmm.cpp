// Wi-Fi Multimedia: the WMM switch, the APSD word, the direct-link switch and the direct-link
// table. A direct link is asked for with one 12-byte entry {timeout u16, 0 u16, peer[6],
// status, valid}; the driver runs the setup handshake with the peer through the access point
// and reports the link with status 2 once the peer has answered.
#include <algorithm>

#include "platform/base/WinError.h"
#include "sim/core/Clock.h"
#include "sim/driver/OidHandlers.h"
#include "sim/wlan/WlanService.h"

namespace sim {

namespace {

constexpr std::size_t kEntryBytes = 12;
constexpr std::uint8_t kValid = 1;

bool associated(const OidContext& ctx) { return WlanService::get().linkFor(ctx.device.id).has_value(); }

std::uint16_t readU16(std::span<const std::uint8_t> record, std::size_t offset) {
  return static_cast<std::uint16_t>(record[offset] | (record[offset + 1] << 8));
}

}  // namespace

std::uint32_t QueryApsdFlags(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WriteU32(record, 0, ctx.state.wmm.apsd);
  written = 4;
  return ERROR_SUCCESS;
}

std::uint32_t SetApsdFlags(OidContext& ctx, std::span<const std::uint8_t> record) {
  ctx.state.wmm.apsd = ReadU32(record, 0);
  return ERROR_SUCCESS;
}

std::uint32_t SetWmmSwitch(OidContext& ctx, std::span<const std::uint8_t> record) {
  if (record[0] > 1) return ERROR_INVALID_PARAMETER;
  ctx.state.wmm.wmmOn = record[0] == 1;
  ctx.state.wmm.settle(Clock::get().tick(), associated(ctx));
  return ERROR_SUCCESS;
}

std::uint32_t SetDirectLinkSwitch(OidContext& ctx, std::span<const std::uint8_t> record) {
  const std::uint32_t on = ReadU32(record, 0);
  if (on > 1) return ERROR_INVALID_PARAMETER;
  ctx.state.wmm.directLinkOn = on == 1;
  ctx.state.wmm.settle(Clock::get().tick(), associated(ctx));
  return ERROR_SUCCESS;
}

std::uint32_t QueryDirectLinks(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WmmState& wmm = ctx.state.wmm;
  wmm.settle(Clock::get().tick(), associated(ctx));
  std::fill(record.begin(), record.end(), 0);
  for (std::size_t i = 0; i < wmm.links.size() && i < WmmState::kDirectLinks; ++i) {
    std::span<std::uint8_t> entry = record.subspan(i * kEntryBytes, kEntryBytes);
    const DirectLink& link = wmm.links[i];
    entry[0] = static_cast<std::uint8_t>(link.timeoutSeconds);
    entry[1] = static_cast<std::uint8_t>(link.timeoutSeconds >> 8);
    std::copy(link.peer.begin(), link.peer.end(), entry.begin() + 4);
    entry[10] = link.established ? WmmState::kStatusEstablished : 0;
    entry[11] = kValid;
  }
  written = static_cast<std::uint32_t>(record.size());
  return ERROR_SUCCESS;
}

// A setup needs an associated WMM network with direct link on; a group address is no station.
std::uint32_t SetDirectLinkEntry(OidContext& ctx, std::span<const std::uint8_t> record) {
  WmmState& wmm = ctx.state.wmm;
  MacAddress peer{};
  std::copy_n(record.begin() + 4, 6, peer.begin());
  if (record[11] != kValid) {
    wmm.tearDown(peer);  // a link already gone is torn down too
    return ERROR_SUCCESS;
  }
  if ((peer[0] & 1) != 0 || peer == ctx.state.mac) return ERROR_INVALID_PARAMETER;
  if (!wmm.wmmOn || !wmm.directLinkOn || !associated(ctx)) return ERROR_NOT_READY;
  return wmm.requestLink(peer, readU16(record, 0), Clock::get().tick()) ? ERROR_SUCCESS : ERROR_BUSY;
}

}  // namespace sim
