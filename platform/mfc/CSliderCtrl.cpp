/*
 * Drives a trackbar window through TBM_ messages. Range, position and step sizes stay in the
 * control, and each getter asks it afresh.
 */
#include "platform/mfc/CSliderCtrl.h"

#include "platform/mfc/ControlMessages.h"

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("msctls_trackbar32", nullptr, dwStyle, rect, pParentWnd, nID);
}
// Both ends in one message, as the control takes them (low word minimum, high word maximum).
void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw) {
  // Each limit is cut to 16 bits: 0 to 100 is sent as 0x00640000. For larger limits use
  // SetRangeMin and SetRangeMax, which give the value a whole LPARAM.
  SendMessage(TBM_SETRANGE, static_cast<WPARAM>(bRedraw),
              MAKELPARAM(static_cast<WORD>(nMin), static_cast<WORD>(nMax)));
}
void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw) {
  SendMessage(TBM_SETRANGEMIN, static_cast<WPARAM>(bRedraw), nMin);
}
void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw) {
  SendMessage(TBM_SETRANGEMAX, static_cast<WPARAM>(bRedraw), nMax);
}
// Asks in two separate messages, since each limit has its own query.
void CSliderCtrl::GetRange(int& nMin, int& nMax) const {
  nMin = GetRangeMin();
  nMax = GetRangeMax();
}
int CSliderCtrl::GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
int CSliderCtrl::GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
// TRUE makes the control repaint the thumb at its new place.
void CSliderCtrl::SetPos(int nPos) { SendMessage(TBM_SETPOS, TRUE, nPos); }
int CSliderCtrl::GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
// Takes effect only if the control was created with TBS_AUTOTICKS.
void CSliderCtrl::SetTicFreq(int nFreq) { SendMessage(TBM_SETTICFREQ, static_cast<WPARAM>(nFreq)); }
// Returns the previous page size, the distance moved by Page Up and Page Down.
int CSliderCtrl::SetPageSize(int nSize) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, nSize)); }
int CSliderCtrl::GetPageSize() const { return static_cast<int>(SendMessage(TBM_GETPAGESIZE)); }
int CSliderCtrl::SetLineSize(int nSize) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, nSize)); }
int CSliderCtrl::GetLineSize() const { return static_cast<int>(SendMessage(TBM_GETLINESIZE)); }
