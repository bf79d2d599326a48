/*
 * Builds a scan list in the caller's buffer, a ULONG count and then records back to back, from
 * Native Wifi BSS entries. The constructor zeroes the buffer, each successful Append writes one
 * record at end_ and then updates the count, and Contains walks those records by the length each
 * one starts with. EntryElements cuts an entry's information elements out of the system's list in
 * the form Append takes.
 */
#include "nativewifi/CBssListBuilder.h"

#include <algorithm>
#include <cstring>

#include "controller/ChannelTable.h"
#include "nativewifi/NativeRecord.h"

namespace {

constexpr std::size_t kFixed = kNdisBssidExFixedSize;
constexpr USHORT kBasicRateBit = 0x8000;
constexpr ULONG kChannel14KHz = 2484000;

}  // namespace

CBssListBuilder::CBssListBuilder(std::span<BYTE> block) : block_(block) {
  std::fill(block_.begin(), block_.end(), BYTE{0});
}

bool CBssListBuilder::Contains(const BYTE mac[6]) const {
  std::size_t at = sizeof(ULONG);
  for (ULONG i = 0; i < count_; ++i) {
    ULONG length = 0;
    std::memcpy(&length, &block_[at], sizeof length);
    if (std::memcmp(&block_[at + 4], mac, 6) == 0) return true;
    at += length;
  }
  return false;
}

ULONG CBssListBuilder::HtNetworkType(ULONG centreFrequencyKHz) {
  // Used when the table has no channel 14 or above; a frequency equal to the threshold still
  // counts as 2.4 GHz.
  ULONG threshold = kChannel14KHz;
  for (int i = 0; i < kChannelFreqRows; ++i) {
    if (g_ChannelFreqTable[i].nChannel >= 14) {
      threshold = g_ChannelFreqTable[i].uFreqKHz;
      break;
    }
  }
  return centreFrequencyKHz > threshold ? Ndis802_11OFDM5 : Ndis802_11OFDM24;
}

ULONG CBssListBuilder::NetworkTypeOf(DOT11_PHY_TYPE phy, ULONG centreFrequencyKHz) {
  switch (phy) {
    case dot11_phy_type_ofdm: return Ndis802_11OFDM5;
    case dot11_phy_type_hrdsss: return Ndis802_11DS;
    case dot11_phy_type_erp: return Ndis802_11OFDM24;
    case dot11_phy_type_ht: return HtNetworkType(centreFrequencyKHz);
    default: return Ndis802_11NetworkTypeMax;
  }
}

std::span<const BYTE> CBssListBuilder::EntryElements(const WLAN_BSS_LIST* list, DWORD index) {
  const auto* base = reinterpret_cast<const BYTE*>(list);
  const WLAN_BSS_ENTRY& entry = list->wlanBssEntries[index];
  const std::size_t entryOffset = reinterpret_cast<const BYTE*>(&entry) - base;
  const std::size_t total = list->dwTotalSize;
  const std::size_t from = entryOffset + entry.ulIeOffset;
  // Tested left to right, so each subtraction runs only after the test before it has ruled out a
  // wrap below zero. With a total of 1000, an entry at 400 and an element offset of 360, a size of
  // 240 fits and 241 gives an empty span.
  if (entryOffset > total || entry.ulIeOffset > total - entryOffset || entry.ulIeSize > total - from) return {};
  return {base + from, entry.ulIeSize};
}

bool CBssListBuilder::Append(const WLAN_BSS_ENTRY& entry, std::span<const BYTE> ies) {
  const std::size_t length = kFixed + ies.size();
  // A record that does not fit is refused before anything is written, so the list stays as it was.
  if (end_ > block_.size() || length > block_.size() - end_) return false;
  NativeRecord r(kFixed);
  const ULONG ssidLength = std::min<ULONG>(entry.dot11Ssid.uSSIDLength, DOT11_SSID_MAX_LENGTH);
  r.U32(0, static_cast<DWORD>(length)).Put(4, entry.dot11Bssid, 6);
  r.U32(12, ssidLength).Put(16, entry.dot11Ssid.ucSSID, ssidLength);
  r.U32(48, (entry.usCapabilityInformation & 0x0010) ? 1 : 0);
  r.U32(52, static_cast<DWORD>(entry.lRssi));
  r.U32(56, NetworkTypeOf(entry.dot11BssPhyType, entry.ulChCenterFrequency));
  r.U32(64, entry.usBeaconPeriod).U32(72, entry.ulChCenterFrequency);
  const DWORD infrastructure = entry.dot11BssType == dot11_BSS_type_infrastructure ? 1
                               : entry.dot11BssType == dot11_BSS_type_independent  ? 0
                                                                                   : 2;
  r.U32(92, infrastructure);
  // The length is in bytes and each rate is a USHORT, hence the halving.
  const ULONG rateCount = std::min<ULONG>(entry.wlanRateSet.uRateSetLength / 2, DOT11_RATE_SET_MAX_LENGTH);
  std::size_t stored = 0;
  for (ULONG i = 0; i < rateCount && stored < 16; ++i) {
    const USHORT rate = entry.wlanRateSet.usRateSet[i] & static_cast<USHORT>(~kBasicRateBit);
    // A zero rate takes no slot, so the stored rates stay packed from offset 96: 0x8002, 0x8000,
    // 0x000B become 2, 11.
    if (rate == 0) continue;
    r.U8(96 + stored++, static_cast<BYTE>(rate));
  }
  r.U32(112, static_cast<DWORD>(ies.size()));
  std::memcpy(&block_[end_], r.Data(), kFixed);
  if (!ies.empty()) std::memcpy(&block_[end_ + kFixed], ies.data(), ies.size());
  end_ += length;
  ++count_;
  std::memcpy(block_.data(), &count_, sizeof count_);
  return true;
}
