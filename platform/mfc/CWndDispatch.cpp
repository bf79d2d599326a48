// How a message travels through a framework window: AfxWndProc -> WindowProc -> OnWndMsg (the
// maps, commands, notifications and their reflection) -> DefWindowProc.
#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CHandleMap.h"
#include "platform/mfc/CWinThread.h"
#include "platform/mfc/CWnd.h"

namespace {

// Position and style of a dialog before WM_INITDIALOG: a hidden popup that OnInitDialog
// neither showed nor moved, and whose owner is disabled (modal) or absent, is centred
// afterwards, as the framework does for its dialogs.
struct InitDialogState {
  // Both fields keep their zero defaults for messages other than WM_INITDIALOG; AfxCallWndProc
  // fills them for that one message and reads them for it alone.
  RECT rect{};
  DWORD style = 0;
};

// Runs once WM_INITDIALOG has been handled and centres the dialog when no test objects. Each early
// return stands for a choice already made by the program, the dialog template or the owner, which
// centring would override.
void PostInitDialog(CWnd* pWnd, const InitDialogState& before) {
  if (before.style & WS_VISIBLE) return;
  if (pWnd->GetStyle() & (WS_VISIBLE | WS_CHILD)) return;
  RECT now{};
  ::GetWindowRect(pWnd->m_hWnd, &now);
  // The top left corner alone is compared, so a dialog that OnInitDialog merely resized still
  // counts as unmoved. One that went from (0,0) to (40,0) is left where it was put.
  if (now.left != before.rect.left || now.top != before.rect.top) return;
  HWND hOwner = ::GetWindow(pWnd->m_hWnd, GW_OWNER);
  // An owner that still accepts input means the dialog is modeless, and it keeps the position it
  // was given.
  if (hOwner != nullptr && ::IsWindowEnabled(hOwner)) return;
  // These two styles ask the system for a particular placement, absolute or at the mouse, which
  // must not be overridden here.
  if (pWnd->GetStyle() & (DS_ABSALIGN | DS_CENTERMOUSE)) return;
  pWnd->CenterWindow();
}

}  // namespace

// The window procedure that AttachOnCreate installs. It looks up permanent objects only, so a
// message for a handle that has none goes to the system's default handling instead of to a wrapper
// without maps.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (pWnd == nullptr) return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
  return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

// Records the message in the thread state for the length of the call, because Default,
// GetCurrentMessage and reflection read it from there. The previous record is kept on the stack,
// which makes nesting work: if a WM_SIZE handler sends WM_SETTEXT, the record is WM_SIZE again
// once the send returns, and a later Default() forwards the right message.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  AfxThreadState& ts = AfxThreadState::Get();
  const MSG saved = ts.m_lastSentMsg;
  ts.m_lastSentMsg = MSG{hWnd, nMsg, wParam, lParam, 0, {0, 0}};
  ++ts.m_nDispatchDepth;

  // This copy keeps the Life record readable after a handler has deleted pWnd, which a read
  // through pWnd->m_life would not.
  std::shared_ptr<CWnd::Life> life = pWnd->m_life;
  InitDialogState before;
  // The snapshot has to come before WindowProc, since OnInitDialog may move or show the dialog
  // there.
  if (nMsg == WM_INITDIALOG) {
    ::GetWindowRect(hWnd, &before.rect);
    before.style = pWnd->GetStyle();
  }
  LRESULT lResult = pWnd->WindowProc(nMsg, wParam, lParam);
  // life->alive is tested first because pWnd may be touched only while the object exists. The
  // handle comparison then skips an object whose window was destroyed or replaced during the
  // message.
  if (nMsg == WM_INITDIALOG && life->alive && pWnd->m_hWnd == hWnd) PostInitDialog(pWnd, before);

  // From here on only the thread state and locals are used, so this part works even when pWnd is
  // gone.
  --ts.m_nDispatchDepth;
  ts.m_lastSentMsg = saved;
  return lResult;
}

// ---- Creation hook ------------------------------------------------------------------------------

