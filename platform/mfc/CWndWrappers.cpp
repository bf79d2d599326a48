// CWnd's thin wrappers over the window manager.
#include <string>

#include "platform/mfc/AfxGlobals.h"
#include "platform/mfc/CWnd.h"

namespace {
// The special insert-after handles of SetWindowPos, wrapped without owning anything.
class CSpecialWnd : public CWnd {
 public:
  // Sets m_hWnd directly instead of calling Attach, because these values are markers for
  // SetWindowPos and not windows that could stand in a handle map.
  explicit CSpecialWnd(HWND hWnd) {
    m_hWnd = hWnd;
    m_nFlags |= WF_TEMPORARY;
  }
};
// HWND_TOP is the null handle, so passing this object to SetWindowPos has the same effect as
// passing nullptr.
const CSpecialWnd kWndTop(HWND_TOP);
const CSpecialWnd kWndBottom(HWND_BOTTOM);
const CSpecialWnd kWndTopMost(HWND_TOPMOST);
const CSpecialWnd kWndNoTopMost(HWND_NOTOPMOST);
}  // namespace

// Exposed as plain CWnd references so that a caller can write &wndTopMost as the insert-after
// argument; SetWindowPos reads nothing but the handle.
const CWnd& CWnd::wndTop = kWndTop;
const CWnd& CWnd::wndBottom = kWndBottom;
const CWnd& CWnd::wndTopMost = kWndTopMost;
const CWnd& CWnd::wndNoTopMost = kWndNoTopMost;

// ---- State ----------------------------------------------------------------------------------

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const {
  return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE));
}

namespace {
// Removes bits first and adds bits second, so a bit named in both ends up set. With style 0110,
// remove 0010 and add 0001, the result is 0101.
BOOL ModifyStyleOf(HWND hWnd, int nStyleOffset, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  const auto dwStyle = static_cast<DWORD>(::GetWindowLong(hWnd, nStyleOffset));
  const DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
  // FALSE here means that nothing needed to change, and the frame is then not refreshed even if
  // nFlags asks for it.
  if (dwStyle == dwNewStyle) return FALSE;
  ::SetWindowLong(hWnd, nStyleOffset, static_cast<LONG>(dwNewStyle));
  // nFlags holds extra SetWindowPos flags. A change to border or caption styles needs
  // SWP_FRAMECHANGED to show, because the system keeps the old frame until then; with 0 only the
  // style bits change.
  if (nFlags != 0) {
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  }
  return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleOf(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleOf(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowText(m_hWnd, lpszString); }
// nMaxCount includes the terminating null, so a buffer of 10 holds at most 9 characters of text.
int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
  return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}
// Sizes a buffer from the reported length, reads the text into it and copies what was really read.
void CWnd::GetWindowText(CString& rString) const {
  const int nLen = ::GetWindowTextLength(m_hWnd);
  // The extra place is for the terminating null: for "abc", nLen is 3, the buffer has 4 characters
  // and nLen + 1 is passed as the limit.
  std::string buffer(static_cast<size_t>(nLen) + 1, '\0');
  const int nGot = ::GetWindowText(m_hWnd, buffer.data(), nLen + 1);
  // Uses the count that was copied, not nLen, since the reported length may be larger than the
  // text.
  rString = CString(buffer.data(), nGot < 0 ? 0 : nGot);
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
// Returns the previous id, as the underlying call does.
int CWnd::SetDlgCtrlID(int nID) {
  return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWLP_ID, nID));
}

// ---- Geometry ---------------------------------------------------------------------------------

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
// Turns edges into a size: left 10, top 20, right 110, bottom 70 gives 100 by 50. lpRect must not
// be null.
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
               lpRect->bottom - lpRect->top, bRepaint);
}
// A null pWndInsertAfter means the top of the Z order, not "leave the order alone"; pass
// SWP_NOZORDER for that.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, pWndInsertAfter != nullptr ? pWndInsertAfter->m_hWnd : nullptr,
                        x, y, cx, cy, nFlags);
}
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
// Treats the rectangle as two points, which works because left and top, then right and bottom, lie
// next to each other in RECT as x and y do in POINT.
void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

