// The decoder over a full 64 KB scan list, as a site-survey refresh reads it: every record,
// every kind the pages ask for.
#include <benchmark/benchmark.h>

#include <vector>

#include "controller/decoder/DescribeBss.h"
#include "platform/ndis/BssidListCursor.h"
#include "tests/decoder/FullScanList.h"

namespace {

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
