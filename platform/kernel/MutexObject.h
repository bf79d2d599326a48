// The kernel object behind a mutex handle: owned by one thread at a time, recursively. A
// thread that ends while owning it leaves it abandoned: the next thread to get it hears
// WAIT_ABANDONED. A named mutex also holds its machine-wide name (MachineNameLock) for as
// long as it lives, so other processes on the same machine root see that it exists.
#pragma once

#include <memory>

#include "platform/kernel/MachineNameLock.h"
#include "platform/kernel/Waitable.h"

namespace plat {

class MutexObject : public Waitable, public std::enable_shared_from_this<MutexObject> {
 public:
  explicit MutexObject(std::unique_ptr<MachineNameLock> name = nullptr)
      : name_(std::move(name)) {}

  bool isSignalled(DWORD tid) const override { return owner_ == 0 || owner_ == tid; }
  bool acquire(DWORD tid) override;

  // Takes the calling thread's ownership right away (bInitialOwner).
  void takeInitialOwnership(DWORD tid);
  // false when tid does not own it.
  bool release(DWORD tid);
  // Called for a thread that ends; under the clock's lock.
  void abandonBy(DWORD tid);

 private:
  DWORD owner_ = 0;
  LONG recursion_ = 0;
  bool abandoned_ = false;
  std::unique_ptr<MachineNameLock> name_;
};

// Leaves every mutex the calling thread still owns abandoned. Threads made by CreateThread
// call it when their start routine returns; other threads at their exit.
void AbandonMutexesOfThisThread();

}  // namespace plat
