// The link status view: association, network, addresses, transmit and receive rates with
// their throughput histograms, and the signal and noise bars. The main window keeps two: the
// Status page and the drawer's pane 0. Each refreshes itself every 2 s while it is shown.
#pragma once

#include "controls/CDunelStaticHistogram.h"
#include "controls/CSeparator.h"
#include "mainwnd/httable/CHTTable.h"
#include "platform/Platform.h"
#include "platform/kits/CProgressCtrlX.h"
#include "platform/wlanapi/WlanApi.h"
#include "res/resource.h"

// Throughput samples in Mb/s, newest last, shared by both views.
inline constexpr int kThroughputSamples = 29;
extern double g_TxThroughputHistory[kThroughputSamples];
extern double g_RxThroughputHistory[kThroughputSamples];

// The record of the link OID: rate in 500 kb/s units, raw quality, byte counters, and the
// central channel in the 802.11n chips' longer form.
struct LinkRecord {
  DWORD TxRate;
  DWORD Quality;
  DWORD TxBytes;
  DWORD RxBytes;
  DWORD CentralChannel;
};

// Mb/s of one 2 s period between two readings of a 32-bit byte counter (which may wrap).
double ByteCountToMbps(DWORD previous, DWORD current);

class CLinkStatusDlg : public CDialog {
 public:
  enum { IDD = IDD_LINK_STATUS };

  explicit CLinkStatusDlg(CWnd* pParent = NULL);
  ~CLinkStatusDlg() override;

  // The byte counters of the previous sample; the statistics page's counter reset clears them
  // so the next throughput sample starts afresh.
  DWORD m_dwPrevTxBytes = 0;
  DWORD m_dwPrevRxBytes = 0;

  // Decodes a transmit word (OID) into Mb/s; for the transmit OID on an HT link it also
  // fills the HT detail row.
  double DecodeTransmitWord(ULONG oid);
  // Formats a throughput in Mb/s: "%.3f Mbps" from 1 Mb/s up, else "%.3f Kbps".
  static CString FormatThroughput(double mbps);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void LayoutSignalBars();
  void HideHtRows();
  void UpdateExtraInfo(BOOL* hardwareOff);
  BOOL IsLegacyTxMode();
  void ShowNotConnected(BOOL legacy, BOOL queryOk, BOOL hardwareOff);
  CString FormatTxPower();
  void FormatStatus(const CString& ssid, const BYTE bssid[6]);
  void UpdateNetworkTexts(const WLAN_CONNECTION_ATTRIBUTES& connection);
  void UpdateIpAddresses();
  void UpdateRxRate(BOOL legacy);
  void FormatChannel();
  void AppendCentralChannel(const LinkRecord& record);
  void UpdateThroughput(const LinkRecord& record);
  void PushThroughput(double txMbps, double rxMbps);
  void UpdateLinkQuality(DWORD raw);
  void UpdateSignalBars();
  void UpdateSnr();
  void UpdateNoiseBar();
  void UpdateHtRows(WORD word);
  void SetBar(CProgressCtrlX& bar, int percent, COLORREF colour, const CString& text);
  void SetHtValues(LPCSTR value);

  BYTE m_OwnMac[6] = {0};
  int m_nPrevLinkQuality = 0;
  int m_nPrevSignal1 = 0;
  BYTE m_bAntenna2 = 0;
  BYTE m_bAntenna3 = 0;
  CString m_strStatus, m_strExtraInfo, m_strChannel, m_strAuth, m_strEncryption, m_strNetworkType;
  CString m_strIpAddress, m_strIpMask, m_strGateway;
  CString m_strTxRate, m_strTxThroughput, m_strRxRate, m_strRxThroughput;
  CString m_strSpare1, m_strSpare2;
  CHTTable m_HtTable;
  CDunelStaticHistogram m_TxHistogram;
  CDunelStaticHistogram m_RxHistogram;
  CProgressCtrlX m_LinkQualityBar;
  CProgressCtrlX m_Signal1Bar;
  CProgressCtrlX m_Signal2Bar;
  CProgressCtrlX m_Signal3Bar;
  CProgressCtrlX m_NoiseBar;
  CSeparator m_TxSeparator;
  CSeparator m_RxSeparator;
  CSeparator m_BarSeparator;
  CFont m_BarFont;
  double m_dTxMax = 0;
  double m_dRxMax = 0;
  int m_nLastTxMode = 1;
  BOOL m_bFirstSample = TRUE;
  DWORD m_dwLastSampleTick = 0;
  UINT_PTR m_nTimer = 0;
  // This tick's readings that later steps share.
  LONG m_Rssi[3] = {0, 0, 0};
  int m_Snr[2] = {0, 0};
  BOOL m_bSnrRead[2] = {FALSE, FALSE};
};
