// The nested loop a press on the frame or a scroll bar runs until the button goes up, as the
// platform's default handlers do: the window holds the capture, pointer moves and a repeat
// timer go to the tracker, and everything else is dispatched as usual (paint, sent messages).
#pragma once

#include <functional>

#include "platform/user/WinUser.h"

namespace plat::wm {

class MouseLoop {
 public:
  explicit MouseLoop(HWND hwnd);
  ~MouseLoop();
  MouseLoop(const MouseLoop&) = delete;
  MouseLoop& operator=(const MouseLoop&) = delete;

  // Arms (or re-arms) the loop's timer; onTimer runs each time it fires.
  void setTimer(UINT ms);
  void killTimer();

  // Runs until the left button goes up (true, *release = its screen point) or the tracking
  // is cancelled: Escape, the capture taken away, the window gone or WM_QUIT (false).
  bool run(const std::function<void(POINT)>& onMove, const std::function<void()>& onTimer, POINT* release);

 private:
  HWND hwnd_;
  bool timer_ = false;
};

}  // namespace plat::wm
