// The editors' Security tab: authentication and encryption, the WPA pre-shared key, the four
// WEP keys with their formats and the transmit key, the 802.1X switch, and the LEAP
// credentials. It keeps its controls consistent with each other and with the network type,
// and checks the keys before the editor saves.
#pragma once

#include "controls/CButtonST.h"
#include "controls/CSeparator.h"
#include "controls/CSmartEdit.h"
#include "platform/Platform.h"
#include "res/resource.h"

class CPage8021XDlg;
class CPageSiteSurveyDlg;
class CShadeButtonST;

// The drop-down buttons tell the tab their menu is about to open (wParam: the menu).
inline constexpr UINT WMU_AUTH_MENU_POPUP = WM_USER + 100;
inline constexpr UINT WMU_CIPHER_MENU_POPUP = WM_USER + 101;
inline constexpr UINT WMU_KEY1_FORMAT_MENU_POPUP = WM_USER + 102;

class CPageAuthEncryDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_AUTH_ENCRY };

  explicit CPageAuthEncryDlg(CWnd* pParent = NULL);

  int AuthIndex = 0;    // 0 Open, 1 Shared, 2 LEAP, 3 WPA, 4 WPA-PSK, 5 WPA2, 6 WPA2-PSK, 7 WPA-None
  int CipherIndex = 0;  // 0 None, 1 WEP, 2 TKIP, 3 AES
  BOOL Use8021X = 0;
  int DefaultKeyIndex = 0;
  int KeyFormat[4] = {0, 0, 0, 0};  // 0 Hexadecimal, 1 ASCII
  CString Psk;
  CString KeyText[4];
  CString LeapIdentity;
  CString LeapPassword;
  CString LeapDomain;
  int LeapCipher = 0;  // 0 WEP, 1 WPA-TKIP, 2 WPA2-AES
  BOOL LeapView = 0;
  BOOL Infrastructure = 1;
  // 1 in the profile editor, 0 in the security editor. The openers set it before they fill
  // the tab; until then the tab takes itself for the profile editor's.
  BOOL InProfileEditor = 1;
  BOOL ShowPassword = 0;

  void ResetMembers();
  void ResetToDefaults();
  // Fills the tab from the network chosen in the site survey (the main window's Network page
  // when survey is NULL): for the profile editor, and for the connect-time security editor.
  void InitFromBssEntryForProfile(CPageSiteSurveyDlg* survey = NULL);
  void InitFromBssEntry(CPageSiteSurveyDlg* survey = NULL);
  // After the editor loaded a stored profile into the members: every control follows them.
  void LoadFromProfile();
  // TRUE when the keys may be saved; otherwise the failing edit shows a hint.
  BOOL ValidateKeys();

  // The menu commands.
  afx_msg void SelectAuth(UINT id);
  afx_msg void SelectCipher(UINT id);
  afx_msg void OnKeyFormat(UINT id);
  void ApplyKeyFormats();

  void OnAuthenticationChanged();
  void OnEncryptionChanged();
  afx_msg void OnUse8021XClicked();
  void UpdateWepKeyEnable();
  void EnableWepKeys(BOOL enable);
  afx_msg void OnDefaultKeyClicked();
  void ShowLeapControls(BOOL leap);
  afx_msg void OnShowPasswordClicked();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnLeapCipherClicked();
  afx_msg void OnDefaultKeyRadio(UINT id);
  afx_msg LRESULT OnAuthMenuPopup(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCipherMenuPopup(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The editor's other tabs, reached through the page host both editors put their tabs in.
  CPage8021XDlg* Editor8021XTab() const;
  CShadeButtonST* Editor8021XButton() const;
  void ClickSecurityTab();
  void Enable8021XTab(BOOL enable);
  BOOL EditorMethodIs(int method) const;
  // The network type the tab follows: the General Config tab's in the profile editor.
  BOOL IsAdhocNetwork();
  void Hide8021XBox();
  void Show8021XBox(BOOL show);
  void Uncheck8021X();
  void InitFromBss(CPageSiteSurveyDlg* survey, BOOL forProfile);
  BOOL FailKey(CSmartEdit& edit, const CString& hint, int limit);
  int TransmitKey() const;

  CButtonST m_btnAuth;
  CButtonST m_btnCipher;
  CButtonST m_chk8021X;
  CSmartEdit m_editPsk;
  CSeparator m_sepWep;
  CButtonST m_rbKey[4];
  CButtonST m_btnKeyFormat[4];
  CSmartEdit m_editKey[4];
  CButtonST m_chkShowPassword;
  CSmartEdit m_editLeapId;
  CSmartEdit m_editLeapPassword;
  CSmartEdit m_editLeapDomain;
  CButtonST m_rbLeap[3];
};
