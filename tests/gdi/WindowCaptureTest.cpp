/*
 * Captures a top-level window with a child into one image and checks a pixel from each layer. Both
 * windows share one window procedure, so each paints its own red corner. Positions are derived
 * from the window's reported coordinates, because frame and caption sizes are not assumed.
 */
#include "platform/user/User.h"
#include "tests/gdi/GdiTestSupport.h"

namespace {

LRESULT CALLBACK PaintRed(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    // BeginPaint validates the update region; without it WM_PAINT would keep coming.
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT r{0, 0, 10, 10};
    FillRect(dc, &r, red);
    DeleteObject(red);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST(CaptureWindow, ComposesFrameClientAndChildren) {
  plat::InstallGdi();
  WNDCLASSA wc{};
  wc.lpfnWndProc = &PaintRed;
  wc.lpszClassName = "GdiCaptureTest";
  // A system colour is passed as a brush by its index plus one, so that index zero differs from a
  // null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassA(&wc);
  HWND top = CreateWindowExA(0, "GdiCaptureTest", "Capture", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                             10, 10, 200, 120, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(top, nullptr);
  HWND child = CreateWindowExA(0, "GdiCaptureTest", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 50, 40, 30, 20, top,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  InvalidateRect(top, nullptr, TRUE);
  const plat::RgbaImage img = plat::CaptureWindow(top);
  ASSERT_EQ(img.width, 200);
  ASSERT_EQ(img.height, 120);
  RECT wr, cr;
  GetWindowRect(top, &wr);
  POINT origin{0, 0};
  ClientToScreen(top, &origin);
  // The image starts at the window's outer corner, so this difference turns client coordinates
  // into image coordinates.
  const int cx = origin.x - wr.left, cy = origin.y - wr.top;
  // The client's own paint, the class background, and the caption above.
  EXPECT_EQ(img.pixel(cx + 2, cy + 2), RGB(255, 0, 0));
  EXPECT_EQ(img.pixel(cx + 100, cy + 70), RGB(255, 255, 255));
  // Accepts either caption colour, as the window may or may not be active.
  EXPECT_EQ(img.pixel(cx + 1, cy - 10), GetSysColor(COLOR_ACTIVECAPTION) == img.pixel(cx + 1, cy - 10)
                                            ? GetSysColor(COLOR_ACTIVECAPTION)
                                            : GetSysColor(COLOR_INACTIVECAPTION));
  // The child: its border in the window frame colour, its own red corner inside.
  EXPECT_EQ(img.pixel(cx + 50, cy + 40), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(img.pixel(cx + 52, cy + 42), RGB(255, 0, 0));
  GetClientRect(top, &cr);
  EXPECT_EQ(img.alpha(0, 0), 255);
  DestroyWindow(top);
  EXPECT_TRUE(plat::CaptureWindow(top).empty());
}

}  // namespace
