// A message sent to a window of another thread, or a task run on that thread, waiting in the
// target's queue ahead of everything else. done is set inside sim::Clock::change so the
// sender's wait sees it.
#pragma once

#include <atomic>
#include <functional>

#include "platform/user/WinUser.h"

namespace plat::wm {

struct SentMessage {
  MSG msg{};
  std::function<void()> task;     // set: run this instead of a window procedure
  bool wantsReply = true;         // false for SendNotifyMessage
  std::atomic<bool> done{false};
  LRESULT result = 0;
};

}  // namespace plat::wm
