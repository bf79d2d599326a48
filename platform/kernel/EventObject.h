// The kernel object behind an event handle: manual reset (stays signalled until reset, every
// waiter passes) or auto reset (one waiter passes and resets it).
#pragma once

#include "platform/kernel/Waitable.h"

namespace plat {

class EventObject : public Waitable {
 public:
  EventObject(bool manualReset, bool initialState)
      : manualReset_(manualReset), signalled_(initialState) {}

  // Both take the clock's lock.
  void set();
  void reset();

  bool isSignalled(DWORD) const override { return signalled_; }
  bool acquire(DWORD) override {
    if (!manualReset_) signalled_ = false;
    return false;
  }

 private:
  const bool manualReset_;
  bool signalled_;
};

}  // namespace plat
