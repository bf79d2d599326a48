// msctls_updown32: a range (the platform's default runs from 100 down to 0), a position and
// an optional buddy. Clicks on the arrows and the arrow keys ask the parent with
// UDN_DELTAPOS (a nonzero answer refuses the step), then move, write the position into an
// UDS_SETBUDDYINT buddy and tell the parent WM_VSCROLL (WM_HSCROLL for UDS_HORZ) with
// SB_THUMBPOSITION and SB_ENDSCROLL.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/user/CommonControls.h"
#include "platform/user/controls/ControlPaint.h"
#include "platform/user/controls/Controls.h"

namespace plat::wm::controls {

namespace {

// lower may be the larger number, as it is by default, so range checks go through Lo and Hi while
// the direction of a step depends on how lower and upper compare.
struct UpDownState : ControlState {
  int lower = 100;
  int upper = 0;
  int pos = 0;
  HWND buddy = nullptr;
  int base = 10;
  int pressed = 0;  // +1 upper arrow, -1 lower arrow
};

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

// std::clamp needs ordered bounds; the default range of 100 down to 0 gives Lo 0 and Hi 100.
int Lo(const UpDownState& s) { return std::min(s.lower, s.upper); }
int Hi(const UpDownState& s) { return std::max(s.lower, s.upper); }

// Does nothing without UDS_SETBUDDYINT, or when the buddy has since been destroyed, so callers
// needn't check first.
void WriteBuddy(HWND hwnd, const UpDownState& s) {
  if (!s.buddy || !(StyleOf(hwnd) & UDS_SETBUDDYINT) || !IsWindow(s.buddy)) return;
  char text[32];
  if (s.base == 16) {
    // The unsigned cast shows a negative position as its 32-bit pattern: -1 becomes 0xFFFFFFFF.
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(s.pos));
  } else {
    std::string digits = std::to_string(std::abs(s.pos));
    if (!(StyleOf(hwnd) & UDS_NOTHOUSANDS)) {
      // Works from the right, so a comma put in doesn't shift the places still to come: 1234567
      // becomes 1234,567 and then 1,234,567. Three digits or fewer start at 0 or below and get
      // none. The sign is added afterwards and so can't be counted as a digit.
      for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
    }
    std::snprintf(text, sizeof text, "%s%s", s.pos < 0 ? "-" : "", digits.c_str());
  }
  SetWindowTextA(s.buddy, text);
}

// The buddy's number, when it holds one (thousands separators allowed).
bool ReadBuddy(const UpDownState& s, int* out) {
  // On failure *out is left as it was, so a caller can preset it.
  if (!s.buddy || !IsWindow(s.buddy)) return false;
  char text[64] = "";
  GetWindowTextA(s.buddy, text, sizeof text);
  std::string digits;
  for (const char* p = text; *p; ++p) {
    if (*p != ',') digits += *p;
  }
  // strtol would turn an empty string into 0 and stop at its end, which would pass the check below
  // as a number.
  if (digits.empty()) return false;
  char* end = nullptr;
  // In base 16 strtol takes an optional 0x prefix, so text written by WriteBuddy reads back.
  long v = std::strtol(digits.c_str(), &end, s.base == 16 ? 16 : 10);
  // Characters left over after the number, as in 12a, make the whole text unreadable.
  if (!end || *end) return false;
  *out = static_cast<int>(v);
  return true;
}

// One step from an arrow or key: take over what the user typed, ask the parent, move, then report.
// Direction is 1 for up and -1 for down.
void Step(HWND hwnd, int direction) {
  UpDownState& s = StateOf<UpDownState>(hwnd);
  int current = s.pos;
  // A number typed into the buddy becomes the starting point, clamped to the range; unreadable
  // text leaves the stored position in force.
  if (ReadBuddy(s, &current) && (StyleOf(hwnd) & UDS_SETBUDDYINT)) s.pos = std::clamp(current, Lo(s), Hi(s));
  // "Up" walks from lower towards upper, whichever way round the range is.
  const int delta = (s.upper >= s.lower ? 1 : -1) * direction;
  NMUPDOWN nm{};
  nm.hdr.hwndFrom = hwnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
  nm.hdr.code = UDN_DELTAPOS;
  nm.iPos = s.pos;
  // In the default range of 100 down to 0, an up step has a delta of -1, so the position falls
  // towards upper.
  nm.iDelta = delta;
  HWND parent = GetParent(hwnd);
  if (parent && SendMessageA(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm))) return;
  // The parent may have destroyed the control while answering, and s would go with it. If it lives
  // on, both s.pos and nm.iDelta are read afresh below, so the parent can change the size of the
  // step by writing to iDelta.
  if (!IsWindow(hwnd)) return;
  int next = s.pos + nm.iDelta;
  if (next > Hi(s) || next < Lo(s)) {
    if (!(StyleOf(hwnd) & UDS_WRAP)) {
      next = std::clamp(next, Lo(s), Hi(s));
    } else {
      // Wrapping goes to the opposite end and doesn't carry the excess over: in 0 to 10, a step of
      // 5 from 9 gives 0, not 3.
      next = next > Hi(s) ? Lo(s) : Hi(s);
    }
  }
  // A step against the end of the range without UDS_WRAP stops here, so the parent gets no scroll
  // messages for it.
  if (next == s.pos) return;
  s.pos = next;
  // The buddy is updated before the parent is told, so a handler that reads its text finds the new
  // number.
  WriteBuddy(hwnd, s);
  InvalidateRect(hwnd, nullptr, FALSE);
  if (!parent || !IsWindow(hwnd)) return;
  const UINT scroll = (StyleOf(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
  SendMessageA(parent, scroll, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(s.pos)), reinterpret_cast<LPARAM>(hwnd));
  // The handler of the first message may have destroyed the control, so it is tested again before
  // s is read.
  if (IsWindow(hwnd)) SendMessageA(parent, scroll, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(s.pos)), reinterpret_cast<LPARAM>(hwnd));
}

