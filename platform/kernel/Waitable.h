// A kernel object a thread can wait for (event, mutex, thread). Its state is guarded by the
// machine clock's lock: every change goes through sim::Clock::change(), and the wait
// functions test and take objects inside it, so a wake-up is never lost and quiescence of the
// virtual clock sees every waiter.
#pragma once

#include "platform/kernel/KernelObject.h"

namespace plat {

class Waitable : public KernelObject {
 public:
  // Whether a wait by thread tid would be satisfied now. Called with the clock's lock held,
  // from any thread (the clock asks it while looking for quiescence): no side effects.
  virtual bool isSignalled(DWORD tid) const = 0;
  // Takes the object for thread tid after isSignalled(tid) held, under the same lock (an
  // auto-reset event resets, a mutex becomes owned). Returns true when the object was an
  // abandoned mutex.
  virtual bool acquire(DWORD tid) = 0;
};

}  // namespace plat
