// The site survey's refresh over a full 64 KB aged list: the re-sort in place, then the rows
// with the three descriptions each row reads.
#include <benchmark/benchmark.h>

#include <vector>

#include "controller/ScanLists.h"
#include "mainwnd/SurveyRows.h"
#include "tests/decoder/FullScanList.h"

namespace {

void BM_SurveyRebuildFullList(benchmark::State& state) {
  const std::vector<BYTE> full = FullScanList();
  std::vector<BYTE> aged = full;
  std::vector<FILETIME> stamps(kAgedBssSlots);
  std::vector<SurveyRow> rows;
  for (auto _ : state) {
    SortAgedBssList(aged.data(), aged.size(), stamps.data(), kAgedBssSlots, static_cast<int>(state.range(0)));
    BuildSurveyRows(aged.data(), aged.size(), &rows);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["rows"] = static_cast<double>(rows.size());
}

}  // namespace

BENCHMARK(BM_SurveyRebuildFullList)->Arg(kSortBySsid)->Arg(kSortBySignal)->Unit(benchmark::kMicrosecond);
