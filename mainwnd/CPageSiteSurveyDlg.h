// The Network page: the wireless networks in range, sorted by SSID, channel or signal, with
// rescan, connect and add-to-profile.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CPageSiteSurveyDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_SITE_SURVEY };

  explicit CPageSiteSurveyDlg(CWnd* pParent = NULL);

  // A rescan or a re-sort is pending.
  BOOL m_bRefreshing = FALSE;
  // The kind of network of the last connect made here.
  BOOL m_bLastConnectInfra = FALSE;
  BOOL m_bLastConnectAdhoc = FALSE;
  // The chosen network is secured, and its SSID (typed in the hidden-network prompt or
  // copied from the chosen entry).
  BOOL m_bSecured = FALSE;
  NDIS_802_11_SSID m_HiddenSsid{};
  // The chosen entry inside the page's own copy of the scan list.
  NDIS_WLAN_BSSID_EX* m_pSelectedBss = NULL;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
