// Drawer pane 8: asks for a one-time or new 802.1X password, in a modal loop of its own.
#pragma once

#include "controls/CShadeButtonST.h"
#include "controls/CSmartEdit.h"
#include "platform/Platform.h"
#include "res/resource.h"

// The prompt's answer: 0 while it waits, 1 after OK, 2 when it went away.
extern int g_nPeapSettingResult;

class CPeapSettingDlg : public CDialog {
 public:
  enum { IDD = IDD_PEAP_SETTING };

  explicit CPeapSettingDlg(CWnd* pParent = NULL);

  CString m_strIdentity;
  CString m_strPassword;
  BOOL m_bNoPassword = FALSE;
  // Asks only for a new password for the identity shown.
  BOOL m_bPasswordChange = FALSE;

  int RunModalLoop(DWORD dwFlags = 0) override;
  BOOL ContinueModal() override;
  void EndModalLoop(int nResult) override;
  // Gives up the prompt: the result is "went away" and the drawer shows the link status.
  void CancelPrompt();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnOkButton();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CSmartEdit m_editIdentity;
  CSmartEdit m_editPassword;
  CShadeButtonST m_btnOk;
};