// Finds a rectangle to centre on and an area to stay within, both in the coordinates that
// SetWindowPos expects: the parent's client area for a child, the screen for other windows. The
// size and Z order stay as they are.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  const DWORD dwStyle = GetStyle();
  HWND hWndCenter = pAlternateOwner != nullptr ? pAlternateOwner->m_hWnd : nullptr;
  RECT rcArea{};
  RECT rcCenter{};
  if (dwStyle & WS_CHILD) {
    // A child centres in its parent's client area.
    HWND hWndParent = ::GetParent(m_hWnd);
    ::GetClientRect(hWndParent, &rcArea);
    // Without an alternate the parent serves as both, and the mapping below changes nothing. With
    // one, its client rectangle is brought into the parent's coordinates, because a child is
    // positioned in those.
    if (hWndCenter == nullptr) hWndCenter = hWndParent;
    ::GetClientRect(hWndCenter, &rcCenter);
    ::MapWindowPoints(hWndCenter, hWndParent, reinterpret_cast<LPPOINT>(&rcCenter), 2);
  } else {
    // GW_OWNER is asked for instead of the parent because a popup or overlapped window is centred
    // on the window that owns it.
    if (hWndCenter == nullptr) hWndCenter = ::GetWindow(m_hWnd, GW_OWNER);
    if (hWndCenter != nullptr) {
      const auto s = static_cast<DWORD>(::GetWindowLong(hWndCenter, GWL_STYLE));
      // A hidden or minimized window has no useful place on the screen, so the work area is used
      // instead. This applies to an alternate owner as well.
      if ((s & WS_VISIBLE) == 0 || (s & WS_MINIMIZE) != 0) hWndCenter = nullptr;
    }
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rcArea, 0);
    if (hWndCenter != nullptr) {
      ::GetWindowRect(hWndCenter, &rcCenter);
    } else {
      rcCenter = rcArea;
    }
  }
  RECT rcDlg{};
  ::GetWindowRect(m_hWnd, &rcDlg);
  const int w = rcDlg.right - rcDlg.left;
  const int h = rcDlg.bottom - rcDlg.top;
  // With a centre rectangle from 100 to 500 and a width of 200, the middle is 300 and x becomes
  // 200.
  int x = (rcCenter.left + rcCenter.right) / 2 - w / 2;
  int y = (rcCenter.top + rcCenter.bottom) / 2 - h / 2;
  // Keep the whole window inside the area where possible.
  if (x + w > rcArea.right) x = rcArea.right - w;
  // The left and top limits come last so that they win when the window is larger than the area.
  // With an area of 0 to 1000 and a width of 1200, x goes from -100 to -200 and then to 0, which
  // keeps the left edge in view.
  if (x < rcArea.left) x = rcArea.left;
  if (y + h > rcArea.bottom) y = rcArea.bottom - h;
  if (y < rcArea.top) y = rcArea.top;
  ::SetWindowPos(m_hWnd, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- Painting --------------------------------------------------------------------------------

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
// A null rectangle marks the whole client area. Painting waits until WM_PAINT is delivered, so
// several calls can end in one repaint.
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
// Sends WM_PAINT at once instead of waiting for the queue, and does nothing when no part of the
// window is marked for painting.
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, HRGN hrgnUpdate, UINT flags) {
  return ::RedrawWindow(m_hWnd, lpRectUpdate, hrgnUpdate, flags);
}

