#include "sim/core/Clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {
// A run that never becomes quiescent is a bug in the code under test (a busy loop, a lost
// wake-up); stop loudly instead of hanging the test suite.
constexpr auto kQuiescenceLimit = std::chrono::seconds(60);

Millis hostUnixMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

Clock& Clock::get() {
  static Clock clock;
  return clock;
}

Clock::Clock() {
  realStart_ = std::chrono::steady_clock::now();
  realStartUnixMs_ = hostUnixMs();
}

Clock::~Clock() {
  std::unique_lock lock(mutex_);
  stopRealScheduler(lock);
}

void Clock::setVirtual(Millis startUnixMs) {
  std::unique_lock lock(mutex_);
  stopRealScheduler(lock);
  virtual_ = true;
  virtualNow_ = 0;
  virtualStartUnixMs_ = startUnixMs;
  eventOrder_.clear();
  events_.clear();
  cv_.notify_all();
}

void Clock::setReal() {
  std::unique_lock lock(mutex_);
  virtual_ = false;
  realStart_ = std::chrono::steady_clock::now();
  realStartUnixMs_ = hostUnixMs();
  eventOrder_.clear();
  events_.clear();
  cv_.notify_all();
}

bool Clock::isVirtual() const {
  std::lock_guard lock(mutex_);
  return virtual_;
}

Millis Clock::tickLocked() const {
  if (virtual_) return virtualNow_;
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now() - realStart_).count();
}

Millis Clock::tick() const {
  std::lock_guard lock(mutex_);
  return tickLocked();
}

Millis Clock::unixMs() const {
  std::lock_guard lock(mutex_);
  if (virtual_) return virtualStartUnixMs_ + virtualNow_;
  return hostUnixMs();
}

void Clock::sleep(Millis ms) {
  if (ms < 0) ms = 0;
  std::unique_lock lock(mutex_);
  if (virtual_) {
    virtualNow_ += ms;
    cv_.notify_all();
    return;
  }
  Millis deadline = tickLocked() + ms;
  lock.unlock();
  std::this_thread::sleep_until(realStart_ + std::chrono::milliseconds(deadline));
}

bool Clock::wait(Millis deadline, const std::function<bool()>& ready) {
  std::unique_lock lock(mutex_);
  if (!virtual_) {
    for (;;) {
      if (ready()) return true;
      if (tickLocked() >= deadline) return false;
      if (deadline == kForever) {
        cv_.wait(lock);
      } else {
        cv_.wait_until(lock, realStart_ + std::chrono::milliseconds(deadline));
      }
    }
  }
  std::uint64_t id = nextWaiterId_++;
  waiters_[id] = Waiter{deadline, &ready};
  cv_.notify_all();  // the driver may be waiting for this thread to block
  bool result;
  for (;;) {
    if (ready()) {
      result = true;
      break;
    }
    if (virtualNow_ >= deadline || !virtual_) {
      result = false;
      break;
    }
    cv_.wait(lock);
  }
  waiters_.erase(id);
  return result;
}

void Clock::change(const std::function<void()>& fn) {
  std::lock_guard lock(mutex_);
  fn();
  cv_.notify_all();
}

void Clock::enter() {
  std::lock_guard lock(mutex_);
  ++participants_;
}

void Clock::leave() {
  std::lock_guard lock(mutex_);
  --participants_;
  cv_.notify_all();
}

std::uint64_t Clock::schedule(Millis atTick, std::function<void()> fn) {
  std::unique_lock lock(mutex_);
  std::uint64_t id = nextEventId_++;
  events_[id] = Event{atTick, std::move(fn)};
  eventOrder_.emplace(atTick, id);
  if (!virtual_ && !realScheduler_.joinable()) {
    stopScheduler_ = false;
    realScheduler_ = std::thread([this] { realSchedulerLoop(); });
  }
  cv_.notify_all();
  return id;
}

bool Clock::cancel(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  auto it = events_.find(id);
  if (it == events_.end()) return false;
  auto range = eventOrder_.equal_range(it->second.at);
  for (auto o = range.first; o != range.second; ++o) {
    if (o->second == id) {
      eventOrder_.erase(o);
      break;
    }
  }
  events_.erase(it);
  return true;
}

bool Clock::idleLocked() const {
  if (eventRunning_) return false;
  if (static_cast<int>(waiters_.size()) < participants_) return false;
  for (const auto& [id, w] : waiters_) {
    if (w.deadline <= virtualNow_) return false;
    if ((*w.ready)()) return false;
  }
  return true;
}

Millis Clock::nextDeadlineLocked() const {
  Millis next = kForever;
  for (const auto& [id, w] : waiters_) next = std::min(next, w.deadline);
  if (!eventOrder_.empty()) next = std::min(next, eventOrder_.begin()->first);
  return next;
}

// Runs the earliest due event on a thread of its own and waits for it. The lock is released
// meanwhile; returns false when nothing was due.
bool Clock::runDueEvent(std::unique_lock<std::mutex>& lock) {
  if (eventOrder_.empty() || eventOrder_.begin()->first > tickLocked()) return false;
  std::uint64_t id = eventOrder_.begin()->second;
  eventOrder_.erase(eventOrder_.begin());
  std::function<void()> fn = std::move(events_[id].fn);
  events_.erase(id);
  eventRunning_ = true;
  lock.unlock();
  std::thread(std::move(fn)).join();
  lock.lock();
  eventRunning_ = false;
  cv_.notify_all();
  return true;
}

void Clock::runUntilIdle() {
  std::unique_lock lock(mutex_);
  auto limit = std::chrono::steady_clock::now() + kQuiescenceLimit;
  for (;;) {
    if (runDueEvent(lock)) continue;
    if (idleLocked()) return;
    if (cv_.wait_until(lock, limit) == std::cv_status::timeout) {
      std::fprintf(stderr, "sim::Clock: the machine did not become idle within %lld s\n",
                   static_cast<long long>(kQuiescenceLimit.count()));
      std::abort();
    }
  }
}

void Clock::advance(Millis ms) { advanceTo(tick() + ms); }

void Clock::advanceTo(Millis target) {
  runUntilIdle();
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      Millis next = nextDeadlineLocked();
      if (next > target) {
        virtualNow_ = std::max(virtualNow_, target);
        cv_.notify_all();
        break;
      }
      virtualNow_ = std::max(virtualNow_, next);
      cv_.notify_all();
    }
    runUntilIdle();
  }
  runUntilIdle();
}

void Clock::realSchedulerLoop() {
  std::unique_lock lock(mutex_);
  while (!stopScheduler_) {
    if (virtual_) return;
    if (runDueEvent(lock)) continue;
    if (eventOrder_.empty()) {
      cv_.wait(lock);
    } else {
      cv_.wait_until(lock, realStart_ + std::chrono::milliseconds(eventOrder_.begin()->first));
    }
  }
}

void Clock::stopRealScheduler(std::unique_lock<std::mutex>& lock) {
  if (!realScheduler_.joinable()) return;
  stopScheduler_ = true;
  cv_.notify_all();
  std::thread t = std::move(realScheduler_);
  lock.unlock();
  t.join();
  lock.lock();
}

}  // namespace sim
