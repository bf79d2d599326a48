#include "platform/user/MouseLoop.h"

namespace plat::wm {
namespace {
// A timer id of the window manager's own, far from the ids programs pick.
constexpr UINT_PTR kTrackTimerId = 0x5C5C0001;
}  // namespace

MouseLoop::MouseLoop(HWND hwnd) : hwnd_(hwnd) { SetCapture(hwnd); }

MouseLoop::~MouseLoop() {
  killTimer();
  if (GetCapture() == hwnd_) ReleaseCapture();
}

void MouseLoop::setTimer(UINT ms) {
  timer_ = SetTimer(hwnd_, kTrackTimerId, ms, nullptr) != 0;
}

void MouseLoop::killTimer() {
  if (timer_ && IsWindow(hwnd_)) KillTimer(hwnd_, kTrackTimerId);
  timer_ = false;
}

bool MouseLoop::run(const std::function<void(POINT)>& onMove, const std::function<void()>& onTimer, POINT* release) {
  for (;;) {
    if (!IsWindow(hwnd_) || GetCapture() != hwnd_) return false;
    // A release can come before the loop takes the capture (a short click): it went to the
    // frame as WM_NCLBUTTONUP (taken below) or, off the window, to nobody. Once nothing is
    // left to read and the button is up, it was released where the pointer is.
    if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) {
      MSG pending;
      if (!PeekMessageA(&pending, nullptr, 0, 0, PM_NOREMOVE)) {
        if (release) GetCursorPos(release);
        return true;
      }
    }
    MSG m;
    if (!GetMessageA(&m, nullptr, 0, 0)) {
      // The loop that sees WM_QUIT hands it on, so the outer loops end too.
      PostQuitMessage(static_cast<int>(m.wParam));
      return false;
    }
    switch (m.message) {
      case WM_MOUSEMOVE:
      case WM_NCMOUSEMOVE:
        if (onMove) onMove(m.pt);
        continue;
      case WM_LBUTTONUP:
      case WM_NCLBUTTONUP:
        if (release) *release = m.pt;
        return true;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
      case WM_RBUTTONDBLCLK:
      case WM_MBUTTONDOWN:
      case WM_MBUTTONUP:
      case WM_MBUTTONDBLCLK:
      case WM_NCLBUTTONDOWN:
      case WM_NCLBUTTONDBLCLK:
      case WM_NCRBUTTONDOWN:
      case WM_NCRBUTTONUP:
      case WM_MOUSEWHEEL:
      case WM_MOUSEHWHEEL:
        continue;  // other buttons do nothing while one is held
      case WM_KEYDOWN:
        if (m.wParam == VK_ESCAPE) return false;
        continue;
      case WM_TIMER:
        if (m.hwnd == hwnd_ && m.wParam == kTrackTimerId) {
          if (onTimer) onTimer();
          continue;
        }
        break;
      default: break;
    }
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

}  // namespace plat::wm
