/*
 * Thin entry points over the single NotifyArea, plus the two places that post window messages for
 * it: the restart broadcast and the simulated click.
 */
#include "platform/shell/NotifyArea.h"
#include "platform/user/WinUser.h"

BOOL Shell_NotifyIconA(DWORD dwMessage, PNOTIFYICONDATAA lpData) {
  if (!lpData) return FALSE;
  return plat::NotifyArea::get().apply(dwMessage, *lpData);
}

namespace plat {

std::vector<TrayIconInfo> TrayIcons() { return NotifyArea::get().icons(); }

UINT RestartTray() {
  // The icons go first, so a program that answers the broadcast with NIM_ADD is not refused
  // because its old icon is still listed.
  NotifyArea::get().clear(true);
  // Programs learn of the new task bar from this broadcast and put their icons back.
  UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
  if (taskbarCreated) PostMessageA(HWND_BROADCAST, taskbarCreated, 0, 0);
  return taskbarCreated;
}

bool ClickTrayIcon(HWND hwnd, UINT id, UINT mouseMessage) {
  std::optional<TrayIconInfo> icon = NotifyArea::get().find(hwnd, id);
  if (!icon || !icon->callbackMessage) return false;
  // For id 5 and WM_RBUTTONDOWN (0x204), version 4 posts lParam 0x00050204, while other versions
  // post wParam 5 and lParam 0x204.
  if (icon->version == NOTIFYICON_VERSION_4) {
    return PostMessageA(hwnd, icon->callbackMessage, 0,
                        MAKELPARAM(static_cast<WORD>(mouseMessage), static_cast<WORD>(id))) != FALSE;
  }
  return PostMessageA(hwnd, icon->callbackMessage, id, static_cast<LPARAM>(mouseMessage)) != FALSE;
}

void ClearTrayIcons() { NotifyArea::get().clear(false); }

void SetTrayDisplay(TrayDisplay* display) { NotifyArea::get().setDisplay(display); }

}  // namespace plat
