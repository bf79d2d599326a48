// Update regions (kept as bounding rectangles), WM_PAINT bookkeeping, BeginPaint/EndPaint.
#include <cstring>

#include "platform/kernel/KernelObject.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/UserInternal.h"

using namespace plat::wm;

namespace plat::wm {

// Keeps one bounding update rectangle per window and turns it into painting. Invalidate grows the
// rectangle and marks the window in its queue, PaintNow sends WM_PAINT at once to windows that
// need it, and BeginPaint hands the rectangle to the painter and clears it through ValidateAll.
// The update state is read and changed under the table lock, but messages are sent after it is
// released, so window procedures do not run with it held by this code.
void Invalidate(const std::shared_ptr<Window>& w, const RECT* rect, bool erase, bool allChildren,
                bool noChildren) {
  // Children are collected under the lock and invalidated after it; the shared pointers keep them
  // alive in between.
  std::vector<std::pair<std::shared_ptr<Window>, RECT>> childWork;
  RECT r;
  {
    auto lock = LockTable();
    if (w->destroyed || w->isDesktop) return;
    RECT client = w->clientRect();
    if (rect) {
      if (!IntersectRect(&r, rect, &client)) return;
    } else {
      r = client;
      if (IsRectEmpty(&r)) return;
    }
    // Only what can reach the screen is kept to be painted: a hidden window, or the part of
    // one that its parents clip away (a pane below a shortened window), paints nothing. Its
    // next showing, or the move or resize that uncovers it, invalidates it again.
    if (!w->clipToScreen(r)) return;
    // Only a bounding box is kept: (0,0,10,10) joined with (90,90,100,100) becomes (0,0,100,100),
    // so more may be repainted than was asked for.
    if (w->hasUpdate) {
      UnionRect(&w->update, &w->update, &r);
    } else {
      w->update = r;
      w->hasUpdate = true;
    }
    // A later call without erase does not take back an earlier request; the flag stays until the
    // window is validated.
    if (erase) w->erasePending = true;
    // Children are part of the parent's surface unless the parent clips them out.
    bool kids = allChildren || (!noChildren && !(w->style & WS_CLIPCHILDREN));
    if (kids) {
      for (auto& c : w->children) {
        if (!(c->style & WS_VISIBLE)) continue;
        RECT overlap;
        if (!IntersectRect(&overlap, &r, &c->rect)) continue;
        RECT in = c->clientInsets();
        // Turns parent client coordinates into the child's own: with the child at 20 and an inset
        // of 2, an overlap starting at 30 becomes 30 - 22 = 8. Parts over the child's frame turn
        // negative and are cut off by the recursive call.
        OffsetRect(&overlap, -(c->rect.left + in.left), -(c->rect.top + in.top));
        childWork.emplace_back(c, overlap);
      }
    }
  }
  if (w->queue) w->queue->markPaint(w->hwnd);
  if (plat::Display* d = CurrentDisplay()) d->windowInvalidated(w->hwnd, r);
  for (auto& [c, rc] : childWork) Invalidate(c, &rc, erase, allChildren, noChildren);
}

void ValidateAll(Window& w) {
  {
    auto lock = LockTable();
    w.hasUpdate = false;
    w.erasePending = false;
    w.update = RECT{0, 0, 0, 0};
  }
  if (w.queue) w.queue->unmarkPaint(w.hwnd);
}

// Works from a copy of the child list, so the lock is not held across the recursion.
void ValidateWithDescendants(const std::shared_ptr<Window>& w) {
  std::vector<std::shared_ptr<Window>> kids;
  {
    auto lock = LockTable();
    kids = w->children;
  }
  ValidateAll(*w);
  for (auto& c : kids) ValidateWithDescendants(c);
}

// Paints a parent before its children, so that they draw on top of it.
void PaintNow(const std::shared_ptr<Window>& w, bool children) {
  bool needs;
  std::vector<std::shared_ptr<Window>> kids;
  {
    auto lock = LockTable();
    const bool shown = w->visibleWithAncestors();
    needs = w->hasUpdate && shown;
    // Nothing below a hidden window can be painted (a hidden page and its controls).
    if (children && shown) kids = w->children;
  }
  if (needs) Send(w, WM_PAINT, 0, 0);
  for (auto& c : kids) {
    // A WM_PAINT handler run since the copy was made may have destroyed this child.
    if (!c->destroyed) PaintNow(c, true);
  }
}

}  // namespace plat::wm

