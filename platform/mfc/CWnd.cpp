// The window object's life: the handle map, attaching and subclassing, creation, destruction
// and the modal loop.
#include "platform/mfc/CWnd.h"

#include "platform/mfc/AfxGlobals.h"
#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CHandleMap.h"
#include "platform/mfc/CWinThread.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_CTLCOLOR()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_NCDESTROY()
  ON_MESSAGE(WM_DELETEITEM, &CWnd::OnReflectItemMessage)
END_MESSAGE_MAP()

CWnd::CWnd() : m_life(std::make_shared<Life>()) {}

CWnd::~CWnd() {
  // A temporary wrapper does not own its window, so its end must not destroy it.
  if (m_hWnd != nullptr && (m_nFlags & WF_TEMPORARY) == 0) {
    // The derived parts are gone already, so only CWnd's handlers see the destruction.
    CWnd::DestroyWindow();
  }
  if (m_hWnd != nullptr) Detach();
  // Frames that copied m_life can still read this flag after the object's memory is gone.
  m_life->alive = false;
}

// ---- Handle map ---------------------------------------------------------------------------------

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  CWnd* pWnd = FromHandlePermanent(hWnd);
  if (pWnd != nullptr) return pWnd;
  return CHandleMap::Get().Temporary<CWnd>(hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return CHandleMap::Get().LookupPermanent(hWnd); }

BOOL CWnd::Attach(HWND hWndNew) {
  if (hWndNew == nullptr || m_hWnd != nullptr) return FALSE;
  // The map entry is made first, so a refusal leaves the object unattached.
  if (!CHandleMap::Get().SetPermanent(hWndNew, this)) return FALSE;
  m_hWnd = hWndNew;
  return TRUE;
}

// Only breaks the link between object and window; a window procedure replaced by SubclassWindow
// stays in place, and UnsubclassWindow is what puts it back.
HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd != nullptr) CHandleMap::Get().RemoveHandle(hWnd, this);
  m_hWnd = nullptr;
  return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!::IsWindow(hWnd)) return FALSE;
  // Attaching precedes the procedure swap so that messages reaching AfxWndProc already find this
  // object. PreSubclassWindow thus runs with m_hWnd set but before the swap routes messages here.
  if (!Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  auto old = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  if (old == nullptr) {
    Detach();
    return FALSE;
  }
  // A window of the framework's own class already has AfxWndProc; storing that as the original
  // would make default handling call itself. A procedure stored earlier is kept.
  if (old != &AfxWndProc && m_pfnSuper == nullptr) m_pfnSuper = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  if (pParent == nullptr) return FALSE;
  HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
  if (hWndControl == nullptr) return FALSE;
  return SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow() {
  if (m_hWnd == nullptr) return nullptr;
  if (m_pfnSuper != nullptr) {
    ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
  }
  return Detach();
}

void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

// ---- Creation and destruction ------------------------------------------------------------------

namespace {
constexpr const char* kAfxWndClass = "AfxWnd";

void RegisterFrameworkClass() {
  WNDCLASSA existing{};
  if (::GetClassInfo(AfxGetInstanceHandle(), kAfxWndClass, &existing)) return;
  WNDCLASSA wc{};
  // Without CS_DBLCLKS, windows of this class would get no double-click messages.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &AfxWndProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kAfxWndClass;
  ::RegisterClass(&wc);
}
}  // namespace

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr) {
    RegisterFrameworkClass();
    cs.lpszClass = kAfxWndClass;
  }
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                    DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hWndParent,
                    HMENU nIDorHMenu, LPVOID lpParam) {
  if (m_hWnd != nullptr) return FALSE;
  CREATESTRUCT cs{};
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = static_cast<LONG>(dwStyle);
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = lpParam;

  // A handler run during creation may delete this object; the local copy keeps the life flag
  // readable.
  std::shared_ptr<Life> life = m_life;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  // The hook attaches the object before the window's first message, so creation messages already
  // reach its handlers.
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                               static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                               cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  if (!AfxUnhookWindowCreate()) {
    // The window never existed, so no WM_NCDESTROY will tell the object.
    PostNcDestroy();
    return FALSE;
  }
  // The life flag is tested before m_hWnd is read, as the object may be gone. A null hWnd after
  // the hook has fired means creation was given up once the object had been attached.
  if (hWnd == nullptr || !life->alive) return FALSE;
  return m_hWnd == hWnd ? TRUE : FALSE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                    DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  // Corners become a size: left 10 and right 110 give x 10 and width 100. The control id travels
  // in the menu argument, as the system expects for child windows.
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top,
                  pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  std::shared_ptr<Life> life = m_life;
  HWND hWnd = m_hWnd;
  // This has to be found out before the destruction, since afterwards neither the map entry nor
  // the window procedure can be relied on.
  const bool subclassed = FromHandlePermanent(hWnd) == this &&
                          reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hWnd, GWLP_WNDPROC)) ==
                              &AfxWndProc;
  BOOL bResult = ::DestroyWindow(hWnd);
  if (!life->alive) return bResult;  // PostNcDestroy deleted the object
  // An object attached without subclassing never saw WM_NCDESTROY.
  if (!subclassed && m_hWnd == hWnd && !::IsWindow(hWnd)) Detach();
  return bResult;
}

