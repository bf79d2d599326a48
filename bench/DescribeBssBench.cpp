// The decoder over a full 64 KB scan list, as a site-survey refresh reads it: every record,
// every kind the pages ask for.
#include <benchmark/benchmark.h>

#include <vector>

#include "controller/decoder/DescribeBss.h"
#include "platform/ndis/BssidListCursor.h"
#include "tests/decoder/BssRecordBuilder.h"
#include "tests/decoder/ElementFixtures.h"

namespace {

using namespace fixtures;

std::vector<BYTE> FullScanList() {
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
    std::vector<BYTE> r = BuildBssRecord(fields);
    if (used + r.size() > kNdisBssListBufferSize) break;
    used += r.size();
    records.push_back(std::move(r));
  }
  return BuildBssList(records);
}

void BM_DescribeBssFullList(benchmark::State& state) {
  const std::vector<BYTE> block = FullScanList();
  std::size_t records = 0;
  for (auto _ : state) {
    BssidListCursor cursor(block);
    std::span<const BYTE> record;
    records = 0;
    while (cursor.next(record)) {
      for (int kind = kBssTextSecurity; kind <= kBssTextHt; ++kind) {
        std::string text = DescribeBssText(record, kind);
        benchmark::DoNotOptimize(text);
      }
      ++records;
    }
  }
  state.counters["records"] = static_cast<double>(records);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(block.size()));
}

}  // namespace

BENCHMARK(BM_DescribeBssFullList)->Unit(benchmark::kMicrosecond);
