/*
 * Finds the windows that stand on their own by comparing a window with its root ancestor, testing
 * IsWindow first so a dead handle gives false or null.
 */
#include "platform/display/TopLevels.h"

#include "platform/user/WinUser.h"

namespace plat::display {

bool IsTopLevel(HWND hwnd) { return IsWindow(hwnd) && GetAncestor(hwnd, GA_ROOT) == hwnd; }

HWND RootOf(HWND hwnd) { return IsWindow(hwnd) ? GetAncestor(hwnd, GA_ROOT) : nullptr; }

std::vector<HWND> VisibleTopLevels() {
  std::vector<HWND> windows;
  EnumWindows(
      [](HWND hwnd, LPARAM out) -> BOOL {
        if (IsWindowVisible(hwnd)) reinterpret_cast<std::vector<HWND>*>(out)->push_back(hwnd);
        // TRUE keeps the enumeration going, past hidden windows too.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

}  // namespace plat::display
