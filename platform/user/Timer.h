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
  // How much later than its period the timer may fire so that it fires together with another
  // one of the thread (0: never later). A coalescing timer keeps its phase: its ticks stay
  // whole periods apart however late each message is taken.
  UINT tolerance = 0;
  std::uint64_t serial = 0;  // creation order, to break ties
};

}  // namespace plat::wm
