// The handle object of a recorded launch (process or its first thread). Nothing runs behind
// it, so it is signalled from the start, as a process that has already ended.
#pragma once

#include "platform/kernel/Waitable.h"

namespace plat {

class LaunchedProcess : public Waitable {
 public:
  explicit LaunchedProcess(DWORD id) : id_(id) {}
  DWORD id() const { return id_; }
  bool isSignalled(DWORD) const override { return true; }
  bool acquire(DWORD) override { return false; }

 private:
  DWORD id_;
};

}  // namespace plat
