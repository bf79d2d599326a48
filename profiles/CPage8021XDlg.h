// The editors' 802.1X tab: the EAP method and its tunnelled method, session resumption, and
// the credential pages in a page host of its own (name and password, EAP-FAST, client and
// server certificate).
#pragma once

#include "controls/CButtonST.h"
#include "controls/CShadeButtonST.h"
#include "mainwnd/CTabDialog.h"
#include "platform/Platform.h"
#include "profiles/ProfileSecurityData.h"
#include "res/resource.h"

class CPageNamePasswordDlg;
class CPageEAPFastDlg;
class CPageClientCertificationDlg;
class CPageServerCertificationDlg;

// The method button tells the tab its menu is about to open (wParam: the menu).
inline constexpr UINT WMU_EAP_MENU_POPUP = WM_USER + 110;

class CPage8021XDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_8021X };
  // Page indexes in the tab's host.
  enum { kNamePage = 0, kFastPage = 1, kClientPage = 2, kServerPage = 3, kPageCount = 4 };

  explicit CPage8021XDlg(CWnd* pParent = NULL);
  ~CPage8021XDlg() override;

  BOOL SessionResumption = 1;
  BOOL AllowMd5 = 0;
  CShadeButtonST* m_pTabButtons[kPageCount] = {NULL, NULL, NULL, NULL};
  CTabDialog* m_pPageHost = NULL;
  CPageNamePasswordDlg* m_pNamePage = NULL;
  CPageEAPFastDlg* m_pFastPage = NULL;
  CPageClientCertificationDlg* m_pClientPage = NULL;
  CPageServerCertificationDlg* m_pServerPage = NULL;
  int Method = 0;        // 0 PEAP, 1 TLS / Smart Card, 2 TTLS, 3 EAP-FAST, 4 MD5-Challenge
  int TunnelMethod = 0;  // 0 EAP-MSCHAP v2, 1 EAP-TLS / Smart Card, 2 Generic Token Card
  int TtlsMethod = 0;    // 0 CHAP, 1 MS-CHAP, 2 MS-CHAP-V2, 3 PAP, 4 EAP-MD5

  BOOL CreateCredentialPages();
  // Reads every credential page's controls, and the tab's own, into their members.
  void CommitCredentialPages();
  // Fills the tab and its pages from the editor's record.
  void LoadFromProfile(const _PROFILE_SECURITY_DATA& record);
  // One reset for a new profile, a profile made from a scanned network, and a connect.
  void ResetToDefaults();
  void ResetForNewBssProfile() { ResetToDefaults(); }
  void ResetForConnect() { ResetToDefaults(); }
  // TRUE when the entries may be saved; otherwise the message is shown.
  BOOL ValidateSettings();
  // Runs the commands of the stored method and inner method again.
  void ApplyMethodSelection();
  void UpdateTabsForMethod(int method);
  void LayoutCredentialTabs();
  // Shows or hides the client and server certificate tab buttons together.
  void ShowCertificateTabs(BOOL show);

  // The method, tunnel and TTLS commands.
  afx_msg void OnMethodCommand(UINT id);
  afx_msg void OnTunnelCommand(UINT id);
  afx_msg void OnTtlsCommand(UINT id);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnSessionResumption();
  afx_msg LRESULT OnEapMenuPopup(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void SetNameGroups(int password, int domain, int tunnelId, int tunnelPassword, int modeShown);
  void SetTunnelButton(BOOL enabled, UINT menuId, const char* caption);
  void ShowTab(int page, BOOL show);

  CButtonST m_btnMethod;
  CButtonST m_btnTunnel;
  CButtonST m_chkSession;
  CFont m_fontTab;
};
