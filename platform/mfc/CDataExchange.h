// The state of one UpdateData pass: the direction, the dialog, and the control last prepared
// (Fail gives it the focus back, DDV_MaxChars limits it).
#pragma once

#include "platform/mfc/CUserException.h"
#include "platform/user/User.h"

class CWnd;

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  BOOL m_bSaveAndValidate;  // TRUE: controls -> members; FALSE: members -> controls
  CWnd* m_pDlgWnd;
  int m_idLastControl = 0;
  BOOL m_bEditLastControl = FALSE;

  // The control's window, remembered as the last control; NULL when the dialog has no such
  // control (the exchange for it is skipped).
  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  // Validation failed: the last control gets the focus (an edit's text selected) and the
  // rest of DoDataExchange is skipped. Does not return.
  [[noreturn]] void Fail();
};
