// The scroll information of windows with standard scroll bars and of scroll bar controls:
// SetScrollInfo and the older range and position calls, showing and enabling the bars, and
// what the frame painter reads back.
#include <algorithm>

#include "platform/kernel/KernelObject.h"
#include "platform/user/UserInternal.h"

using namespace plat::wm;

namespace {

// Any value but SB_VERT gives WS_HSCROLL, SB_CTL included, so callers deal with a control before
// they ask for a style bit.
constexpr DWORD BarStyle(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

bool ValidBar(int bar) { return bar == SB_HORZ || bar == SB_VERT || bar == SB_CTL; }

bool ValidInfo(const SCROLLINFO* info) {
  // The size without nTrackPos is the older form of the structure; both are accepted.
  return info && (info->cbSize == sizeof(SCROLLINFO) || info->cbSize == sizeof(SCROLLINFO) - sizeof(int));
}

// Showing or hiding a standard bar changes the client area: the style bit follows, so the
// frame insets stay the one place that knows the bar's room, and the window hears WM_SIZE.
void SetBarShown(const std::shared_ptr<Window>& w, DWORD bits, bool show) {
  RECT client;
  bool changed;
  bool created;
  {
    // The style flip and the values needed later are taken under one lock, which is released
    // before any message goes out: the window procedure that hears WM_SIZE may call straight back
    // into the functions here, and they take the table lock themselves.
    auto lock = LockTable();
    const DWORD before = w->style;
    w->style = show ? (w->style | bits) : (w->style & ~bits);
    changed = w->style != before;
    // Read after the style has changed, so the size sent with WM_SIZE already has the bar's room
    // added or taken away.
    client = w->clientRect();
    created = w->created;
  }
  // A bar that is already in the wanted state sends nothing, so a window that sets its scroll
  // range while handling WM_SIZE does not set off another WM_SIZE unless the bar really appears or
  // goes.
  if (!changed) return;
  if (created) {
    Send(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  }
  InvalidateRect(w->hwnd, nullptr, TRUE);
  RedrawFrame(w->hwnd);
}

// The window's bar, or nullptr with ERROR_NO_SCROLLBARS when it has none.
ScrollBarState* KnownBar(Window& w, int bar) {
  // The result points into the window itself, so the caller holds the table lock for as long as it
  // uses it. A bar counts as present once its state was set, even while hidden, or when the style
  // bit is there.
  ScrollBarState& s = w.scroll[bar];
  if (!s.known && !(w.style & BarStyle(bar))) {
    SetLastError(ERROR_NO_SCROLLBARS);
    return nullptr;
  }
  return &s;
}

}  // namespace

namespace plat::wm {

void RedrawFrame(HWND hwnd) {
  if (plat::Display* d = CurrentDisplay()) d->windowInvalidated(hwnd, RECT{0, 0, 0, 0});
}

// The common path of the setters for standard bars. It stores the state under the lock, then
// shows, hides or repaints with the lock released. The bar indexes an array unchecked, so callers
// validate it first.
int ApplyScrollInfo(const std::shared_ptr<Window>& w, int bar, const SCROLLINFO& info, bool redraw) {
  int pos;
  bool decide;
  bool needed;
  {
    auto lock = LockTable();
    ScrollBarState& s = w->scroll[bar];
    s.known = true;
    pos = s.apply(info);
    // Only a new range or page can make the bar needed or unnecessary.
    decide = (info.fMask & (SIF_RANGE | SIF_PAGE)) != 0;
    // Judged after the new values are applied. With SIF_RANGE alone and nothing to scroll, the bar
    // is hidden and its arrows keep their state; with SIF_DISABLENOSCROLL added, both arrows are
    // disabled and the bar stays.
    needed = s.canScroll();
    if (decide) {
      if (needed) {
        // This also undoes an earlier EnableScrollBar: a new range or page that can scroll turns
        // both arrows on again.
        s.disabledArrows = ESB_ENABLE_BOTH;
      } else if (info.fMask & SIF_DISABLENOSCROLL) {
        s.disabledArrows = ESB_DISABLE_BOTH;
      }
    }
  }
  if (bar == SB_CTL) {
    if (redraw) InvalidateRect(w->hwnd, nullptr, TRUE);
    return pos;
  }
  // A standard bar that has nothing to scroll goes away, unless it is to stay disabled.
  if (decide) SetBarShown(w, BarStyle(bar), needed || (info.fMask & SIF_DISABLENOSCROLL));
  // The redraw flag governs just this repaint; a bar that appeared or went has already been
  // redrawn by SetBarShown.
  if (redraw) RedrawFrame(w->hwnd);
  return pos;
}

}  // namespace plat::wm

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (!ValidBar(bar) || !ValidInfo(info)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (bar == SB_CTL) {
    return static_cast<int>(SendMessageA(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
  }
  auto w = Lookup(hwnd);
  if (!w) return 0;
  return ApplyScrollInfo(w, bar, *info, redraw != FALSE);
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  if (!ValidBar(bar) || !ValidInfo(info)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (bar == SB_CTL) return SendMessageA(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  auto lock = LockTable();
  ScrollBarState* s = KnownBar(*w, bar);
  if (!s) return FALSE;
  s->fill(*info);
  // A mask that asks for none of the values, such as SIF_DISABLENOSCROLL alone, returns FALSE even
  // though the bar exists.
  return (info->fMask & SIF_ALL) ? TRUE : FALSE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (!ValidBar(bar)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (bar == SB_CTL) return static_cast<int>(SendMessageA(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
  auto w = Lookup(hwnd);
  if (!w) return 0;
  int old;
  {
    auto lock = LockTable();
    // Setting a position needs a bar that is already there, whereas SetScrollRange brings its
    // state into being.
    ScrollBarState* s = KnownBar(*w, bar);
    if (!s) return 0;
    old = s->pos;
  }
  // With SIF_POS alone the bar is neither shown nor hidden, whatever the position.
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, pos, 0};
  ApplyScrollInfo(w, bar, info, redraw != FALSE);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  if (!ValidBar(bar)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (bar == SB_CTL) return static_cast<int>(SendMessageA(hwnd, SBM_GETPOS, 0, 0));
  auto w = Lookup(hwnd);
  if (!w) return 0;
  auto lock = LockTable();
  ScrollBarState* s = KnownBar(*w, bar);
  return s ? s->pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  if (!ValidBar(bar)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (bar == SB_CTL) {
    // The two limits fill both message parameters, so the redraw wish is carried by the choice of
    // message.
    SendMessageA(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(minPos), static_cast<LPARAM>(maxPos));
    return TRUE;
  }
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  SCROLLINFO info{sizeof info, SIF_RANGE, minPos, maxPos, 0, 0, 0};
  ApplyScrollInfo(w, bar, info, redraw != FALSE);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
  if (!ValidBar(bar) || !minPos || !maxPos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *minPos = *maxPos = 0;
  if (bar == SB_CTL) {
    SendMessageA(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos), reinterpret_cast<LPARAM>(maxPos));
    return TRUE;
  }
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  auto lock = LockTable();
  ScrollBarState* s = KnownBar(*w, bar);
  if (!s) return FALSE;
  *minPos = s->min;
  *maxPos = s->max;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (bar == SB_CTL) {
    ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  // The bits of both bars are gathered first, so SB_BOTH leads to a single style change and at
  // most one WM_SIZE.
  DWORD bits = 0;
  {
    auto lock = LockTable();
    for (int b : {SB_HORZ, SB_VERT}) {
      if (bar == b || bar == SB_BOTH) {
        w->scroll[b].known = true;
        bits |= BarStyle(b);
      }
    }
  }
  SetBarShown(w, bits, show != FALSE);
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  if (bar == SB_CTL) return SendMessageA(hwnd, SBM_ENABLE_ARROWS, arrows, 0) ? TRUE : FALSE;
  if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  bool changed = false;
  {
    auto lock = LockTable();
    for (int b : {SB_HORZ, SB_VERT}) {
      if (static_cast<int>(bar) != b && bar != SB_BOTH) continue;
      ScrollBarState& s = w->scroll[b];
      // Compared before the store below overwrites the old value. Disabling both arrows of an
      // enabled bar returns TRUE; the same call repeated finds them equal and returns FALSE.
      changed = changed || s.disabledArrows != (arrows & ESB_DISABLE_BOTH);
      s.disabledArrows = arrows & ESB_DISABLE_BOTH;
    }
  }
  if (changed) RedrawFrame(hwnd);
  // Nothing to change counts as a failure, as the platform reports it.
  return changed ? TRUE : FALSE;
}

namespace plat {

ScrollBarLook ScrollBarLookOf(HWND hwnd, int bar) {
  ScrollBarLook look;
  auto w = wm::LookupQuiet(hwnd);
  if (!w || !ValidBar(bar)) return look;
  auto lock = wm::LockTable();
  const wm::ScrollBarState& s = w->scroll[bar];
  look.shown = bar == SB_CTL ? (w->style & WS_VISIBLE) != 0 : (w->style & BarStyle(bar)) != 0;
  look.min = s.min;
  look.max = s.max;
  look.page = s.page;
  // While the thumb is dragged the painter follows the drag position, and the stored position
  // stays as it was.
  look.pos = s.tracking ? s.trackPos : s.pos;
  look.disabled = s.disabled() || (w->style & WS_DISABLED) || !s.canScroll();
  look.pressedPart = s.pressedPart;
  return look;
}

FrameLook FrameLookOf(HWND hwnd) {
  FrameLook look;
  // Each call takes and releases the table lock itself, so both are made before this function
  // locks it for the pressed button.
  look.bars[SB_HORZ] = ScrollBarLookOf(hwnd, SB_HORZ);
  look.bars[SB_VERT] = ScrollBarLookOf(hwnd, SB_VERT);
  if (auto w = wm::LookupQuiet(hwnd)) {
    auto lock = wm::LockTable();
    look.pressedButton = w->pressedButton;
  }
  return look;
}

}  // namespace plat
