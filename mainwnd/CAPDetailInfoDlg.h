// Drawer pane 4: everything decoded about one scanned network, on General, WPS, CCX and
// 802.11n tabs. The opener points m_pBss at the entry; every showing fills the pages anew.
#pragma once

#include "controls/CShadeButtonST.h"
#include "platform/Platform.h"
#include "res/resource.h"

class CTabDialog;
class CPageGeneralDlg;
class CPageWPSStatusDlg;
class CPageCCXDlg;
class CPage80211nDlg;

class CAPDetailInfoDlg : public CDialog {
 public:
  enum { IDD = IDD_AP_DETAIL };
  static constexpr int kTabCount = 4;

  explicit CAPDetailInfoDlg(CWnd* pParent = NULL);
  ~CAPDetailInfoDlg() override;

  // The entry to show, set by the opener.
  NDIS_WLAN_BSSID_EX* m_pBss = NULL;

  CPageGeneralDlg* m_pGeneralPage = NULL;
  CPageWPSStatusDlg* m_pWpsPage = NULL;
  CPageCCXDlg* m_pCcxPage = NULL;
  CPage80211nDlg* m_p80211nPage = NULL;
  CShadeButtonST* m_pTabs[kTabCount] = {NULL, NULL, NULL, NULL};  // General, WPS, CCX, 802.11n
  CTabDialog* m_pTabHost = NULL;

  // Fills every page from m_pBss (what showing the pane does).
  void FillPages();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnCloseButton();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL CreateTabs();

  CShadeButtonST m_btnClose;
  CFont m_TabFont;
};
