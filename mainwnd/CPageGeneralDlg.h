// The General page of the access-point details: identity, security, channel, network type,
// beacon interval, the signal bar and the supported rates.
#pragma once

#include "platform/Platform.h"
#include "platform/kits/CProgressCtrlX.h"
#include "res/resource.h"

class CPageGeneralDlg : public CDialog {
 public:
  enum { IDD = IDD_AP_GENERAL };

  explicit CPageGeneralDlg(CWnd* pParent = NULL);

  CString m_strSsid, m_strMac, m_strAuth, m_strEncryption, m_strChannel, m_strNetworkType, m_strRates, m_strBeacon;

  // Fills the texts and the bar from the entry and its kind-0 items (authentication, cipher).
  void Fill(const NDIS_WLAN_BSSID_EX& entry, const CString& auth, const CString& cipher);
  CProgressCtrlX& SignalBar() { return m_SignalBar; }

  // The entry's rates, as "%d, " or "%.1f, " of each in Mb/s, without the last separator.
  static CString FormatRates(const NDIS_WLAN_BSSID_EX& entry);
  // "%u <--> %d MHz", or the Japan channel's form; empty for an unknown frequency.
  static CString FormatChannel(ULONG frequencyKHz);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  CProgressCtrlX m_SignalBar;
  CFont m_BarFont;
};
