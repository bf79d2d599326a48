// Builds the program's scan list (an NDIS_802_11_BSSID_LIST_EX block: a ULONG count, then
// NDIS_WLAN_BSSID_EX records back to back) from the Native Wifi service's BSS entries.
// Records are written straight into the caller's block and never past its end.
#pragma once

#include <cstddef>
#include <span>

#include "platform/Platform.h"
#include "platform/wlanapi/WlanApi.h"

class CBssListBuilder {
 public:
  // Zeroes the block; the list starts empty.
  explicit CBssListBuilder(std::span<BYTE> block);

  // Whether a record with this MAC address is already in the list.
  bool Contains(const BYTE mac[6]) const;
  // Appends one record for the entry with its information elements; false (nothing written)
  // when it would not fit.
  bool Append(const WLAN_BSS_ENTRY& entry, std::span<const BYTE> ies);
  ULONG Count() const { return count_; }

  // The record's NetworkTypeInUse for a PHY type; HT by band.
  static ULONG NetworkTypeOf(DOT11_PHY_TYPE phy, ULONG centreFrequencyKHz);
  // 2 (5 GHz OFDM) above the frequency of the first channel row numbered 14 or more, else 3.
  static ULONG HtNetworkType(ULONG centreFrequencyKHz);
  // The information elements of one entry of a BSS list block, bounded by the block.
  static std::span<const BYTE> EntryElements(const WLAN_BSS_LIST* list, DWORD index);

 private:
  std::span<BYTE> block_;
  std::size_t end_ = sizeof(ULONG);
  ULONG count_ = 0;
};
