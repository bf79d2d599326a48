// msctls_progress32: a range, a position and a step; paints the filled part in the
// highlight colour (or PBM_SETBARCOLOR's), as blocks unless PBS_SMOOTH.
#include <algorithm>

#include "platform/user/CommonControls.h"
#include "platform/user/controls/ControlPaint.h"
#include "platform/user/controls/Controls.h"

namespace plat::wm::controls {

namespace {

struct ProgressState : ControlState {
  int min = 0;
  int max = 100;
  int pos = 0;
  int step = 10;
  COLORREF bar = CLR_DEFAULT;
};

// Sets the position (clamped to the range); returns the previous one.
LRESULT SetPos(HWND hwnd, ProgressState& s, int pos) {
  int old = s.pos;
  // The upper bound is raised to min when max lies below it, because std::clamp needs ordered
  // bounds; an inverted range therefore pins the position at min.
  s.pos = std::clamp(pos, s.min, std::max(s.min, s.max));
  if (s.pos != old) InvalidateRect(hwnd, nullptr, FALSE);
  return old;
}

// Draws into the DC the caller supplies, or opens its own paint session when there is none;
// BeginPaint and EndPaint must stay paired on that second path only.
LRESULT Paint(HWND hwnd, HDC given) {
  PAINTSTRUCT ps{};
  HDC hdc = given ? given : BeginPaint(hwnd, &ps);
  if (hdc) {
    ProgressState& s = StateOf<ProgressState>(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    const bool vertical = (style & PBS_VERTICAL) != 0;
    const int range = std::max(1, s.max - s.min);
    const int length = vertical ? r.bottom : r.right;
    // The product is taken in 64 bits because a wide range times the pixel length can exceed an
    // int. Position 50 in 0..100 on a 200 px bar fills 100 px. With an empty range the position
    // equals min, so the result is 0.
    const int filled = static_cast<int>(static_cast<long long>(s.pos - s.min) * length / range);
    const COLORREF color = s.bar == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : s.bar;
    if (style & PBS_SMOOTH) {
      RECT f = vertical ? RECT{0, r.bottom - filled, r.right, r.bottom} : RECT{0, 0, filled, r.bottom};
      FillSolid(hdc, f, color);
    } else {
      // Blocks two-thirds of the bar's thickness long with a 2 px gap, as the classic bar.
      const int block = std::max(2, ((vertical ? r.right : r.bottom) * 2) / 3);
      // A block is drawn whole once the fill passes its start, cut only at the bar's end: a 15 px
      // thick bar has 10 px blocks, so a fill of 15 paints 0..10 and 12..22. Vertical bars mirror
      // the offsets to grow upward from the bottom.
      for (int at = 0; at < filled; at += block + 2) {
        const int end = std::min(at + block, length);
        RECT f = vertical ? RECT{0, r.bottom - end, r.right, r.bottom - at} : RECT{at, 0, end, r.bottom};
        FillSolid(hdc, f, color);
      }
    }
  }
  if (!given) EndPaint(hwnd, &ps);
  return 0;
}

LRESULT CALLBACK ProgressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ProgressState& s = StateOf<ProgressState>(hwnd);
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      LRESULT old = MAKELONG(static_cast<WORD>(s.min), static_cast<WORD>(s.max));
      if (msg == PBM_SETRANGE) {
        s.min = LOWORD(lParam);
        s.max = HIWORD(lParam);
      } else {
        s.min = static_cast<int>(wParam);
        s.max = static_cast<int>(lParam);
      }
      // Pulls the position into the new range. The repaint below is needed even when it does not
      // move, since the same position can now fill a different share of the bar.
      SetPos(hwnd, s, s.pos);
      InvalidateRect(hwnd, nullptr, FALSE);
      return old;
    }
    case PBM_GETRANGE: {
      if (lParam) {
        auto* out = reinterpret_cast<int*>(lParam);
        out[0] = s.min;
        out[1] = s.max;
      }
      return wParam ? s.min : s.max;
    }
    case PBM_SETPOS: return SetPos(hwnd, s, static_cast<int>(wParam));
    case PBM_DELTAPOS: return SetPos(hwnd, s, s.pos + static_cast<int>(wParam));
    case PBM_GETPOS: return s.pos;
    case PBM_SETSTEP: {
      int old = s.step;
      s.step = static_cast<int>(wParam);
      return old;
    }
    case PBM_STEPIT: {
      // Stepping past the end wraps to the start, as the platform's bar does.
      int next = s.pos + s.step;
      // With 0..100, position 95 and step 10 give 105, which becomes 5; step -10 from 5 gives -5,
      // which becomes 95. SetPos clamps whatever still falls outside.
      if (next > s.max) next = s.min + (next - s.max);
      if (next < s.min) next = s.max - (s.min - next);
      return SetPos(hwnd, s, next);
    }
    case PBM_SETBARCOLOR: {
      COLORREF old = s.bar;
      s.bar = static_cast<COLORREF>(lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return static_cast<LRESULT>(old);
    }
    case WM_PAINT:
    case WM_PRINTCLIENT: return Paint(hwnd, reinterpret_cast<HDC>(wParam));
    // Paint fills the whole client area itself, so a separate erase would only add flicker.
    case WM_ERASEBKGND: return TRUE;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterProgress() { RegisterBuiltIn("msctls_progress32", ProgressProc, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace plat::wm::controls
