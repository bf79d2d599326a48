/*
 * Drives an up-down control through UDM_ messages, in both 16-bit and 32-bit forms, and links it
 * to the buddy window that shows its value.
 */
#include "platform/mfc/CSpinButtonCtrl.h"

#include "platform/mfc/ControlMessages.h"

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("msctls_updown32", nullptr, dwStyle, rect, pParentWnd, nID);
}
// The 16-bit form packs the upper limit in the low word.
void CSpinButtonCtrl::SetRange(short nLower, short nUpper) {
  // A range of 0 to 100 is sent as 0x00000064, with 100 in the low word and 0 in the high word.
  SendMessage(UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(nUpper), static_cast<WORD>(nLower)));
}
void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) {
  SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper);
}
void CSpinButtonCtrl::GetRange32(int& nLower, int& nUpper) const {
  SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&nLower), reinterpret_cast<LPARAM>(&nUpper));
}
int CSpinButtonCtrl::SetPos(int nPos) {
  // The old position returns in the low word; going through SHORT restores its sign, so 0xFFFB
  // becomes -5.
  return static_cast<SHORT>(LOWORD(SendMessage(UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(nPos), 0))));
}
int CSpinButtonCtrl::GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }
int CSpinButtonCtrl::SetPos32(int nPos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, nPos)); }
// lpbError, if given, is set to nonzero when the value could not be read.
int CSpinButtonCtrl::GetPos32(BOOL* lpbError) const {
  return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError)));
}
// Returns the previous buddy.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
  return CWnd::FromHandle(reinterpret_cast<HWND>(
      SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy != nullptr ? pWndBuddy->m_hWnd : nullptr))));
}
CWnd* CSpinButtonCtrl::GetBuddy() const {
  return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY)));
}
