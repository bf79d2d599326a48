/*
 * Runs a framework thread from start to end and pumps messages for user-interface threads.
 * AfxBeginThread creates the object and its kernel thread, which enters ThreadMain; that publishes
 * the object in the per-thread state, then calls either the worker procedure or InitInstance and
 * Run, and finally may delete the object. Run alternates OnIdle with PumpMessage, which offers
 * messages to pre-translation before dispatching them. AfxEndThread leaves a worker early by
 * throwing to ThreadMain.
 */
#include "platform/mfc/CWinThread.h"

#include "platform/kernel/KernelObject.h"
#include "platform/kernel/Thread.h"
#include "platform/mfc/AfxGlobals.h"
#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CWnd.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {
const AFX_MSGMAP_ENTRY kThreadEntries[] = {{0, 0, 0, 0, nullptr, nullptr}};
// Ends a worker thread from inside its procedure (AfxEndThread), unwinding to ThreadMain.
struct ThreadExit {
  UINT code;
  BOOL bDelete;
};
}  // namespace

const AFX_MSGMAP* CWinThread::GetThisMessageMap() {
  static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, &kThreadEntries[0]};
  return &map;
}
const AFX_MSGMAP* CWinThread::GetMessageMap() const { return GetThisMessageMap(); }

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam) {}

CWinThread::~CWinThread() {
  if (m_hThread != nullptr) ::CloseHandle(m_hThread);
  AfxThreadState& ts = AfxThreadState::Get();
  // The destructor may run on another thread, whose own registration must stay.
  if (ts.m_pThread == this) ts.m_pThread = nullptr;
}

CWinThread* AfxGetThread() { return AfxThreadState::Get().m_pThread; }

DWORD CWinThread::ThreadMain() {
  AfxThreadState::Get().m_pThread = this;
  DWORD nResult = 0;
  BOOL bDelete = m_bAutoDelete;
  try {
    if (m_pfnThreadProc != nullptr) {
      nResult = m_pfnThreadProc(m_pThreadParams);
    } else if (InitInstance()) {
      nResult = static_cast<DWORD>(Run());
    } else {
      nResult = static_cast<DWORD>(ExitInstance());
    }
    // Read again because the procedure may have changed m_bAutoDelete while it ran.
    bDelete = m_bAutoDelete;
  } catch (const ThreadExit& e) {
    nResult = e.code;
    bDelete = e.bDelete && m_bAutoDelete;
  }
  AfxDeleteTempObjects();
  AfxThreadState::Get().m_pThread = nullptr;
  // Deletion comes last, after the thread state has let go of the object; nResult is a local and
  // outlives it.
  if (bDelete) delete this;
  return nResult;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT, LPSECURITY_ATTRIBUTES) {
  // One object starts at most one thread; a second start would overwrite the first handle.
  if (m_hThread != nullptr) return FALSE;
  DWORD id = 0;
  HANDLE h = plat::CreateThreadFn([this] { return ThreadMain(); }, dwCreateFlags, &id);
  if (h == nullptr) return FALSE;
  m_hThread = h;
  m_nThreadID = id;
  return TRUE;
}

DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  if (pfnThreadProc == nullptr) return nullptr;
  auto* pThread = new CWinThread(pfnThreadProc, pParam);
  // Started suspended so the caller's object is complete (handle and id set) before the
  // procedure can end and delete it.
  if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
    delete pThread;
    return nullptr;
  }
  // A caller who asked for CREATE_SUSPENDED must resume the thread itself. Once resumed, an
  // auto-deleting thread may end and delete pThread at any time, so a caller that keeps the
  // pointer should start suspended and clear m_bAutoDelete first.
  if ((dwCreateFlags & CREATE_SUSPENDED) == 0) pThread->ResumeThread();
  return pThread;
}

// Works only beneath ThreadMain, which holds the matching catch; locals on the way are destroyed
// as the stack unwinds.
void AfxEndThread(UINT nExitCode, BOOL bDelete) { throw ThreadExit{nExitCode, bDelete}; }

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

CWnd* CWinThread::GetMainWnd() { return m_pMainWnd; }

BOOL CWinThread::OnIdle(LONG) {
  // A handler still running may hold a temporary wrapper, so they are deleted only at dispatch
  // depth 0.
  if (AfxThreadState::Get().m_nDispatchDepth == 0) AfxDeleteTempObjects();
  return FALSE;
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg) {
  const AFX_MSGMAP_ENTRY* e = FindMessageEntry(pMsg->message);
  if (e == nullptr) return FALSE;
  AFX_MSGCALL call;
  call.message = pMsg->message;
  call.wParam = pMsg->wParam;
  call.lParam = pMsg->lParam;
  LRESULT ignored = 0;
  return e->pfn(this, call, ignored);
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->hwnd == nullptr && DispatchThreadMessageEx(pMsg)) return TRUE;
  CWnd* pMainWnd = AfxGetMainWnd();
  const HWND hMain = pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr;
  // Handlers run by this walk may destroy the main window, which is why pMainWnd is fetched again
  // below.
  if (CWnd::WalkPreTranslateTree(hMain, pMsg)) return TRUE;
  // A modeless dialog outside the main window's tree: the main window has the last word.
  pMainWnd = AfxGetMainWnd();
  if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && pMsg->hwnd != nullptr) {
    CWnd* pTop = CWnd::FromHandle(pMsg->hwnd)->GetTopLevelParent();
    if (pTop != pMainWnd) return pMainWnd->PreTranslateMessage(pMsg);
  }
  return FALSE;
}

BOOL AfxPreTranslateMessage(MSG* pMsg) {
  CWinThread* pThread = AfxGetThread();
  if (pThread != nullptr) return pThread->PreTranslateMessage(pMsg);
  return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

void AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

BOOL CWinThread::PumpMessage() {
  if (!::GetMessage(&m_msgCur, nullptr, 0, 0)) return FALSE;  // WM_QUIT
  if (m_msgCur.message != WM_KICKIDLE && !AfxPreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessage(&m_msgCur);
  }
  return TRUE;
}

int CWinThread::Run() {
  bool bIdle = true;
  LONG lIdleCount = 0;
  for (;;) {
    MSG peek{};
    // OnIdle gets counts 0, 1, 2 and so on until it returns FALSE or a message arrives. The base
    // OnIdle returns FALSE at once, so after one call the thread blocks in GetMessage.
    while (bIdle && !::PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(lIdleCount++)) bIdle = false;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      bIdle = true;
      lIdleCount = 0;
    } while (::PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE));
  }
}
