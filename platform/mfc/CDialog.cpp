/*
 * Runs dialogs built from templates, modal or modeless. Both routes end in CreateDlgIndirect,
 * which ties the object to its window during creation, so that WM_INITDIALOG already finds it
 * through AfxDlgProc. DoModal wraps this in disabling the owner, running the loop and tearing the
 * window down. Handlers may delete the object meanwhile, so the methods that run them keep a
 * shared Life record and test it before they touch members again.
 */
#include "platform/mfc/CDialog.h"

#include "platform/kernel/KernelObject.h"
#include "platform/mfc/AfxGlobals.h"
#include "platform/mfc/CWinThread.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
  ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)),
      m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {
  // Only an integer resource carries an id to copy; a name given as text leaves m_nIDHelp at 0.
  if (lpszTemplateName != nullptr && IS_INTRESOURCE(lpszTemplateName)) {
    m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
  }
}

CDialog::~CDialog() {
  if (m_hWnd != nullptr) {
    // Destroyed while its window lives: the window goes first, seen by CDialog's handlers.
    CWnd::DestroyWindow();
  }
}

// A template held in memory wins over a resource id. A name that is real text gives null, because
// the resource table is searched by number only.
LPCDLGTEMPLATE CDialog::FindTemplate() const {
  if (m_lpDialogTemplate != nullptr) return m_lpDialogTemplate;
  if (m_lpszTemplateName == nullptr || !IS_INTRESOURCE(m_lpszTemplateName)) return nullptr;
  const int id = LOWORD(reinterpret_cast<ULONG_PTR>(m_lpszTemplateName));
  return res::ResourceTable::get().findDialog(id);
}

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    auto* pDlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd));
    // The answer goes back to the dialog manager: TRUE lets it set the initial focus, FALSE says
    // OnInitDialog has placed the focus itself.
    if (pDlg != nullptr) return pDlg->OnInitDialog();
    return TRUE;
  }
  return FALSE;
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  if (lpDialogTemplate == nullptr || m_hWnd != nullptr) return FALSE;
  // Taken before creation, since handlers that run during it can delete this object; the local
  // copy keeps the flag readable afterwards.
  std::shared_ptr<Life> life = m_life;
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateDialogIndirectParam(AfxGetInstanceHandle(), lpDialogTemplate,
                                          pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                                          &AfxDlgProc, 0);
  // With no window there is no final window message to bring PostNcDestroy about, so it is called
  // by hand. An override may delete the object there, so no member is touched after it.
  if (!AfxUnhookWindowCreate()) {
    // No window was ever made for this object.
    PostNcDestroy();
    return FALSE;
  }
  if (!life->alive) return FALSE;
  if (hWnd == nullptr || m_hWnd != hWnd) return FALSE;
  return TRUE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  // A help id that is already set is kept, even when this call names another template.
  if (lpszTemplateName != nullptr && IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0) {
    m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
  }
  LPCDLGTEMPLATE lpTemplate = FindTemplate();
  if (lpTemplate == nullptr) {
    ::SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return FALSE;
  }
  return CreateIndirect(lpTemplate, pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  // The main window is the fallback parent. If this dialog is itself the main window it gets no
  // parent, as a window cannot be its own.
  if (pParentWnd == nullptr) pParentWnd = AfxGetMainWnd();
  if (pParentWnd == this) pParentWnd = nullptr;
  m_lpDialogTemplate = lpDialogTemplate;
  return CreateDlgIndirect(lpDialogTemplate, pParentWnd);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  // The pointer is stored, not the template's contents, so the template must stay alive until
  // DoModal has used it. A null parent leaves the constructor's parent in place.
  m_lpDialogTemplate = lpDialogTemplate;
  m_lpszTemplateName = nullptr;
  if (pParentWnd != nullptr) m_pParentWnd = pParentWnd;
  return lpDialogTemplate != nullptr ? TRUE : FALSE;
}

namespace {
// The owner of a modal dialog: the given parent or the main window, raised to its top-level
// window (a popup cannot be owned by a child).
HWND ModalOwner(CWnd* pParentWnd, const CWnd* pSelf) {
  HWND hWnd = pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr;
  // Also taken when a parent object was given but has no window.
  if (hWnd == nullptr) {
    CWnd* pMain = AfxGetMainWnd();
    if (pMain != nullptr && pMain != pSelf) hWnd = pMain->m_hWnd;
  }
  while (hWnd != nullptr && (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) != 0) {
    hWnd = ::GetParent(hWnd);
  }
  return hWnd;
}
}  // namespace