// A null window means every top-level window with all its children, and the rectangle is then
// ignored.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    for (auto& w : WindowTable::get().snapshot()) {
      bool top;
      {
        auto lock = LockTable();
        top = w->parent && w->parent->isDesktop;
      }
      if (top) Invalidate(w, nullptr, true, true, false);
    }
    return TRUE;
  }
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  Invalidate(w, rect, erase != FALSE, false, false);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  bool clear = rect == nullptr;
  if (!clear) {
    auto lock = LockTable();
    if (!w->hasUpdate) return TRUE;
    RECT u = w->update;
    RECT inter;
    if (!IntersectRect(&inter, &u, rect)) return TRUE;
    // What remains must still be a rectangle. With an update 100 high, validating the top 30 rows
    // at full width leaves rows 30 to 100; validating a corner or a middle band changes nothing.
    if (EqualRect(&inter, &u)) {
      clear = true;
    } else if (inter.left == u.left && inter.right == u.right) {
      // A full-width band comes off the top or the bottom.
      if (inter.top == u.top) u.top = inter.bottom;
      else if (inter.bottom == u.bottom) u.bottom = inter.top;
      w->update = u;
    } else if (inter.top == u.top && inter.bottom == u.bottom) {
      if (inter.left == u.left) u.left = inter.right;
      else if (inter.right == u.right) u.right = inter.left;
      w->update = u;
    }
  }
  if (clear) ValidateAll(*w);
  return TRUE;
}

// Only reports the update rectangle; the window stays marked for painting.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  auto lock = LockTable();
  if (rect) *rect = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
  return w->hasUpdate ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd) {
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  PaintNow(w, true);
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
  std::vector<std::shared_ptr<Window>> targets;
  if (hwnd && hwnd != GetDesktopWindow()) {
    auto w = Lookup(hwnd);
    if (!w) return FALSE;
    targets.push_back(w);
  } else {
    auto lock = LockTable();
    targets = WindowTable::get().desktop().children;
    // The targets are now all the top-level windows, and each is taken whole.
    rect = nullptr;
  }
  for (auto& w : targets) {
    if (flags & RDW_INVALIDATE) {
      Invalidate(w, rect, (flags & RDW_ERASE) != 0, (flags & RDW_ALLCHILDREN) != 0,
                 (flags & RDW_NOCHILDREN) != 0);
    }
    if (flags & RDW_VALIDATE) ValidateAll(*w);
    // Runs last, so an invalidation asked for in the same call is painted before returning.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) PaintNow(w, !(flags & RDW_NOCHILDREN));
  }
  return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  auto w = Lookup(hwnd);
  if (!w || !ps) return nullptr;
  std::memset(ps, 0, sizeof(*ps));
  bool erase;
  {
    auto lock = LockTable();
    ps->rcPaint = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
    erase = w->erasePending;
  }
  // Cleared after the rectangle is copied but before painting, so anything invalidated during the
  // paint brings another WM_PAINT.
  ValidateAll(*w);
  const plat::PaintHooks& hooks = plat::GetPaintHooks();
  HDC hdc = hooks.beginPaint ? hooks.beginPaint(hwnd, ps) : nullptr;
  ps->hdc = hdc;
  if (erase) {
    LRESULT erased = Send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    // fErase TRUE tells the painter that the window procedure did not erase the background; with
    // no erase pending it stays FALSE from the memset.
    ps->fErase = erased ? FALSE : TRUE;
  }
  return hdc;
}

// Has nothing to validate, as BeginPaint already did that; it only lets the hook finish with the
// DC.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  const plat::PaintHooks& hooks = plat::GetPaintHooks();
  if (hooks.endPaint) hooks.endPaint(hwnd, ps);
  return TRUE;
}
