// Draws the non-client frame of a window in the classic style: raised sizing or dialog
// frame (or a plain border), the caption bar with its gradient, text and buttons, the client
// edge and scroll bar areas. Widths are the window manager's (AdjustWindowRectEx).
#pragma once

#include <string>

#include "platform/base/WinTypes.h"

namespace plat::gdi {

class FramePainter {
 public:
  FramePainter(HDC canvas, DWORD style, DWORD exStyle, bool active, std::string title)
      : dc_(canvas), style_(style), exStyle_(exStyle), active_(active), title_(std::move(title)) {}
  // r: the window rectangle on the canvas. Returns the client rectangle left inside.
  RECT paint(RECT r) const;

 private:
  RECT caption(RECT r) const;
  void captionButton(const RECT& b, int glyph) const;
  void scrollBars(RECT client) const;

  HDC dc_;
  DWORD style_;
  DWORD exStyle_;
  bool active_;
  std::string title_;
};

}  // namespace plat::gdi
