// The machine's one clock. Every wait of the platform (Sleep, message loops, kernel waits,
// timers) and every scheduled event of the simulated machine goes through it.
//
// Real mode: time is the host's steady clock; waits block on real time.
// Virtual mode (tests): time stands still until a driver (the test) calls advance(), or a
// thread calls sleep(), which moves it forward by the slept amount. advance() steps from one
// deadline to the next and, at each step, waits until the machine is quiescent: every
// participating thread is blocked in wait() with nothing ready and no deadline due. Scheduled
// events ("system threads") run one at a time on the clock's scheduler thread and are waited
// for, so a run is the same every time.
//
// A waiter sleeps on a wake-up of its own: a change() wakes only the waiters whose condition
// it made true, and the scheduler wakes only for an event earlier than the one it waits for,
// so an idle program costs no wake-ups beyond its own deadlines.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

#include "sim/core/Doorbell.h"

namespace sim {

using Millis = std::int64_t;
inline constexpr Millis kForever = std::numeric_limits<Millis>::max();

class Clock {
 public:
  static Clock& get();

  // Switches modes. Only call while no other thread waits on the clock.
  void setVirtual(Millis startUnixMs = kDefaultVirtualStartUnixMs);
  void setReal();
  bool isVirtual() const;

  // Milliseconds since the clock was (re)started; monotonic (GetTickCount).
  Millis tick() const;
  // Wall time in milliseconds since 1970-01-01 UTC (system time).
  Millis unixMs() const;

  // Real: sleeps. Virtual: moves time forward by ms at once and lets due waiters run.
  void sleep(Millis ms);

  // Blocks the calling thread until ready() holds or tick() reaches deadline. ready() is
  // evaluated with the clock's lock held, so the state it reads must be changed inside
  // change(). Returns true when ready, false on timeout.
  bool wait(Millis deadline, const std::function<bool()>& ready);
  // Runs fn under the clock's lock, then wakes each waiter whose condition now holds.
  void change(const std::function<void()>& fn);
  void notify() { change([] {}); }

  // A participating thread counts for quiescence: advance() waits while it is running and
  // not blocked in wait(). The program's UI thread and every thread it creates participate.
  // enter() may be called by the thread that spawns the participant, before it starts.
  void enter();
  void leave();
  class Participant {
   public:
    Participant() { Clock::get().enter(); }
    ~Participant() { Clock::get().leave(); }
    Participant(const Participant&) = delete;
    Participant& operator=(const Participant&) = delete;
  };

  // Events of the machine. In virtual mode they run when advance() reaches them; in real
  // mode when due. Either way on the clock's one scheduler thread (never a participant), one
  // at a time. Returns an id for cancel().
  std::uint64_t schedule(Millis atTick, std::function<void()> fn);
  std::uint64_t scheduleAfter(Millis delay, std::function<void()> fn) {
    return schedule(tick() + delay, std::move(fn));
  }
  bool cancel(std::uint64_t id);
  // True on the scheduler thread, which runs the events: it never counts as a participant.
  static bool onSchedulerThread();

  // Test driver (virtual mode only): waits for quiescence, running due events.
  void runUntilIdle();
  // Moves time forward by ms, stopping at every deadline and event on the way.
  void advance(Millis ms);
  void advanceTo(Millis tick);

  // 2026-12-15 09:00:00 UTC.
  static constexpr Millis kDefaultVirtualStartUnixMs = 1797325200000LL;

  ~Clock();

 private:
  Clock();
  struct Waiter {
    Millis deadline;
    const std::function<bool()>* ready;
    Doorbell* wake;
  };
  struct Event {
    Millis at;
    std::function<void()> fn;
  };

  Millis tickLocked() const;
  bool idleLocked() const;
  Millis nextDeadlineLocked() const;
  bool runDueEvent(std::unique_lock<std::mutex>& lock);
  void schedulerLoop();
  void startSchedulerLocked();
  void stopScheduler(std::unique_lock<std::mutex>& lock);
  void wakeReadyLocked();
  void wakeDueLocked();
  void wakeAllLocked();
  Millis nextEventLocked() const;

  mutable std::mutex mutex_;
  // The test driver (runUntilIdle/advance) waits on this one for quiescence.
  std::condition_variable driverCv_;
  // The scheduler thread waits on this one for its next event or a hand-over.
  std::condition_variable schedulerCv_;
  bool virtual_ = false;
  Millis virtualNow_ = 0;
  Millis virtualStartUnixMs_ = 0;
  std::chrono::steady_clock::time_point realStart_;
  Millis realStartUnixMs_ = 0;

  int participants_ = 0;
  std::map<std::uint64_t, Waiter> waiters_;  // by waiter id
  std::uint64_t nextWaiterId_ = 1;

  std::multimap<Millis, std::uint64_t> eventOrder_;
  std::map<std::uint64_t, Event> events_;
  std::uint64_t nextEventId_ = 1;
  bool eventRunning_ = false;

  std::thread scheduler_;
  bool stopScheduler_ = false;
  // The deadline the scheduler sleeps towards (kForever: none); an event earlier than it
  // wakes the scheduler, any other does not.
  Millis schedulerWaitsFor_ = kForever;
  // Virtual mode: the event the driver handed to the scheduler, and whether it has run.
  std::function<void()> handedOver_;
  bool handOverDone_ = true;
};

}  // namespace sim
