/*
 * Wraps a scroll bar control through SBM_ messages, and turns window handles into scroll bar or
 * plain window objects for callers.
 */
#include "platform/mfc/CScrollBar.h"

#include "platform/mfc/CHandleMap.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

CScrollBar* AfxScrollBarFromHandle(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  // An attached object of another class fails the cast, so the handle then gets a temporary
  // CScrollBar.
  if (auto* pBar = dynamic_cast<CScrollBar*>(CWnd::FromHandlePermanent(hWnd))) return pBar;
  return CHandleMap::Get().Temporary<CScrollBar>(hWnd);
}

CWnd* AfxWndFromHandle(HWND hWnd) { return CWnd::FromHandle(hWnd); }

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CScrollBar::GetScrollPos() const { return static_cast<int>(SendMessage(SBM_GETPOS)); }
int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw) {
  return static_cast<int>(SendMessage(SBM_SETPOS, static_cast<WPARAM>(nPos), bRedraw));
}
void CScrollBar::GetScrollRange(int* lpMinPos, int* lpMaxPos) const {
  // Both message parameters carry addresses here, and the control writes one limit through each.
  SendMessage(SBM_GETRANGE, reinterpret_cast<WPARAM>(lpMinPos), reinterpret_cast<LPARAM>(lpMaxPos));
}
void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) {
  // Repainting is chosen by the message itself, as both parameters are taken by the limits.
  SendMessage(bRedraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(nMinPos), nMaxPos);
}
