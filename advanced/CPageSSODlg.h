// The single sign-on page: logon with the adapter's profile, for an administrator when the
// logon component is installed.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CPageSSODlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_SSO };

  explicit CPageSSODlg(CWnd* pParent = NULL);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
