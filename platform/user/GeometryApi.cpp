// Position, size, z-order, visibility and enabled state.
#include <algorithm>

#include "platform/kernel/KernelObject.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/UserInternal.h"
#include "platform/user/UserSeams.h"

using namespace plat::wm;

namespace {

bool IsTopLevel(const Window& w) { return w.parent && w.parent->isDesktop; }

// Moves w within its parent's z-order according to insertAfter.
void Reorder(const std::shared_ptr<Window>& w, HWND insertAfter) {
  // The front of the child list is the top of the z-order. The caller must hold the table lock.
  if (!w->parent) return;
  auto& list = w->parent->children;
  auto it = std::find(list.begin(), list.end(), w);
  if (it == list.end()) return;
  // Taken out before the bands are measured, so the window is not counted in its own position and
  // the iterators below stay valid until the insert.
  list.erase(it);
  const bool topLevel = w->parent->isDesktop;
  if (insertAfter == HWND_TOPMOST && topLevel) w->exStyle |= WS_EX_TOPMOST;
  if (insertAfter == HWND_NOTOPMOST && topLevel) w->exStyle &= ~WS_EX_TOPMOST;
  // Topmost windows fill the front of the desktop's list and plain ones the rest; a window moves
  // only within its own band. In the order T1, T2, A, B with two topmost windows, B sent to
  // HWND_TOP gives T1, T2, B, A, while HWND_TOPMOST gives B, T1, T2, A.
  auto bandStart = list.begin();
  auto bandEnd = list.end();
  if (topLevel) {
    auto firstPlain = std::find_if(list.begin(), list.end(), [](const std::shared_ptr<Window>& c) {
      return !(c->exStyle & WS_EX_TOPMOST);
    });
    if (w->exStyle & WS_EX_TOPMOST) {
      bandEnd = firstPlain;
    } else {
      bandStart = firstPlain;
    }
  }
  if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    list.insert(bandStart, w);
  } else if (insertAfter == HWND_BOTTOM) {
    list.insert(bandEnd, w);
  } else {
    auto after = std::find_if(list.begin(), list.end(), [&](const std::shared_ptr<Window>& c) {
      return c->hwnd == insertAfter;
    });
    // An insertAfter window that is not a sibling puts the window at the top of its band.
    list.insert(after == list.end() ? bandStart : after + 1, w);
  }
}

// When the active window hides and its owner cannot take over, the next top-level window of
// the same thread in z-order that can be activated does (none: nothing is active).
HWND NextToActivate(const Window& hidden) {
  auto lock = LockTable();
  if (!hidden.parent) return nullptr;
  for (const std::shared_ptr<Window>& c : hidden.parent->children) {
    // Windows of other threads are passed over, because SetActiveWindow refuses them.
    if (c.get() == &hidden || c->queue != hidden.queue) continue;
    if (!(c->style & WS_VISIBLE) || (c->style & WS_DISABLED) || (c->style & WS_CHILD)) continue;
    if (c->exStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) continue;
    // Popups without a caption (menus, tips, drop-downs) are never activated by this.
    if ((c->style & WS_POPUP) && (c->style & WS_CAPTION) != WS_CAPTION) continue;
    return c->hwnd;
  }
  return nullptr;
}

void InvalidateParentArea(Window& w, const RECT& rectInParent) {
  if (!w.parent || w.parent->isDesktop) return;
  auto parent = LookupQuiet(w.parent->hwnd);
  if (!parent) return;
  RECT in = parent->clientInsets();
  RECT r = rectInParent;
  OffsetRect(&r, -in.left, -in.top);
  Invalidate(parent, &r, true, false, false);
}

}  // namespace

