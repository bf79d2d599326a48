// What the dialog manager keeps for a dialog window beside its extra bytes.
#pragma once

#include "platform/base/WinTypes.h"

namespace plat::wm {

struct DialogInfo {
  int baseX = 8;            // dialog base units: horizontal (average character width)
  int baseY = 16;           // vertical (character height)
  HFONT font = nullptr;     // DS_SETFONT font sent to the controls
  int defId = 0;            // DM_SETDEFID; 0 when none
  HWND savedFocus = nullptr;  // focus to restore on reactivation
  bool ended = false;       // EndDialog called
  INT_PTR result = 0;
};

}  // namespace plat::wm
