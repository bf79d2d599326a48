// Link facts: the driver's link code and signal per antenna, and what the link view reads of
// the association the station holds through the Native Wifi service (rates, byte counters,
// signal-to-noise, noise floor).
#include <algorithm>
#include <iterator>

#include "platform/base/WinError.h"
#include "sim/core/Clock.h"
#include "sim/driver/OidHandlers.h"
#include "sim/wlan/WlanService.h"

namespace sim {

namespace {

constexpr std::uint32_t kLinkUp = 0;
constexpr std::uint32_t kLinkDown = 1;
// The floor the adapter measures on a quiet channel, and the driver's offset for the noise
// word of its older chips (the value reads as dBm + 143).
constexpr int kNoiseFloorDbm = -95;
constexpr int kNoiseWordOffset = 143;
// Steady traffic on an association, in bytes per second; the counters are the driver's
// 32-bit ones and wrap as they do.
constexpr std::uint64_t kTxBytesPerSecond = 42000;
constexpr std::uint64_t kRxBytesPerSecond = 310000;
// The transmit word: MCS in bits 0-6, 40 MHz in bit 7, short guard interval in bit 8, the
// mode in bits 14-15 (0 CCK, 1 OFDM, 2 HT mixed).
constexpr std::uint32_t kModeCck = 0u << 14;
constexpr std::uint32_t kModeOfdm = 1u << 14;
constexpr std::uint32_t kModeHtMixed = 2u << 14;

std::optional<WlanService::LinkFacts> currentLink(const OidContext& ctx) {
  return WlanService::get().linkFor(ctx.device.id);
}

// A code the driver reports of its own (radio off, a failed authentication, a link the
// scenario brings up) stands as it is; a link that is down comes up while the station is
// associated through the service.
std::uint32_t linkCode(const OidContext& ctx, const std::optional<WlanService::LinkFacts>& link) {
  if (ctx.state.linkState != kLinkDown) return ctx.state.linkState;
  return link ? kLinkUp : kLinkDown;
}

// How much weaker each further antenna of the radio hears the same transmitter.
constexpr int kAntennaSpreadDb[] = {0, 3, 6};
// The weakest reading the receiver reports.
constexpr int kWeakestRssiDbm = -100;

bool pinned(const OidContext& ctx, std::size_t antenna) {
  return antenna < ctx.state.rssiPinned.size() && ctx.state.rssiPinned[antenna];
}

// The reading per antenna, which the signal bars and the signal-to-noise figures both come
// from: while associated, the signal of the network the station is joined to (as the world
// has it now); otherwise, or where a reading is pinned, the adapter's own.
int antennaRssi(const OidContext& ctx, std::size_t antenna) {
  if (pinned(ctx, antenna)) return ctx.state.rssi[antenna];
  std::optional<WlanService::LinkFacts> link = currentLink(ctx);
  if (!link) return ctx.state.rssi[antenna];
  const int spread = kAntennaSpreadDb[std::min(antenna, std::size(kAntennaSpreadDb) - 1)];
  return std::max(kWeakestRssiDbm, link->ap.signalDbm - spread);
}

std::uint32_t queryRssi(OidContext& ctx, std::size_t antenna, std::span<std::uint8_t> record,
                        std::uint32_t& written) {
  // An antenna the adapter does not have is an OID its driver does not support, which is how
  // the link view learns how many signal bars to show.
  if (antenna >= ctx.state.rssi.size()) return ERROR_NOT_SUPPORTED;
  WriteU32(record, 0, static_cast<std::uint32_t>(antennaRssi(ctx, antenna)));
  written = 4;
  return ERROR_SUCCESS;
}

// The word the adapter transmits and receives with on this link: HT with as many streams as
// it has antennas (two at most), else the best legacy rate the access point offers.
std::uint32_t transmitWord(const OidContext& ctx, const WlanService::LinkFacts& link) {
  if (link.ap.ht) {
    const std::uint32_t streams = std::min<std::size_t>(std::max<std::size_t>(ctx.state.rssi.size(), 1), 2);
    std::uint32_t word = kModeHtMixed | (streams == 2 ? 15u : 7u);
    if (link.ap.ht->width40) word |= 1u << 7;
    if (link.ap.ht->capabilities & 0x0060) word |= 1u << 8;  // short GI at 20 or 40 MHz
    return word;
  }
  std::uint8_t best = 0;
  for (std::uint8_t r : link.ap.rates) best = std::max<std::uint8_t>(best, r & 0x7F);
  if (best > 22 || link.ap.is5GHz()) return kModeOfdm | 7u;  // 54 Mb/s
  return kModeCck | 3u;                                      // 11 Mb/s
}

std::uint32_t elapsedMs(const WlanService::LinkFacts& link) {
  return static_cast<std::uint32_t>(std::max<Millis>(0, Clock::get().tick() - link.connectedAt));
}

// 44 is the driver's word for "no measurement on this antenna": what an antenna that hears
// nothing above the floor reports. A measured 44 dB reads as the next value up.
constexpr int kNoSnrMeasured = 44;

int snr(const OidContext& ctx, std::size_t antenna) {
  const int value = antennaRssi(ctx, antenna) - kNoiseFloorDbm;
  if (value <= 0) return kNoSnrMeasured;
  return value == kNoSnrMeasured ? value + 1 : value;
}

std::uint32_t querySnr(OidContext& ctx, std::size_t antenna, std::span<std::uint8_t> record,
                       std::uint32_t& written) {
  // Measured only while the station is associated.
  if (antenna >= ctx.state.rssi.size() || !currentLink(ctx)) return ERROR_NOT_SUPPORTED;
  WriteU32(record, 0, static_cast<std::uint32_t>(snr(ctx, antenna)));
  written = 4;
  return ERROR_SUCCESS;
}

}  // namespace

std::uint32_t QueryLinkState(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WriteU32(record, 0, linkCode(ctx, currentLink(ctx)));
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

// Transmit rate (500 kb/s units), raw link quality, transmitted and received bytes, and, in
// the longer record of the 802.11n chips, the central channel of a 40 MHz link.
std::uint32_t QueryLinkRecord(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  std::optional<WlanService::LinkFacts> link = currentLink(ctx);
  if (!link) return ERROR_NOT_READY;
  const std::uint32_t ms = elapsedMs(*link);
  std::uint32_t best = 0;
  for (std::uint8_t r : link->ap.rates) best = std::max<std::uint32_t>(best, r & 0x7Fu);
  WriteU32(record, 0, best ? best : 108);
  // The view shows raw * 1.2 + 10 as the quality percentage.
  const int quality = link->ap.quality();
  WriteU32(record, 4, static_cast<std::uint32_t>(std::max(0, (quality - 10) * 10 / 12)));
  WriteU32(record, 8, ctx.state.txBytesBase + static_cast<std::uint32_t>(kTxBytesPerSecond * ms / 1000));
  WriteU32(record, 12, ctx.state.rxBytesBase + static_cast<std::uint32_t>(kRxBytesPerSecond * ms / 1000));
  written = 16;
  if (record.size() >= 20) {
    int central = link->ap.channel;
    if (link->ap.ht && link->ap.ht->width40) {
      // Secondary channel above (1) or below (3) the primary: the pair's centre is two away.
      const int offset = link->ap.ht->operationInfo1 & 0x03;
      central += offset == 1 ? 2 : offset == 3 ? -2 : 0;
    }
    WriteU32(record, 16, static_cast<std::uint32_t>(central));
    written = 20;
  }
  return ERROR_SUCCESS;
}

std::uint32_t QueryTransmitWord(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  std::optional<WlanService::LinkFacts> link = currentLink(ctx);
  if (!link) return ERROR_NOT_READY;
  WriteU32(record, 0, transmitWord(ctx, *link));
  written = 4;
  return ERROR_SUCCESS;
}

// Received frames come at the same rate the adapter sends with.
std::uint32_t QueryReceiveWord(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  return QueryTransmitWord(ctx, record, written);
}

std::uint32_t QuerySnrAntenna0(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& w) {
  return querySnr(ctx, 0, r, w);
}
std::uint32_t QuerySnrAntenna1(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& w) {
  return querySnr(ctx, 1, r, w);
}

std::uint32_t QueryNoiseWord(OidContext&, std::span<std::uint8_t> record, std::uint32_t& written) {
  WriteU32(record, 0, static_cast<std::uint32_t>(kNoiseFloorDbm + kNoiseWordOffset));
  written = 4;
  return ERROR_SUCCESS;
}

// Four address bytes the firmware may report with the link status; this one reports none.
std::uint32_t QueryLinkPeerAddress(OidContext&, std::span<std::uint8_t> record, std::uint32_t& written) {
  WriteU32(record, 0, 0);
  written = 4;
  return ERROR_SUCCESS;
}

}  // namespace sim
