// The hwnd and message-range filter of GetMessage / PeekMessage.
#pragma once

#include "platform/user/WinUser.h"

namespace plat::wm {

struct MessageFilter {
  HWND hwnd = nullptr;  // NULL: any; (HWND)-1: thread messages only; else that window only
  UINT min = 0;
  UINT max = 0;

  bool wantsMessage(UINT message) const {
    if (min == 0 && max == 0) return true;
    return message >= min && message <= max;
  }
  bool wantsWindow(HWND h) const {
    if (!hwnd) return true;
    if (hwnd == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) return h == nullptr;
    return h == hwnd;
  }
  bool matches(const MSG& m) const { return wantsWindow(m.hwnd) && wantsMessage(m.message); }
  // WM_QUIT is retrieved whatever the range, but only by a filter that takes thread messages.
  bool wantsQuit() const {
    return !hwnd || hwnd == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));
  }
};

}  // namespace plat::wm
