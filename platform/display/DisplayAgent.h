// A hidden message-only window on the thread that started the display, which does the
// display's work that must happen on the program's own thread: composing a window's image
// (reading a window's caption sends it WM_GETTEXT, and its paint handlers may only run on
// its own thread) and moving a window the user moved on the X side. Other threads hand it
// tasks; it runs them from whatever message loop its thread is in (also a modal one), the
// way the user's own actions arrive there. The display's threads therefore never call into a
// window themselves and never become threads of the program's machine.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/base/WinTypes.h"

namespace plat::display {

class DisplayAgent {
 public:
  // Creates the agent on the calling thread; destroy it on the same thread. Tasks still
  // queued then are dropped.
  DisplayAgent();
  ~DisplayAgent();
  DisplayAgent(const DisplayAgent&) = delete;
  DisplayAgent& operator=(const DisplayAgent&) = delete;

  HWND hwnd() const { return hwnd_; }
  // Any thread: queues task for the agent's thread; false when it cannot be delivered.
  bool run(std::function<void()> task) const;
  // Any thread: moves top-level window target to screen point (x, y) when it is still a
  // visible top-level window by then.
  bool postMove(HWND target, int x, int y) const;

 private:
  struct Tasks {
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
  };
  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  std::shared_ptr<Tasks> tasks_;
  HWND hwnd_ = nullptr;
};

}  // namespace plat::display
