// A child window shows what its parent painted under it wherever it paints nothing itself,
// as on the platform's one screen: whatever the child's first drawing call is (a fill of all
// of it, a clipped fill, a DIB, a copy of an off-screen picture or of its own pixels), the
// composed window has the parent's pixels exactly where the child left them.
#include <functional>
#include <string>
#include <vector>

#include "platform/user/User.h"
#include "tests/gdi/GdiTestSupport.h"

namespace {

constexpr COLORREF kLeft = RGB(0, 0, 200);     // the parent's left half
constexpr COLORREF kRight = RGB(0, 160, 0);    // and its right half
constexpr COLORREF kOwn = RGB(220, 30, 30);    // what a child paints
constexpr int kChildW = 40, kChildH = 20;      // children straddle the parent's two halves

void Fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    Fill(dc, RECT{0, 0, client.right / 2, client.bottom}, kLeft);
    Fill(dc, RECT{client.right / 2, 0, client.right, client.bottom}, kRight);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// What a child does in its WM_PAINT, between BeginPaint and EndPaint.
using Painter = std::function<void(HWND, HDC)>;
std::vector<Painter>& Painters() {
  static std::vector<Painter> painters;
  return painters;
}

LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ERASEBKGND) return TRUE;  // the painters draw their own background, or none
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    Painters()[static_cast<size_t>(GetWindowLongPtrA(hwnd, GWLP_USERDATA))](hwnd, dc);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// An 8-bit DIB of one colour, bottom-up, kChildW x kChildH.
void DrawDib(HDC dc, COLORREF color) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = kChildW;
  info.header.biHeight = kChildH;
  info.header.biPlanes = 1;
  info.header.biBitCount = 8;
  info.header.biClrUsed = 256;
  info.colors[7] = RGBQUAD{GetBValue(color), GetGValue(color), GetRValue(color), 0};
  std::vector<BYTE> bits(static_cast<size_t>(kChildW) * kChildH, 7);
  SetDIBitsToDevice(dc, 0, 0, kChildW, kChildH, 0, 0, 0, kChildH, bits.data(), reinterpret_cast<BITMAPINFO*>(&info),
                    DIB_RGB_COLORS);
}

struct Case {
  const char* what;
  Painter paint;
  // The colour at child pixel (x, y); kLeft/kRight stand for "the parent's pixel there".
  std::function<COLORREF(int x, int y)> expected;
};

