// "Move" in the window menu: the window follows the arrow keys (8 pixels a press) and the
// pointer's moves until Enter or a click puts it down; Escape puts it back where it was.
#pragma once

#include "platform/user/WinUser.h"

namespace plat::wm {

class KeyboardMoveTracker {
 public:
  static void track(HWND hwnd);

 private:
  static constexpr int kStep = 8;
};

}  // namespace plat::wm
