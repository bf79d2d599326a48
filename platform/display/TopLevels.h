// Which model windows a display shows on their own: the top-level ones.
#pragma once

#include <vector>

#include "platform/base/WinTypes.h"

namespace plat::display {

// hwnd is a live window whose root is itself (not a child of another window).
bool IsTopLevel(HWND hwnd);
// The root window a change of hwnd shows up in (hwnd itself for a top-level window).
HWND RootOf(HWND hwnd);
// The visible top-level windows of this process, topmost first.
std::vector<HWND> VisibleTopLevels();

}  // namespace plat::display
