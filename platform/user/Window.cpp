/*
 * Works out the frame, client area and screen position of a window from its style bits and its
 * place in the parent chain. The insets depend on styles alone; client rectangles subtract them,
 * and a child's screen position adds them parent by parent until the desktop. Visibility and
 * clipping walk the same chain. Nothing here takes the table lock, so a caller that can race with
 * linking holds it, as CreateWindowExA does.
 */
#include "platform/user/Window.h"

#include <algorithm>

#include "platform/user/UserSeams.h"

namespace plat::wm {

int FrameBorderWidth(DWORD style, DWORD exStyle) {
  // The first match wins and widths are not added: with both WS_THICKFRAME and WS_BORDER only the
  // sizing width counts.
  if (style & WS_THICKFRAME) return kSizingFrameWidth;
  if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return kDialogFrameWidth;
  if (style & WS_BORDER) return kBorderWidth;
  return 0;
}

RECT FrameInsets(DWORD style, DWORD exStyle, bool desktop) {
  RECT in{0, 0, 0, 0};
  if (desktop) return in;
  int border = FrameBorderWidth(style, exStyle);
  if (exStyle & WS_EX_CLIENTEDGE) border += kEdgeWidth;
  if (exStyle & WS_EX_STATICEDGE) border += 1;
  in.left = in.top = in.right = in.bottom = border;
  // WS_CAPTION consists of WS_BORDER and WS_DLGFRAME, so a plain non-zero test would give a merely
  // bordered window a caption.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    in.top += (exStyle & WS_EX_TOOLWINDOW) ? kSmallCaptionHeight : kCaptionHeight;
  }
  if (style & WS_VSCROLL) in.right += kScrollBarSize;
  if (style & WS_HSCROLL) in.bottom += kScrollBarSize;
  return in;
}

RECT Window::clientInsets() const { return FrameInsets(style, exStyle, isDesktop); }

RECT Window::clientRect() const {
  RECT in = clientInsets();
  LONG w = rect.right - rect.left - in.left - in.right;
  LONG h = rect.bottom - rect.top - in.top - in.bottom;
  // A window smaller than its own frame gets an empty client area, not a negative one.
  return RECT{0, 0, std::max<LONG>(w, 0), std::max<LONG>(h, 0)};
}

RECT Window::screenRect() const {
  RECT r = rect;
  if (parent && !parent->isDesktop) {
    POINT o = parent->clientOriginOnScreen();
    r.left += o.x;
    r.right += o.x;
    r.top += o.y;
    r.bottom += o.y;
  }
  return r;
}

POINT Window::clientOriginOnScreen() const {
  RECT r = screenRect();
  RECT in = clientInsets();
  return POINT{r.left + in.left, r.top + in.top};
}

Window* Window::topLevel() {
  Window* w = this;
  while (w->parent && !w->parent->isDesktop) w = w->parent;
  return w;
}

bool Window::visibleWithAncestors() const {
  for (const Window* w = this; w && !w->isDesktop; w = w->parent) {
    if (!(w->style & WS_VISIBLE)) return false;
    if (!w->parent) return false;  // unlinked
  }
  return true;
}

bool Window::clipToScreen(RECT& part) const {
  if (!visibleWithAncestors()) return false;
  // Walk up in the top-level window's client coordinates, clipping at every parent's client
  // area, then come back by the distance walked.
  POINT offset{0, 0};
  for (const Window* w = this; w->parent && !w->parent->isDesktop; w = w->parent) {
    const RECT in = w->clientInsets();
    const int dx = w->rect.left + in.left;
    const int dy = w->rect.top + in.top;
    OffsetRect(&part, dx, dy);
    offset.x += dx;
    offset.y += dy;
    const RECT parentClient = w->parent->clientRect();
    if (!IntersectRect(&part, &part, &parentClient)) return false;
  }
  OffsetRect(&part, -offset.x, -offset.y);
  return !IsRectEmpty(&part);
}

bool Window::isDescendantOf(const Window* ancestor) const {
  for (const Window* w = parent; w; w = w->parent) {
    if (w == ancestor) return true;
  }
  return false;
}

}  // namespace plat::wm
