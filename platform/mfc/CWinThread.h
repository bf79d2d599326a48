// A thread of the framework: the user-interface thread's message loop (Run) and worker
// threads started by AfxBeginThread.
#pragma once

#include "platform/mfc/CCmdTarget.h"
#include "platform/user/User.h"

class CWnd;

using AFX_THREADPROC = UINT (*)(LPVOID);

#ifndef THREAD_PRIORITY_NORMAL
#define THREAD_PRIORITY_NORMAL 0
#endif

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)

 public:
  CWinThread();
  CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
  ~CWinThread() override;

  // Starts the thread; FALSE when the kernel could not make one.
  BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0,
                    LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
  DWORD ResumeThread();
  operator HANDLE() const { return m_hThread; }  // NOLINT(google-explicit-constructor)

  virtual BOOL InitInstance();
  virtual int ExitInstance();
  // The message loop: pumps until WM_QUIT, then returns ExitInstance().
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual BOOL PumpMessage();
  virtual BOOL OnIdle(LONG lCount);
  virtual CWnd* GetMainWnd();

  CWnd* m_pMainWnd = nullptr;
  CWnd* m_pActiveWnd = nullptr;
  BOOL m_bAutoDelete = TRUE;  // worker threads delete their object when they end
  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  MSG m_msgCur{};  // the last message Run retrieved (WM_QUIT's exit code at the end)

  AFX_THREADPROC m_pfnThreadProc = nullptr;
  LPVOID m_pThreadParams = nullptr;

 protected:
  // ON_THREAD_MESSAGE entries for messages posted to the thread (no window).
  BOOL DispatchThreadMessageEx(MSG* pMsg);
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

 private:
  DWORD ThreadMain();
};

CWinThread* AfxGetThread();
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                           int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// Ends the calling worker thread with nExitCode (its object is deleted when auto-deleting).
void AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
// The thread's pre-translation: its CWinThread's, else the window chain of the message.
BOOL AfxPreTranslateMessage(MSG* pMsg);
void AfxPostQuitMessage(int nExitCode);
