// A thread that owns windows and runs a message loop, for tests that drive the virtual
// clock from the test thread. The test thread never owns a queue itself (it would count as
// a clock participant and advance() would wait for it); it hands work to the UI thread with
// run(), which executes inside whatever message loop the thread is in (also a modal one).
#pragma once

#include <functional>
#include <thread>

#include "platform/user/User.h"
#include "sim/core/Clock.h"

namespace usertest {

class UiThread {
 public:
  UiThread();
  ~UiThread();
  // Runs fn on the UI thread and waits until the machine is idle again; fn may enter a
  // modal loop, in which case run() returns while it waits for input.
  void run(std::function<void()> fn);
  // Posts WM_QUIT to the UI thread's queue and waits for the thread to end.
  void quit(int code = 0);
  DWORD threadId() const { return threadId_; }
  int exitCode() const { return exitCode_; }
  HWND runner() const { return runner_; }

 private:
  std::thread thread_;
  DWORD threadId_ = 0;
  HWND runner_ = nullptr;
  int exitCode_ = -1;
  bool ended_ = false;
};

}  // namespace usertest
