// What the framework keeps per thread: the message being handled (Default() and reflection
// read it), the window being created (attached by the creation hook), the window whose control
// notifications are locked out during UpdateData, and the dispatch depth that decides when
// temporary wrappers may be freed.
#pragma once

#include "platform/user/User.h"

class CWnd;
class CWinThread;

struct AfxThreadState {
  MSG m_lastSentMsg{};
  CWnd* m_pWndInit = nullptr;
  HWND m_hLockoutNotifyWindow = nullptr;
  int m_nDispatchDepth = 0;
  CWinThread* m_pThread = nullptr;

  static AfxThreadState& Get();
};
