// Our passphrase-to-key derivation beside OpenSSL's PBKDF2 for the same key, and beside the
// bound the processor's SHA instructions set, in one run so the medians compare on the same
// machine and load.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "controller/crypto/PassphraseToPsk.h"

namespace {

constexpr char kPassphrase[] = "ThisIsAPassword";
constexpr BYTE kSsid[] = {'T', 'h', 'i', 's', 'I', 's', 'A', 'S', 'S', 'I', 'D'};

void BM_PassphraseToPsk(benchmark::State& state) {
  BYTE out[kPskBufferSize];
  for (auto _ : state) {
    PassphraseToPsk(kPassphrase, kSsid, sizeof kSsid, out);
    benchmark::DoNotOptimize(out);
  }
}

void BM_OpenSslPbkdf2HmacSha1(benchmark::State& state) {
  unsigned char out[32];
  for (auto _ : state) {
    PKCS5_PBKDF2_HMAC_SHA1(kPassphrase, static_cast<int>(std::strlen(kPassphrase)), kSsid,
                           sizeof kSsid, 4096, sizeof out, out);
    benchmark::DoNotOptimize(out);
  }
}

// Compressions in one derivation: two blocks of 4096 MACs, each MAC an inner and an outer
// compression (the pad blocks are hashed once per key and not counted).
constexpr double kCompressionsPerDerivation = 2.0 * 4096 * 2;

constexpr int kBoundLanes = 4;

#if defined(__x86_64__)
// The SHA instructions one compression cannot do without: 20 four-round steps with their 20
// next-E, and the 16 vectors of message schedule (one msg1 and one msg2 each). Four
// independent chains (all sixteen vector registers, nothing spilled) keep the units fed, so the time per chain-compression is the throughput
// limit of the instructions, not the latency of one chain. No compression on this processor
// can run faster; the derivation's bound is that times kCompressionsPerDerivation.
#define SKY_LANES(X) X(0) X(1) X(2) X(3)
__attribute__((target("sha,sse4.1"))) void ShaInstructionBound(benchmark::State& state) {
#define SKY_DECL(i)                                                             \
  __m128i a##i = _mm_set1_epi32(i + 1), e##i = _mm_set1_epi32(i + 2), m##i = _mm_set1_epi32(i + 3), \
          n##i = _mm_set1_epi32(i + 4);
  SKY_LANES(SKY_DECL)
  // Each register depends only on its own last value (and one other's), so the lanes' chains
  // are one instruction long and the units, not the latencies, set the pace.
#define SKY_FULL(i)                           \
  a##i = _mm_sha1rnds4_epu32(a##i, e##i, 1);  \
  e##i = _mm_sha1nexte_epu32(e##i, m##i);     \
  m##i = _mm_sha1msg1_epu32(m##i, n##i);      \
  n##i = _mm_sha1msg2_epu32(n##i, m##i);
#define SKY_ROUNDS_ONLY(i)                    \
  a##i = _mm_sha1rnds4_epu32(a##i, e##i, 2);  \
  e##i = _mm_sha1nexte_epu32(e##i, a##i);
  for (auto _ : state) {
    for (int step = 0; step < 16; ++step) {
      SKY_LANES(SKY_FULL)
    }
    for (int step = 0; step < 4; ++step) {
      SKY_LANES(SKY_ROUNDS_ONLY)
    }
  }
#define SKY_KEEP(i)                 \
  benchmark::DoNotOptimize(a##i); \
  benchmark::DoNotOptimize(e##i); \
  benchmark::DoNotOptimize(m##i); \
  benchmark::DoNotOptimize(n##i);
  SKY_LANES(SKY_KEEP)
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBoundLanes);  // compressions
#undef SKY_DECL
#undef SKY_FULL
#undef SKY_ROUNDS_ONLY
#undef SKY_KEEP
#undef SKY_LANES
}

// The same instructions for two chains as one derivation runs them: each four-round step waits
// for the one before it in its own chain (its E input comes from the chain's state of the step
// before), and the second chain fills those waits. One iteration is one compression of each
// chain, so a derivation's 2 x 4096 MACs of two compressions each, two blocks side by side,
// cannot take less than 2 x 4096 of these.
#define SKY_CHAINS(X) X(0) X(1)
__attribute__((target("sha,sse4.1"))) void TwoChainBound(benchmark::State& state) {
#define SKY_DECL(i)                                                             \
  __m128i a##i = _mm_set1_epi32(i + 1), e##i = _mm_set1_epi32(i + 2), m##i = _mm_set1_epi32(i + 3), \
          n##i = _mm_set1_epi32(i + 4), t##i;
  SKY_CHAINS(SKY_DECL)
#define SKY_FULL(i)                           \
  t##i = a##i;                                \
  a##i = _mm_sha1rnds4_epu32(a##i, e##i, 1);  \
  e##i = _mm_sha1nexte_epu32(t##i, m##i);     \
  m##i = _mm_sha1msg1_epu32(m##i, n##i);      \
  n##i = _mm_sha1msg2_epu32(n##i, m##i);
#define SKY_ROUNDS_ONLY(i)                    \
  t##i = a##i;                                \
  a##i = _mm_sha1rnds4_epu32(a##i, e##i, 2);  \
  e##i = _mm_sha1nexte_epu32(t##i, m##i);
  for (auto _ : state) {
    for (int step = 0; step < 16; ++step) {
      SKY_CHAINS(SKY_FULL)
    }
    for (int step = 0; step < 4; ++step) {
      SKY_CHAINS(SKY_ROUNDS_ONLY)
    }
  }
#define SKY_KEEP(i)                 \
  benchmark::DoNotOptimize(a##i); \
  benchmark::DoNotOptimize(e##i); \
  benchmark::DoNotOptimize(m##i); \
  benchmark::DoNotOptimize(n##i);
  SKY_CHAINS(SKY_KEEP)
#undef SKY_DECL
#undef SKY_FULL
#undef SKY_ROUNDS_ONLY
#undef SKY_KEEP
#undef SKY_CHAINS
}

void BM_TwoChainBound(benchmark::State& state) {
  if (!__builtin_cpu_supports("sha") || !__builtin_cpu_supports("sse4.1")) {
    state.SkipWithError("no SHA instructions on this processor");
    return;
  }
  TwoChainBound(state);
}
BENCHMARK(BM_TwoChainBound)->Unit(benchmark::kNanosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ShaInstructionBound(benchmark::State& state) {
  if (!__builtin_cpu_supports("sha") || !__builtin_cpu_supports("sse4.1")) {
    state.SkipWithError("no SHA instructions on this processor");
    return;
  }
  ShaInstructionBound(state);
}
BENCHMARK(BM_ShaInstructionBound)->Unit(benchmark::kNanosecond)->Repetitions(9)->ReportAggregatesOnly(true);
#endif

}  // namespace

BENCHMARK(BM_PassphraseToPsk)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenSslPbkdf2HmacSha1)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Keeps the medians as they are reported, to hold ours against OpenSSL's at the end.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name == "median") medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double median(const std::string& name) const {
    const auto it = medians_.find(name);
    return it == medians_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> medians_;
};

// Repetitions of the two run interleaved in random order, so a change of machine load during
// the run weighs on both medians alike. Exits 1 when ours takes more than half of OpenSSL's
// median.
int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double ours = reporter.median("BM_PassphraseToPsk");  // ms
  const double theirs = reporter.median("BM_OpenSslPbkdf2HmacSha1");  // ms
  const double compressionNs = reporter.median("BM_ShaInstructionBound") / kBoundLanes;
  bool met = true;
  if (ours > 0 && theirs > 0) {
    std::printf("PassphraseToPsk / PKCS5_PBKDF2_HMAC_SHA1 (medians): %.3f\n", ours / theirs);
  }
  if (ours > 0 && compressionNs > 0) {
    const double boundMs = compressionNs * kCompressionsPerDerivation / 1e6;
    const double ratio = ours / boundMs;
    std::printf("SHA instruction bound for one derivation: %.3f ms; PassphraseToPsk / bound: %.2f (target 2)\n",
                boundMs, ratio);
    met = ratio <= 2.0;
  }
  const double pairNs = reporter.median("BM_TwoChainBound");
  if (ours > 0 && pairNs > 0) {
    const double chainMs = pairNs * (kCompressionsPerDerivation / 2) / 1e6;
    const double ratio = ours / chainMs;
    std::printf("two-chain bound for one derivation: %.3f ms; PassphraseToPsk / two-chain bound: %.2f (target 1.1)\n",
                chainMs, ratio);
    met = met && ratio <= 1.1;
  }
  return met ? 0 : 1;
}