TEST(ParentUnder, EveryPixelAChildLeavesShowsTheParentAndNoOther) {
  plat::InstallGdi();
  auto parentAt = [](int x) { return x < kChildW / 2 ? kLeft : kRight; };  // children sit centred on the split
  const std::vector<Case> cases = {
      {"nothing painted", [](HWND, HDC) {}, [&](int x, int) { return parentAt(x); }},
      {"a fill of all of it", [](HWND, HDC dc) { Fill(dc, RECT{0, 0, kChildW, kChildH}, kOwn); },
       [](int, int) { return kOwn; }},
      {"a fill of the top half", [](HWND, HDC dc) { Fill(dc, RECT{0, 0, kChildW, kChildH / 2}, kOwn); },
       [&](int x, int y) { return y < kChildH / 2 ? kOwn : parentAt(x); }},
      {"a fill of all of it with a corner clipped away",
       [](HWND, HDC dc) {
         ExcludeClipRect(dc, 0, 0, 5, 5);
         Fill(dc, RECT{0, 0, kChildW, kChildH}, kOwn);
       },
       [&](int x, int y) { return x < 5 && y < 5 ? parentAt(x) : kOwn; }},
      {"a DIB over all of it", [](HWND, HDC dc) { DrawDib(dc, kOwn); }, [](int, int) { return kOwn; }},
      {"a DIB after a fill of a part",
       [](HWND, HDC dc) {
         Fill(dc, RECT{0, 0, 3, 3}, RGB(1, 2, 3));
         DrawDib(dc, kOwn);
       },
       [](int, int) { return kOwn; }},
      {"an off-screen picture copied over all of it",
       [](HWND, HDC dc) {
         HDC mem = CreateCompatibleDC(dc);
         HBITMAP bm = CreateCompatibleBitmap(dc, kChildW, kChildH);
         HGDIOBJ old = SelectObject(mem, bm);
         Fill(mem, RECT{0, 0, kChildW, kChildH}, kOwn);
         BitBlt(dc, 0, 0, kChildW, kChildH, mem, 0, 0, SRCCOPY);
         SelectObject(mem, old);
         DeleteObject(bm);
         DeleteDC(mem);
       },
       [](int, int) { return kOwn; }},
      {"a smaller picture copied into the left part",
       [](HWND, HDC dc) {
         HDC mem = CreateCompatibleDC(dc);
         HBITMAP bm = CreateCompatibleBitmap(dc, 10, kChildH);
         HGDIOBJ old = SelectObject(mem, bm);
         Fill(mem, RECT{0, 0, 10, kChildH}, kOwn);
         BitBlt(dc, 0, 0, kChildW, kChildH, mem, 0, 0, SRCCOPY);
         SelectObject(mem, old);
         DeleteObject(bm);
         DeleteDC(mem);
       },
       [&](int x, int) { return x < 10 ? kOwn : parentAt(x); }},
      {"its own pixels moved left by copying",
       [](HWND, HDC dc) { BitBlt(dc, 0, 0, kChildW - 4, kChildH, dc, 4, 0, SRCCOPY); },
       [&](int x, int) { return parentAt(x < kChildW - 4 ? x + 4 : x); }},
      {"a solid pattern fill of all of it",
       [](HWND, HDC dc) {
         HBRUSH b = CreateSolidBrush(kOwn);
         HGDIOBJ old = SelectObject(dc, b);
         PatBlt(dc, 0, 0, kChildW, kChildH, PATCOPY);
         SelectObject(dc, old);
         DeleteObject(b);
       },
       [](int, int) { return kOwn; }},
      {"an inverting fill of all of it",
       [](HWND, HDC dc) { PatBlt(dc, 0, 0, kChildW, kChildH, DSTINVERT); },
       [&](int x, int) { return RGB(255, 255, 255) ^ parentAt(x); }},
  };

  WNDCLASSA parentClass{};
  parentClass.lpfnWndProc = &ParentProc;
  parentClass.lpszClassName = "ParentUnderParent";
  RegisterClassA(&parentClass);
  WNDCLASSA childClass{};
  childClass.lpfnWndProc = &ChildProc;
  childClass.lpszClassName = "ParentUnderChild";
  RegisterClassA(&childClass);
  Painters().clear();
  for (const Case& c : cases) Painters().push_back(c.paint);

  const int width = 100, height = 30 * static_cast<int>(cases.size());
  HWND parent = CreateWindowExA(0, "ParentUnderParent", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  for (size_t i = 0; i < cases.size(); ++i) {
    HWND child = CreateWindowExA(0, "ParentUnderChild", "", WS_CHILD | WS_VISIBLE, width / 2 - kChildW / 2,
                                 static_cast<int>(i) * 30 + 5, kChildW, kChildH, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    SetWindowLongPtrA(child, GWLP_USERDATA, static_cast<LONG_PTR>(i));
  }
  // Twice: the second time every child paints over what it left the first time.
  for (int round = 0; round < 2; ++round) {
    InvalidateRect(parent, nullptr, TRUE);
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const plat::RgbaImage img = plat::CaptureWindow(parent);
    ASSERT_EQ(img.width, width);
    for (size_t i = 0; i < cases.size(); ++i) {
      const int left = width / 2 - kChildW / 2, top = static_cast<int>(i) * 30 + 5;
      int wrong = 0;
      std::string first;
      for (int y = 0; y < kChildH; ++y) {
        for (int x = 0; x < kChildW; ++x) {
          const COLORREF want = cases[i].expected(x, y), got = img.pixel(left + x, top + y);
          if (want == got) continue;
          if (wrong++ == 0) first = " first at " + std::to_string(x) + "," + std::to_string(y);
        }
      }
      EXPECT_EQ(wrong, 0) << cases[i].what << " (round " << round << "):" << first;
    }
  }
  DestroyWindow(parent);
}

}  // namespace
