// msctls_trackbar32: a range, a position, line and page sizes, ticks; keys and clicks move
// the thumb and tell the parent with WM_HSCROLL (WM_VSCROLL for TBS_VERT) and the TB_* code,
// followed by TB_ENDTRACK, as the platform's does. Paints the channel and the thumb.
#include <algorithm>

#include "platform/user/CommonControls.h"
#include "platform/user/controls/ControlPaint.h"
#include "platform/user/controls/Controls.h"

namespace plat::wm::controls {

namespace {

// Odd on purpose: ThumbRect takes half of it, 5, on either side of the centre pixel, so a thumb
// centred at 58 covers pixels 53 to 63.
constexpr int kThumbLength = 11;  // along the channel
constexpr int kChannelInset = 8;  // from each end to the first and last position

// Code that changes min, max or pos passes the position through Clamp, so painting and stepping
// can rely on pos lying in the range.
struct TrackbarState : ControlState {
  int min = 0;
  int max = 100;
  int pos = 0;
  int line = 1;
  int page = 20;
  int ticFreq = 1;
  int wheel = 0;  // a partial wheel turn not acted on yet
  bool dragging = false;
};

bool Vertical(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & TBS_VERT) != 0; }

// std::clamp needs its bounds in order, so a reversed range collapses onto min: with min 10 and
// max 5 the result is 10.
int Clamp(const TrackbarState& s, int v) { return std::clamp(v, s.min, std::max(s.min, s.max)); }

// SendMessageA returns only after the parent has handled the message, and the parent may destroy
// the control meanwhile; callers test IsWindow before telling it anything more. The thumb codes
// carry just the low 16 bits, so position 70000 arrives as 4464 and a parent with a large range
// has to ask with TBM_GETPOS.
void Tell(HWND hwnd, int code, int pos) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  // Only the thumb codes carry the position; the others leave the high word 0.
  WORD hi = (code == TB_THUMBPOSITION || code == TB_THUMBTRACK) ? static_cast<WORD>(pos) : 0;
  SendMessageA(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, hi), reinterpret_cast<LPARAM>(hwnd));
}

// The new position is stored before the parent is told, so a TBM_GETPOS sent from its handler
// already gets it. The messages go out even when clamping left the thumb where it was.
void MoveBy(HWND hwnd, int code, int newPos) {
  TrackbarState& s = StateOf<TrackbarState>(hwnd);
  s.pos = Clamp(s, newPos);
  InvalidateRect(hwnd, nullptr, FALSE);
  Tell(hwnd, code, s.pos);
  if (IsWindow(hwnd)) Tell(hwnd, TB_ENDTRACK, s.pos);
}

// The channel: from kChannelInset to length - kChannelInset along the control.
int Length(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return Vertical(hwnd) ? r.bottom : r.right;
}

// Scales a position to the pixel of the thumb's centre. In a control 216 pixels long the span is
// 200, so position 25 of 0 to 100 lands on 8 + 25 * 200 / 100 = 58. The lower limits of 1 keep a
// tiny control or an empty range from dividing by zero, and the product is taken in 64 bits so a
// wide range can't overflow it.
int PixelOf(HWND hwnd, const TrackbarState& s, int pos) {
  const int span = std::max(1, Length(hwnd) - 2 * kChannelInset);
  const int range = std::max(1, s.max - s.min);
  return kChannelInset + static_cast<int>(static_cast<long long>(pos - s.min) * span / range);
}

// The inverse of PixelOf. Adding half the span rounds to the nearest position: with span 200 and
// range 0 to 100, pixel 59 gives (51 * 100 + 100) / 200 = 26. Pixels beyond either end clamp to
// min or max.
int PosOf(HWND hwnd, const TrackbarState& s, int pixel) {
  const int span = std::max(1, Length(hwnd) - 2 * kChannelInset);
  const int range = s.max - s.min;
  return Clamp(s, s.min + static_cast<int>((static_cast<long long>(pixel - kChannelInset) * range + span / 2) / span));
}

