// Where the parts of a window's frame lie: the caption bar and its buttons, the standard
// scroll bars and the client area. The painter draws them there and the default hit test
// answers from the same rectangles.
#pragma once

#include "platform/user/WinUser.h"

namespace plat {

class FrameGeometry {
 public:
  // window: the window rectangle in any coordinates; the parts come back in the same ones.
  FrameGeometry(RECT window, DWORD style, DWORD exStyle);

  bool hasCaption() const { return (style_ & WS_CAPTION) == WS_CAPTION; }
  // The caption bar (empty without a full WS_CAPTION).
  RECT caption() const;
  // The caption buttons; empty where the style draws none.
  RECT closeButton() const;
  RECT maximizeButton() const;
  RECT minimizeButton() const;
  // SB_VERT / SB_HORZ: the bar's rectangle, empty without WS_VSCROLL / WS_HSCROLL.
  RECT scrollBar(int bar) const;
  // The corner between both bars (empty unless both are shown).
  RECT sizeBox() const;
  RECT client() const { return client_; }

 private:
  int captionHeight() const;
  RECT buttonBox() const;

  RECT window_;
  DWORD style_;
  DWORD exStyle_;
  int border_;
  RECT client_;
};

}  // namespace plat
