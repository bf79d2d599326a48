// The "8021X" tab of both editors: the EAP method, its inner method, session resumption,
// and the four credential pages in a page host of its own.
#pragma once

#include "controls/CShadeButtonST.h"
#include "platform/Platform.h"
#include "profiles/CPageClientCertificationDlg.h"
#include "profiles/CPageEAPFastDlg.h"
#include "profiles/CPageNamePasswordDlg.h"
#include "profiles/CPageServerCertificationDlg.h"
#include "profiles/ProfileSecurityData.h"
#include "res/resource.h"

class CTabDialog;

class CPage8021XDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_8021X };
  explicit CPage8021XDlg(CWnd* pParent = NULL);
  ~CPage8021XDlg() override;

  BOOL m_bSessionResumption = 1;
  BOOL m_bAllowMd5 = 0;
  CShadeButtonST* m_pTabButtons[4] = {};
  CTabDialog* m_pTabHost = NULL;
  CPageNamePasswordDlg* m_pNamePage = NULL;
  CPageEAPFastDlg* m_pFastPage = NULL;
  CPageClientCertificationDlg* m_pClientPage = NULL;
  CPageServerCertificationDlg* m_pServerPage = NULL;
  int m_nMethod = 0;        // PEAP, TLS / smart card, TTLS, EAP-FAST, MD5-Challenge
  int m_nTunnelMethod = 0;  // EAP-MSCHAP v2, EAP-TLS / smart card, Generic Token Card
  int m_nTtlsMethod = 0;    // CHAP, MS-CHAP, MS-CHAP-V2, PAP, EAP-MD5

  BOOL CreateCredentialPages();
  void LoadFromProfile(const _PROFILE_SECURITY_DATA& record);
  void ResetToDefaults();
  void ResetForNewBssProfile() { ResetToDefaults(); }
  void ResetForConnect() { ResetToDefaults(); }
  BOOL ValidateSettings();
  void ApplyMethodSelection();
  void UpdateTabsForMethod(int method);
  // The four pages' controls into their members.
  void CommitCredentialPages();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

 private:
  void SelectMethod(int method);
  void SelectTunnel(int tunnel);
  void SelectTtls(int ttls);
  CFont m_TabFont;
};