void CWnd::OnNcDestroy() {
  CWinThread* pThread = AfxGetThread();
  if (pThread != nullptr) {
    if (pThread->m_pMainWnd == this) {
      // The main window is gone: the thread's message loop ends.
      AfxPostQuitMessage(0);
      pThread->m_pMainWnd = nullptr;
    }
    if (pThread->m_pActiveWnd == this) pThread->m_pActiveWnd = nullptr;
  }
  // Default runs while m_pfnSuper is still set, so the original procedure gets its WM_NCDESTROY.
  Default();
  HWND hWnd = m_hWnd;
  // The original procedure goes back only if AfxWndProc is still installed; if someone else
  // subclassed the window later, their procedure is left alone.
  if (m_pfnSuper != nullptr &&
      reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hWnd, GWLP_WNDPROC)) == &AfxWndProc) {
    ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  }
  m_pfnSuper = nullptr;
  Detach();
  PostNcDestroy();  // may delete this
}

// ---- Modal loop ---------------------------------------------------------------------------------

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0 ? TRUE : FALSE; }

void CWnd::EndModalLoop(int nResult) {
  // The result is stored even when the loop has already been told to end, so the last call's value
  // wins; the flag keeps this method from ending the loop twice.
  m_nModalResult = nResult;
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    if (m_hWnd != nullptr) plat::EndModalLoop(m_hWnd, nResult);
  }
}

// Returns the value given to EndModalLoop, or -1 for a missing window or a loop that ended another
// way.
int CWnd::RunModalLoop(DWORD dwFlags) {
  if (m_hWnd == nullptr) return -1;
  std::shared_ptr<Life> life = m_life;
  const HWND hWnd = m_hWnd;
  const HWND hWndParent = ::GetParent(hWnd);
  m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;

  plat::ModalLoopHooks hooks;
  // The hooks hold their own reference to the life flag and test it first, since a handler may
  // have deleted the object. The handles are copied for the same reason.
  hooks.preTranslate = [this, life, hWnd](MSG& msg) -> bool {
    if (!life->alive) return false;
    // An overridden ContinueModal can stop the loop without a call to EndModalLoop, so it is
    // polled here and again in onIdle.
    if (!ContinueModal()) {
      plat::EndModalLoop(hWnd, m_nModalResult);
      return false;
    }
    return msg.message != WM_KICKIDLE && AfxPreTranslateMessage(&msg) != FALSE;
  };
  hooks.onIdle = [this, life, hWnd, hWndParent, dwFlags](long count) -> bool {
    if (!life->alive) return false;
    // The parent is sent WM_ENTERIDLE only on count 0, not on every idle round.
    if ((dwFlags & MLF_NOIDLEMSG) == 0 && hWndParent != nullptr && count == 0) {
      ::SendMessage(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(hWnd));
    }
    bool more = true;
    if ((dwFlags & MLF_NOKICKIDLE) == 0 && life->alive &&
        ::SendMessage(hWnd, WM_KICKIDLE, MSGF_DIALOGBOX, count) == 0) {
      more = false;
    }
    // Temporary wrappers go when no handler of this thread can still hold one.
    if (AfxThreadState::Get().m_nDispatchDepth == 0) AfxDeleteTempObjects();
    // The messages sent above may have deleted the object or ended the loop, so both are checked
    // again.
    if (life->alive && !ContinueModal()) {
      plat::EndModalLoop(hWnd, m_nModalResult);
      return false;
    }
    return more;
  };
  plat::RunModalLoop(hWnd, &hooks);
  if (!life->alive) return -1;  // the object was deleted while its loop ran
  m_nFlags &= ~WF_MODALLOOP;
  if (m_nFlags & WF_CONTINUEMODAL) {
    // Ended by WM_QUIT or by the window's destruction, not by EndModalLoop.
    m_nFlags &= ~WF_CONTINUEMODAL;
    return -1;
  }
  return m_nModalResult;
}

// ---- Data exchange --------------------------------------------------------------------------------

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  AfxThreadState& ts = AfxThreadState::Get();
  // The old value is put back at the end, so an UpdateData nested in another window's exchange
  // leaves the outer lockout intact.
  const HWND hWndOldLockout = ts.m_hLockoutNotifyWindow;
  ts.m_hLockoutNotifyWindow = m_hWnd;
  BOOL bOK = FALSE;
  try {
    DoDataExchange(&dx);
    bOK = TRUE;
  } catch (const CUserException&) {
    // Validation failed; the user has been told and the field has the focus.
  }
  ts.m_hLockoutNotifyWindow = hWndOldLockout;
  return bOK;
}

// The base exchanges nothing, so UpdateData on a plain CWnd returns TRUE.
void CWnd::DoDataExchange(CDataExchange*) {}
