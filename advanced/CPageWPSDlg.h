// The WPS page: Wi-Fi Protected Setup by push button or PIN, as enrollee or registrar, the WPS
// access points in range and the credentials runs produced. The adapter's driver runs the
// protocol; the page starts a run, follows the driver's status word and connects with the
// credentials the run brought. While the page exists it keeps the controller's WPS watch.
#pragma once

#include <string>
#include <vector>

#include "controls/CButtonST.h"
#include "controls/CComboBoxSuper.h"
#include "controls/CInfoWnd.h"
#include "controls/CSeparator.h"
#include "controls/CShadeButtonST.h"
#include "controls/CSmartEdit.h"
#include "platform/Platform.h"
#include "platform/kits/CProgressCtrlX.h"
#include "platform/kits/CQuickList.h"
#include "res/resource.h"
#include "advanced/WpsStatusTable.h"

// Process-wide state of the page's runs (shared with the credential pane).
extern int g_nWpsMethod;          // 0 none, 1 PIN, 2 push button
extern BOOL g_bWpsConfigured;     // status 15 seen in the current run
extern int g_nWpsPinApIndex;      // AP row tried by automatic selection, -1 none

// The page's timers.
enum : UINT_PTR {
  IDT_WPS_POLL = 2,
  IDT_WPS_IDLE = 3,
  IDT_WPS_CONNECT_CHECK = 4,
  IDT_WPS_BUTTON = 6,
  IDT_WPS_PIN_AUTO_LIMIT = 7,
  IDT_WPS_PIN_AP_TRY = 8,
};

#pragma pack(push, 1)
// The start of a run (set OID 0xFF8C002A, 56 bytes, little-endian); a push-button run leaves
// everything after the method zero.
struct WpsStartRequest {
  ULONG Method;           // 0x20000000 push button, 0x10000000 PIN
  char Pin[8];            // "%08u" of the PIN, no terminator
  NDIS_802_11_SSID Ssid;  // of the chosen access point
  BYTE Bssid[6];
  BYTE Channel;           // from the channel table by the entry's frequency, 0 when not found
  BYTE Role;              // 1 enrollee, 2 registrar
};
#pragma pack(pop)
static_assert(sizeof(WpsStartRequest) == 56);

// One row of the access-point list.
struct WpsApItem {
  int nState = 0;  // 1 marks the connected AP
  CString strSsid;
  CString strBssid;
  CString strChannel;
  CString strId;
  int bLocked = 0;
  int nRssi = 0;
};

// One row of the credential list.
struct WpsProfileItem {
  int nState = -1;  // -1 none, 0 connected, 1 trying
  CString strSsid;
  CString strSecond;
  int bLocked = 0;
};

class CPageWPSDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_WPS };
  // How many times one user start retries an access point that answered with a wrong nonce.
  static constexpr int kNonceRetryLimit = 3;

  explicit CPageWPSDlg(CWnd* pParent = NULL);
  ~CPageWPSDlg() override;

  // Runs.
  afx_msg void OnStartPbc();
  afx_msg void OnStartPin();
  void OnHardwarePbc();
  afx_msg void OnConnect();
  afx_msg void OnRotate();
  afx_msg void OnDisconnect();
  afx_msg void OnDeleteCredential();
  void DisconnectWps();
  void StopTimers();
  void StopRun(BOOL resetProgress);
  void BeginWpsProgress();

  // Lists, PIN and registrar.
  int RefreshApList();
  void RefreshProfileList();
  void UpdateButtons();
  void RedrawApList();
  void RedrawProfileList();
  void SetProfileRowState(int row, int state);
  BOOL ValidatePin();
  // The Wi-Fi Protected Setup checksum digit of a 7-digit number: 3 times the sum of digits 1,
  // 3, 5, 7 (from the most significant) plus the sum of digits 2, 4, 6, subtracted from the
  // next multiple of ten.
  static int ComputePinChecksum(ULONG sevenDigits);
  // A fresh PIN: a random 7-digit number and its checksum. FALSE when no random bytes came.
  static BOOL GenerateRandomPin(ULONG* pin);
  BOOL CreateRegistrarCredential();
  afx_msg void OnRescan();
  afx_msg void OnBandChanged();
  afx_msg void OnAutoSelectClicked();
  afx_msg void OnRenewPin();
  afx_msg void OnConfigModeChanged();
  afx_msg void OnInformation();

  // The credential pane and the export to profiles.
  afx_msg void OnShowDetail();
  afx_msg void OnExportProfile();

  const std::vector<WpsApItem>& ApRows() const { return m_ApRows; }
  const std::vector<WpsProfileItem>& ProfileRows() const { return m_ProfileRows; }
  // The entry of an AP row inside the page's copy of the scan list, NULL when there is none.
  const NDIS_WLAN_BSSID_EX* BssEntry(int row) const;
  int FocusedApRow() const;
  int FocusedProfileRow() const;
  ULONG GeneratedPin() const { return m_nGeneratedPin; }
  int ProgressPos() const { return m_Progress.GetSafeHwnd() != NULL ? m_Progress.GetPos() : 0; }

  BOOL m_bProbeIe = TRUE;
  BOOL m_bAssociateIe = TRUE;
  BOOL m_bAutoSelect = FALSE;
  BOOL m_bAutoRunning = FALSE;
  BOOL m_bRescanRequested = FALSE;
  CString m_strPin;
  CString m_strStatus;
  int m_nCheckTick = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnScanComplete(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnScanFailed(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnListCellRequest(WPARAM wParam, LPARAM lParam);
  afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void InitControls();
  void OnPollTick();
  void OnConfigured();
  void OnConnectCheckTick();
  // The PIN retry rule; TRUE when it started the next try (the tick then writes nothing more).
  BOOL ApplyPinRetry(DWORD code);
  // The PIN start, from the user's button or from a retry inside a timer (which never opens a
  // dialog: a PIN that fails then ends the run with the reason in the status line).
  void StartPin(BOOL fromTimer);
  void SendStartSets(const WpsStartRequest& request);
  void ClearCredentials();
  void ColourProgress();
  void SetStatus(const CString& text);
  void ShowPinMode();
  void OpenDrawerOnPane(int pane);

  CImageList m_ImageList;
  std::vector<WpsApItem> m_ApRows;
  std::vector<WpsProfileItem> m_ProfileRows;
  HGLOBAL m_hBssCopy = NULL;
  BYTE* m_pBssCopy = NULL;
  ULONG m_nGeneratedPin = 0;
  BYTE m_OwnMac[6] = {};
  int m_nNonceRetries = 0;
  // Set by a poll tick that started a PIN retry: that tick leaves the bar's colour alone.
  BOOL m_bSkipBarColour = FALSE;

  CQuickList m_ApList;
  CQuickList m_ProfileList;
  CSeparator m_ApSeparator;
  CSeparator m_ProfileSeparator;
  CShadeButtonST m_btnRescan, m_btnInformation, m_btnRenew, m_btnDetail, m_btnConnect, m_btnRotate,
      m_btnDisconnect, m_btnExport, m_btnDelete, m_btnPin, m_btnPbc;
  CButtonST m_chkAssociateIe, m_chkProbeIe, m_chkAuto;
  CSmartEdit m_editPin;
  CComboBoxSuper m_cbMode;
  CComboBoxSuper m_cbBand;
  CProgressCtrlX m_Progress;
  CFont m_ProgressFont;
};
