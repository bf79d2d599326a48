// Drawer pane 6: one WPS credential, shown read-only for an enrollee (the key as hexadecimal
// digits or as ASCII text) or edited for the registrar, which hands it out.
#pragma once

#include "controls/CButtonST.h"
#include "controls/CComboBoxSuper.h"
#include "controls/CShadeButtonST.h"
#include "controls/CSmartEdit.h"
#include "platform/Platform.h"
#include "res/resource.h"

struct WpsCredential;

// The texts of a credential's WPS authentication and encryption types (empty when unknown).
CString WpsAuthTypeText(ULONG authType);
CString WpsEncrTypeText(ULONG encrType);

class CPageWPSProfile : public CDialog {
 public:
  enum { IDD = IDD_WPS_PROFILE };

  explicit CPageWPSProfile(CWnd* pParent = NULL);

  // Fills the shown texts from one credential (what the WPS page's Detail does), every key
  // text of an earlier credential cleared first.
  void ShowCredential(const WpsCredential& credential);

  afx_msg void OnApply();
  afx_msg void OnCancelClicked();
  afx_msg void OnShowPasswordClicked();
  afx_msg void OnAsciiFormatClicked();
  afx_msg void OnAuthTypeChanged();
  afx_msg void OnEncryptionChanged();
  afx_msg void OnKeyLengthChanged();
  void UpdateEditability();
  void LoadRegistrarCredential();
  BOOL CheckKeyLength();
  int KeyLimit() const { return m_nKeyLimit; }

  BOOL m_bWpa = FALSE;
  BOOL m_bShowPassword = FALSE;
  BOOL m_bAsciiFormat = FALSE;
  CString m_strHexKey;
  CString m_strAsciiKey;
  BOOL m_bHexKey = FALSE;
  int m_nKeyLength = 0;
  CString m_strKeyIndex;
  CString m_strKey;
  CString m_strKeyLength;
  CString m_strAuth;
  CString m_strEncryption;
  CString m_strSsid;
  CString m_strBssid;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

 private:
  void SetKeyLimit(int limit, BOOL hexOnly);
  void FillEncryptionCombo(BOOL wpa);
  void CloseDrawer();
  CString SelectedText(CComboBox& combo) const;

  int m_nKeyLimit = 64;
  CShadeButtonST m_btnOk;
  CShadeButtonST m_btnCancel;
  CButtonST m_chkShowPassword;
  CButtonST m_chkAscii;
  CComboBoxSuper m_cbAuth;
  CComboBoxSuper m_cbEncryption;
  CComboBoxSuper m_cbKeyLength;
  CComboBoxSuper m_cbKeyIndex;
  CSmartEdit m_editSsid;
  CSmartEdit m_editKey;
};
