/*
 * Runs the two mouse interactions a caption press can start, each blocking in a MouseLoop until
 * the press ends. A button press is shown through the window's pressedButton field and ends in a
 * WM_SYSCOMMAND, while a press on the bar repositions the window between WM_ENTERSIZEMOVE and
 * WM_EXITSIZEMOVE. The table lock is held just to read or write window fields and is released
 * before messages go out. Handlers can destroy the window during a loop, so IsWindow is asked
 * again afterwards.
 */
#include "platform/user/CaptionTracker.h"

#include "platform/user/FrameGeometry.h"
#include "platform/user/MouseLoop.h"
#include "platform/user/UserInternal.h"

namespace plat::wm {

RECT CaptionTracker::buttonRect(HWND hwnd, int hit) {
  auto w = LookupQuiet(hwnd);
  if (!w) return RECT{};
  auto lock = LockTable();
  const FrameGeometry g(w->screenRect(), w->style, w->exStyle);
  switch (hit) {
    case HTCLOSE: return g.closeButton();
    case HTMAXBUTTON: return g.maximizeButton();
    case HTMINBUTTON: return g.minimizeButton();
    default: return RECT{};
  }
}

void CaptionTracker::setPressed(HWND hwnd, int hit) {
  auto w = LookupQuiet(hwnd);
  if (!w) return;
  {
    auto lock = LockTable();
    // Pointer moves that stay on the same side of the button's edge stop here and cause no
    // repaint.
    if (w->pressedButton == hit) return;
    w->pressedButton = hit;
  }
  RedrawFrame(hwnd);
}

void CaptionTracker::trackButton(HWND hwnd, int hit, POINT pt) {
  // The caption shows both boxes when the style asks for either; the one not asked for is
  // drawn grayed and does nothing.
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  if (hit == HTMAXBUTTON && !(style & WS_MAXIMIZEBOX)) return;
  if (hit == HTMINBUTTON && !(style & WS_MINIMIZEBOX)) return;
  RECT button = buttonRect(hwnd, hit);
  if (!PtInRect(&button, pt)) return;
  bool released = false;
  POINT at = pt;
  {
    MouseLoop loop(hwnd);
    setPressed(hwnd, hit);
    // The code drops to 0 when the pointer leaves the button and returns to hit when it comes
    // back.
    released = loop.run([&](POINT p) { setPressed(hwnd, PtInRect(&button, p) ? hit : 0); }, nullptr, &at);
    setPressed(hwnd, 0);
  }
  if (!released || !IsWindow(hwnd) || !PtInRect(&button, at)) return;
  WPARAM command = SC_CLOSE;
  if (hit == HTMINBUTTON) command = SC_MINIMIZE;
  if (hit == HTMAXBUTTON) command = IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE;
  SendMessageA(hwnd, WM_SYSCOMMAND, command, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
}

void CaptionTracker::moveWithPointer(HWND hwnd, POINT pt) {
  auto w = LookupQuiet(hwnd);
  if (!w) return;
  RECT start;
  {
    auto lock = LockTable();
    // A maximized window stays where it is.
    if (w->style & WS_MAXIMIZE) return;
    start = w->rect;  // in the parent's client coordinates: the pointer's moves apply as they are
  }
  const auto place = [&](POINT p) {
    // The offset is taken from the press, not from the last move, so rounding or skipped moves
    // cannot add up. With start.left 100, a press at x 150 and the pointer at 170, the left edge
    // goes to 120.
    SetWindowPos(hwnd, nullptr, start.left + (p.x - pt.x), start.top + (p.y - pt.y), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  SendMessageA(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  bool done;
  {
    MouseLoop loop(hwnd);
    POINT release = pt;
    done = loop.run(place, nullptr, &release);
    if (done) place(release);
  }
  if (!done && IsWindow(hwnd)) {
    SetWindowPos(hwnd, nullptr, start.left, start.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (IsWindow(hwnd)) SendMessageA(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace plat::wm
