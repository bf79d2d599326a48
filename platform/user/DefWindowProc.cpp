// The default window procedure: text, font, close, show, hit testing, background, cursor
// and the WM_MOVE / WM_SIZE that follow WM_WINDOWPOSCHANGED.
#include <cstring>

#include "platform/user/CaptionTracker.h"
#include "platform/user/FrameGeometry.h"
#include "platform/user/InputState.h"
#include "platform/user/KeyboardMoveTracker.h"
#include "platform/user/ScrollTracker.h"
#include "platform/user/SystemMenu.h"
#include "platform/user/UserInternal.h"

using namespace plat::wm;

namespace {

// Null text counts as empty. The display and the top-level list are told after the lock is
// released, so they can read the window themselves.
LRESULT SetText(const std::shared_ptr<Window>& w, LPCSTR text) {
  bool topLevel;
  {
    auto lock = LockTable();
    w->text = text ? text : "";
    topLevel = w->parent && w->parent->isDesktop;
  }
  if (plat::Display* d = CurrentDisplay()) d->windowTextChanged(w->hwnd);
  if (topLevel) TopLevelWindowsChanged();
  return TRUE;
}

LRESULT GetText(const std::shared_ptr<Window>& w, WPARAM size, LPSTR buffer) {
  if (!buffer || size == 0) return 0;
  auto lock = LockTable();
  // The size counts the terminator, so "Hello" with size 5 gives "Hell" and returns 4. The check
  // above keeps a size of 0 from wrapping round to a huge number here.
  size_t n = std::min(w->text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, w->text.data(), n);
  buffer[n] = '\0';
  return static_cast<LRESULT>(n);
}

LRESULT HitTest(const std::shared_ptr<Window>& w, LPARAM lParam) {
  // The macros extract signed words, which screen points left of or above the origin need: a low
  // word of 0xFFF6 is x = -10.
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  auto lock = LockTable();
  RECT r = w->screenRect();
  if (!PtInRect(&r, pt)) return HTNOWHERE;
  const plat::FrameGeometry g(r, w->style, w->exStyle);
  const RECT client = g.client();
  if (PtInRect(&client, pt)) return HTCLIENT;
  // The same rectangles the frame is painted in. No caption icon is drawn, so no HTSYSMENU.
  const struct {
    RECT rect;
    LRESULT code;
  } parts[] = {{g.closeButton(), HTCLOSE},
               {g.maximizeButton(), HTMAXBUTTON},
               {g.minimizeButton(), HTMINBUTTON},
               {g.scrollBar(SB_VERT), HTVSCROLL},
               {g.scrollBar(SB_HORZ), HTHSCROLL}};
  // The first match wins, and the buttons are tested ahead of the caption bar, which would
  // otherwise claim a point on them.
  for (const auto& p : parts) {
    if (PtInRect(&p.rect, pt)) return p.code;
  }
  if (g.hasCaption()) {
    RECT bar = g.caption();
    bar.bottom += 1;  // with the line under the bar
    if (PtInRect(&bar, pt)) return HTCAPTION;
  }
  // What remains of the frame is plain border, and NonClientPress does nothing with it.
  return HTBORDER;
}

POINT ScreenPoint(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// A left press on the frame: what the part under the pointer does with it.
LRESULT NonClientPress(HWND hwnd, WPARAM hit, LPARAM lParam) {
  switch (hit) {
    case HTCLOSE:
    case HTMAXBUTTON:
    case HTMINBUTTON:
      CaptionTracker::trackButton(hwnd, static_cast<int>(hit), ScreenPoint(lParam));
      return 0;
    // The hit code travels in the low four bits of the command, which tells this mouse move from
    // the keyboard one: 0xF010 + 2 is 0xF012. Sending a command instead of starting the move here
    // lets the window's own procedure step in first.
    case HTCAPTION: SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam); return 0;
    case HTVSCROLL: SendMessageA(hwnd, WM_SYSCOMMAND, SC_VSCROLL + HTVSCROLL, lParam); return 0;
    case HTHSCROLL: SendMessageA(hwnd, WM_SYSCOMMAND, SC_HSCROLL + HTHSCROLL, lParam); return 0;
    default: return 0;
  }
}

LRESULT CtlColor(UINT msg) {
  int index = COLOR_BTNFACE;
  if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX) index = COLOR_WINDOW;
  if (msg == WM_CTLCOLORSCROLLBAR) index = COLOR_SCROLLBAR;
  return reinterpret_cast<LRESULT>(GetSysColorBrush(index));
}

}  // namespace

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto w = LookupQuiet(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      // The initial title is stored during WM_NCCREATE, so a procedure that does not pass this
      // message on starts without one. A name that is really a resource number is skipped because
      // it cannot be read as text.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) SetText(w, cs->lpszName);
      return TRUE;
    }
    case WM_SETTEXT: return SetText(w, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT: return GetText(w, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH: {
      auto lock = LockTable();
      return static_cast<LRESULT>(w->text.size());
    }
    case WM_SETFONT: {
      {
        auto lock = LockTable();
        w->font = reinterpret_cast<HFONT>(wParam);
      }
      // The low word of lParam asks for a repaint. It is requested once the lock is released.
      if (LOWORD(static_cast<DWORD_PTR>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_GETFONT: {
      auto lock = LockTable();
      return reinterpret_cast<LRESULT>(w->font);
    }
    case WM_SETICON: {
      auto lock = LockTable();
      // A nonzero wParam selects the big icon. The previous handle goes back to the sender and is
      // not destroyed here.
      HICON& slot = wParam ? w->iconBig : w->iconSmall;
      HICON old = slot;
      slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON: {
      auto lock = LockTable();
      return reinterpret_cast<LRESULT>(wParam ? w->iconBig : w->iconSmall);
    }
    // Destruction is just the default answer; a program that wants to ask the user first handles
    // WM_CLOSE and does not pass it on.
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_SHOWWINDOW: return 0;
    case WM_NCHITTEST: return HitTest(w, lParam);
    case WM_NCLBUTTONDOWN: return NonClientPress(hwnd, wParam, lParam);
    case WM_NCLBUTTONDBLCLK: {
      // A double click on the caption of a window that can be maximized toggles it; on
      // the other parts it is one more press.
      DWORD style;
      {
        auto lock = LockTable();
        style = w->style;
      }
      if (wParam == HTCAPTION) {
        if (style & WS_MAXIMIZEBOX) {
          SendMessageA(hwnd, WM_SYSCOMMAND, (style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        }
        // A window without the maximize box ends here as well, so a double click on its caption
        // does not begin a move.
        return 0;
      }
      return NonClientPress(hwnd, wParam, lParam);
    }
    case WM_ERASEBKGND: {
      HBRUSH brush;
      {
        auto lock = LockTable();
        brush = w->cls->background;
      }
      // Zero reports that the background was not erased, which leaves it to the program's own
      // painting.
      if (!brush) return 0;
      // Class brushes given as COLOR_xxx + 1 name a system colour.
      auto value = reinterpret_cast<ULONG_PTR>(brush);
      // For example COLOR_WINDOW + 1 is 6 and yields system colour 5. The added 1 keeps colour 0
      // apart from a null brush.
      if (value >= 1 && value <= 31) brush = GetSysColorBrush(static_cast<int>(value - 1));
      const plat::PaintHooks& hooks = plat::GetPaintHooks();
      if (hooks.eraseBackground && wParam) {
        return hooks.eraseBackground(hwnd, reinterpret_cast<HDC>(wParam), brush);
      }
      // With no hook or no device context there is nothing to draw into, yet the background counts
      // as erased.
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The pair draws nothing but marks the window as painted; without it the region would stay
      // invalid and WM_PAINT would keep coming.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!pos) return 0;
      RECT client;
      POINT origin;
      DWORD style;
      {
        auto lock = LockTable();
        client = w->clientRect();
        RECT in = w->clientInsets();
        // WM_MOVE reports the client area, not the frame: a window at left 100 with a left inset
        // of 3 gives x = 103.
        origin = POINT{w->rect.left + in.left, w->rect.top + in.top};
        style = w->style;
      }
      if (!(pos->flags & SWP_NOMOVE)) {
        // Both messages are built from values copied under the lock, so a WM_MOVE handler that
        // moves the window again does not alter the WM_SIZE that follows. The shared pointer keeps
        // the Window object alive even if a handler destroys it.
        Send(w, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
      }
      if (!(pos->flags & SWP_NOSIZE)) {
        // Maximized is tested first and wins if both style bits are set.
        WPARAM kind = (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                      : (style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED;
        Send(w, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
      }
      return 0;
    }
    case WM_NCACTIVATE:
      // The caption shows the new state (active or not); the change is always allowed.
      RedrawFrame(hwnd);
      return TRUE;
    case WM_ACTIVATE:
      // A nonzero high word means the window is minimized, and it then takes no focus.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hwnd);
      return 0;
    case WM_MOUSEACTIVATE: return 1;  // MA_ACTIVATE
    case WM_SETCURSOR: {
      // A parent may set the cursor for its children first.
      HWND parent = nullptr;
      HCURSOR cursor;
      {
        auto lock = LockTable();
        if (w->isChild() && w->parent) parent = w->parent->hwnd;
        cursor = w->cls->cursor;
      }
      // Each child that reaches this default asks its parent before acting, so the question climbs
      // to the outermost window and a TRUE stops it on the way back. It is sent after the lock is
      // released.
      if (parent && SendMessageA(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (LOWORD(static_cast<DWORD_PTR>(lParam)) == HTCLIENT && cursor) {
        SetCursor(cursor);
        return TRUE;
      }
      return FALSE;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return CtlColor(msg);
    case WM_SYSCOMMAND:
      // The low four bits are masked off before comparing because they may carry a hit code.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        // The command turns into a WM_CLOSE sent to the window's own procedure, which can still
        // refuse it.
        SendMessageA(hwnd, WM_CLOSE, 0, 0);
      } else if ((wParam & 0xFFF0) == SC_MOVE && (wParam & 0x000F) == HTCAPTION) {
        // The mouse form of the move: a press on the caption.
        CaptionTracker::moveWithPointer(hwnd, ScreenPoint(lParam));
      } else if ((wParam & 0xFFF0) == SC_MOVE) {
        // The keyboard form: "Move" in the window menu.
        KeyboardMoveTracker::track(hwnd);
      } else if ((wParam & 0xFFF0) == SC_VSCROLL || (wParam & 0xFFF0) == SC_HSCROLL) {
        ScrollTracker(hwnd, (wParam & 0xFFF0) == SC_VSCROLL ? SB_VERT : SB_HORZ).track(ScreenPoint(lParam));
      } else if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        ShowWindow(hwnd, SW_MINIMIZE);
      } else if ((wParam & 0xFFF0) == SC_MAXIMIZE) {
        ShowWindow(hwnd, SW_MAXIMIZE);
      } else if ((wParam & 0xFFF0) == SC_RESTORE) {
        ShowWindow(hwnd, SW_RESTORE);
      } else if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == ' ') {
        // Just the space key is served. The menu opens at a point worked out from the window, as
        // no pointer position comes with the key.
        SystemMenu::track(hwnd, SystemMenu::keyboardPoint(hwnd));
      }
      return 0;
    case WM_CONTEXTMENU: {
      HWND parent = nullptr;
      {
        auto lock = LockTable();
        if (w->isChild() && w->parent) parent = w->parent->hwnd;
      }
      if (parent) {
        // The request passes from child to parent, so any ancestor can show its own menu before
        // the top-level window is reached.
        SendMessageA(parent, WM_CONTEXTMENU, wParam, lParam);
      } else if (HitTest(w, lParam) == HTCAPTION) {
        // Nobody took the request for the caption: the window's own menu opens there.
        SystemMenu::track(hwnd, ScreenPoint(lParam));
      }
      return 0;
    }
    case WM_NCRBUTTONUP:
      // A right click on the caption asks for the window menu.
      if (wParam == HTCAPTION) SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lParam);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the top-level window, wherever the focus is inside it.
      if (wParam == VK_F4 && (lParam & (1 << 29))) {
        // Bit 29 of lParam is set while Alt is down. The command goes to the root because the key
        // message arrives at the focused control, which may be deep inside the window.
        SendMessageA(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SYSCHAR:
      // Alt+Space opens the window menu of the top-level window.
      if (wParam == ' ' && (lParam & (1 << 29))) {
        // The space in lParam is what the SC_KEYMENU branch above tests for; without it the
        // command would do nothing.
        SendMessageA(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, ' ');
      }
      return 0;
    case WM_MOUSEWHEEL: {
      HWND parent = nullptr;
      {
        auto lock = LockTable();
        if (w->isChild() && w->parent) parent = w->parent->hwnd;
      }
      // A wheel turn that a child does not use goes to its parent, and so on until a window
      // handles it or a top-level window answers 0.
      return parent ? SendMessageA(parent, msg, wParam, lParam) : 0;
    }
    case WM_QUERYDRAGICON: {
      auto lock = LockTable();
      return reinterpret_cast<LRESULT>(w->cls->icon);
    }
    case WM_GETDLGCODE: return 0;
    default: return 0;
  }
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  auto w = LookupQuiet(hwnd);
  // Keeps the Window object alive while the procedure runs, even if that destroys it. An unknown
  // handle is not refused: the pointer is then empty and the procedure is still called.
  std::shared_ptr<Window> protector = w;
  return proc(hwnd, msg, wParam, lParam);
}