INT_PTR CDialog::DoModal() {
  LPCDLGTEMPLATE lpTemplate = FindTemplate();
  if (lpTemplate == nullptr || m_hWnd != nullptr) return -1;

  std::shared_ptr<Life> life = m_life;
  const HWND hWndParent = ModalOwner(m_pParentWnd, this);
  // The owner is disabled before the dialog exists, so the dialog starts as a modal one
  // (OnInitDialog sees it so, and the framework centres it).
  bool bEnableParent = false;
  // Only an owner disabled here is enabled again later; one that was already disabled, say by an
  // outer modal dialog, stays disabled.
  if (hWndParent != nullptr && ::IsWindowEnabled(hWndParent)) {
    ::EnableWindow(hWndParent, FALSE);
    bEnableParent = true;
  }

  m_nModalResult = -1;
  // Set before creation so that EndDialog, called as early as OnInitDialog, still goes through
  // EndModalLoop. The flag is then clear after creation and the loop is skipped.
  m_nFlags |= WF_CONTINUEMODAL;
  if (CreateDlgIndirect(lpTemplate, CWnd::FromHandle(hWndParent))) {
    if (m_nFlags & WF_CONTINUEMODAL) RunModalLoop(MLF_SHOWONIDLE);
    if (!life->alive) {
      // Deleted while its loop ran: nothing of the object is left to touch.
      if (bEnableParent && ::IsWindow(hWndParent)) ::EnableWindow(hWndParent, TRUE);
      return -1;
    }
    if (m_hWnd != nullptr) {
      ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
  }
  // Creation can fail and delete the object on the way, through PostNcDestroy or a handler, so
  // only local variables are used here.
  if (!life->alive) {
    if (bEnableParent && ::IsWindow(hWndParent)) ::EnableWindow(hWndParent, TRUE);
    return -1;
  }
  m_nFlags &= ~WF_CONTINUEMODAL;
  // The owner must be enabled before the dialog is destroyed. A disabled window cannot be
  // activated, and the system would pass activation to some other window.
  if (bEnableParent) ::EnableWindow(hWndParent, TRUE);
  if (hWndParent != nullptr && m_hWnd != nullptr && ::GetActiveWindow() == m_hWnd) {
    ::SetActiveWindow(hWndParent);
  }
  DestroyWindow();
  // Destroying the window can lead to the object's deletion, so m_nModalResult is read only if the
  // object survived.
  if (!life->alive) return -1;
  return m_nModalResult;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return Default(); }

BOOL CDialog::OnInitDialog() {
  // Copies members into controls, so an override must give its members their values before calling
  // this version if they are to show.
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnSetFont(CFont*) {}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;  // the user was told; the dialog stays
  EndDialog(IDOK);
}

// There is no UpdateData here, so what the user changed in the controls is not copied to the
// members.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int nResult) {
  // Both flags are tested because the dialog may end during creation, before its loop runs. A
  // modeless dialog has neither flag and skips this step.
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
  ::EndDialog(m_hWnd, nResult);
}

// With an lParam of 0, wParam is a direction: 0 moves to the next tab stop, 1 to the previous one.
void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
// With an lParam of 1, wParam is the handle of the control to focus instead of a direction.
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  if (pWndCtrl == nullptr) return;
  ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), 1);
}
void CDialog::SetDefID(UINT nID) { ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0); }
DWORD CDialog::GetDefID() const {
  // The id is in the low word and DC_HASDEFID in the high word, so callers need LOWORD: button 1
  // comes back as 0x534B0001.
  return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0));
}
void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
BOOL CDialog::IsDialogMessage(LPMSG lpMsg) { return ::IsDialogMessage(m_hWnd, lpMsg); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // Only keyboard and mouse input takes part in dialog navigation.
  const bool key = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
  const bool mouse = pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST;
  if (!key && !mouse) return FALSE;
  // TRUE means the message has been processed already and must not be dispatched again.
  return ::IsDialogMessage(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  std::shared_ptr<Life> life = m_life;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // A handler may have deleted the dialog although the command was reported as unhandled;
  // GetParent would then run on a dead object.
  if (!life->alive) return FALSE;
  // Only commands (not control notifications, not system commands) go further.
  if ((nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) || nID < 0x8000 || nID >= 0xF000) {
    // IDOK (1) and IDCANCEL (2) lie below 0x8000, so an unhandled one stops here and cannot close
    // an owner dialog as well.
    return FALSE;
  }
  // An owned dialog passes what it does not handle to its owner (or parent), then the thread.
  CWnd* pOwner = GetParent();
  if (pOwner != nullptr && pOwner != this && pOwner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
    return TRUE;
  }
  CWinThread* pThread = AfxGetThread();
  if (pThread != nullptr && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return FALSE;
}
