// The program's own message box: an information icon, one text and OK.
#pragma once

#include "platform/Platform.h"

class CMessageBoxDlg : public CDialog {
  DECLARE_DYNAMIC(CMessageBoxDlg)

 public:
  explicit CMessageBoxDlg(CWnd* pParent = NULL);

  CString m_strText;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
