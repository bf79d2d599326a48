#include "sim/core/Doorbell.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>

namespace sim {

namespace {

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

long Futex(std::atomic<std::uint32_t>& word, int op, std::uint32_t value, const timespec* until) {
  return ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), op | FUTEX_PRIVATE_FLAG, value, until,
                   nullptr, FUTEX_BITSET_MATCH_ANY);
}

}  // namespace

void Doorbell::ring() {
  if (word_.exchange(kRung, std::memory_order_release) == kAsleep) Futex(word_, FUTEX_WAKE, 1, nullptr);
}

void Doorbell::sleepUntil(std::optional<std::chrono::steady_clock::time_point> until) {
  std::uint32_t expected = kArmed;
  // Rung already: no sleep.
  if (!word_.compare_exchange_strong(expected, kAsleep, std::memory_order_acquire)) return;
  timespec at{};
  if (until) {
    // The steady clock is CLOCK_MONOTONIC, the clock of FUTEX_WAIT_BITSET's absolute times.
    const auto since = until->time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    at.tv_sec = static_cast<time_t>(seconds.count());
    at.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
    if (at.tv_sec < 0) at = timespec{};
  }
  // EAGAIN (rung in between), EINTR, ETIMEDOUT and a wake all end the sleep alike.
  Futex(word_, FUTEX_WAIT_BITSET, kAsleep, until ? &at : nullptr);
  word_.store(kRung, std::memory_order_relaxed);
}

}  // namespace sim
