// The window menu of a top-level window (its system menu): opened by a right click on the
// caption or Alt+Space, its items enabled by what the window's style allows, the chosen
// command given to the window as WM_SYSCOMMAND.
#pragma once

#include "platform/user/WinUser.h"

namespace plat::wm {

class SystemMenu {
 public:
  // Opens hwnd's menu with its top-left corner at pt (screen coordinates) and runs it.
  static void track(HWND hwnd, POINT pt);
  // Where Alt+Space opens it: under the left end of the caption.
  static POINT keyboardPoint(HWND hwnd);

 private:
  static void enableItems(HWND hwnd, HMENU menu);
};

}  // namespace plat::wm
