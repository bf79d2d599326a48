// Our passphrase-to-key derivation beside OpenSSL's PBKDF2 for the same key, in one run so
// the two medians compare on the same machine and load.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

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
  const double ours = reporter.median("BM_PassphraseToPsk");
  const double theirs = reporter.median("BM_OpenSslPbkdf2HmacSha1");
  if (ours <= 0 || theirs <= 0) return 0;  // filtered out: nothing to compare
  const double ratio = ours / theirs;
  std::printf("PassphraseToPsk / PKCS5_PBKDF2_HMAC_SHA1 (medians): %.3f (limit 0.5)\n", ratio);
  return ratio <= 0.5 ? 0 : 1;
}
