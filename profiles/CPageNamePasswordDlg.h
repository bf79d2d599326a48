// The 802.1X tab's "ID \ PASSWORD" page: identity, password, domain, tunnel identity and
// password, and the password mode.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CPageNamePasswordDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_NAME_PASSWORD };
  explicit CPageNamePasswordDlg(CWnd* pParent = NULL);

  CString Identity;
  CString Password;
  CString TunnelId;
  CString TunnelPassword;
  CString DomainName;
  BOOL m_bShowPassword = 0;
  int PasswordMode = 1;  // 0 soft token, 1 static password

  void UpdateDataAndMask(BOOL save);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  DECLARE_MESSAGE_MAP()
};
