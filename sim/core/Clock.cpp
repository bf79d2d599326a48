#include "sim/core/Clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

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

namespace {
thread_local bool t_schedulerThread = false;
// What the scheduler's deadline reads while it is awake: nothing scheduled meanwhile needs to
// wake it, as it looks at the queue again before it sleeps.
constexpr Millis kSchedulerAwake = std::numeric_limits<Millis>::min();
}  // namespace

bool Clock::onSchedulerThread() { return t_schedulerThread; }

Clock::~Clock() {
  std::unique_lock lock(mutex_);
  stopScheduler(lock);
}

void Clock::setVirtual(Millis startUnixMs) {
  std::lock_guard lock(mutex_);
  virtual_ = true;
  virtualNow_ = 0;
  virtualStartUnixMs_ = startUnixMs;
  eventOrder_.clear();
  events_.clear();
  wakeAllLocked();
}

void Clock::setReal() {
  std::lock_guard lock(mutex_);
  virtual_ = false;
  realStart_ = std::chrono::steady_clock::now();
  realStartUnixMs_ = hostUnixMs();
  eventOrder_.clear();
  events_.clear();
  wakeAllLocked();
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
    wakeDueLocked();
    driverCv_.notify_all();
    return;
  }
  Millis deadline = tickLocked() + ms;
  lock.unlock();
  std::this_thread::sleep_until(realStart_ + std::chrono::milliseconds(deadline));
}

bool Clock::wait(Millis deadline, const std::function<bool()>& ready) {
  std::unique_lock lock(mutex_);
  Doorbell wake;
  const std::uint64_t id = nextWaiterId_++;
  waiters_[id] = Waiter{deadline, &ready, &wake};
  const bool startedVirtual = virtual_;
  if (virtual_) driverCv_.notify_all();  // the driver may be waiting for this thread to block
  bool result = false;
  for (;;) {
    if (ready()) {
      result = true;
      break;
    }
    // A wait begun on virtual time ends when the clock goes back to real time.
    if (virtual_ != startedVirtual) break;
    if (tickLocked() >= deadline) break;
    std::optional<std::chrono::steady_clock::time_point> until;
    if (!virtual_ && deadline != kForever) until = realStart_ + std::chrono::milliseconds(deadline);
    wake.arm();
    lock.unlock();
    wake.sleepUntil(until);
    lock.lock();
  }
  waiters_.erase(id);
  // A waiter that could go on kept the machine from being idle; the driver may be waiting
  // for exactly this one to leave.
  if (virtual_) driverCv_.notify_all();
  return result;
}

void Clock::change(const std::function<void()>& fn) {
  std::lock_guard lock(mutex_);
  fn();
  wakeReadyLocked();
}

void Clock::wakeReadyLocked() {
  for (const auto& [id, w] : waiters_) {
    if ((*w.ready)()) w.wake->ring();
  }
}

void Clock::wakeDueLocked() {
  for (const auto& [id, w] : waiters_) {
    if (w.deadline <= virtualNow_ || (*w.ready)()) w.wake->ring();
  }
}

void Clock::wakeAllLocked() {
  for (const auto& [id, w] : waiters_) w.wake->ring();
  driverCv_.notify_all();
  schedulerCv_.notify_all();
}

void Clock::enter() {
  std::lock_guard lock(mutex_);
  ++participants_;
}

void Clock::leave() {
  std::lock_guard lock(mutex_);
  --participants_;
  driverCv_.notify_all();
}

std::uint64_t Clock::schedule(Millis atTick, std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  std::uint64_t id = nextEventId_++;
  events_[id] = Event{atTick, std::move(fn)};
  eventOrder_.emplace(atTick, id);
  startSchedulerLocked();
  if (virtual_) {
    driverCv_.notify_all();
  } else if (atTick < schedulerWaitsFor_) {
    schedulerCv_.notify_one();
  }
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
  // The scheduler may wake at the cancelled event's time; it then finds nothing and sleeps on.
  return true;
}

