// Station settings the program sends while applying a configuration and around each Native
// Wifi connect: the legacy association targets, the rate records, the vendor words and the
// channel record.
#include <algorithm>

#include "platform/base/WinError.h"
#include "sim/core/Clock.h"
#include "sim/driver/OidHandlers.h"
#include "sim/wlan/WlanService.h"

namespace sim {

namespace {

constexpr std::size_t kSsidBytes = 32;
constexpr std::uint8_t kMaxRatesPerSet = 12;
constexpr std::uint32_t kLinkUp = 0;
constexpr std::uint32_t kLinkDown = 1;

template <std::size_t N>
void copyInto(std::array<std::uint8_t, N>& to, std::span<const std::uint8_t> from, std::size_t offset = 0) {
  std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(offset), N, to.begin());
}

}  // namespace

std::uint32_t SetBssid(OidContext& ctx, std::span<const std::uint8_t> record) {
  copyInto(ctx.state.station.bssid, record);
  ctx.state.station.bssidSet = true;
  return ERROR_SUCCESS;
}

// The legacy association queries: the media state from the link, and while the link is up
// the network the station was told to join with its security.
std::uint32_t QueryMediaConnectStatus(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WriteU32(record, 0, ctx.state.linkState == kLinkUp ? 0u : 1u);
  written = 4;
  return ERROR_SUCCESS;
}

// The network the station is associated with through the service, else the legacy target
// while the driver's own link is up.
std::uint32_t QuerySsid(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  std::fill(record.begin(), record.end(), 0);
  if (auto link = WlanService::get().linkFor(ctx.device.id)) {
    const std::size_t n = std::min(link->ap.ssid.size(), kSsidBytes);
    WriteU32(record, 0, static_cast<std::uint32_t>(n));
    std::copy_n(link->ap.ssid.begin(), n, record.begin() + 4);
  } else if (ctx.state.linkState == kLinkUp) {
    const StationSettings& s = ctx.state.station;
    WriteU32(record, 0, s.ssidLength);
    std::copy(s.ssid.begin(), s.ssid.end(), record.begin() + 4);
  }
  written = 36;
  return ERROR_SUCCESS;
}

std::uint32_t QueryAuthenticationMode(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WriteU32(record, 0, ctx.state.station.authenticationMode);
  written = 4;
  return ERROR_SUCCESS;
}

std::uint32_t QueryEncryptionStatus(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WriteU32(record, 0, ctx.state.linkState == kLinkUp ? ctx.state.station.encryptionStatus : 1u);
  written = 4;
  return ERROR_SUCCESS;
}

// NDIS_802_11_SSID: a length the 32 bytes cannot hold is refused, not cut.
std::uint32_t SetSsid(OidContext& ctx, std::span<const std::uint8_t> record) {
  const std::uint32_t length = ReadU32(record, 0);
  if (length > kSsidBytes) return ERROR_INVALID_PARAMETER;
  ctx.state.station.ssidLength = length;
  copyInto(ctx.state.station.ssid, record, 4);
  if (length > 0) {
    std::vector<std::uint8_t> ssid(record.begin() + 4, record.begin() + 4 + length);
    Clock::get().scheduleAfter(0, [device = ctx.device.id, ssid] {
      WlanService::get().driverJoinRequested(device, ssid);
    });
  }
  return ERROR_SUCCESS;
}

// The station leaves its network and stops trying to join the targets it was given.
std::uint32_t SetDisassociate(OidContext& ctx, std::span<const std::uint8_t>) {
  StationSettings& s = ctx.state.station;
  s.ssidLength = 0;
  s.ssid = {};
  s.bssid = {};
  s.bssidSet = false;
  ++s.disassociations;
  if (ctx.state.linkState == kLinkUp) ctx.state.linkState = kLinkDown;
  // The service hears of it from the miniport and ends its connection; told after this
  // request, outside the driver's lock.
  Clock::get().scheduleAfter(0, [device = ctx.device.id] { WlanService::get().driverDisassociated(device); });
  return ERROR_SUCCESS;
}

std::uint32_t SetDesiredRates(OidContext& ctx, std::span<const std::uint8_t> record) {
  copyInto(ctx.state.station.desiredRates, record);
  return ERROR_SUCCESS;
}

// Counts beyond the twelve slots of either set would make the driver read past its record.
std::uint32_t SetSupportedRates(OidContext& ctx, std::span<const std::uint8_t> record) {
  if (record[0] > kMaxRatesPerSet || record[13] > kMaxRatesPerSet) return ERROR_INVALID_PARAMETER;
  copyInto(ctx.state.station.supportedRates, record);
  return ERROR_SUCCESS;
}

std::uint32_t SetNetworkType(OidContext& ctx, std::span<const std::uint8_t> record) {
  ctx.state.station.networkType = ReadU32(record, 0);
  return ERROR_SUCCESS;
}

std::uint32_t SetCcxControl(OidContext& ctx, std::span<const std::uint8_t> record) {
  ctx.state.station.ccxControl = ReadU32(record, 0);
  return ERROR_SUCCESS;
}

std::uint32_t SetWpsCredentialInUse(OidContext& ctx, std::span<const std::uint8_t> record) {
  const std::uint32_t flag = ReadU32(record, 0);
  if (flag > 1) return ERROR_INVALID_PARAMETER;
  ctx.state.station.wpsCredentialInUse = flag;
  return ERROR_SUCCESS;
}

std::uint32_t SetWpsBand(OidContext& ctx, std::span<const std::uint8_t> record) {
  ctx.state.station.wpsBand = ReadU32(record, 0);
  return ERROR_SUCCESS;
}

std::uint32_t QueryTxPower(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WriteU32(record, 0, ctx.state.station.txPower);
  written = 4;
  return ERROR_SUCCESS;
}

// A percentage, or 0xFFFFFFFF for the adapter's automatic power.
std::uint32_t SetTxPower(OidContext& ctx, std::span<const std::uint8_t> record) {
  const std::uint32_t power = ReadU32(record, 0);
  if (power > 100 && power != 0xFFFFFFFFu) return ERROR_INVALID_PARAMETER;
  ctx.state.station.txPower = power;
  return ERROR_SUCCESS;
}

std::uint32_t QueryChannelRecord(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  const auto& words = ctx.state.station.channelRecord;
  for (std::size_t i = 0; i < words.size(); ++i) WriteU32(record, 4 * i, words[i]);
  written = static_cast<std::uint32_t>(4 * words.size());
  return ERROR_SUCCESS;
}

std::uint32_t SetChannelRecord(OidContext& ctx, std::span<const std::uint8_t> record) {
  auto& words = ctx.state.station.channelRecord;
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = ReadU32(record, 4 * i);
  return ERROR_SUCCESS;
}

}  // namespace sim
