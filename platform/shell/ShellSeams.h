// What the shell offers beyond its API: the notification area as a model for tests and the
// display backends, and the record of what was opened.
#pragma once

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace plat {

// One icon of the notification area, as the shell keeps it.
struct TrayIconInfo {
  HWND hwnd = nullptr;
  UINT id = 0;
  UINT callbackMessage = 0;  // 0: none was given (NIF_MESSAGE)
  HICON icon = nullptr;
  std::string tip;
  DWORD state = 0;           // NIS_*
  UINT version = 0;          // NIM_SETVERSION
  std::string balloonTitle;  // the last NIF_INFO
  std::string balloonText;
  DWORD balloonFlags = 0;
};

// The icons now, in the order they were added.
std::vector<TrayIconInfo> TrayIcons();
// The notification area restarts, as when the shell's task bar is recreated: every icon is
// dropped and the registered message "TaskbarCreated" is posted to every top-level window.
// Returns that message's number.
UINT RestartTray();
// A click of the user on an icon: posts its callback message to its window, with
// wParam = id and lParam = mouseMessage (WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, ...), or for a
// version 4 icon wParam = 0 and lParam = MAKELPARAM(mouseMessage, id). false when the icon
// is not there or has no callback message.
bool ClickTrayIcon(HWND hwnd, UINT id, UINT mouseMessage);
// Drops every icon without telling anybody (between tests).
void ClearTrayIcons();

// A backend that shows the notification area (the x11 one, through the system tray of the
// desktop or a window of its own) is told of every change; the model runs without one.
class TrayDisplay {
 public:
  virtual ~TrayDisplay() = default;
  virtual void iconAdded(const TrayIconInfo& icon) {}
  virtual void iconChanged(const TrayIconInfo& icon) {}
  virtual void iconRemoved(HWND hwnd, UINT id) {}
  virtual void trayRestarted() {}
};
// Installs a display (not owned; NULL removes it). Calls reach it outside the shell's lock,
// on the thread that changed the area.
void SetTrayDisplay(TrayDisplay* display);

// One ShellExecute call, in the order made; result is what it returned.
struct ShellExecuteRecord {
  std::string verb;       // as given ("" for NULL)
  std::string file;       // as given
  std::string parameters;
  std::string directory;
  std::string resolved;   // the file checked (directory joined), or the address
  INT showCommand = 0;
  INT_PTR result = 0;
};
std::vector<ShellExecuteRecord> ShellExecuteLog();
void ClearShellExecuteLog();

}  // namespace plat
