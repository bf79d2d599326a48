/*
 * Holds what the control classes have in common besides drawing: class registration, notifications
 * to the parent and the arithmetic of scroll messages. It keeps no state itself; a partial wheel
 * turn lives in the caller's remainder.
 */
#include <algorithm>

#include "platform/user/ClassRegistry.h"
#include "platform/user/controls/Controls.h"

namespace plat::wm::controls {

void RegisterBuiltIn(const char* name, WNDPROC proc, UINT style,
                     std::function<bool(const Window&)> hitTransparent, int wndExtra) {
  WindowClass cls;
  cls.name = name;
  cls.proc = proc;
  cls.style = style | CS_GLOBALCLASS;
  cls.wndExtra = wndExtra;
  cls.cursor = LoadCursorA(nullptr, IDC_ARROW);
  cls.builtIn = true;
  cls.hitTransparent = std::move(hitTransparent);
  ClassRegistry::get().add(std::move(cls));
}

void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
               reinterpret_cast<LPARAM>(control));
}

int WheelLines(int& remainder, int delta, int pageLines) {
  UINT perNotch = 3;
  SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
  if (perNotch == 0) return 0;
  if ((remainder > 0 && delta < 0) || (remainder < 0 && delta > 0)) remainder = 0;
  // With 3 lines a notch, a delta of 30 gives 90 / 120 = 0 lines and waits. The next 30 makes 60,
  // so 1 line scrolls and 60 - 40 = 20 remains.
  remainder += delta;
  const int lines = perNotch == WHEEL_PAGESCROLL ? std::max(1, pageLines) : static_cast<int>(perNotch);
  const int n = remainder * lines / WHEEL_DELTA;
  remainder -= n * WHEEL_DELTA / lines;
  return n;
}

int ThumbPos(HWND hwnd, int bar, WPARAM wParam) {
  const int word = HIWORD(wParam);
  SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
  // The message holds 16 bits: position 70000 arrives as 4464, and the matching low word shows
  // that nTrackPos is the same position.
  if (GetScrollInfo(hwnd, bar, &si) && (si.nTrackPos & 0xFFFF) == word) return si.nTrackPos;
  return word;
}

LRESULT PaintThrough(HWND hwnd) {
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
  return 0;
}

}  // namespace plat::wm::controls