namespace {

void AttachOnCreate(HWND hWnd, CREATESTRUCTA* cs);

// The flag is separate from the pointer because the thread may have had no earlier hook, in which
// case previous is empty although ours is installed.
struct CreateHookChain {
  plat::CreateHook previous;
  bool installed = false;
};
CreateHookChain& HookChain() {
  thread_local CreateHookChain chain;
  return chain;
}

// Binds a window to its CWnd while it is being created, early enough for the object to receive the
// creation messages that follow. The order is fixed: attach the handle, let PreSubclassWindow run,
// then swap the window procedure, as AfxWndProc finds the object through its attached handle.
void AttachOnCreate(HWND hWnd, CREATESTRUCTA* cs) {
  AfxThreadState& ts = AfxThreadState::Get();
  CWnd* pWnd = ts.m_pWndInit;
  // No CWnd is waiting, so the window was created by other code and goes to the hook that was
  // there before.
  if (pWnd == nullptr) {
    if (HookChain().previous) HookChain().previous(hWnd, cs);
    return;
  }
  // Cleared before anything else runs, so that a further window created from PreSubclassWindow is
  // not bound to the same object. The null also tells AfxUnhookWindowCreate that the hook was
  // reached.
  ts.m_pWndInit = nullptr;
  if (!pWnd->Attach(hWnd)) return;
  pWnd->PreSubclassWindow();
  auto old = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  // AfxWndProc itself must not be stored as the super procedure: DefWindowProc would call it, it
  // would dispatch to the same object again, and the recursion would not end.
  if (old != &AfxWndProc && old != nullptr) pWnd->m_pfnSuper = old;
}

}  // namespace

// Call this directly before creating the window and AfxUnhookWindowCreate directly after, since
// the next window created on this thread takes pWnd. The hook itself is installed once per thread
// and stays, while m_pWndInit arms it.
void AfxHookWindowCreate(CWnd* pWnd) {
  CreateHookChain& chain = HookChain();
  if (!chain.installed) {
    chain.previous = plat::SetThreadCreateHook(&AttachOnCreate);
    chain.installed = true;
  }
  AfxThreadState::Get().m_pWndInit = pWnd;
}

// A pointer still waiting means that creation never reached the hook. It is cleared so that a
// later, unrelated window does not pick up this object, and FALSE reports the failure.
BOOL AfxUnhookWindowCreate() {
  AfxThreadState& ts = AfxThreadState::Get();
  if (ts.m_pWndInit != nullptr) {
    ts.m_pWndInit = nullptr;
    return FALSE;
  }
  return TRUE;
}

// ---- The window procedure ---------------------------------------------------------------------------

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Held locally because m_life belongs to an object that a handler may delete, and the check
  // after OnWndMsg still needs it.
  std::shared_ptr<Life> life = m_life;
  LRESULT lResult = 0;
  if (!OnWndMsg(message, wParam, lParam, &lResult)) {
    if (!life->alive) return lResult;  // a handler deleted this object
    lResult = DefWindowProc(message, wParam, lParam);
  }
  return lResult;
}

// A window that was subclassed on creation falls back to its original class procedure, which is
// what keeps an edit box or button working. Others use the system default.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper != nullptr) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Forwards the message as it was recorded, not as a handler may have altered its own parameters.
// It is meaningful only while that message is being dispatched.
LRESULT CWnd::Default() {
  const MSG& msg = AfxThreadState::Get().m_lastSentMsg;
  return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// Points at the thread's live record, not a copy, so the contents change with nested and later
// messages. Copy the MSG to keep it.
const MSG* CWnd::GetCurrentMessage() { return &AfxThreadState::Get().m_lastSentMsg; }

// Commands and notifications are routed by control id and code, other messages by number through
// the map. FALSE makes WindowProc run the default handling, and *pResult is written only when the
// message was handled.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT lResult = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    if (pResult != nullptr) *pResult = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    const auto* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
    if (pNMHDR == nullptr || pNMHDR->hwndFrom == nullptr) return FALSE;
    if (!OnNotify(wParam, lParam, &lResult)) return FALSE;
    if (pResult != nullptr) *pResult = lResult;
    return TRUE;
  }
  AFX_MSGCALL call;
  call.message = message;
  call.wParam = wParam;
  call.lParam = lParam;
  UINT lookup = message;
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    // Every WM_CTLCOLOR* message arrives at the one OnCtlColor entry with its control type.
    lookup = WM_CTLCOLOR;
    // WM_CTLCOLORBTN is 0x0135 and WM_CTLCOLORMSGBOX 0x0132, so a button gives 3, which is
    // CTLCOLOR_BTN. The call keeps the original message number and only the lookup is folded.
    call.nCode = message - WM_CTLCOLORMSGBOX;
  }
  return DispatchToMap(lookup, call, pResult);
}

