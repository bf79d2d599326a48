// The parameters of one scroll bar: a window's standard bar or a scroll bar control. Kept
// in the window model; SetScrollInfo, the SBM_ messages, the tracking loop and the painter
// all read the same record.
#pragma once

#include "platform/user/WinUser.h"

namespace plat::wm {

struct ScrollBarState {
  // A standard bar starts with the range 0..100 and position 0.
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  bool tracking = false;               // the thumb is being dragged: paint it at trackPos
  UINT disabledArrows = ESB_ENABLE_BOTH;
  int pressedPart = 0;                 // ScrollPart held down, painted pressed
  bool known = false;                  // set once; a hidden bar keeps its values

  // Takes the fields named by info.fMask as SetScrollInfo does: nPage is clamped to the
  // size of the range, nPos to the positions the thumb can reach. Returns the position.
  int apply(const SCROLLINFO& info);
  // Fills the fields named by info.fMask.
  void fill(SCROLLINFO& info) const;
  // The last position the thumb can reach: nMax - max(nPage - 1, 0).
  int maxPos() const;
  // True when the range and page leave something to scroll.
  bool canScroll() const { return maxPos() > min; }
  bool disabled() const { return (disabledArrows & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH; }
};

}  // namespace plat::wm
