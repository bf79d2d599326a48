/*
 * Finds the controller's window by thread and caption and posts it the tray's Exit command, so the
 * exit is handled in that window's own message loop, not in the caller.
 */
#include "app/entry/ExitOnSignal.h"

#include <cstring>

#include "platform/Platform.h"
#include "res/resource.h"

namespace skylet {
namespace {

// The controller's caption; it is the only window of that caption on the main thread.
constexpr char kControllerCaption[] = "HideDlg";

struct Search {
  DWORD thread;
  HWND found;
};

BOOL CALLBACK FindController(HWND hwnd, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  // Another program's window may have the same caption; the thread id rules it out.
  if (GetWindowThreadProcessId(hwnd, NULL) != search->thread) return TRUE;
  char caption[16] = {};
  GetWindowTextA(hwnd, caption, sizeof caption);
  if (std::strcmp(caption, kControllerCaption) != 0) return TRUE;
  search->found = hwnd;
  return FALSE;
}

}  // namespace

bool PostExitToController(unsigned long mainThread) {
  Search search{static_cast<DWORD>(mainThread), NULL};
  // A match ends the enumeration early, which makes EnumWindows return FALSE too, so only found
  // tells the outcome.
  EnumWindows(&FindController, reinterpret_cast<LPARAM>(&search));
  if (search.found == NULL) return false;
  return PostMessageA(search.found, WM_COMMAND, ID_TRAY_EXIT, 0) != FALSE;
}

}  // namespace skylet
