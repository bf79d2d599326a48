/*
 * Gives control tests a real top-level window, a message pump and a bitmap whose pixels can be
 * read back. A test fills the host's handler map, Pump dispatches the thread's messages, and
 * WindowProc hands each mapped one to its handler instead of the framework. SetUp switches to
 * virtual time; TearDown drains the queue before going back to real time.
 */
#include "tests/controls/ControlsFixture.h"

namespace controlstest {

namespace {
const char kHostClass[] = "SkyletControlsTestHost";
}

BOOL CHostWnd::CreateHost(int width, int height) {
  WNDCLASSA existing{};
  if (!::GetClassInfoA(nullptr, kHostClass, &existing)) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.lpszClassName = kHostClass;
    wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    ::RegisterClassA(&wc);
  }
  return CreateEx(0, kHostClass, "host", WS_POPUP | WS_VISIBLE, 100, 100, width, height, nullptr, nullptr);
}

LRESULT CHostWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = handlers.find(message);
  if (it != handlers.end()) {
    // Listed before the handler runs, so messages sent to this window from inside it come later in
    // the list.
    seen.emplace_back(message, wParam);
    auto handler = it->second;  // the handler may replace the map's entry
    if (handler) handler(wParam, lParam);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void ControlsTest::SetUp() { sim::Clock::get().setVirtual(); }

void ControlsTest::TearDown() {
  Pump();
  MSG msg{};
  ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  // The thread never idles between tests, so its temporary wrappers are freed here.
  AfxDeleteTempObjects();
  AfxDeleteTempGdiObjects();
  sim::Clock::get().setReal();
}

void ControlsTest::Pump() {
  MSG msg{};
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) break;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

MemorySurface::MemorySurface(int width, int height) : width_(width), height_(height) {
  HDC screen = ::GetDC(nullptr);
  dc_ = ::CreateCompatibleDC(screen);
  // Compatible with the screen, not with dc_: a new memory DC holds a one-pixel monochrome bitmap,
  // and matching that would lose the colours.
  bitmap_ = ::CreateCompatibleBitmap(screen, width, height);
  ::ReleaseDC(nullptr, screen);
  old_ = ::SelectObject(dc_, bitmap_);
  fill(RGB(1, 2, 3));
}

MemorySurface::~MemorySurface() {
  ::SelectObject(dc_, old_);
  ::DeleteObject(bitmap_);
  ::DeleteDC(dc_);
}

void MemorySurface::fill(COLORREF color) {
  RECT r{0, 0, width_, height_};
  HBRUSH b = ::CreateSolidBrush(color);
  ::FillRect(dc_, &r, b);
  ::DeleteObject(b);
}

}  // namespace controlstest
