// Drawer pane 2: the editor of one station profile, on General Config, Security and 8021X
// tabs. OK checks the tabs, gathers the security into the editor's record and writes the whole
// profile as one section of the profile file.
#pragma once

#include "controls/CShadeButtonST.h"
#include "platform/Platform.h"
#include "profiles/ProfileSecurityData.h"
#include "res/resource.h"

class CTabDialog;
class CPageSystemConfigDlg;
class CPageAuthEncryDlg;
class CPage8021XDlg;

// 1 after OK saved a profile, 2 after Cancel; the site survey clears it and waits for it.
extern int g_nEditorResult;

class CProfileEditorDlg : public CDialog {
 public:
  enum { IDD = IDD_PROFILE_EDITOR };

  explicit CProfileEditorDlg(CWnd* pParent = NULL);
  ~CProfileEditorDlg() override;

  CTabDialog* m_pTabHost = NULL;
  CPageSystemConfigDlg* m_pSystemConfigTab = NULL;
  CPageAuthEncryDlg* m_pSecurityTab = NULL;
  CPage8021XDlg* m_p8021XTab = NULL;
  CShadeButtonST* m_pBtnGeneral = NULL;
  CShadeButtonST* m_pBtnSecurity = NULL;
  CShadeButtonST* m_pBtn8021X = NULL;
  _PROFILE_SECURITY_DATA m_ProfileSecurity;
  CShadeButtonST m_btnOk;
  CShadeButtonST m_btnCancel;
  CFont m_TabFont;

  void OnOK() override;
  void OnCancel() override;
  int SaveProfile() { return SaveProfileToIni(); }
  int LoadProfile() { return LoadProfileFromIni(); }
  int SaveProfileToIni();
  int LoadProfileFromIni();
  void SaveProfileToRegistry();
  void LoadProfileFromRegistry();
  void ResetProfile();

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
  // A failed check of the General Config tab: its message, then the tab again.
  void RefuseOnGeneralTab(LPCSTR text, BOOL systemBox);
};
