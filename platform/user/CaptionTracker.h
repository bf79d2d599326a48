// Presses on the caption: a caption button is held pressed while the pointer stays on it
// and gives its system command only when released over it; a press on the bar itself moves
// the window with the pointer until the button goes up (Escape puts it back).
#pragma once

#include "platform/user/WinUser.h"

namespace plat::wm {

class CaptionTracker {
 public:
  // hit: HTCLOSE, HTMAXBUTTON or HTMINBUTTON; pt: the press in screen coordinates.
  static void trackButton(HWND hwnd, int hit, POINT pt);
  static void moveWithPointer(HWND hwnd, POINT pt);

 private:
  static RECT buttonRect(HWND hwnd, int hit);
  static void setPressed(HWND hwnd, int hit);
};

}  // namespace plat::wm
