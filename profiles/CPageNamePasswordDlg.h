// The 802.1X tab's name and password page: the user's identity, password and domain, the
// tunnel's identity and password, and the token card's password mode.
#pragma once

#include "controls/CButtonST.h"
#include "controls/CSeparator.h"
#include "controls/CSmartEdit.h"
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
  BOOL ShowPassword = 0;
  int PasswordMode = 1;  // 0 soft token, 1 static password

  // UpdateData(save); after filling the controls the show-password state is applied too.
  void UpdateDataAndMask(BOOL save);
  // The password edits show their text, or '*', as the show-password box says.
  void ApplyShowPassword();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnShowPasswordClicked();
  afx_msg void OnPasswordModeClicked();
  DECLARE_MESSAGE_MAP()

 private:
  CSeparator m_sepId;
  CSeparator m_sepTunnel;
  CSmartEdit m_editPassword;
  CSmartEdit m_editTunnelPassword;
  CButtonST m_chkShowPassword;
  CButtonST m_rbSoftToken;
  CButtonST m_rbStaticPassword;
};
