// The aged-list merge over full 64 KB lists, as a site-survey refresh runs it: every fresh
// record copied, every aged record looked up by MAC in the fresh list, then aged and checked
// against the allowed channels.
#include <benchmark/benchmark.h>

#include <vector>

#include "controller/ScanLists.h"
#include "tests/decoder/BssRecordBuilder.h"

namespace {

// A full list of networks on channels 1 to 11 whose MACs start at firstMac (two bytes, so
// the lists can share none or all of their networks).
std::vector<BYTE> FullList(int firstMac) {
  std::vector<std::vector<BYTE>> records;
  std::size_t used = sizeof(ULONG);
  for (int i = 0;; ++i) {
    BssRecordFields f;
    f.lastMacByte = static_cast<BYTE>(firstMac + i);
    f.frequencyKhz = 2412000 + 5000 * static_cast<ULONG>(i % 11);
    f.elements.assign(40, 0xDD);
    std::vector<BYTE> r = BuildBssRecord(f);
    r[8] = static_cast<BYTE>((firstMac + i) >> 8);  // fifth MAC byte
    if (used + r.size() > kNdisBssListBufferSize) break;
    used += r.size();
    records.push_back(std::move(r));
  }
  return BuildBssList(records);
}

void Merge(benchmark::State& state, const std::vector<BYTE>& fresh, const std::vector<BYTE>& agedStart) {
  const std::vector<BYTE> allowed = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  std::vector<FILETIME> stampsStart(kAgedBssSlots, FILETIME{0, 1});
  std::vector<BYTE> aged(kBssListBufferSize);
  std::vector<FILETIME> stamps(kAgedBssSlots);
  const FILETIME now = {5 * 10000000u, 1};  // 5 s after every old stamp: all are young
  for (auto _ : state) {
    state.PauseTiming();
    aged = agedStart;
    stamps = stampsStart;
    state.ResumeTiming();
    MergeIntoAgedList(fresh.data(), aged.data(), stamps.data(), now, 15, allowed.data(),
                      static_cast<int>(allowed.size()), aged.data(), stamps.data());
    benchmark::DoNotOptimize(aged.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(2 * kBssListBufferSize));
}

// The old networks are all still there: each is found in the fresh list and skipped.
void BM_MergeAllSeenAgain(benchmark::State& state) {
  const std::vector<BYTE> list = FullList(0);
  Merge(state, list, list);
}

// None of the old networks is there any more: each is searched through the whole fresh list,
// aged and channel-checked, and most are then dropped for want of room.
void BM_MergeNoneSeenAgain(benchmark::State& state) { Merge(state, FullList(0), FullList(0x1000)); }

// An empty scan: the old list survives whole.
void BM_MergeIntoEmptyScan(benchmark::State& state) {
  std::vector<BYTE> empty(kBssListBufferSize, 0);
  Merge(state, empty, FullList(0));
}

}  // namespace

BENCHMARK(BM_MergeAllSeenAgain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MergeNoneSeenAgain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MergeIntoEmptyScan)->Unit(benchmark::kMicrosecond);
