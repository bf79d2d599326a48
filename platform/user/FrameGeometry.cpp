/*
 * Splits a window rectangle into the areas of its frame. The constructor derives the border width
 * and the client area from the style bits, and the other parts are worked out from these on each
 * call, so calls need no order. The caption buttons chain leftwards from the bar's right end, each
 * placed from its neighbour, while scroll bars are laid against the outside of the client area. A
 * part that the style lacks comes back as an all-zero rectangle.
 */
#include "platform/user/FrameGeometry.h"

#include "platform/user/UserSeams.h"
#include "platform/user/Window.h"

namespace plat {

FrameGeometry::FrameGeometry(RECT window, DWORD style, DWORD exStyle)
    : window_(window), style_(style), exStyle_(exStyle), border_(wm::FrameBorderWidth(style, exStyle)) {
  const RECT in = wm::FrameInsets(style, exStyle, false);
  client_ = RECT{window.left + in.left, window.top + in.top, window.right - in.right, window.bottom - in.bottom};
  // A window smaller than its frame gets an empty client area, never an inverted one.
  if (client_.right < client_.left) client_.right = client_.left;
  if (client_.bottom < client_.top) client_.bottom = client_.top;
}

int FrameGeometry::captionHeight() const {
  return (exStyle_ & WS_EX_TOOLWINDOW) ? kSmallCaptionHeight : kCaptionHeight;
}

RECT FrameGeometry::caption() const {
  if (!hasCaption()) return RECT{};
  // The caption's last row is a 3D-face line between the bar and what lies below.
  return RECT{window_.left + border_, window_.top + border_, window_.right - border_,
              window_.top + border_ + captionHeight() - 1};
}

RECT FrameGeometry::buttonBox() const {
  const RECT bar = caption();
  const int h = captionHeight();
  // For a caption height of 18 the button is 15 wide and 13 high.
  const int bw = h - 3, bh = h - 5;
  return RECT{bar.right - 2 - bw, bar.top + 2, bar.right - 2, bar.top + 2 + bh};
}

RECT FrameGeometry::closeButton() const {
  if (!hasCaption() || !(style_ & WS_SYSMENU)) return RECT{};
  return buttonBox();
}

RECT FrameGeometry::maximizeButton() const {
  const bool tool = (exStyle_ & WS_EX_TOOLWINDOW) != 0;
  // Either box style reserves both places, so the pair appears together.
  if (!hasCaption() || !(style_ & WS_SYSMENU) || tool || !(style_ & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) return RECT{};
  const RECT close = buttonBox();
  const int bw = close.right - close.left;
  return RECT{close.left - 2 - bw, close.top, close.left - 2, close.bottom};
}

RECT FrameGeometry::minimizeButton() const {
  const RECT mx = maximizeButton();
  if (IsRectEmpty(&mx)) return RECT{};
  const int bw = mx.right - mx.left;
  // Touches the maximize button, whereas that one keeps a gap of 2 from the close button.
  return RECT{mx.left - bw, mx.top, mx.left, mx.bottom};
}

RECT FrameGeometry::scrollBar(int bar) const {
  if (bar == SB_VERT && (style_ & WS_VSCROLL)) {
    return RECT{client_.right, client_.top, client_.right + kScrollBarSize, client_.bottom};
  }
  if (bar == SB_HORZ && (style_ & WS_HSCROLL)) {
    return RECT{client_.left, client_.bottom, client_.right, client_.bottom + kScrollBarSize};
  }
  return RECT{};
}

RECT FrameGeometry::sizeBox() const {
  if (!(style_ & WS_VSCROLL) || !(style_ & WS_HSCROLL)) return RECT{};
  return RECT{client_.right, client_.bottom, client_.right + kScrollBarSize, client_.bottom + kScrollBarSize};
}

}  // namespace plat
