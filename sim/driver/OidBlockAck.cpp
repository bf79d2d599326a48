// 802.11n block-ack: the capability record, the session table, ADDBA and DELBA requests and
// the peer list.
//
// Session table (3076 bytes): 32 originator entries, 32 recipient entries of 48 bytes each
// {peer[6], TID bitmap, 0, value byte per TID[8], word per TID[8]}, then the two counts.
// The value byte is the session's window size, the word its starting sequence number.
// Request (14 bytes): {side, peer[6], TID, window, 0, 0, 0, all-sessions flag, 0}.
#include <algorithm>

#include "platform/base/WinError.h"
#include "sim/driver/OidHandlers.h"
#include "sim/wlan/WlanService.h"

namespace sim {

namespace {

constexpr std::size_t kEntryBytes = 48;
constexpr std::size_t kRecipientHalf = 32 * kEntryBytes;
constexpr std::size_t kCountsAt = 2 * kRecipientHalf;
constexpr std::size_t kPeerBytes = 10;

// The HT access point the station is associated with, which the driver treats as a peer.
std::optional<MacAddress> associatedHtPeer(const OidContext& ctx) {
  auto link = WlanService::get().linkFor(ctx.device.id);
  if (!link || !link->ap.ht) return std::nullopt;
  MacAddress mac{};
  std::copy(link->ap.bssid.begin(), link->ap.bssid.end(), mac.begin());
  return mac;
}

MacAddress peerOf(std::span<const std::uint8_t> record) {
  MacAddress mac{};
  std::copy_n(record.begin() + 1, 6, mac.begin());
  return mac;
}

void writeEntry(std::span<std::uint8_t> entry, const MacAddress& peer, const std::map<std::uint8_t, BlockAckSession>& tids) {
  std::copy(peer.begin(), peer.end(), entry.begin());
  std::uint8_t bitmap = 0;
  for (const auto& [tid, session] : tids) {
    bitmap = static_cast<std::uint8_t>(bitmap | (1u << tid));
    entry[8 + tid] = session.windowSize;
    WriteU32(entry, 16 + 4u * tid, session.startingSequence);
  }
  entry[6] = bitmap;
}

}  // namespace

std::uint32_t QueryBaCapability(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  std::copy(ctx.state.blockAck.capability.begin(), ctx.state.blockAck.capability.end(), record.begin());
  written = 8;
  return ERROR_SUCCESS;
}

// Values the HT capability element cannot carry are refused: aggregation 1 on or 2 off,
// density 0..7, the A-MSDU flags 0 or 1, an SM power save code 0, 1 or 3, the setup flag 0 or 1.
std::uint32_t SetBaCapability(OidContext& ctx, std::span<const std::uint8_t> record) {
  const bool valid = (record[2] == 1 || record[2] == 2) && record[3] <= 7 && record[4] <= 1 && record[5] <= 1 &&
                     record[6] != 2 && record[6] <= 3 && record[7] <= 1;
  if (!valid) return ERROR_INVALID_PARAMETER;
  std::copy_n(record.begin(), 8, ctx.state.blockAck.capability.begin());
  // Without aggregation no session can stand.
  if (!ctx.state.blockAck.aggregationOn()) ctx.state.blockAck.sessions.clear();
  return ERROR_SUCCESS;
}

std::uint32_t QueryBaSessions(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  std::fill(record.begin(), record.end(), 0);
  const auto sessions = ctx.state.blockAck.current(associatedHtPeer(ctx));
  std::uint8_t counts[2] = {0, 0};
  for (const auto& [key, tids] : sessions) {
    const auto [side, peer] = key;
    if (tids.empty() || counts[side] >= BlockAckState::kMaxEntriesPerSide) continue;
    const std::size_t at = side * kRecipientHalf + counts[side] * kEntryBytes;
    writeEntry(record.subspan(at, kEntryBytes), peer, tids);
    ++counts[side];
  }
  record[kCountsAt] = counts[0];
  record[kCountsAt + 1] = counts[1];
  written = static_cast<std::uint32_t>(record.size());
  return ERROR_SUCCESS;
}

std::uint32_t SetAddBa(OidContext& ctx, std::span<const std::uint8_t> record) {
  if (!ctx.state.blockAck.aggregationOn()) return ERROR_NOT_SUPPORTED;
  const bool ok = ctx.state.blockAck.add(record[0], peerOf(record), record[7], record[8], associatedHtPeer(ctx));
  return ok ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}

std::uint32_t SetDelBa(OidContext& ctx, std::span<const std::uint8_t> record) {
  const bool ok = ctx.state.blockAck.remove(record[0], peerOf(record), record[7], record[12] != 0);
  return ok ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}

// {count, then 32 × {address[6], 4 unused}}.
std::uint32_t QueryBaPeers(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  std::fill(record.begin(), record.end(), 0);
  const std::vector<MacAddress> peers = ctx.state.blockAck.reportedPeers(associatedHtPeer(ctx));
  // The count tells every peer the driver knows; the record has room for the first 32.
  const std::size_t n = std::min<std::size_t>(peers.size(), BlockAckState::kMaxPeers);
  WriteU32(record, 0, static_cast<std::uint32_t>(peers.size()));
  for (std::size_t i = 0; i < n; ++i) std::copy(peers[i].begin(), peers[i].end(), record.begin() + 4 + i * kPeerBytes);
  written = static_cast<std::uint32_t>(record.size());
  return ERROR_SUCCESS;
}

}  // namespace sim
