// The CCX page of the access-point details: the CCKM, CMIC and CKIP flags.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CPageCCXDlg : public CDialog {
 public:
  enum { IDD = IDD_AP_CCX };

  explicit CPageCCXDlg(CWnd* pParent = NULL);

  CString m_strCckm, m_strCmic, m_strCkip;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
