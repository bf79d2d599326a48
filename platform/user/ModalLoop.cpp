// The modal loop DialogBox, message boxes and the framework's modal windows share.
#include "platform/kernel/KernelObject.h"
#include "platform/user/UserInternal.h"

using namespace plat::wm;

namespace plat {

// Pumps messages for a modal window on its own thread until EndModalLoop stores a result, the
// window is destroyed or WM_QUIT arrives; the last two give -1. An enabled owner is disabled
// meanwhile. The state sits on the window, so EndModalLoop may come from another thread, or even
// before the loop starts, in which case no message is read.
INT_PTR RunModalLoop(HWND hwnd, const ModalLoopHooks* hooks) {
  auto w = Lookup(hwnd);
  if (!w) return -1;
  if (!OnOwnThread(*w)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return -1;
  }
  HWND owner = GetWindow(hwnd, GW_OWNER);
  bool disabledOwner = false;
  // An owner that is already disabled, say by an outer modal window, is left alone and stays
  // disabled afterwards.
  if (owner && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    disabledOwner = true;
  }
  bool isDialog;
  bool sendIdle;
  {
    auto lock = LockTable();
    isDialog = w->dialog != nullptr;
    sendIdle = isDialog && !(w->style & DS_NOIDLEMSG) && owner;
  }
  w->modalRunning = true;
  if (!w->modalEnded && !(GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE)) {
    ShowWindow(hwnd, SW_SHOWNORMAL);
  }
  bool quit = false;
  int quitCode = 0;
  bool idle = true;
  long idleCount = 0;
  while (!w->modalEnded && !w->destroyed) {
    MSG m;
    // Idle work runs only while no message waits; once onIdle returns false, the loop blocks in
    // GetMessageA until the next one.
    if (idle && !PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) {
      if (hooks && hooks->onIdle) {
        if (!hooks->onIdle(idleCount++)) idle = false;
      } else {
        if (sendIdle && IsWindow(owner)) {
          SendMessageA(owner, WM_ENTERIDLE, 0 /* MSGF_DIALOGBOX */, reinterpret_cast<LPARAM>(hwnd));
        }
        idle = false;
      }
      continue;
    }
    if (!GetMessageA(&m, nullptr, 0, 0)) {
      quit = true;
      quitCode = static_cast<int>(m.wParam);
      break;
    }
    bool handled = hooks && hooks->preTranslate && hooks->preTranslate(m);
    if (!handled && !(isDialog && !w->destroyed && IsDialogMessageA(hwnd, &m))) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    idle = true;
    idleCount = 0;
  }
  w->modalRunning = false;
  INT_PTR result = (!quit && w->modalEnded) ? w->modalResult.load() : INT_PTR(-1);
  w->modalEnded = false;
  if (disabledOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
  // WM_QUIT ends every loop on the way out, innermost first.
  if (quit) PostQuitMessage(quitCode);
  return result;
}

BOOL EndModalLoop(HWND hwnd, INT_PTR result) {
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  // The result goes in before the flag, so a loop that sees the flag reads the right value.
  w->modalResult = result;
  w->modalEnded = true;
  if (!OnOwnThread(*w)) PostMessageA(hwnd, WM_NULL, 0, 0);  // wake the loop
  return TRUE;
}

bool InModalLoop(HWND hwnd) {
  auto w = LookupQuiet(hwnd);
  return w && w->modalRunning;
}

}  // namespace plat
