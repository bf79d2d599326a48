// An armed timer of a thread's queue.
#pragma once

#include "platform/user/WinUser.h"
#include "sim/core/Clock.h"

namespace plat::wm {

struct Timer {
  HWND hwnd = nullptr;  // NULL: a thread timer
  UINT_PTR id = 0;
  UINT period = 0;
  TIMERPROC proc = nullptr;
  sim::Millis due = 0;  // next tick at which WM_TIMER is due
  std::uint64_t serial = 0;  // creation order, to break ties
};

}  // namespace plat::wm