// Serves direct and reflected messages alike. FALSE means that there is no entry or that the
// handler declined, and the caller's result is then left alone.
BOOL CWnd::DispatchToMap(UINT nMessage, const AFX_MSGCALL& call, LRESULT* pResult) {
  const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(nMessage);
  if (entry == nullptr) return FALSE;
  LRESULT lResult = 0;
  // The handler may delete this object: nothing below touches it.
  if (!entry->pfn(this, call, lResult)) return FALSE;
  if (pResult != nullptr) *pResult = lResult;
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(wParam);
  const auto hWndCtrl = reinterpret_cast<HWND>(lParam);
  int nCode = HIWORD(wParam);
  if (hWndCtrl == nullptr) {
    if (nID == 0) return FALSE;  // a menu or accelerator command needs an id
    // The high word is 0 for a menu and 1 for an accelerator; replacing both with CN_COMMAND lets
    // one map entry serve the two.
    nCode = CN_COMMAND;
  } else {
    // UpdateData sets text and checks: what the controls report meanwhile is not the user's.
    if (AfxThreadState::Get().m_hLockoutNotifyWindow == m_hWnd) return TRUE;
    if (ReflectLastMsg(hWndCtrl)) return TRUE;  // the control handled its own notification
    // Tested after reflection, so a control without an id can still handle its own notification,
    // though the parent cannot route it.
    if (nID == 0) return FALSE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

// Dereferences the header without a test, relying on OnWndMsg to have turned away a null one. The
// control is offered the notification first, then the parent's map, and either writes its answer
// through pResult.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  const HWND hWndCtrl = pNMHDR->hwndFrom;
  const auto nID = static_cast<UINT>(pNMHDR->idFrom);
  const UINT nCode = pNMHDR->code;
  if (AfxThreadState::Get().m_hLockoutNotifyWindow == m_hWnd) return TRUE;
  if (ReflectLastMsg(hWndCtrl, pResult)) return TRUE;
  AFX_NOTIFY notify{pResult, pNMHDR};
  return OnCmdMsg(nID, CN_NOTIFY_CODE(nCode), &notify, nullptr);
}

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- Reflection -------------------------------------------------------------------------------------

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  // A control without a permanent object has no handlers of its own, so FALSE hands the message
  // back to the parent.
  CWnd* pWnd = FromHandlePermanent(hWndChild);
  if (pWnd == nullptr) return FALSE;
  return pWnd->SendChildNotifyLastMsg(pResult);
}

// Runs on the control's object but reads the message last sent to the parent, so it has to be
// called while the parent is still handling that message.
BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
  const MSG msg = AfxThreadState::Get().m_lastSentMsg;
  return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Offers a parent's message to the control's own map. Adding WM_REFLECT_BASE keeps it apart from
// the same message sent to the control itself, for example a WM_HSCROLL from its own scroll bar.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM: {
      AFX_MSGCALL call;
      call.message = WM_REFLECT_BASE + message;
      call.wParam = wParam;
      call.lParam = lParam;
      return DispatchToMap(WM_REFLECT_BASE + message, call, pResult);
    }
    case WM_COMMAND: {
      const int nCode = HIWORD(wParam);
      // Packs two values into one code: the notification in the low word and the reflected message
      // in the high word. EN_CHANGE, 0x0300, leaves 0x0300 in the low word. The id is passed as 0,
      // since the control is the target itself.
      const int code = static_cast<int>(MAKELONG(static_cast<WORD>(nCode),
                                                 static_cast<WORD>(WM_REFLECT_BASE + WM_COMMAND)));
      if (CCmdTarget::OnCmdMsg(0, code, nullptr, nullptr)) {
        if (pResult != nullptr) *pResult = 1;
        return TRUE;
      }
      return FALSE;
    }
    case WM_NOTIFY: {
      auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
      // Common control codes are negative, so the cast keeps their low 16 bits: NM_CLICK,
      // 0xFFFFFFFE, becomes 0xFFFE.
      const int code = static_cast<int>(MAKELONG(static_cast<WORD>(pNMHDR->code),
                                                 static_cast<WORD>(WM_REFLECT_BASE + WM_NOTIFY)));
      // Gives the handler a place to write when the caller wants no result.
      LRESULT ignored = 0;
      AFX_NOTIFY notify{pResult != nullptr ? pResult : &ignored, pNMHDR};
      return CCmdTarget::OnCmdMsg(0, code, &notify, nullptr);
    }
    default:
      if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        return ReflectCtlColor(message, wParam, lParam, pResult);
      }
      return FALSE;
  }
}

// Folds the colour messages into one entry with the control type in nCode, just as OnWndMsg does
// for the parent.
BOOL CWnd::ReflectCtlColor(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  AFX_MSGCALL call;
  call.message = WM_REFLECT_BASE + WM_CTLCOLOR;
  call.wParam = wParam;
  call.lParam = lParam;
  call.nCode = message - WM_CTLCOLORMSGBOX;
  return DispatchToMap(WM_REFLECT_BASE + WM_CTLCOLOR, call, pResult);
}

// ---- Pre-translation ----------------------------------------------------------------------------------

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Offers a queued message to its target window first and then to each ancestor, stopping at the
// first that takes it. Handles without a permanent object are stepped over, not treated as the
// end.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg)) return TRUE;
    // Tested after the call so that hWndStop gets its own turn. If it is not on the parent chain,
    // the walk ends at the top.
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}
