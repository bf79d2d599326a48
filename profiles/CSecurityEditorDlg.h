// Drawer pane 3: the connect-time security editor of a hidden secured network. OK checks the
// Security and 8021X tabs, fills the site survey's pending security and starts its connect;
// nothing is written to the profile files.
#pragma once

#include "controls/CShadeButtonST.h"
#include "platform/Platform.h"
#include "res/resource.h"

class CTabDialog;
class CPageAuthEncryDlg;
class CPage8021XDlg;

class CSecurityEditorDlg : public CDialog {
 public:
  enum { IDD = IDD_SECURITY_EDITOR };

  explicit CSecurityEditorDlg(CWnd* pParent = NULL);
  ~CSecurityEditorDlg() override;

  CTabDialog* m_pTabHost = NULL;
  CPage8021XDlg* m_p8021XTab = NULL;
  CPageAuthEncryDlg* m_pSecurityTab = NULL;
  CShadeButtonST* m_pBtnSecurity = NULL;
  CShadeButtonST* m_pBtn8021X = NULL;
  CShadeButtonST m_btnOk;
  CShadeButtonST m_btnCancel;
  CFont m_TabFont;

  void OnOK() override;
  void OnCancel() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnOkButton() { OnOK(); }
  afx_msg void OnCancelButton() { OnCancel(); }
  DECLARE_MESSAGE_MAP()

 private:
  BOOL CreateTabs();
  void ReadCcxControl();
};
