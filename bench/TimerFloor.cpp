// The least any program can spend idling with one timer of a given period: a thread that
// does nothing but wait for its next expiry, phase-kept, on the monotonic clock. Run beside
// the program by bench/idle_and_start.sh, so the idle CPU of a program whose design fixes a
// timer period can be read against what that period alone costs on this machine.
//
//   bench_timer_floor <period ms> <seconds>
//
// Prints "<CPU ms> <wake-ups per second>" of the waiting, measured from the scheduler's own
// nanosecond count of this thread (start-up excluded).
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include <chrono>

namespace {

long long ThreadCpuNs() {
  std::ifstream f("/proc/thread-self/schedstat");
  long long ns = 0;
  f >> ns;
  return ns;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_timer_floor <period ms> <seconds>\n");
    return 2;
  }
  const int period = std::atoi(argv[1]);
  const int seconds = std::atoi(argv[2]);
  if (period <= 0 || seconds <= 0) return 2;
  std::mutex m;
  std::condition_variable cv;
  std::unique_lock lock(m);
  const long long before = ThreadCpuNs();
  auto due = std::chrono::steady_clock::now();
  const int ticks = seconds * 1000 / period;
  for (int i = 0; i < ticks; ++i) {
    due += std::chrono::milliseconds(period);
    while (cv.wait_until(lock, due) != std::cv_status::timeout) {
    }
  }
  const long long spent = ThreadCpuNs() - before;
  std::printf("%.1f %.2f\n", spent / 1e6, static_cast<double>(ticks) / seconds);
  return 0;
}
