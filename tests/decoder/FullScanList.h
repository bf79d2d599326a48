// A 64 KB scan list filled with records of every kind the decoder knows (plain, WPA2-PSK,
// mixed WPA with WPS, 802.11n with enterprise keys, CCX), for benchmarks of whatever reads a
// whole list.
#pragma once

#include <vector>

#include "tests/decoder/BssRecordBuilder.h"
#include "tests/decoder/ElementFixtures.h"

inline std::vector<BYTE> FullScanList() {
  using namespace fixtures;
  const Bytes base = Concat({kSsidHome, kRates, kDsChannel6, kExtRates});
  const std::vector<Bytes> kinds = {
      base,
      Concat({base, kRsnPskCcmp, kWmmParameter}),
      Concat({base, kWpaMixed, kRsnMixed, kWpsFull, kWmmParameter}),
      Concat({base, kHtCapabilities, kHtOperation, kExtendedCapabilities, kRsnEapCcmp,
              kVendorHtCapabilities, kVendorHtInformation, kWmmParameter}),
      Concat({base, kCcxCkipCmic, kCcxVersion, kRsnCckm}),
  };
  std::vector<std::vector<BYTE>> records;
  std::size_t used = sizeof(ULONG);
  for (BYTE i = 0;; ++i) {
    BssRecordFields fields;
    fields.elements = kinds[i % kinds.size()];
    fields.lastMacByte = i;
    fields.rssi = -40 - i % 50;
    std::vector<BYTE> r = BuildBssRecord(fields);
    if (used + r.size() > kNdisBssListBufferSize) break;
    used += r.size();
    records.push_back(std::move(r));
  }
  return BuildBssList(records);
}
