/*
 * Runs the register dialog and its host window on a harness thread and drives the controls from
 * the test's thread. The thread body creates both windows, publishes their handles through the
 * atomics and pumps messages until the destructor's WM_CLOSE ends the loop. It then destroys the
 * windows itself, because Windows lets only the creating thread do so.
 */
#include "tests/advanced/RegisterPageHost.h"

namespace advanced_test {

namespace {

constexpr const char* kHostClass = "RegisterPageHost";

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Handled here because DefWindowProc would destroy the host at once; quitting the loop lets the
  // dialog go first.
  if (message == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

RegisterPageHost::RegisterPageHost(testsupport::ProgramHarness& h) : h_(h) {
  h.StartUiThread([this] {
    WNDCLASSA existing{};
    // A window class outlives its windows, so a second host in the same process finds it
    // registered.
    if (!GetClassInfoA(nullptr, kHostClass, &existing)) {
      WNDCLASSA wc{};
      wc.lpfnWndProc = HostProc;
      wc.lpszClassName = kHostClass;
      wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
      RegisterClassA(&wc);
    }
    HWND host = CreateWindowExA(0, kHostClass, "Register", WS_POPUP | WS_VISIBLE, 100, 100, 800, 212, nullptr, nullptr,
                                nullptr, nullptr);
    CPageRegSettingDlg dialog(CWnd::FromHandle(host));
    dialog.Create(CPageRegSettingDlg::IDD, CWnd::FromHandle(host));
    dialog.ShowWindow(SW_SHOW);
    // The host is as large as the page.
    RECT page = {};
    dialog.GetWindowRect(&page);
    SetWindowPos(host, nullptr, 0, 0, page.right - page.left, page.bottom - page.top, SWP_NOMOVE | SWP_NOZORDER);
    host_ = host;
    page_ = dialog.GetSafeHwnd();
    MSG msg;
    // The test for > 0 ends the loop on WM_QUIT (0) and on an error (-1).
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      // IsDialogMessage dispatches what it handles, so those messages must not be dispatched
      // again.
      if (!IsDialogMessageA(dialog.GetSafeHwnd(), &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
    dialog.DestroyWindow();
    DestroyWindow(host);
  });
}

RegisterPageHost::~RegisterPageHost() {
  // The close must come before the join, which waits for the loop to end.
  if (HWND host = host_.load()) h_.Post(host, WM_CLOSE);
  h_.JoinUiThread();
}

void RegisterPageHost::SetText(int id, const char* text) {
  h_.Send(item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

std::string RegisterPageHost::Text(int id) { return h_.DlgItemText(page(), id); }

void RegisterPageHost::Click(int id) { h_.Send(item(id), BM_CLICK); }

void RegisterPageHost::PostClick(int id) { h_.Post(item(id), BM_CLICK); }

}  // namespace advanced_test
