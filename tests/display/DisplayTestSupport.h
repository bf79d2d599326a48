// Windows that paint one colour and keep the messages they get, icons of one colour, and a
// folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/shell/Shell.h"
#include "platform/user/User.h"

namespace displaytest {

// One message as the window procedure was handed it. The parameters stay packed, so a test takes
// coordinates or a wheel delta out of them itself.
struct Received {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Every message the test windows got that a display makes: input, closing, tray callbacks.
inline std::vector<Received>& Inbox() {
  // One list for the whole process, shared by all windows using this procedure. Nothing in this
  // header empties it, so a test that counts messages clears it first.
  static std::vector<Received> inbox;
  return inbox;
}

inline constexpr UINT kTrayCallback = WM_APP + 7;

inline LRESULT CALLBACK TestWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT client;
      GetClientRect(hwnd, &client);
      // The colour is read again at each paint, so a test recolours a window by storing a new
      // value and invalidating it.
      HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)));
      FillRect(dc, &client, brush);
      DeleteObject(brush);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    // Recorded but kept from DefWindowProcA, which would destroy the window; a test can therefore
    // count close requests on a living window.
    case WM_CLOSE:
    case kTrayCallback:
      Inbox().push_back(Received{hwnd, msg, wParam, lParam});
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

// A top-level window of this thread painting its client in color.
inline HWND MakeWindow(const char* caption, DWORD style, RECT rect, COLORREF color, HWND owner = nullptr,
                       const char* className = "DisplayTestWindow") {
  // Registers the class once, on the first call. A caller naming another class must have
  // registered it, and a direct CreateWindowExA with "DisplayTestWindow" works only after this has
  // run.
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &TestWindowProc;
    wc.lpszClassName = "DisplayTestWindow";
    RegisterClassA(&wc);
    return true;
  }();
  (void)registered;
  // Created hidden even when style asks for visible: a paint before the colour is stored would use
  // user data 0, which is black. The rect is the outer frame, so {100, 100, 340, 260} gives 240 x
  // 160.
  HWND hwnd = CreateWindowExA(0, className, caption, style & ~WS_VISIBLE, rect.left, rect.top,
                              rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, nullptr, nullptr);
  if (hwnd) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(color));
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOWNORMAL);
  }
  return hwnd;
}

// A size x size icon of one colour whose left half is see-through.
inline HICON MakeIcon(COLORREF color, int size) {
  HDC screen = GetDC(nullptr);
  // Made from the screen DC, because a fresh memory DC holds a monochrome bitmap and would give a
  // monochrome one.
  HBITMAP colour = CreateCompatibleBitmap(screen, size, size);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, colour);
  HBRUSH brush = CreateSolidBrush(color);
  RECT all{0, 0, size, size};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  SelectObject(dc, old);
  HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
  old = SelectObject(dc, mask);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // White mask bits let the background through, black ones show the icon. With size 16, columns 0
  // to 7 are see-through and 8 to 15 are coloured.
  RECT left{0, 0, size / 2, size};
  FillRect(dc, &left, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  ICONINFO info{TRUE, 0, 0, mask, colour};
  // The icon gets its own copies of both bitmaps, so they are deleted here; the caller frees the
  // icon with DestroyIcon.
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(colour);
  DeleteObject(mask);
  return icon;
}

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp writes the unique letters into this buffer. If it fails, path_ stays empty.
    std::string pattern = (std::filesystem::temp_directory_path() / "skylet-display-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  // The names in the folder (or its subfolder sub), sorted.
  std::vector<std::string> files(const std::string& sub = {}) const {
    std::vector<std::string> names;
    std::error_code ec;
    const std::filesystem::path dir = sub.empty() ? std::filesystem::path(path_) : std::filesystem::path(path_) / sub;
    // With the error code, a folder that does not exist yet gives an empty list instead of an
    // exception. Subfolders are listed too.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

}  // namespace displaytest