bool Clock::idleLocked() const {
  if (eventRunning_) return false;
  if (static_cast<int>(waiters_.size()) < participants_) return false;
  for (const auto& [id, w] : waiters_) {
    // A waiter that can go on is woken here too, whoever made it so.
    if (w.deadline <= virtualNow_ || (*w.ready)()) {
      w.wake->ring();
      return false;
    }
  }
  return true;
}

Millis Clock::nextEventLocked() const { return eventOrder_.empty() ? kForever : eventOrder_.begin()->first; }

Millis Clock::nextDeadlineLocked() const {
  Millis next = nextEventLocked();
  for (const auto& [id, w] : waiters_) next = std::min(next, w.deadline);
  return next;
}

// Takes the earliest due event off the queue and runs it on the scheduler thread: in real
// mode the caller is that thread; in virtual mode the caller is the driver, which hands the
// event over and waits until it has run. The lock is released meanwhile; returns false when
// nothing was due.
bool Clock::runDueEvent(std::unique_lock<std::mutex>& lock) {
  if (eventOrder_.empty() || eventOrder_.begin()->first > tickLocked()) return false;
  std::uint64_t id = eventOrder_.begin()->second;
  eventOrder_.erase(eventOrder_.begin());
  std::function<void()> fn = std::move(events_[id].fn);
  events_.erase(id);
  if (!fn) return true;
  eventRunning_ = true;
  if (t_schedulerThread) {
    lock.unlock();
    fn();
    fn = nullptr;  // what the event holds goes while the clock is free to be called
    lock.lock();
  } else {
    startSchedulerLocked();
    handedOver_ = std::move(fn);
    handOverDone_ = false;
    schedulerCv_.notify_one();
    driverCv_.wait(lock, [this] { return handOverDone_; });
  }
  eventRunning_ = false;
  driverCv_.notify_all();
  return true;
}

void Clock::runUntilIdle() {
  std::unique_lock lock(mutex_);
  auto limit = std::chrono::steady_clock::now() + kQuiescenceLimit;
  for (;;) {
    if (runDueEvent(lock)) continue;
    if (idleLocked()) return;
    if (driverCv_.wait_until(lock, limit) == std::cv_status::timeout) {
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
        wakeDueLocked();
        break;
      }
      virtualNow_ = std::max(virtualNow_, next);
      wakeDueLocked();
    }
    runUntilIdle();
  }
  runUntilIdle();
}

void Clock::startSchedulerLocked() {
  if (scheduler_.joinable()) return;
  stopScheduler_ = false;
  schedulerWaitsFor_ = kSchedulerAwake;
  scheduler_ = std::thread([this] { schedulerLoop(); });
}

void Clock::schedulerLoop() {
  t_schedulerThread = true;
  std::unique_lock lock(mutex_);
  while (!stopScheduler_) {
    schedulerWaitsFor_ = kSchedulerAwake;
    if (handedOver_) {
      std::function<void()> fn = std::move(handedOver_);
      handedOver_ = nullptr;
      lock.unlock();
      fn();
      fn = nullptr;
      lock.lock();
      handOverDone_ = true;
      driverCv_.notify_all();
      continue;
    }
    if (!virtual_ && runDueEvent(lock)) continue;
    // Virtual time moves only by the driver, which hands events over; real events are
    // waited for until the earliest is due.
    schedulerWaitsFor_ = virtual_ ? kForever : nextEventLocked();
    if (schedulerWaitsFor_ == kForever) {
      schedulerCv_.wait(lock);
    } else {
      schedulerCv_.wait_until(lock, realStart_ + std::chrono::milliseconds(schedulerWaitsFor_));
    }
  }
  schedulerWaitsFor_ = kSchedulerAwake;
}

void Clock::stopScheduler(std::unique_lock<std::mutex>& lock) {
  if (!scheduler_.joinable()) return;
  stopScheduler_ = true;
  schedulerCv_.notify_all();
  std::thread t = std::move(scheduler_);
  lock.unlock();
  t.join();
  lock.lock();
}

}  // namespace sim
