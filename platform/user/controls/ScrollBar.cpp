// SCROLLBAR (control form, SBS_HORZ / SBS_VERT): the range, page and position of
// SetScrollInfo and the SBM_ messages, painted and tracked with the same geometry as the
// windows' standard bars; its WM_HSCROLL / WM_VSCROLL go to the parent with lParam = the
// control. Not kept: the size box styles (SBS_SIZEBOX ...).
#include <algorithm>

#include "platform/gdi/FramePainter.h"
#include "platform/user/ScrollTracker.h"
#include "platform/user/controls/Controls.h"

namespace plat::wm::controls {

namespace {

// Two sizes pass: the full SCROLLINFO and the one without its last int, nTrackPos. A null pointer
// fails too, so the handlers need no check of their own.
bool ValidInfo(const SCROLLINFO* info) {
  return info && (info->cbSize == sizeof(SCROLLINFO) || info->cbSize == sizeof(SCROLLINFO) - sizeof(int));
}

// Copies the state while the table lock is held, so a caller reads range, page and position from
// one moment and does not keep the lock while using them.
ScrollBarState Snapshot(const std::shared_ptr<Window>& w) {
  auto lock = LockTable();
  return w->scroll[SB_CTL];
}

// Wraps loose values in a SCROLLINFO; mask tells which of them count, so callers pass 0 for the
// rest.
LRESULT Apply(const std::shared_ptr<Window>& w, UINT mask, int min, int max, int pos, bool redraw) {
  SCROLLINFO info{sizeof info, mask, min, max, 0, pos, 0};
  return ApplyScrollInfo(w, SB_CTL, info, redraw);
}

LRESULT Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc) {
    RECT r;
    GetClientRect(hwnd, &r);
    const bool vertical = (GetWindowLongA(hwnd, GWL_STYLE) & SBS_VERT) != 0;
    plat::gdi::FramePainter::paintScrollBar(hdc, r, vertical, ScrollBarLookOf(hwnd, SB_CTL));
  }
  EndPaint(hwnd, &ps);
  return 0;
}

LRESULT CALLBACK ScrollProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The shared pointer keeps the Window object alive for the whole message, even if a handler
  // leads to the window's destruction.
  auto w = LookupQuiet(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      // A control's range starts empty, unlike a window's standard bar.
      auto lock = LockTable();
      w->scroll[SB_CTL] = ScrollBarState{};
      w->scroll[SB_CTL].max = 0;
      w->scroll[SB_CTL].known = true;
      // Leaving the block releases the lock before DefWindowProcA runs; the message still goes
      // there, since its result decides whether creation continues.
      break;
    }
    case SBM_SETSCROLLINFO: {
      auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
      if (!ValidInfo(info)) return 0;
      return ApplyScrollInfo(w, SB_CTL, *info, wParam != 0);
    }
    case SBM_GETSCROLLINFO: {
      auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
      if (!ValidInfo(info)) return FALSE;
      Snapshot(w).fill(*info);
      // Succeeds only if the caller asked for at least one of the fields in SIF_ALL.
      return (info->fMask & SIF_ALL) ? TRUE : FALSE;
    }
    case SBM_SETPOS: {
      const int old = Snapshot(w).pos;
      Apply(w, SIF_POS, 0, 0, static_cast<int>(static_cast<INT>(wParam)), lParam != 0);
      return old;
    }
    case SBM_GETPOS: return Snapshot(w).pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      // The range messages also answer with the position, not the old range, and it is read before
      // Apply can change it.
      const int old = Snapshot(w).pos;
      Apply(w, SIF_RANGE, static_cast<int>(static_cast<INT>(wParam)), static_cast<int>(static_cast<INT>(lParam)), 0,
            msg == SBM_SETRANGEREDRAW);
      return old;
    }
    case SBM_GETRANGE: {
      const ScrollBarState s = Snapshot(w);
      if (wParam) *reinterpret_cast<INT*>(wParam) = s.min;
      if (lParam) *reinterpret_cast<INT*>(lParam) = s.max;
      return 0;
    }
    case SBM_ENABLE_ARROWS: {
      bool changed;
      {
        // The lock covers only the compare and the store, and is gone before InvalidateRect.
        // Sending ESB_DISABLE_BOTH to a bar with both arrows enabled returns TRUE; repeating it
        // returns FALSE and skips the repaint.
        auto lock = LockTable();
        changed = w->scroll[SB_CTL].disabledArrows != (wParam & ESB_DISABLE_BOTH);
        w->scroll[SB_CTL].disabledArrows = static_cast<UINT>(wParam & ESB_DISABLE_BOTH);
      }
      if (changed) InvalidateRect(hwnd, nullptr, TRUE);
      return changed ? TRUE : FALSE;
    }
    // The class has CS_DBLCLKS, so the second of two quick presses arrives as a double-click;
    // handling it as a press keeps fast arrow clicks from being lost. The tracker is given screen
    // coordinates.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd, &pt);
      ScrollTracker(hwnd, SB_CTL).track(pt);
      return 0;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_PAINT: return Paint(hwnd);
    case WM_ERASEBKGND: return TRUE;
    default: break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterScrollBar() { RegisterBuiltIn("SCROLLBAR", ScrollProc, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace plat::wm::controls
