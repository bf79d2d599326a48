// The kernel object behind a transaction handle: its state, its deadline and the registry
// changes made inside it. Keys of the transaction hold the object, so it outlives its handle;
// closing the handle of an active transaction rolls it back.
#pragma once

#include <mutex>

#include "platform/kernel/KernelObject.h"
#include "sim/registry/RegistryTransaction.h"

namespace plat::registry {

class RegistryTransactionObject : public KernelObject {
 public:
  enum class State { Active, Committed, RolledBack };

  explicit RegistryTransactionObject(ULONGLONG deadlineTicks) : deadline_(deadlineTicks) {}

  // The state now (a transaction past its deadline is rolled back here).
  State state();
  // ERROR_SUCCESS, or why the commit or rollback did not happen.
  DWORD commit();
  DWORD rollback();
  // What the transaction's keys read and write through.
  sim::RegistryView& changes() { return changes_; }

  void onHandleClosed() override { rollback(); }

 private:
  State stateLocked();

  std::mutex mutex_;
  State state_ = State::Active;
  ULONGLONG deadline_;  // 0: none
  sim::RegistryTransaction changes_;
};

}  // namespace plat::registry