// Steps may overshoot the range here, since MoveBy clamps them. Up and left both lower the
// position, whatever the orientation.
void KeyDown(HWND hwnd, WPARAM vk) {
  TrackbarState& s = StateOf<TrackbarState>(hwnd);
  switch (vk) {
    case VK_LEFT:
    case VK_UP: MoveBy(hwnd, TB_LINEUP, s.pos - s.line); break;
    case VK_RIGHT:
    case VK_DOWN: MoveBy(hwnd, TB_LINEDOWN, s.pos + s.line); break;
    case VK_PRIOR: MoveBy(hwnd, TB_PAGEUP, s.pos - s.page); break;
    case VK_NEXT: MoveBy(hwnd, TB_PAGEDOWN, s.pos + s.page); break;
    case VK_HOME: MoveBy(hwnd, TB_TOP, s.min); break;
    case VK_END: MoveBy(hwnd, TB_BOTTOM, s.max); break;
    default: break;
  }
}

// Painting, hit testing and TBM_GETTHUMBRECT share this rectangle, so the thumb is grabbed exactly
// where it is drawn.
RECT ThumbRect(HWND hwnd, const TrackbarState& s) {
  RECT r;
  GetClientRect(hwnd, &r);
  const int at = PixelOf(hwnd, s, s.pos);
  if (Vertical(hwnd)) return RECT{r.left + 2, at - kThumbLength / 2, r.right - 2, at + kThumbLength / 2 + 1};
  return RECT{at - kThumbLength / 2, r.top + 2, at + kThumbLength / 2 + 1, r.bottom - 2};
}

void ButtonDown(HWND hwnd, LPARAM lParam) {
  SetFocus(hwnd);
  TrackbarState& s = StateOf<TrackbarState>(hwnd);
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  RECT thumb = ThumbRect(hwnd, s);
  if (PtInRect(&thumb, pt)) {
    s.dragging = true;
    // Capture keeps the moves and the release coming here after the pointer leaves the control.
    SetCapture(hwnd);
    return;
  }
  // A click in the channel pages towards the click.
  const int along = Vertical(hwnd) ? pt.y : pt.x;
  // The thumb's centre divides the two directions. With position 50 and page 20, a click beyond
  // the thumb moves to 70, one before it to 30.
  const bool before = along < PixelOf(hwnd, s, s.pos);
  MoveBy(hwnd, before ? TB_PAGEUP : TB_PAGEDOWN, s.pos + (before ? -s.page : s.page));
}

// Runs for each mouse move and button release, and does nothing unless ButtonDown started a drag.
// The thumb's centre goes to the pointer; where on the thumb it was grabbed isn't kept.
void Drag(HWND hwnd, LPARAM lParam, bool end) {
  TrackbarState& s = StateOf<TrackbarState>(hwnd);
  if (!s.dragging) return;
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const int pos = PosOf(hwnd, s, Vertical(hwnd) ? pt.y : pt.x);
  if (end) {
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into this window procedure
    // before it returns.
    s.dragging = false;
    if (GetCapture() == hwnd) ReleaseCapture();
    s.pos = pos;
    InvalidateRect(hwnd, nullptr, FALSE);
    Tell(hwnd, TB_THUMBPOSITION, pos);
    if (IsWindow(hwnd)) Tell(hwnd, TB_ENDTRACK, pos);
    return;
  }
  // Several pixels can round to one position; the parent hears TB_THUMBTRACK only when the
  // position changes.
  if (pos == s.pos) return;
  s.pos = pos;
  InvalidateRect(hwnd, nullptr, FALSE);
  Tell(hwnd, TB_THUMBTRACK, pos);
}

