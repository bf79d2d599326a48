// The kernel object behind a thread handle: signalled once the thread has ended.
#pragma once

#include "platform/kernel/Waitable.h"

namespace plat {

class ThreadObject : public Waitable {
 public:
  explicit ThreadObject(DWORD id, DWORD suspendCount) : id_(id), suspendCount_(suspendCount) {}

  DWORD id() const { return id_; }

  // The accessors below take the clock's lock themselves.
  bool hasEnded() const;
  DWORD exitCode() const;
  // Returns the count before the call.
  DWORD resume();
  // Blocks the thread itself until it is no longer suspended.
  void waitWhileSuspended() const;
  void markEnded(DWORD exitCode);

  bool isSignalled(DWORD) const override { return ended_; }
  bool acquire(DWORD) override { return false; }

 private:
  const DWORD id_;
  DWORD suspendCount_;
  bool ended_ = false;
  DWORD exitCode_ = STILL_ACTIVE_CODE;
  static constexpr DWORD STILL_ACTIVE_CODE = 259;
};

}  // namespace plat
