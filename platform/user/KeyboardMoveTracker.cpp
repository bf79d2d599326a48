#include "platform/user/KeyboardMoveTracker.h"

#include "platform/user/UserInternal.h"

namespace plat::wm {

void KeyboardMoveTracker::track(HWND hwnd) {
  auto w = LookupQuiet(hwnd);
  if (!w) return;
  RECT start;
  {
    auto lock = LockTable();
    // A maximized window stays where it is.
    if (w->style & WS_MAXIMIZE) return;
    start = w->rect;  // in the parent's client coordinates: the moves apply as they are
  }
  // The pointer is not put on the caption: a display cannot always move the real pointer, so
  // the window follows the pointer's moves from where it is now, added to the keys' steps.
  POINT pointerStart{};
  GetCursorPos(&pointerStart);
  POINT keys{0, 0};
  POINT pointer = pointerStart;
  const auto place = [&] {
    SetWindowPos(hwnd, nullptr, start.left + keys.x + (pointer.x - pointerStart.x),
                 start.top + keys.y + (pointer.y - pointerStart.y), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  SendMessageA(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  SetCapture(hwnd);
  bool done = false;
  for (;;) {
    if (!IsWindow(hwnd) || GetCapture() != hwnd) break;
    MSG m;
    if (!GetMessageA(&m, nullptr, 0, 0)) {
      // The loop that sees WM_QUIT hands it on, so the outer loops end too.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (m.message == WM_KEYDOWN && (m.wParam == VK_RETURN || m.wParam == VK_ESCAPE)) {
      done = m.wParam == VK_RETURN;
      break;
    }
    if (m.message == WM_KEYDOWN) {
      switch (m.wParam) {
        case VK_LEFT: keys.x -= kStep; break;
        case VK_RIGHT: keys.x += kStep; break;
        case VK_UP: keys.y -= kStep; break;
        case VK_DOWN: keys.y += kStep; break;
        default: continue;
      }
      place();
      continue;
    }
    if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
      pointer = m.pt;
      place();
      continue;
    }
    if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) {
      pointer = m.pt;
      place();
      done = true;
      break;
    }
    // The rest of the keyboard and the pointer belongs to the move; everything else (paint,
    // timers, sent work) goes on as usual.
    if ((m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ||
        (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
        (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK)) {
      continue;
    }
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!done && IsWindow(hwnd)) {
    SetWindowPos(hwnd, nullptr, start.left, start.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (IsWindow(hwnd)) SendMessageA(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace plat::wm