// The central path for moving, sizing, restacking, showing and hiding. It asks through
// WM_WINDOWPOSCHANGING, commits under the table lock, then repaints, activates, sends
// WM_WINDOWPOSCHANGED and informs the display. Messages are sent only while this function holds no
// lock.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  if (w->isDesktop) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
  {
    auto lock = LockTable();
    // Arguments that the flags tell it to ignore are replaced by the current values, so the
    // WM_WINDOWPOSCHANGING handler sees the real position and size.
    if (flags & SWP_NOMOVE) {
      pos.x = w->rect.left;
      pos.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
      pos.cx = w->rect.right - w->rect.left;
      pos.cy = w->rect.bottom - w->rect.top;
    }
  }
  if (!(flags & SWP_NOSENDCHANGING)) {
    // The handler may edit pos, so the commit below reads position, size, order and visibility
    // from pos and not from the arguments.
    Send(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (w->destroyed) return FALSE;
  }
  RECT oldRect;
  RECT newRect;
  bool wasVisible;
  bool nowVisible;
  bool topLevel;
  bool restacked = false;
  {
    auto lock = LockTable();
    oldRect = w->rect;
    newRect = oldRect;
    if (!(pos.flags & SWP_NOMOVE)) {
      // The move shifts all four edges and keeps the size; the size step then sets right and
      // bottom from the new corner. Negative sizes count as 0.
      OffsetRect(&newRect, pos.x - oldRect.left, pos.y - oldRect.top);
    }
    if (!(pos.flags & SWP_NOSIZE)) {
      newRect.right = newRect.left + std::max(pos.cx, 0);
      newRect.bottom = newRect.top + std::max(pos.cy, 0);
    }
    w->rect = newRect;
    wasVisible = (w->style & WS_VISIBLE) != 0;
    if (pos.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (pos.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    nowVisible = (w->style & WS_VISIBLE) != 0;
    if (!(pos.flags & SWP_NOZORDER) && w->parent) {
      // The index is compared before and after, so a request that leaves the window in its place
      // does not count as restacking.
      const auto before = std::find(w->parent->children.begin(), w->parent->children.end(), w);
      const auto at = before - w->parent->children.begin();
      Reorder(w, pos.hwndInsertAfter);
      const auto after = std::find(w->parent->children.begin(), w->parent->children.end(), w);
      restacked = after - w->parent->children.begin() != at;
    }
    topLevel = IsTopLevel(*w);
  }
  const bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
  const bool sized = (newRect.right - newRect.left) != (oldRect.right - oldRect.left) ||
                     (newRect.bottom - newRect.top) != (oldRect.bottom - oldRect.top);
  const bool shown = nowVisible && !wasVisible;
  const bool hidden = wasVisible && !nowVisible;
  if (!(flags & SWP_NOREDRAW)) {
    // A window that comes into view is painted whole, children and all: nothing of it was
    // kept to be painted while it was hidden.
    if (nowVisible && (sized || shown || (flags & SWP_FRAMECHANGED))) {
      Invalidate(w, nullptr, true, shown, false);
    }
    // Both the area left behind and the area reached belong to the parent, which has to repaint
    // them. A plain move does not invalidate the window itself.
    if (wasVisible && (moved || sized || hidden)) InvalidateParentArea(*w, oldRect);
    if (nowVisible && moved && !sized && !shown) InvalidateParentArea(*w, newRect);
  }
  // A hidden window has nothing to paint, so pending paint areas are dropped for it and its
  // descendants.
  if (hidden) ValidateWithDescendants(w);
  if (topLevel && shown && !(flags & SWP_NOACTIVATE) && OnOwnThread(*w)) SetActiveWindow(hwnd);
  // The owner is preferred as the next active window, but only if it is visible and enabled. This
  // is why EndDialog enables the owner before it hides the dialog.
  if (topLevel && hidden && OnOwnThread(*w) && w->queue->active() == hwnd) {
    HWND owner = w->owner;
    if (owner && IsWindowVisible(owner) && IsWindowEnabled(owner)) {
      SetActiveWindow(owner);
    } else {
      SetActiveWindow(NextToActivate(*w));
    }
  }
  // The report carries the rectangle that was really set, and the flags say move or size only when
  // those values changed. Asking for the current position is reported as SWP_NOMOVE.
  WINDOWPOS done = pos;
  done.x = newRect.left;
  done.y = newRect.top;
  done.cx = newRect.right - newRect.left;
  done.cy = newRect.bottom - newRect.top;
  if (!moved) done.flags |= SWP_NOMOVE;
  if (!sized) done.flags |= SWP_NOSIZE;
  Send(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
  if (plat::Display* d = CurrentDisplay()) {
    // A child put above or below its siblings covers them otherwise; a new frame is drawn
    // around the same client.
    const bool restackedChild = restacked && !topLevel && nowVisible;
    if (moved || sized || restackedChild) d->windowMoved(hwnd, w->screenRect());
    if (shown || hidden) d->windowShown(hwnd, nowVisible);
    if ((flags & SWP_FRAMECHANGED) && nowVisible) RedrawFrame(hwnd);
  }
  if (topLevel && (shown || hidden)) TopLevelWindowsChanged();
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Returns whether the window was visible before, not whether the call succeeded. Style bits are
// changed here, while the rectangle and visibility go through SetWindowPos.
BOOL ShowWindow(HWND hwnd, int cmd) {
  auto w = Lookup(hwnd);
  if (!w || w->isDesktop) return FALSE;
  bool wasVisible;
  bool child;
  RECT rect;
  {
    auto lock = LockTable();
    wasVisible = (w->style & WS_VISIBLE) != 0;
    child = w->isChild();
    rect = w->rect;
  }
  if (cmd == SW_HIDE) {
    // Hiding a hidden window sends no messages.
    if (!wasVisible) return FALSE;
    Send(w, WM_SHOWWINDOW, FALSE, 0);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
  }
  UINT flags = SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;
  if (child || cmd == SW_SHOWNA || cmd == SW_SHOWNOACTIVATE || cmd == SW_SHOWMINNOACTIVE) {
    flags |= SWP_NOACTIVATE;
  }
  RECT target = rect;
  UINT sizeKind = SIZE_RESTORED;
  bool sizeChange = false;
  switch (cmd) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE: {
      // The lock ends with the case block, before any message is sent.
      auto lock = LockTable();
      if (!(w->style & WS_MINIMIZE)) {
        // The restore rectangle is saved only from the normal state; going from maximized to
        // minimized must not overwrite it with the maximized one. Minimizing leaves the window
        // rectangle as it is and only changes the style.
        if (!(w->style & WS_MAXIMIZE)) w->restoreRect = rect;
        w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        sizeKind = SIZE_MINIMIZED;
        sizeChange = true;
      }
      if (cmd == SW_MINIMIZE) flags |= SWP_NOACTIVATE;
      break;
    }
    case SW_MAXIMIZE: {
      RECT work{};
      SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
      auto lock = LockTable();
      if (!(w->style & WS_MAXIMIZE)) {
        if (!(w->style & WS_MINIMIZE)) w->restoreRect = rect;
        w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        RECT in = w->clientInsets();
        int frame = in.left;
        // The frame is pushed outside the work area so that the client reaches its edges. A work
        // area of 0, 0, 1024, 740 with a frame of 4 gives -4, -4, 1028, 744.
        target = RECT{work.left - frame, work.top - frame, work.right + frame, work.bottom + frame};
        flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
        sizeKind = SIZE_MAXIMIZED;
      }
      break;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT: {
      auto lock = LockTable();
      if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        bool wasMax = (w->style & WS_MAXIMIZE) != 0;
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        // Leaving the maximized state moves the window back to the saved rectangle. Leaving the
        // minimized state changes no rectangle, so WM_SIZE has to be sent separately below.
        if (wasMax) {
          target = w->restoreRect;
          flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
        } else {
          sizeChange = true;
        }
      }
      break;
    }
    default:
      break;
  }
  if (!wasVisible) Send(w, WM_SHOWWINDOW, TRUE, 0);
  // The WM_SHOWWINDOW handler may have destroyed the window.
  if (!IsWindow(hwnd)) return wasVisible;
  SetWindowPos(hwnd, nullptr, target.left, target.top, target.right - target.left,
               target.bottom - target.top, flags);
  // SetWindowPos sees no size change in these cases, so WM_SIZE is sent here. A minimized window
  // reports a client of 0 by 0.
  if (sizeChange) {
    RECT client;
    {
      auto lock = LockTable();
      client = w->clientRect();
    }
    if (sizeKind == SIZE_MINIMIZED) client = RECT{0, 0, 0, 0};
    Send(w, WM_SIZE, sizeKind,
         MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  auto w = LookupQuiet(hwnd);
  if (!w) return FALSE;
  auto lock = LockTable();
  // True only if all ancestors are visible too, unlike the plain WS_VISIBLE bit that ShowWindow
  // returns.
  return w->visibleWithAncestors() ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & WS_MINIMIZE) ? TRUE : FALSE; }
BOOL IsZoomed(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & WS_MAXIMIZE) ? TRUE : FALSE; }

// Returns whether the window was disabled before, and sends nothing when the state does not
// change.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  bool wasDisabled;
  {
    auto lock = LockTable();
    wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) w->style &= ~WS_DISABLED;
  }
  if (enable && wasDisabled) {
    Send(w, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    // Sent before the disabled bit is set, so the window can end a drag or a capture while it is
    // still enabled.
    Send(w, WM_CANCELMODE, 0, 0);
    {
      auto lock = LockTable();
      w->style |= WS_DISABLED;
    }
    // A disabled window cannot keep the keyboard focus.
    if (OnOwnThread(*w)) {
      HWND focus = GetFocus();
      if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(nullptr);
    }
    Send(w, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  auto w = LookupQuiet(hwnd);
  if (!w) return FALSE;
  auto lock = LockTable();
  return (w->style & WS_DISABLED) ? FALSE : TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto lock = LockTable();
  *rect = w->screenRect();
  return TRUE;
}

namespace plat {

bool ClientSizeOf(HWND hwnd, SIZE& size) {
  auto w = wm::LookupQuiet(hwnd);
  if (!w) return false;
  auto lock = wm::LockTable();
  const RECT r = w->clientRect();
  size = SIZE{r.right - r.left, r.bottom - r.top};
  return true;
}

}  // namespace plat

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto lock = LockTable();
  *rect = w->clientRect();
  return TRUE;
}

// Turns a client rectangle into the window rectangle around it. With insets of 4, 23, 4, 4 a 100
// by 50 client at 0, 0 becomes -4, -23, 104, 54. The menu argument is not used.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECT in = FrameInsets(style, exStyle, false);
  rect->left -= in.left;
  rect->top -= in.top;
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
  auto w = Lookup(hwnd);
  if (!w || !pt) return FALSE;
  auto lock = LockTable();
  POINT o = w->clientOriginOnScreen();
  pt->x += o.x;
  pt->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
  auto w = Lookup(hwnd);
  if (!w || !pt) return FALSE;
  auto lock = LockTable();
  POINT o = w->clientOriginOnScreen();
  pt->x -= o.x;
  pt->y -= o.y;
  return TRUE;
}

// A null window stands for the screen, with its origin at 0, 0. From a client origin of (100, 50)
// to one of (30, 20) the shift is (70, 30), so the point (5, 5) becomes (75, 35). The shift is
// returned with x in the low word and y in the high word.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a{0, 0};
  POINT b{0, 0};
  if (from && !ClientToScreen(from, &a)) return 0;
  if (to && !ClientToScreen(to, &b)) return 0;
  LONG dx = a.x - b.x;
  LONG dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // A result of 0 is also valid, when both origins coincide. Clearing the error lets callers tell
  // that from a failure.
  SetLastError(0);
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

namespace {

bool HitTransparent(const Window& w) { return w.cls && w.cls->hitTransparent && w.cls->hitTransparent(w); }

// The deepest visible, enabled window under pt (screen), skipping hit-transparent ones.
Window* DeepestAt(Window& parent, POINT pt) {
  // Children are tried from the top of the z-order and the first one that takes the point decides.
  // The caller must hold the table lock, as raw pointers are returned.
  for (auto& c : parent.children) {
    if (!(c->style & WS_VISIBLE)) continue;
    RECT r = c->screenRect();
    if (!PtInRect(&r, pt)) continue;
    if (HitTransparent(*c)) continue;
    // A disabled child passes the hit to its parent, but a disabled top-level window is returned
    // itself, so the point does not fall through to the window behind it.
    if (c->style & WS_DISABLED) return c->isChild() ? &parent : c.get();
    RECT cr = c->clientRect();
    POINT o = c->clientOriginOnScreen();
    OffsetRect(&cr, o.x, o.y);
    // The search goes deeper only inside the client area; a point on the frame belongs to the
    // window itself.
    if (PtInRect(&cr, pt)) {
      if (Window* deeper = DeepestAt(*c, pt)) return deeper;
    }
    return c.get();
  }
  // No child took the point, so the parent is the answer. The desktop gives null instead, which
  // WindowFromPoint passes on.
  return parent.isDesktop ? nullptr : &parent;
}

}  // namespace

HWND WindowFromPoint(POINT pt) {
  auto lock = LockTable();
  Window* w = DeepestAt(WindowTable::get().desktop(), pt);
  return w ? w->hwnd : nullptr;
}

// The point is in client coordinates of the parent. Only direct children are searched, from the
// top down. A point outside the client area gives null, and one that no child covers gives the
// parent.
HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
  auto p = Lookup(parent);
  if (!p) return nullptr;
  auto lock = LockTable();
  RECT client = p->clientRect();
  if (!PtInRect(&client, pt)) return nullptr;
  POINT o = p->clientOriginOnScreen();
  // Child rectangles are compared on the screen, so the point is converted once before the loop.
  POINT screen{pt.x + o.x, pt.y + o.y};
  for (auto& c : p->children) {
    if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
    RECT r = c->screenRect();
    if (PtInRect(&r, screen)) return c->hwnd;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) { return ChildWindowFromPointEx(parent, pt, CWP_ALL); }
