// The "Security" tab of both editors: authentication and encryption, the four WEP keys with
// their formats and the transmit key, the pre-shared key, the 802.1X box and the LEAP
// credentials, kept consistent with each other and with the network type.
#pragma once

#include "controls/CInfoWnd.h"
#include "controls/CSmartEdit.h"
#include "platform/Platform.h"
#include "res/resource.h"

class CPage8021XDlg;
class CPageSystemConfigDlg;
class CShadeButtonST;

class CPageAuthEncryDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_AUTH_ENCRY };

  explicit CPageAuthEncryDlg(CWnd* pParent = NULL);

  int AuthIndex = 0;
  int CipherIndex = 0;
  BOOL Use8021X = 0;
  int DefaultKeyIndex = 0;
  int KeyFormat[4] = {};  // 0 hexadecimal, 1 ASCII
  CString Psk;
  CString KeyText[4];
  CString LeapIdentity;
  CString LeapPassword;
  CString LeapDomain;
  int LeapCipher = 0;
  BOOL LeapView = 0;
  BOOL Infrastructure = 1;
  // Set by the openers; the owning editor fixes it at construction (the WPS export never sets it).
  BOOL InProfileEditor = 1;
  BOOL ShowPassword = 0;

  void ResetMembers();
  void ResetToDefaults();
  void InitFromBssEntryForProfile();
  void InitFromBssEntry();
  void LoadFromProfile();
  BOOL ValidateKeys();

  void SelectAuth(int index);
  void SelectCipher(int index);
  void SetKeyFormat(int key, int format);
  void ApplyKeyFormats();
  void OnAuthenticationChanged();
  void OnEncryptionChanged();
  void OnUse8021XClicked();
  void UpdateWepKeyEnable();
  void EnableWepKeys(BOOL enable);
  void OnDefaultKeyClicked();
  void ShowLeapControls(BOOL leap);
  void OnShowPasswordClicked();
  void OnLeapCipherClicked() { UpdateData(TRUE); }

  CSmartEdit m_editPsk;
  CSmartEdit m_editKey[4];

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

 private:
  void InitFromBss(BOOL honourSecuredFlag);
  void Show8021XBox(BOOL show);
  void Uncheck8021X();
  void FailOn(CSmartEdit& edit, const CString& hint);
  // What the tab reaches in the editor that hosts it (NULL outside an editor).
  CPage8021XDlg* EditorEapTab() const;
  CPageSystemConfigDlg* EditorGeneralTab() const;
  CShadeButtonST* EditorTabButton(int id) const;
  void EnableEapTabButton(BOOL enable);
  int EapMethod() const;
};