// ---- Relations ---------------------------------------------------------------------------------

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
// Returns the former parent. A null argument makes the desktop the new parent.
CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
  return FromHandle(::SetParent(m_hWnd, pWndNewParent != nullptr ? pWndNewParent->m_hWnd : nullptr));
}
// A child window has no owner in the system's sense, so its parent stands in.
CWnd* CWnd::GetOwner() const {
  HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
  return hOwner != nullptr ? FromHandle(hOwner) : GetParent();
}
// For a top-level window this slot holds the owner, despite the name of the index. A null
// pOwnerWnd clears it.
void CWnd::SetOwner(CWnd* pOwnerWnd) {
  ::SetWindowLongPtr(m_hWnd, GWLP_HWNDPARENT,
                     reinterpret_cast<LONG_PTR>(pOwnerWnd != nullptr ? pOwnerWnd->m_hWnd : nullptr));
}
// Climbs while the window has WS_CHILD, so it ends at the first popup or overlapped window and
// does not go on to that window's owner. For a button in a dialog owned by a main frame, the
// result is the dialog.
CWnd* CWnd::GetTopLevelParent() const {
  if (m_hWnd == nullptr) return nullptr;
  HWND hWnd = m_hWnd;
  while ((::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) != 0) {
    HWND hParent = ::GetParent(hWnd);
    if (hParent == nullptr) break;
    hWnd = hParent;
  }
  return FromHandle(hWnd);
}
CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
// Gives the bare handle without wrapping it in an object; phWnd must point to a valid variable.
void CWnd::GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }
CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl != nullptr ? pWndCtl->m_hWnd : nullptr,
                                        bPrevious));
}
CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
  return FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl != nullptr ? pWndCtl->m_hWnd : nullptr,
                                          bPrevious));
}
// Searches the whole tree below this window for a control id, calling itself for each level. Ids
// can repeat in different containers, so the order of the search decides which match is returned.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
  // Direct children first, then depth first through their children.
  HWND hWndChild = ::GetDlgItem(m_hWnd, nID);
  if (hWndChild != nullptr) {
    // A match inside the matching child wins over the child itself. GetTopWindow is asked first to
    // avoid a pointless call on a child without children.
    if (::GetTopWindow(hWndChild) != nullptr) {
      CWnd* pDeeper = FromHandle(hWndChild)->GetDescendantWindow(nID, bOnlyPerm);
      if (pDeeper != nullptr) return pDeeper;
    }
    // With bOnlyPerm set, a matching handle that has no permanent object does not end the search;
    // control falls through to the loop below.
    CWnd* pWnd = bOnlyPerm ? FromHandlePermanent(hWndChild) : FromHandle(hWndChild);
    if (pWnd != nullptr) return pWnd;
  }
  // Visits the children in Z order. A window without children finds nothing in either step and
  // returns null, which ends the recursion.
  for (HWND h = ::GetTopWindow(m_hWnd); h != nullptr; h = ::GetNextWindow(h, GW_HWNDNEXT)) {
    CWnd* pWnd = FromHandle(h)->GetDescendantWindow(nID, bOnlyPerm);
    if (pWnd != nullptr) return pWnd;
  }
  return nullptr;
}
// Grandchildren and deeper levels count too, but a window is not its own child.
BOOL CWnd::IsChild(const CWnd* pWnd) const {
  return pWnd != nullptr ? ::IsChild(m_hWnd, pWnd->m_hWnd) : FALSE;
}

// ---- Dialog items -------------------------------------------------------------------------------

int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const {
  return static_cast<int>(::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount));
}
int CWnd::GetDlgItemText(int nID, CString& rString) const {
  // Emptied first, so a missing control leaves an empty string and a return of 0, not the caller's
  // old text.
  rString.Empty();
  HWND hWnd = ::GetDlgItem(m_hWnd, nID);
  if (hWnd == nullptr) return 0;
  // The CString overload sizes its own buffer, so there is no length limit as in the version
  // above.
  FromHandle(hWnd)->GetWindowText(rString);
  return rString.GetLength();
}
void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) { ::SetDlgItemText(m_hWnd, nID, lpszString); }
// 0 can be a real value or a failed conversion; lpTrans tells the two apart when it is given.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
  return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
  ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}
void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}
// Tries the ids one after another and returns the first that is checked, so the group needs
// consecutive ids. With 101 to 103 and the second button checked, the result is 102; 0 means that
// none is checked or that the range is empty.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const {
  for (int nID = nIDFirstButton; nID <= nIDLastButton; ++nID) {
    if (::IsDlgButtonChecked(m_hWnd, nID)) return nID;
  }
  return 0;
}
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}

// ---- Focus, activation, capture ------------------------------------------------------------------

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
// Like SetFocus and SetCapture, returns the window that held the role before, not this one.
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
// The system may refuse to let a background program take the foreground, and the return value
// reports that.
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

// ---- Messages and timers -----------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  // Waits until the target has handled the message, so lParam may point to the caller's local
  // data.
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}
// Returns before the message is handled, so whatever lParam points to must live until then.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}
// With a null lpfnTimer the ticks arrive as WM_TIMER messages carrying nIDEvent; otherwise the
// callback gets them. Using the id of a running timer on this window replaces that timer.
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
  return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }
int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
  // Without this, the system would title a box that has no caption "Error".
  if (lpszCaption == nullptr) lpszCaption = AfxGetAppName();
  return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}
