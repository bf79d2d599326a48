// OID_802_11_BSSID_LIST: the networks in range as the legacy scan list, one
// NDIS_WLAN_BSSID_EX each, its elements after the 12 bytes of fixed fields (time stamp,
// beacon interval, capability) as NDIS drivers hand them over.
#include <algorithm>
#include <cstring>
#include <set>

#include "platform/base/WinError.h"
#include "sim/driver/OidHandlers.h"
#include "sim/world/ElementBuilder.h"
#include "sim/world/World.h"

namespace sim {

namespace {

constexpr std::size_t kFixedRecordBytes = 116;
constexpr std::size_t kFixedElementBytes = 12;
constexpr std::uint32_t kNetworkTypeOfdm5 = 2;
constexpr std::uint32_t kNetworkTypeOfdm24 = 3;

void put16(Bytes& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(Bytes& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

Bytes Record(const AccessPoint& ap) {
  const Bytes elements = ElementBuilder::build(ap);
  const std::size_t ieLength = kFixedElementBytes + elements.size();
  Bytes r(kFixedRecordBytes + ieLength, 0);
  put32(r, 0, static_cast<std::uint32_t>(r.size()));
  std::copy(ap.bssid.begin(), ap.bssid.end(), r.begin() + 4);
  const Bytes ssid = ap.hidden ? Bytes() : ap.ssid;
  const std::size_t ssidLength = std::min<std::size_t>(ssid.size(), 32);
  put32(r, 12, static_cast<std::uint32_t>(ssidLength));
  std::copy_n(ssid.begin(), ssidLength, r.begin() + 16);
  put32(r, 48, ap.security.privacy() ? 1u : 0u);
  put32(r, 52, static_cast<std::uint32_t>(ap.signalDbm));
  put32(r, 56, ap.is5GHz() ? kNetworkTypeOfdm5 : kNetworkTypeOfdm24);
  put32(r, 60, 32);
  put32(r, 64, ap.beaconPeriod);
  put32(r, 72, ap.centerFrequencyKhz());
  put32(r, 76, 16);
  put32(r, 92, ap.adhoc ? 0u : 1u);
  std::copy_n(ap.rates.begin(), std::min<std::size_t>(ap.rates.size(), 16), r.begin() + 96);
  put32(r, 112, static_cast<std::uint32_t>(ieLength));
  put16(r, kFixedRecordBytes + 8, ap.beaconPeriod);
  put16(r, kFixedRecordBytes + 10, ap.capability);
  std::copy(elements.begin(), elements.end(), r.begin() + kFixedRecordBytes + kFixedElementBytes);
  return r;
}

}  // namespace

std::uint32_t QueryBssidList(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  std::fill(record.begin(), record.end(), 0);
  std::size_t used = 4;
  std::uint32_t count = 0;
  // The radio hears only the channels its region codes allow in the bands of its mode and PHYs.
  const std::set<int> channels = ctx.state.channels();
  for (const AccessPoint& ap : World::get().inRange()) {
    if (!channels.count(ap.channel)) continue;
    const Bytes r = Record(ap);
    if (used + r.size() > record.size()) break;  // what does not fit is left out
    std::copy(r.begin(), r.end(), record.begin() + static_cast<std::ptrdiff_t>(used));
    used += r.size();
    ++count;
  }
  WriteU32(record, 0, count);
  written = static_cast<std::uint32_t>(used);
  return ERROR_SUCCESS;
}

}  // namespace sim
