// The site survey's refresh over a full 64 KB aged list: the re-sort in place, then the rows
// with the three descriptions each row reads; and the whole refresh a scan brings, the merge
// of a full fresh list into a full aged one followed by that rebuild.
#include <benchmark/benchmark.h>

#include <vector>

#include "controller/ScanLists.h"
#include "mainwnd/SurveyRows.h"
#include "platform/ndis/BssidListCursor.h"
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

// The full list with the fifth MAC byte of every record changed: the same networks under
// other addresses, none of which the fresh list has.
std::vector<BYTE> OtherNetworks(std::vector<BYTE> list) {
  BssidListCursor cursor(list);
  for (std::span<const BYTE> record; cursor.next(record);) {
    list[static_cast<std::size_t>(record.data() - list.data()) + 8] ^= 0x80;
  }
  return list;
}

// Argument 0: the aged list holds the fresh networks (each found and given way to);
// argument 1: it holds others (each looked up in vain, aged, channel-checked, most then
// dropped for want of room).
void BM_MergeAndSurveyFullList(benchmark::State& state) {
  const std::vector<BYTE> fresh = FullScanList();
  const std::vector<BYTE> agedStart = state.range(0) == 0 ? fresh : OtherNetworks(fresh);
  const std::vector<BYTE> allowed = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  const std::vector<FILETIME> stampsStart(kAgedBssSlots, FILETIME{0, 1});
  const FILETIME now = {5 * 10000000u, 1};  // 5 s after every old stamp: all are young
  std::vector<BYTE> aged(kBssListBufferSize);
  std::vector<FILETIME> stamps(kAgedBssSlots);
  std::vector<SurveyRow> rows;
  for (auto _ : state) {
    state.PauseTiming();
    aged = agedStart;
    stamps = stampsStart;
    state.ResumeTiming();
    MergeIntoAgedList(fresh.data(), aged.data(), stamps.data(), now, 15, allowed.data(),
                      static_cast<int>(allowed.size()), aged.data(), stamps.data());
    SortAgedBssList(aged.data(), aged.size(), stamps.data(), kAgedBssSlots, kSortBySsid);
    BuildSurveyRows(aged.data(), aged.size(), &rows);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["rows"] = static_cast<double>(rows.size());
}

}  // namespace

BENCHMARK(BM_SurveyRebuildFullList)->Arg(kSortBySsid)->Arg(kSortBySignal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MergeAndSurveyFullList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
