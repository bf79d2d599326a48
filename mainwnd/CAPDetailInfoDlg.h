// Drawer pane 4: everything decoded about one scanned network, on General, WPS, CCX and
// 802.11n tabs.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CAPDetailInfoDlg : public CDialog {
 public:
  enum { IDD = IDD_AP_DETAIL };

  explicit CAPDetailInfoDlg(CWnd* pParent = NULL);

  // The entry to show, set by the opener.
  NDIS_WLAN_BSSID_EX* m_pBss = NULL;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
