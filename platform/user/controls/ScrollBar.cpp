// SCROLLBAR (control form): keeps range and position. No thumb tracking yet.
#include <algorithm>

#include "platform/user/controls/Controls.h"

namespace plat::wm::controls {

namespace {

struct ScrollState : ControlState {
  int min = 0;
  int max = 100;
  int pos = 0;
};

LRESULT CALLBACK ScrollProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ScrollState& s = StateOf<ScrollState>(hwnd);
  switch (msg) {
    case SBM_SETPOS: {
      int old = s.pos;
      s.pos = std::clamp(static_cast<int>(static_cast<INT>(wParam)), s.min, std::max(s.min, s.max));
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case SBM_GETPOS: return s.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      int old = s.pos;
      s.min = static_cast<int>(static_cast<INT>(wParam));
      s.max = static_cast<int>(static_cast<INT>(lParam));
      s.pos = std::clamp(s.pos, s.min, std::max(s.min, s.max));
      if (msg == SBM_SETRANGEREDRAW) InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<INT*>(wParam) = s.min;
      if (lParam) *reinterpret_cast<INT*>(lParam) = s.max;
      return 0;
    case WM_PAINT: return PaintThrough(hwnd);
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterScrollBar() { RegisterBuiltIn("SCROLLBAR", ScrollProc, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace plat::wm::controls
