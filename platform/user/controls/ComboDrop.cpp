/*
 * Runs the popup list of a drop-down combo: a separate "ComboLBox" window, made once and hidden,
 * that is refilled from the combo's items at each opening. While it is open the combo keeps the
 * focus and holds the mouse capture, and the mouse and key code here translates input into
 * messages to the list. The list's highlight is provisional; s.current follows it only when close
 * is called with accept set. Notifications can run parent code that destroys the combo, so the
 * window is checked again before the state is used after them.
 */
#include "platform/user/controls/ComboDrop.h"

#include <algorithm>

namespace plat::wm::controls {

namespace {

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
bool OwnerDrawn(HWND combo) { return (StyleOf(combo) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
bool HasStrings(HWND combo) { return !OwnerDrawn(combo) || (StyleOf(combo) & CBS_HASSTRINGS); }
// Gives the highlighted row, which may differ from s.current while the list is open, and is
// negative when there is none.
int ListSelection(const ComboState& s) { return static_cast<int>(SendMessageA(s.list, LB_GETCURSEL, 0, 0)); }

}  // namespace

void ComboDrop::create(HWND combo, ComboState& s) {
  // A simple combo keeps a null s.list, which is what makes open refuse it.
  if ((StyleOf(combo) & 3) == CBS_SIMPLE) return;
  // Variable owner-drawn combos keep one item height, so their list is a fixed one.
  DWORD style = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
  if (OwnerDrawn(combo)) style |= LBS_OWNERDRAWFIXED | (HasStrings(combo) ? LBS_HASSTRINGS : 0);
  // Starts hidden at a dummy size; open places it. The combo owns the popup and is also passed as
  // the creation parameter.
  s.list = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "ComboLBox", "", style, 0, 0, 1, 1, combo, nullptr,
                           nullptr, combo);
}

void ComboDrop::destroy(ComboState& s) {
  s.dropped = false;
  // The list is owned by the combo, so the system may already have destroyed it.
  if (s.list && IsWindow(s.list)) DestroyWindow(s.list);
  s.list = nullptr;
}

RECT ComboDrop::buttonRect(HWND combo) {
  RECT r;
  GetClientRect(combo, &r);
  // Inside the field's sunken edge, at its right end (as painted).
  return RECT{r.right - 2 - kScrollBarSize, r.top + 2, r.right - 2, r.bottom - 2};
}

RECT ComboDrop::placement(HWND combo, const ComboState& s) {
  RECT r;
  GetWindowRect(combo, &r);
  const int width = std::max(s.droppedWidth, static_cast<int>(r.right - r.left));
  const int row = std::max(1, s.itemHeight);
  const int border = 2 * GetSystemMetrics(SM_CYBORDER);
  const int count = s.items.count();
  // Whole rows in the room the combo was given, never more than the items need, one at least;
  // CB_SETMINVISIBLE asks for at least that many when there are as many.
  int rows = std::max(0, s.listRoom - border) / row;
  // With listRoom 96, a border of 2 and rows of 15, 94 / 15 gives 6 rows. Four items cut that to
  // 4, a height of 62; ten items with minVisible 8 raise it to 8, a height of 122. An empty list
  // still gets one row, and max(1, count) keeps the clamp's bounds in order.
  rows = std::max(rows, std::min(s.minVisible, count));
  rows = std::clamp(rows, 1, std::max(1, count));
  const int height = rows * row + border;
  LONG top = r.bottom;
  // The list flips above the combo only if it overflows the screen below and fits entirely above;
  // otherwise it stays below.
  if (top + height > GetSystemMetrics(SM_CYSCREEN) && r.top - height >= 0) top = r.top - height;
  return RECT{r.left, top, r.left + width, top + height};
}

void ComboDrop::fill(HWND combo, ComboState& s) {
  SendMessageA(s.list, WM_SETFONT, static_cast<WPARAM>(SendMessageA(combo, WM_GETFONT, 0, 0)), FALSE);
  SendMessageA(s.list, LB_SETITEMHEIGHT, 0, MAKELPARAM(static_cast<WORD>(std::max(1, s.itemHeight)), 0));
  SendMessageA(s.list, LB_RESETCONTENT, 0, 0);
  const bool strings = HasStrings(combo);
  // The list has no sort style, so its rows keep the order of s.items and an index means the same
  // in both. close and typed rely on that.
  for (int i = 0; i < s.items.count(); ++i) {
    const StringList::Item& item = s.items.at(i);
    if (!strings) {
      SendMessageA(s.list, LB_ADDSTRING, 0, static_cast<LPARAM>(item.data));
      continue;
    }
    const LRESULT at = SendMessageA(s.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text.c_str()));
    // For a list with strings LB_ADDSTRING carries the text, so the value needs a message of its
    // own.
    if (at >= 0) SendMessageA(s.list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(item.data));
  }
}

bool ComboDrop::open(HWND combo, ComboState& s) {
  if (s.dropped || s.opening || !s.list || !IsWindow(s.list) || !IsWindowEnabled(combo)) return false;
  // A parent that asks for the list again while it hears of it gets the one being opened.
  s.opening = true;
  // The parent may add or change items in its CBN_DROPDOWN handler, so filling and placing have to
  // wait until after it.
  NotifyParent(combo, CBN_DROPDOWN);
  // If the handler destroyed the combo, s must not be touched any more, not even to reset opening.
  if (!IsWindow(combo)) return false;
  s.opening = false;
  if (s.dropped || !IsWindow(s.list)) return false;
  fill(combo, s);
  const RECT at = placement(combo, s);
  SetWindowPos(s.list, HWND_TOPMOST, at.left, at.top, at.right - at.left, at.bottom - at.top, SWP_NOACTIVATE);
  SendMessageA(s.list, LB_SETCURSEL, static_cast<WPARAM>(s.current), 0);
  if (s.current < 0) SendMessageA(s.list, LB_SETTOPINDEX, 0, 0);
  // Size, rows and highlight are set while the list is hidden, so it appears complete. The flag
  // goes up before the window is shown and the capture taken, so messages those cause see the list
  // as open.
  s.dropped = true;
  SetWindowPos(s.list, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // The capture brings clicks over the list and outside the combo to ComboDrop::mouse, which can
  // then pick a row or close the list.
  SetCapture(combo);
  InvalidateRect(combo, nullptr, FALSE);
  return true;
}

void ComboDrop::close(HWND combo, ComboState& s, bool accept) {
  if (!s.dropped) return;
  // Cleared first: hiding the list and giving up the capture come back here.
  s.dropped = false;
  s.pressed = false;
  const int pick = ListSelection(s);
  SetWindowPos(s.list, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  if (GetCapture() == combo) ReleaseCapture();
  InvalidateRect(combo, nullptr, FALSE);
  if (!accept) {
    NotifyParent(combo, CBN_SELENDCANCEL);
    if (IsWindow(combo)) NotifyParent(combo, CBN_CLOSEUP);
    return;
  }
  // Accepting the row that was already selected still sends CBN_SELENDOK and CBN_CLOSEUP, but no
  // CBN_SELCHANGE.
  const bool changed = s.items.valid(pick) && pick != s.current;
  // Done before the notifications, so handlers that ask for the selection or text get the new
  // ones.
  if (changed) ComboSelect(combo, s, pick);
  NotifyParent(combo, CBN_SELENDOK);
  if (IsWindow(combo)) NotifyParent(combo, CBN_CLOSEUP);
  if (changed && IsWindow(combo)) NotifyParent(combo, CBN_SELCHANGE);
}

void ComboDrop::refill(HWND combo, ComboState& s) {
  if (!s.dropped) return;
  // Highlight and scroll position are read before fill resets the list. If the old highlight is
  // now past the end, the combo's selection takes its place.
  const int hot = ListSelection(s);
  const int top = static_cast<int>(SendMessageA(s.list, LB_GETTOPINDEX, 0, 0));
  fill(combo, s);
  SendMessageA(s.list, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, top)), 0);
  SendMessageA(s.list, LB_SETCURSEL, static_cast<WPARAM>(s.items.valid(hot) ? hot : s.current), 0);
}

bool ComboDrop::inListClient(const ComboState& s, POINT screen, POINT* local) {
  POINT p = screen;
  ScreenToClient(s.list, &p);
  RECT client;
  GetClientRect(s.list, &client);
  if (local) *local = p;
  // The client area leaves out the list's border and scroll bar, so a point over the bar gives
  // false.
  return PtInRect(&client, p) != 0;
}

void ComboDrop::hotTrack(ComboState& s, POINT screen) {
  POINT local;
  if (!inListClient(s, screen, &local)) return;
  const LRESULT hit = SendMessageA(s.list, LB_ITEMFROMPOINT, 0, MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y)));
  // A nonzero high word means the point is on no item, and the low word is then only the nearest
  // one.
  if (HIWORD(static_cast<DWORD>(hit))) return;
  const int item = LOWORD(static_cast<DWORD>(hit));
  if (item != ListSelection(s)) SendMessageA(s.list, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
}

