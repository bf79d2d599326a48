#include "platform/user/SystemMenu.h"

#include "platform/user/FrameGeometry.h"
#include "platform/user/MenuApi.h"

namespace plat::wm {

namespace {

// Which command each state of the window allows. A window that is not maximized moves, by
// its caption or by "Move" here; sizing by the frame is not kept, so the menu does not offer
// it.
struct ItemRule {
  UINT command;
  bool (*allowed)(DWORD style);
};

const ItemRule kRules[] = {
    {SC_RESTORE, [](DWORD s) { return (s & (WS_MAXIMIZE | WS_MINIMIZE)) != 0; }},
    {SC_MOVE, [](DWORD s) { return (s & WS_MAXIMIZE) == 0; }},
    {SC_SIZE, [](DWORD) { return false; }},
    {SC_MINIMIZE, [](DWORD s) { return (s & WS_MINIMIZEBOX) && !(s & WS_MINIMIZE); }},
    {SC_MAXIMIZE, [](DWORD s) { return (s & WS_MAXIMIZEBOX) && !(s & WS_MAXIMIZE); }},
    {SC_CLOSE, [](DWORD) { return true; }},
};

}  // namespace

void SystemMenu::enableItems(HWND hwnd, HMENU menu) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  for (const ItemRule& r : kRules) {
    EnableMenuItem(menu, r.command, MF_BYCOMMAND | (r.allowed(style) ? MF_ENABLED : MF_GRAYED));
  }
}

void SystemMenu::track(HWND hwnd, POINT pt) {
  if (!IsWindow(hwnd) || !(GetWindowLongA(hwnd, GWL_STYLE) & WS_SYSMENU)) return;
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  if (!menu) return;
  enableItems(hwnd, menu);
  const UINT command = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, pt.x, pt.y, 0, hwnd, nullptr));
  // The menu's loop may have outlived the window.
  if (command && IsWindow(hwnd)) SendMessageA(hwnd, WM_SYSCOMMAND, command, 0);
}

POINT SystemMenu::keyboardPoint(HWND hwnd) {
  RECT window{};
  GetWindowRect(hwnd, &window);
  const FrameGeometry g(window, static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)),
                        static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)));
  const RECT bar = g.hasCaption() ? g.caption() : g.client();
  return POINT{bar.left, g.hasCaption() ? bar.bottom : bar.top};
}

}  // namespace plat::wm
