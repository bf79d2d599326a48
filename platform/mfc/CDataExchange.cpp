/*
 * Remembers which dialog control an exchange pass touched last, so that a failed validation can
 * send the user back to it. The Prepare methods look a control up and record it. Fail relies on
 * that record and then throws, so the control at fault must have been prepared first.
 */
#include "platform/mfc/CDataExchange.h"

#include "platform/mfc/CWnd.h"

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  if (nIDC == 0 || nIDC == -1 || m_pDlgWnd == nullptr) return nullptr;
  HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
  if (hWndCtrl == nullptr) return nullptr;
  m_idLastControl = nIDC;
  m_bEditLastControl = FALSE;
  return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND hWndCtrl = PrepareCtrl(nIDC);
  // Set after PrepareCtrl, which clears the flag for any control it finds.
  if (hWndCtrl != nullptr) m_bEditLastControl = TRUE;
  return hWndCtrl;
}

void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_idLastControl != 0 && m_pDlgWnd != nullptr) {
    HWND hWndLastControl = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl);
    if (hWndLastControl != nullptr) {
      ::SetFocus(hWndLastControl);
      if (m_bEditLastControl) ::SendMessage(hWndLastControl, EM_SETSEL, 0, -1);
    }
  }
  throw CUserException();
}
