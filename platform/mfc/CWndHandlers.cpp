// CWnd's default handlers. Most pass the message on; those that concern a control first offer
// it to the control's own object (reflection), as the framework does.
#include "platform/mfc/CScrollBar.h"
#include "platform/mfc/CWnd.h"

// These handlers ignore their decoded parameters and let Default forward the recorded message. An
// override that calls its base version with changed arguments therefore does not change what the
// system receives. The result matters here: -1 from WM_CREATE makes the creation fail.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }

// Lets the control choose its own brush before the default colours apply.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
  LRESULT lResult = 0;
  // A dialog asking for its own background passes its own handle. Reflecting that would offer the
  // message to this same window as if it were a child, so it goes to Default.
  if (pWnd != nullptr && pWnd->m_hWnd != m_hWnd && ReflectLastMsg(pWnd->m_hWnd, &lResult)) {
    return reinterpret_cast<HBRUSH>(lResult);
  }
  return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  // For a menu item hwndItem holds a menu handle, not a window, so there is no control to reflect
  // to.
  if (lpDrawItemStruct != nullptr && lpDrawItemStruct->CtlType != ODT_MENU &&
      ReflectLastMsg(lpDrawItemStruct->hwndItem)) {
    return;
  }
  Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if (lpMeasureItemStruct != nullptr && lpMeasureItemStruct->CtlType != ODT_MENU) {
    // The item carries no window, only the control id.
    CWnd* pChild = GetDescendantWindow(static_cast<int>(lpMeasureItemStruct->CtlID), TRUE);
    // The object is already at hand, so the message goes to it directly instead of through
    // ReflectLastMsg, which would look it up by handle. Only permanent objects were searched,
    // because others have no handlers.
    if (pChild != nullptr && pChild->SendChildNotifyLastMsg()) return;
  }
  Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
  // pScrollBar is null when the window's own scroll bar moved; a scroll bar control is a window
  // and can be offered the message.
  if (pScrollBar != nullptr && ReflectLastMsg(pScrollBar->m_hWnd)) return;
  Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
  if (pScrollBar != nullptr && ReflectLastMsg(pScrollBar->m_hWnd)) return;
  Default();
}

// Reads lParam as a DELETEITEMSTRUCT, so it suits only messages whose structure has hwndItem at
// that place.
LRESULT CWnd::OnReflectItemMessage(WPARAM, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
  // No result pointer is passed, so a handled message answers TRUE whatever the control's handler
  // returned.
  if (item != nullptr && ReflectLastMsg(item->hwndItem)) return TRUE;
  return Default();
}