// Places the control against its buddy's side and narrows the buddy to make room.
void Align(HWND hwnd, UpDownState& s) {
  const DWORD style = StyleOf(hwnd);
  if (!s.buddy || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
  HWND parent = GetParent(hwnd);
  RECT b, me;
  GetWindowRect(s.buddy, &b);
  GetWindowRect(hwnd, &me);
  // GetWindowRect answers in screen coordinates, but MoveWindow places a child in its parent's.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&b), 2);
  // The control keeps its own width and takes the buddy's top and height. With a width of 16 and
  // UDS_ALIGNRIGHT, a buddy from 10 to 110 shrinks to 10 to 94 and the control takes 94 to 110.
  const int width = me.right - me.left;
  if (style & UDS_ALIGNRIGHT) {
    MoveWindow(s.buddy, b.left, b.top, b.right - b.left - width, b.bottom - b.top, TRUE);
    MoveWindow(hwnd, b.right - width, b.top, width, b.bottom - b.top, TRUE);
  } else {
    MoveWindow(s.buddy, b.left + width, b.top, b.right - b.left - width, b.bottom - b.top, TRUE);
    MoveWindow(hwnd, b.left, b.top, width, b.bottom - b.top, TRUE);
  }
}

// The buddy is stored first because Align and WriteBuddy both work on s.buddy. A null buddy
// detaches the old one, and both then return at once.
HWND SetBuddy(HWND hwnd, HWND buddy) {
  UpDownState& s = StateOf<UpDownState>(hwnd);
  HWND old = s.buddy;
  s.buddy = buddy;
  Align(hwnd, s);
  WriteBuddy(hwnd, s);
  return old;
}

LRESULT Paint(HWND hwnd, HDC given) {
  PAINTSTRUCT ps{};
  HDC hdc = given ? given : BeginPaint(hwnd, &ps);
  if (hdc) {
    UpDownState& s = StateOf<UpDownState>(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    const bool horz = (StyleOf(hwnd) & UDS_HORZ) != 0;
    RECT a = r, b = r;
    if (horz) {
      a.right = b.left = r.right / 2;
    } else {
      // With an odd height the lower box gets the extra pixel: 21 splits into 10 and 11. ArrowAt
      // divides at the same point.
      a.bottom = b.top = r.bottom / 2;
    }
    // a is "up" (or left for a horizontal one); b is "down".
    for (int i = 0; i < 2; ++i) {
      RECT box = i == 0 ? a : b;
      const bool down = s.pressed == (i == 0 ? 1 : -1);
      FillRect(hdc, &box, GetSysColorBrush(COLOR_BTNFACE));
      RECT edge = box;
      DrawEdge(hdc, &edge, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
      const int cx = (box.left + box.right) / 2;
      const int cy = (box.top + box.bottom) / 2;
      HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(ControlEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
      HGDIOBJ old = SelectObject(hdc, pen);
      // Each arrow is three strokes of 1, 3 and 5 pixels, starting at its tip. LineTo leaves out
      // its end point, hence the + 1.
      for (int k = 0; k < 3; ++k) {
        if (horz) {
          const int x = i == 0 ? cx - 1 + k : cx + 1 - k;
          MoveToEx(hdc, x, cy - k, nullptr);
          LineTo(hdc, x, cy + k + 1);
        } else {
          const int y = i == 0 ? cy - 1 + k : cy + 1 - k;
          MoveToEx(hdc, cx - k, y, nullptr);
          LineTo(hdc, cx + k + 1, y);
        }
      }
      SelectObject(hdc, old);
      DeleteObject(pen);
    }
  }
  if (!given) EndPaint(hwnd, &ps);
  return 0;
}

// Gives the direction Step expects: the top half of a vertical control, or the right half of a
// horizontal one, counts up.
int ArrowAt(HWND hwnd, LPARAM lParam) {
  RECT r;
  GetClientRect(hwnd, &r);
  if (StyleOf(hwnd) & UDS_HORZ) return GET_X_LPARAM(lParam) < r.right / 2 ? -1 : 1;
  return GET_Y_LPARAM(lParam) < r.bottom / 2 ? 1 : -1;
}

LRESULT CALLBACK UpDownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  UpDownState& s = StateOf<UpDownState>(hwnd);
  switch (msg) {
    case WM_CREATE:
      if (StyleOf(hwnd) & UDS_AUTOBUDDY) {
        // The buddy is the sibling created just before, the previous window in the z-order.
        SetBuddy(hwnd, GetWindow(hwnd, GW_HWNDPREV));
      }
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case UDM_SETRANGE:
      // The low word is upper and the high word lower, both signed, so MAKELONG(100, 0) sets a
      // range that counts up from 0 to 100.
      s.upper = static_cast<short>(LOWORD(lParam));
      s.lower = static_cast<short>(HIWORD(lParam));
      s.pos = std::clamp(s.pos, Lo(s), Hi(s));
      return 0;
    case UDM_SETRANGE32:
      s.lower = static_cast<int>(wParam);
      s.upper = static_cast<int>(lParam);
      s.pos = std::clamp(s.pos, Lo(s), Hi(s));
      return 0;
    // Only the low 16 bits of each limit fit here; UDM_GETRANGE32 returns them whole, and either
    // of its pointers may be null.
    case UDM_GETRANGE: return MAKELONG(static_cast<WORD>(s.upper), static_cast<WORD>(s.lower));
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = s.lower;
      if (lParam) *reinterpret_cast<int*>(lParam) = s.upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int old = s.pos;
      // UDM_SETPOS carries a signed 16-bit value, so a low word of 0xFFFF means -1, while
      // UDM_SETPOS32 uses lParam as a full int.
      s.pos = std::clamp(msg == UDM_SETPOS ? static_cast<int>(static_cast<short>(LOWORD(lParam))) : static_cast<int>(lParam),
                         Lo(s), Hi(s));
      WriteBuddy(hwnd, s);
      return old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
      // With a buddy the position is what it shows; an unreadable buddy flags an error.
      bool error = false;
      // Asking for the position can also change it, since a readable number in range is stored.
      // With a range of 0 to 100, a buddy showing 250 flags an error and the last stored position
      // is returned.
      if (s.buddy && (StyleOf(hwnd) & UDS_SETBUDDYINT)) {
        int v = 0;
        if (ReadBuddy(s, &v) && v >= Lo(s) && v <= Hi(s)) {
          s.pos = v;
        } else {
          error = true;
        }
      }
      if (msg == UDM_GETPOS32) {
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = error ? TRUE : FALSE;
        return s.pos;
      }
      // The high word is the error flag, so a caller has to take the low word alone as the
      // position.
      return MAKELONG(static_cast<WORD>(s.pos), error ? 1 : 0);
    }
    case UDM_SETBUDDY: return reinterpret_cast<LRESULT>(SetBuddy(hwnd, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(s.buddy);
    case UDM_SETBASE: {
      // Other bases are refused with 0 and change nothing. An accepted one rewrites the buddy at
      // once: 26 turns into 0x1A when the base becomes 16.
      if (wParam != 10 && wParam != 16) return 0;
      int old = s.base;
      s.base = static_cast<int>(wParam);
      WriteBuddy(hwnd, s);
      return old;
    }
    case UDM_GETBASE: return s.base;
    case WM_LBUTTONDOWN:
      s.pressed = ArrowAt(hwnd, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      // Step comes last because the parent may destroy the control during it, after which s must
      // not be used.
      Step(hwnd, s.pressed);
      return 0;
    case WM_LBUTTONUP:
      s.pressed = 0;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_KEYDOWN:
      if (StyleOf(hwnd) & UDS_ARROWKEYS) {
        if (wParam == VK_UP || wParam == VK_RIGHT) Step(hwnd, 1);
        if (wParam == VK_DOWN || wParam == VK_LEFT) Step(hwnd, -1);
      }
      return 0;
    case WM_PAINT:
    case WM_PRINTCLIENT: return Paint(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_ERASEBKGND: return TRUE;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterUpDown() { RegisterBuiltIn("msctls_updown32", UpDownProc, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace plat::wm::controls
