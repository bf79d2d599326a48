// The least any program can spend idling with one timer of a given period: a thread that
// does nothing but wait for its next expiry, phase-kept, on the monotonic clock. Run beside
// the program by bench/idle_and_start.sh, so the idle CPU of a program whose design fixes a
// timer period can be read against what that period alone costs on this machine.
//
//   bench_timer_floor <period ms> <seconds> [cv|poll|sleep|timerfd]
//
// The wait is a condition variable's timed wait (cv, the default: how the program's message
// queues wait), or one of the plain kernel waits, to show that no way of waiting is cheaper:
// poll with a timeout, clock_nanosleep to an absolute time, or a periodic timerfd that the
// kernel re-arms itself (the thread only polls it, with no timeout to arm).
//
// Prints "<CPU ms> <wake-ups per second>" of the waiting, measured from the scheduler's own
// nanosecond count of this thread (start-up excluded).
#include <poll.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

namespace {

long long ThreadCpuNs() {
  std::ifstream f("/proc/thread-self/schedstat");
  long long ns = 0;
  f >> ns;
  return ns;
}

void WaitOnConditionVariable(int period, int ticks) {
  std::mutex m;
  std::condition_variable cv;
  std::unique_lock lock(m);
  auto due = std::chrono::steady_clock::now();
  for (int i = 0; i < ticks; ++i) {
    due += std::chrono::milliseconds(period);
    while (cv.wait_until(lock, due) != std::cv_status::timeout) {
    }
  }
}

void WaitInPoll(int period, int ticks) {
  for (int i = 0; i < ticks; ++i) poll(nullptr, 0, period);
}

void WaitInSleep(int period, int ticks) {
  timespec due;
  clock_gettime(CLOCK_MONOTONIC, &due);
  for (int i = 0; i < ticks; ++i) {
    due.tv_nsec += period * 1000000L;
    due.tv_sec += due.tv_nsec / 1000000000L;
    due.tv_nsec %= 1000000000L;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) != 0) {
    }
  }
}

bool WaitOnTimerFd(int period, int ticks) {
  const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd < 0) return false;
  itimerspec every{};
  every.it_interval.tv_sec = period / 1000;
  every.it_interval.tv_nsec = (period % 1000) * 1000000L;
  every.it_value = every.it_interval;
  if (timerfd_settime(fd, 0, &every, nullptr) != 0) return false;
  pollfd p{fd, POLLIN, 0};
  for (int i = 0; i < ticks;) {
    if (poll(&p, 1, -1) <= 0) continue;
    std::uint64_t expiries = 0;
    if (read(fd, &expiries, sizeof expiries) == sizeof expiries) i += static_cast<int>(expiries);
  }
  close(fd);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: bench_timer_floor <period ms> <seconds> [cv|poll|sleep|timerfd]\n");
    return 2;
  }
  const int period = std::atoi(argv[1]);
  const int seconds = std::atoi(argv[2]);
  const char* kind = argc == 4 ? argv[3] : "cv";
  if (period <= 0 || seconds <= 0) return 2;
  const int ticks = seconds * 1000 / period;
  const long long before = ThreadCpuNs();
  if (std::strcmp(kind, "cv") == 0) {
    WaitOnConditionVariable(period, ticks);
  } else if (std::strcmp(kind, "poll") == 0) {
    WaitInPoll(period, ticks);
  } else if (std::strcmp(kind, "sleep") == 0) {
    WaitInSleep(period, ticks);
  } else if (std::strcmp(kind, "timerfd") == 0) {
    if (!WaitOnTimerFd(period, ticks)) {
      std::perror("bench_timer_floor: timerfd");
      return 1;
    }
  } else {
    std::fprintf(stderr, "bench_timer_floor: unknown wait \"%s\"\n", kind);
    return 2;
  }
  const long long spent = ThreadCpuNs() - before;
  std::printf("%.1f %.2f\n", spent / 1e6, static_cast<double>(ticks) / seconds);
  return 0;
}
