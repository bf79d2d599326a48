/*
 * Keeps a thread's suspend count, end flag and exit code, read and changed under the clock's lock.
 */
#include "platform/kernel/ThreadObject.h"

#include "sim/core/Clock.h"

namespace plat {

bool ThreadObject::hasEnded() const {
  bool ended = false;
  sim::Clock::get().change([&] { ended = ended_; });
  return ended;
}

DWORD ThreadObject::exitCode() const {
  DWORD code = 0;
  sim::Clock::get().change([&] { code = exitCode_; });
  return code;
}

DWORD ThreadObject::resume() {
  DWORD previous = 0;
  sim::Clock::get().change([&] {
    previous = suspendCount_;
    // The count stops at 0: from 1 the call returns 1 and releases waitWhileSuspended, and another
    // returns 0.
    if (suspendCount_ > 0) --suspendCount_;
  });
  return previous;
}

void ThreadObject::waitWhileSuspended() const {
  sim::Clock::get().wait(sim::kForever, [this] { return suspendCount_ == 0; });
}

void ThreadObject::markEnded(DWORD exitCode) {
  sim::Clock::get().change([&] {
    // Both are set in one change, so no reader sees an ended thread with the old code.
    exitCode_ = exitCode;
    ended_ = true;
  });
}

}  // namespace plat
