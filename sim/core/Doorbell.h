// The wake-up of one sleeping thread, on a futex word of its own. It takes the place of a
// condition variable for a thread that sleeps under a lock shared with other sleepers: after
// a condition variable's wait, the C library takes the lock back marked as contended, so each
// wake-up of the thread cost one more system call (the wake of nobody at the unlock). Here
// the sleeper takes the lock back as any other locker does.
//
// Both sides hold the lock that guards what the sleeper waits for when they arm or ring, so
// no ring is lost between the sleeper's last look and its sleep: a ring after arm() makes the
// next sleep return at once.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

namespace sim {

class Doorbell {
 public:
  // Under the lock: rings from now on wake the next sleep.
  void arm() { word_.store(kArmed, std::memory_order_relaxed); }
  // Under the lock: wakes the sleeper, or ends its next sleep at once. A system call only
  // when the sleeper is asleep.
  void ring();
  // Without the lock, after arm(): returns when rung, at `until` (the steady clock; never
  // without one), or for no reason; the caller looks again under the lock.
  void sleepUntil(std::optional<std::chrono::steady_clock::time_point> until);

 private:
  static constexpr std::uint32_t kArmed = 0;
  static constexpr std::uint32_t kAsleep = 1;
  static constexpr std::uint32_t kRung = 2;
  std::atomic<std::uint32_t> word_{kArmed};
};

}  // namespace sim