LRESULT Paint(HWND hwnd, HDC given) {
  PAINTSTRUCT ps{};
  // A DC passed in wParam belongs to the sender, so BeginPaint and EndPaint run only when there is
  // none.
  HDC hdc = given ? given : BeginPaint(hwnd, &ps);
  if (hdc) {
    TrackbarState& s = StateOf<TrackbarState>(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(hdc, &r, ParentBrush(hwnd, hdc, WM_CTLCOLORSTATIC));
    const bool vert = Vertical(hwnd);
    RECT channel = vert ? RECT{r.right / 2 - 2, kChannelInset, r.right / 2 + 2, r.bottom - kChannelInset}
                        : RECT{kChannelInset, r.bottom / 2 - 2, r.right - kChannelInset, r.bottom / 2 + 2};
    DrawEdge(hdc, &channel, EDGE_SUNKEN, BF_RECT);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    // A tick frequency of 0 or less would keep the loop below from ever reaching max. Ticks count
    // from min, so 0 to 100 in steps of 30 gives 0, 30, 60 and 90, with none at 100.
    if ((style & TBS_AUTOTICKS) && !(style & TBS_NOTICKS) && s.ticFreq > 0 && s.max > s.min) {
      HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
      HGDIOBJ old = SelectObject(hdc, pen);
      for (int v = s.min; v <= s.max; v += s.ticFreq) {
        const int at = PixelOf(hwnd, s, v);
        if (vert) {
          MoveToEx(hdc, r.right - 4, at, nullptr);
          LineTo(hdc, r.right - 1, at);
        } else {
          MoveToEx(hdc, at, r.bottom - 4, nullptr);
          LineTo(hdc, at, r.bottom - 1);
        }
      }
      SelectObject(hdc, old);
      DeleteObject(pen);
    }
    RECT thumb = ThumbRect(hwnd, s);
    FillRect(hdc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT);
    if (GetFocus() == hwnd) DrawFocusRect(hdc, &r);
  }
  if (!given) EndPaint(hwnd, &ps);
  return 0;
}

LRESULT CALLBACK TrackbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TrackbarState& s = StateOf<TrackbarState>(hwnd);
  // For the messages that use this, wParam is the redraw flag. TBM_SETTICFREQ carries the
  // frequency there, so it invalidates by itself.
  auto redraw = [&] {
    if (wParam) InvalidateRect(hwnd, nullptr, FALSE);
  };
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case TBM_GETPOS: return s.pos;
    case TBM_GETRANGEMIN: return s.min;
    case TBM_GETRANGEMAX: return s.max;
    // Setting the position or range by message doesn't notify the parent; that is left to user
    // input, through MoveBy and Drag.
    case TBM_SETPOS:
      s.pos = Clamp(s, static_cast<int>(lParam));
      redraw();
      return 0;
    case TBM_SETRANGE:
      // Both words are signed: an lParam of 0x0064FFF6 means -10 to 100.
      s.min = static_cast<short>(LOWORD(lParam));
      s.max = static_cast<short>(HIWORD(lParam));
      s.pos = Clamp(s, s.pos);
      redraw();
      return 0;
    case TBM_SETRANGEMIN: s.min = static_cast<int>(lParam); s.pos = Clamp(s, s.pos); redraw(); return 0;
    case TBM_SETRANGEMAX: s.max = static_cast<int>(lParam); s.pos = Clamp(s, s.pos); redraw(); return 0;
    case TBM_SETTICFREQ: s.ticFreq = static_cast<int>(wParam); InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case TBM_SETPAGESIZE: {
      int old = s.page;
      s.page = static_cast<int>(lParam);
      return old;
    }
    case TBM_GETPAGESIZE: return s.page;
    case TBM_SETLINESIZE: {
      int old = s.line;
      s.line = static_cast<int>(lParam);
      return old;
    }
    case TBM_GETLINESIZE: return s.line;
    case TBM_GETTHUMBRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = ThumbRect(hwnd, s);
      return 0;
    case WM_KEYDOWN: KeyDown(hwnd, wParam); return 0;
    case WM_MOUSEWHEEL: {
      // A notch moves the thumb a line, away from the user towards the start, as the up key.
      const int delta = static_cast<SHORT>(HIWORD(wParam));
      // Turning the wheel back drops the part turn saved from the other direction, so it doesn't
      // eat into the new one.
      if ((s.wheel > 0 && delta < 0) || (s.wheel < 0 && delta > 0)) s.wheel = 0;
      s.wheel += delta;
      // Division truncates towards zero, so the remainder keeps its sign: with WHEEL_DELTA 120, a
      // turn of 150 gives one notch and leaves 30, and -150 gives -1 and leaves -30.
      const int notches = s.wheel / WHEEL_DELTA;
      s.wheel -= notches * WHEEL_DELTA;
      if (notches) MoveBy(hwnd, notches > 0 ? TB_LINEUP : TB_LINEDOWN, s.pos - notches * s.line);
      return 0;
    }
    case WM_LBUTTONDOWN: ButtonDown(hwnd, lParam); return 0;
    case WM_MOUSEMOVE: Drag(hwnd, lParam, false); return 0;
    case WM_LBUTTONUP: Drag(hwnd, lParam, true); return 0;
    // Also ends a drag when another window takes the capture; otherwise later moves would go on
    // dragging with no button held. The position stays as last tracked.
    case WM_CAPTURECHANGED: s.dragging = false; return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_PAINT:
    case WM_PRINTCLIENT: return Paint(hwnd, reinterpret_cast<HDC>(wParam));
    // Paint fills the whole client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return TRUE;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterTrackbar() { RegisterBuiltIn("msctls_trackbar32", TrackbarProc, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace plat::wm::controls
