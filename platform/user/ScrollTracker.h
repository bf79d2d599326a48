// A press on a scroll bar, followed until the button goes up: the arrows scroll a line and
// the track a page, repeating while held (first after a pause, then quickly) as long as the
// pointer stays on the part; the thumb follows the pointer with SB_THUMBTRACK and lands with
// SB_THUMBPOSITION; every tracking ends with SB_ENDSCROLL. The bar itself moves only while
// its thumb is dragged: the window's own handler sets the new position, as on the platform.
#pragma once

#include "platform/user/ScrollBarGeometry.h"
#include "platform/user/WinUser.h"

namespace plat::wm {

class ScrollTracker {
 public:
  // The platform's repeat delays of a held arrow or track.
  static constexpr UINT kFirstRepeatMs = 400;
  static constexpr UINT kRepeatMs = 50;

  // bar: SB_HORZ / SB_VERT (hwnd's standard bar) or SB_CTL (hwnd is a scroll bar control);
  // pt: the press, in screen coordinates.
  ScrollTracker(HWND hwnd, int bar);
  void track(POINT pt);

 private:
  ScrollBarGeometry geometry() const;
  void notify(WORD code, int pos = 0) const;
  void setPressed(int part);
  void trackRepeating(ScrollPart part, POINT pt);
  void trackThumb(POINT pt);

  HWND hwnd_;
  int bar_;
  bool vertical_ = true;
  HWND target_ = nullptr;  // who hears WM_VSCROLL / WM_HSCROLL
};

}  // namespace plat::wm
