// The single sign-on page: logon with the adapter's profile, for an administrator when the
// logon component is installed. It switches single sign-on on or off, chooses where the logon
// credentials come from, and picks one registry-held profile (LEAP or EAP-FAST); Apply
// registers the logon component with Winlogon, writes the values it reads and copies the
// profile into the adapter's driver key.
#pragma once

#include "controls/CButtonST.h"
#include "controls/CComboBoxSuper.h"
#include "controls/CShadeButtonST.h"
#include "platform/Platform.h"
#include "res/resource.h"

// Called after Apply with 0; nothing listens yet.
void ProfileActivatedHook(int reason);

class CPageSSODlg : public CDialog {
  DECLARE_DYNAMIC(CPageSSODlg)

 public:
  enum { IDD = IDD_PAGE_SSO };

  static constexpr const char* kWinlogonKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
  static constexpr const char* kMakerKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\Quessa";
  static constexpr const char* kLogonDll = "QuessaGina.DLL";
  // Where a logon DLL registered before ours is kept, so switching off puts it back.
  static constexpr const char* kPreviousGinaValue = "PreviousGinaDLL";

  explicit CPageSSODlg(CWnd* pParent = NULL);

  void FillProfileList();
  void LoadSsoState();
  void ShowSelectedProfile();
  void SaveCredentialSource();
  void WriteSsoRegistry();
  afx_msg void OnEnableSso();
  afx_msg void OnSelchangeProfile();
  afx_msg void OnApply();
  afx_msg void OnSourceClicked();

  BOOL m_bEnable = FALSE;
  int m_nCredentialSource = 0;
  CString m_strAuthText;
  CString m_strProfileName;
  CString m_strSsidText;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

 private:
  void Refresh();
  void EnableChoiceControls(BOOL enable);
  void EnableDetailControls(BOOL enable);
  // The authentication and SSID texts of the selected profile, from its key.
  void ShowProfileFacts();
  void SwitchOffInRegistry();

  CButtonST m_chkEnable;
  CButtonST m_rbSource[3];
  CComboBoxSuper m_cbProfile;
  CShadeButtonST m_btnApply;
};
