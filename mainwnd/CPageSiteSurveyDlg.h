// The Network page: the wireless networks in range, sorted by SSID, channel or signal, with
// rescan, connect and add-to-profile. Its rows come from the controller's aged scan list,
// which the page re-sorts in place before it copies it.
#pragma once

#include <vector>

#include "controls/CButtonST.h"
#include "controls/CSeparator.h"
#include "controls/CShadeButtonST.h"
#include "mainwnd/SurveyRows.h"
#include "profiles/ProfileSecurityData.h"
#include "platform/Platform.h"
#include "platform/kits/CQuickList.h"
#include "res/resource.h"

// The Show dBm box (kept with the main window, which clears it); the link status view reads
// it too.
extern BOOL g_bShowDbm;

struct StationConfig;

// The security kind of a network by its authentication text: 1 WPA, 2 WPA-PSK, 3 WPA-None,
// 4 WPA2, 5 WPA2-PSK (and the mixed forms), 0 anything else.
int AuthTextToKind(LPCSTR text);

inline constexpr UINT IDT_SURVEY_TICK = 1;
inline constexpr UINT IDT_WAIT_EDITOR = 100;

class CPageSiteSurveyDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_SITE_SURVEY };

  explicit CPageSiteSurveyDlg(CWnd* pParent = NULL);
  ~CPageSiteSurveyDlg() override;

  // The chosen network is secured, and its security kind.
  BOOL m_bSecured = FALSE;
  int m_nSecurityKind = 0;
  // The chosen network's cipher text ("TKIP", "AES", ...).
  CString m_strCipherText;
  // The chosen entry inside the page's own copy of the scan list.
  NDIS_WLAN_BSSID_EX* m_pSelectedBss = NULL;
  // The kind of network of the last connect made here.
  BOOL m_bLastConnectInfra = FALSE;
  BOOL m_bLastConnectAdhoc = FALSE;
  // A rescan or a re-sort is pending.
  BOOL m_bRefreshing = FALSE;
  // The SSID typed in the hidden-network prompt or copied from the chosen entry.
  NDIS_802_11_SSID m_HiddenSsid{};

  const std::vector<SurveyRow>& Rows() const { return m_Rows; }
  // The entry of a row inside the page's copy of the list.
  NDIS_WLAN_BSSID_EX* EntryOf(const SurveyRow& row) const {
    return m_pBssCopy != NULL ? reinterpret_cast<NDIS_WLAN_BSSID_EX*>(m_pBssCopy + row.nEntryOffset) : NULL;
  }

  afx_msg void OnRescan();
  afx_msg LRESULT OnScanComplete(WPARAM wParam, LPARAM lParam);
  void RebuildFromBssList();
  void SortBssList(int mode);
  void RefreshLinkState();
  void UpdateSurveyButtons();
  void UpdateItemCount();
  void MarkConnectedRow(int connectedRow, BOOL notConnected);
  // The older tick that reads the link from the driver's OIDs; no timer runs it.
  void LegacyTick();

  // The connect of the chosen network (CPageSiteSurveyConnect.cpp).
  BOOL m_bHiddenSsidConnect = FALSE;
  afx_msg void OnConnect();
  afx_msg void OnAddToProfile();
  void OpenSecurityEditor();
  void OpenProfileEditorForBss();
  void ShowHiddenSsidPane();
  void ConnectSelected();
  void OpenDrawerOnPane(int pane);
  // The record of the connect in progress; this page's until it is queued.
  StationConfig* m_pStationConfig = NULL;
  ULONG m_nAuthMode = 0;
  ULONG m_nEncryption = 1;
  CString m_strAuthText;
  // The fixed fields of the chosen entry, copied out of the unaligned list.
  NDIS_WLAN_BSSID_EX SelectedEntry() const;

  // The security of the network being connected, as the security editor fills it, and the
  // driver's CCX switches read when that editor opens; reset together.
  _PROFILE_SECURITY_DATA m_PendingSecurity;
  UINT m_bCcxEnabled = 0;
  UINT m_bCckmEnabled = 0;
  void ResetPendingSecurity();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnSortChange();
  afx_msg void OnShowDbm();
  afx_msg LRESULT OnCellRequest(WPARAM wParam, LPARAM lParam);
  afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  int ChooseEntry();
  void DescribeEntry();
  void OnWaitEditorTick();
  void EndPendingConnect();
  void ShowStatusView();
  BOOL ApplyProfileOfNetwork();
  void FillRecordSecurity(const NDIS_WLAN_BSSID_EX& entry);
  void RedrawVisibleRows(int column);
  void EnableSortControls(BOOL enable);
  // The parts both link ticks share: the pending rebuild (FALSE while a scan still runs, the
  // tick then ends), the last-connect flags, the radio-state check, the list of a radio off.
  BOOL FinishPendingRebuild();
  void FollowRadioState();
  void EmptyListWhenRadioOff();

  CImageList m_ImageList;
  std::vector<SurveyRow> m_Rows;
  CQuickList m_List;
  CShadeButtonST m_btnRescan;
  CShadeButtonST m_btnConnect;
  CShadeButtonST m_btnAddToProfile;
  CSeparator m_Separator;
  CButtonST m_rbSortSsid;
  CButtonST m_rbSortChannel;
  CButtonST m_rbSortSignal;
  CButtonST m_chkShowDbm;
  int m_nTickCount = 0;
  UINT_PTR m_nTimer = 0;
  int m_nSortMode = 0;
  HGLOBAL m_hBssCopy = NULL;
  BYTE* m_pBssCopy = NULL;
};
