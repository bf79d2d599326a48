// Draws the non-client frame of a window in the classic style: raised sizing or dialog
// frame (or a plain border), the caption bar with its gradient, text and buttons, the client
// edge and scroll bar areas. Widths are the window manager's (AdjustWindowRectEx).
#pragma once

#include <string>

#include "platform/base/WinTypes.h"
#include "platform/user/UserSeams.h"

namespace plat::gdi {

class FramePainter {
 public:
  FramePainter(HDC canvas, DWORD style, DWORD exStyle, bool active, std::string title, FrameLook look = {})
      : dc_(canvas), style_(style), exStyle_(exStyle), active_(active), title_(std::move(title)), look_(look) {}
  // r: the window rectangle on the canvas. Returns the client rectangle left inside.
  RECT paint(RECT r) const;
  // One scroll bar (a window's or a scroll bar control's): arrows, track and thumb.
  static void paintScrollBar(HDC dc, RECT bar, bool vertical, const ScrollBarLook& look);

 private:
  RECT caption(RECT r, RECT window) const;
  void scrollBars(RECT window) const;

  HDC dc_;
  DWORD style_;
  DWORD exStyle_;
  bool active_;
  std::string title_;
  FrameLook look_;
};

}  // namespace plat::gdi