void ComboDrop::mouse(HWND combo, ComboState& s, UINT msg, POINT client) {
  POINT screen = client;
  ClientToScreen(combo, &screen);
  const bool down = msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK;
  if (!s.dropped) {
    if (!down) return;
    SetFocus(combo);
    // Focus handlers may destroy the combo or move the focus elsewhere; the list must not open
    // then.
    if (!IsWindow(combo) || GetFocus() != combo) return;
    const RECT button = buttonRect(combo);
    // A drop-down list opens from its whole field, a drop-down only from its arrow.
    if ((StyleOf(combo) & 3) == CBS_DROPDOWNLIST || PtInRect(&button, client)) {
      // Marks the button as down since the opening press, so dragging onto a row and releasing
      // there picks it in one gesture. A release on the field instead leaves the list open.
      if (open(combo, s)) s.pressed = true;
    }
    return;
  }
  RECT listRect;
  GetWindowRect(s.list, &listRect);
  const bool overList = PtInRect(&listRect, screen) != 0;
  switch (msg) {
    case WM_MOUSEMOVE: hotTrack(s, screen); return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!overList) {
        // The field, the arrow or anywhere else: the list closes, the selection undone.
        close(combo, s, false);
        return;
      }
      if (inListClient(s, screen, nullptr)) {
        s.pressed = true;
        hotTrack(s, screen);
        return;
      }
      // The list's frame: its bar tracks the pointer with the capture until the release.
      const LRESULT hit = SendMessageA(s.list, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
      if (hit != HTVSCROLL) return;
      // Keeps the combo's WM_CAPTURECHANGED handler from closing the list when its scroll bar
      // takes the capture. Once the bar is done the combo takes the capture back, or later clicks
      // outside would not reach it.
      s.scrolling = true;
      SendMessageA(s.list, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
      if (!IsWindow(combo)) return;
      s.scrolling = false;
      if (s.dropped) SetCapture(combo);
      return;
    }
    case WM_LBUTTONUP: {
      const bool wasPressed = s.pressed;
      s.pressed = false;
      POINT local;
      if (!wasPressed || !inListClient(s, screen, &local)) return;  // released off the list: it stays open
      const LRESULT hit = SendMessageA(s.list, LB_ITEMFROMPOINT, 0, MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y)));
      if (HIWORD(static_cast<DWORD>(hit))) return;
      // Highlights the row under the pointer first, because close reads its pick from the list's
      // highlight.
      SendMessageA(s.list, LB_SETCURSEL, LOWORD(static_cast<DWORD>(hit)), 0);
      close(combo, s, true);
      return;
    }
    default: return;
  }
}

bool ComboDrop::key(HWND combo, ComboState& s, WPARAM vk) {
  if (!s.dropped) return false;
  switch (vk) {
    case VK_RETURN:
    case VK_F4: close(combo, s, true); return true;
    case VK_ESCAPE: close(combo, s, false); return true;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    // The list moves its own highlight; s.current stays put and the parent hears nothing until the
    // choice is accepted.
    case VK_END: SendMessageA(s.list, WM_KEYDOWN, vk, 0); return true;
    default: return true;  // nothing else reaches the field while the list is open
  }
}

void ComboDrop::typed(HWND combo, ComboState& s, char ch) {
  if (!s.dropped || (StyleOf(combo) & 3) != CBS_DROPDOWNLIST || !HasStrings(combo)) return;
  if (static_cast<unsigned char>(ch) < 0x20) return;
  // Searches from the highlight rather than from s.current, so repeating a letter moves on through
  // the matching items.
  const int i = s.items.find(ListSelection(s), std::string(1, ch), false);
  if (i >= 0) SendMessageA(s.list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

}  // namespace plat::wm::controls
