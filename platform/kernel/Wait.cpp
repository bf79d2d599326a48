/*
 * Resolves handles to waitable objects and blocks until one of them, all of them or an extra
 * condition is ready, or the deadline passes. WaitForObjects gathers the objects in a WaitSet,
 * then alternates between tryTake inside the clock's change and a clock wait on ready. ready only
 * looks, while tryTake acquires, so the two must agree on when a wait is satisfied. The two global
 * functions are thin wrappers round this loop.
 */
#include "platform/kernel/Wait.h"

#include <memory>
#include <vector>

#include "platform/kernel/Thread.h"
#include "platform/kernel/Waitable.h"
#include "sim/core/Clock.h"

namespace plat {

namespace {

// The process and thread pseudo handles stand for objects that are never signalled while
// someone can still wait for them.
class NeverSignalled : public Waitable {
 public:
  bool isSignalled(DWORD) const override { return false; }
  bool acquire(DWORD) override { return false; }
};

std::shared_ptr<Waitable> resolve(HANDLE h) {
  if (h == GetCurrentProcess() || h == GetCurrentThread()) {
    // One object serves both pseudo handles, so a wait for all that names both of them counts as
    // naming a duplicate.
    static auto never = std::make_shared<NeverSignalled>();
    return never;
  }
  return LookupHandleAs<Waitable>(h);
}

struct WaitSet {
  // Shared ownership keeps each object alive for the whole wait, even if its handle is closed
  // meanwhile.
  std::vector<std::shared_ptr<Waitable>> objects;
  bool waitAll = false;
  DWORD tid = 0;
  const std::function<bool()>* extra = nullptr;

  bool extraReady() const { return extra && (*extra)(); }

  bool ready() const {
    if (waitAll) {
      // An empty set does not count as all signalled; with no objects, only the extra condition
      // can end the wait.
      bool all = !objects.empty();
      for (const auto& o : objects) all = all && o->isSignalled(tid);
      return all || extraReady();
    }
    for (const auto& o : objects) {
      if (o->isSignalled(tid)) return true;
    }
    return extraReady();
  }

  // Under the clock's lock: takes what the wait asks for, or nothing.
  bool tryTake(DWORD& result) {
    if (waitAll) {
      bool all = !objects.empty();
      // Tests every object before acquiring any, so a wait for all never holds part of its set
      // while it goes on waiting.
      for (const auto& o : objects) all = all && o->isSignalled(tid);
      if (all) {
        int abandoned = -1;
        for (size_t i = 0; i < objects.size(); ++i) {
          // acquire stands first in the condition so that it runs for each object, even after an
          // abandoned one was found. The lowest abandoned index is reported: index 2 gives 0x82.
          if (objects[i]->acquire(tid) && abandoned < 0) abandoned = static_cast<int>(i);
        }
        result = abandoned < 0 ? WAIT_OBJECT_0 : WAIT_ABANDONED_0 + static_cast<DWORD>(abandoned);
        return true;
      }
    } else {
      // The lowest signalled index wins, and only that object is acquired; the others keep their
      // state.
      for (size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i]->isSignalled(tid)) continue;
        bool abandoned = objects[i]->acquire(tid);
        result = (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + static_cast<DWORD>(i);
        return true;
      }
    }
    // Reached only when the objects do not satisfy the wait, so they take precedence. With two
    // objects the result is 2, one past the last index.
    if (extraReady()) {
      result = WAIT_OBJECT_0 + static_cast<DWORD>(objects.size());
      return true;
    }
    return false;
  }
};

}  // namespace

DWORD WaitForObjects(const HANDLE* handles, DWORD count, bool waitAll, DWORD milliseconds,
                     const std::function<bool()>* extraReady) {
  if (count > MAXIMUM_WAIT_OBJECTS || (count == 0 && !extraReady) || (count > 0 && !handles)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  WaitSet set;
  set.waitAll = waitAll;
  set.tid = GetCurrentThreadId();
  set.extra = extraReady;
  for (DWORD i = 0; i < count; ++i) {
    // Every handle is resolved before anything is acquired, so a bad handle fails the call without
    // side effects on the objects.
    auto object = resolve(handles[i]);
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    // Waiting for all of a set that names one object twice cannot be satisfied in one step.
    if (waitAll) {
      for (const auto& seen : set.objects) {
        if (seen == object) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return WAIT_FAILED;
        }
      }
    }
    set.objects.push_back(std::move(object));
  }

  sim::Clock& clock = sim::Clock::get();
  // Fixed once before the loop, so going round again after losing an object to another waiter does
  // not lengthen the timeout.
  const sim::Millis deadline =
      milliseconds == INFINITE ? sim::kForever : clock.tick() + static_cast<sim::Millis>(milliseconds);
  const std::function<bool()> ready = [&set] { return set.ready(); };
  for (;;) {
    DWORD result = WAIT_TIMEOUT;
    bool taken = false;
    // Tried before the first wait, so objects that are already signalled are taken even with a
    // timeout of 0. Test and acquire share one change, which keeps other waiters from coming
    // between them.
    clock.change([&] { taken = set.tryTake(result); });
    if (taken) return result;
    // Another waiter may take what woke us between the wait and the take: then wait again.
    if (!clock.wait(deadline, ready)) return WAIT_TIMEOUT;
  }
}

}  // namespace plat

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return plat::WaitForObjects(&handle, 1, false, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  return plat::WaitForObjects(handles, count, waitAll != FALSE, milliseconds);
}
