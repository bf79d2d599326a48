// The hidden controller dialog. Its modal loop is the program's main loop; it owns the tray
// icon, every controller timer, the main window's life, the Native Wifi manager and the WMI
// watcher, and receives every notification of the program.
#pragma once

#include "controller/ControllerIds.h"
#include "events/CWmiEventWatcher.h"
#include "nativewifi/CNativeWifi.h"
#include "platform/Platform.h"

class CSkylet2007Dlg;
class CTrayMenu;

// One hardware id from the program INI.
struct IniDeviceId {
  char szId[22];
  int nChipFamily;
};

class CHideDlg : public CDialog {
 public:
  explicit CHideDlg(CWnd* pParent = NULL);
  ~CHideDlg() override;

  // Start-up, message handling and shut-down.
  BOOL OnInitDialog() override;
  void OpenMainDlg();
  BOOL KillAllTimers();
  BOOL IsMainDlgOpen() const;
  BOOL IsWpsPageOpen() const;
  int CheckAdapterPresence();
  void RefreshAssociation(int* notConnected);
  void OnAuthenStatusCancel() {}
  // The adapter's device path opens.
  static BOOL IsAdapterDeviceReady();
  void OnExit();

  // Scan records as ';'-joined texts, and splitting such texts.
  static CString DescribeBss(const NDIS_WLAN_BSSID_EX* entry, int kind);
  static int SplitString(const CString& text, const CString& separator, CStringArray* out);
  void ShowLowerPane(int n);

  // The action queue.
  BOOL EnqueueAction(int type, void* data);
  void ProcessActions();
  void RequestScan();

  // The aged scan list.
  void MergeBssList();
  // Fetches g_pBssList and copies it unchanged into the aged list, every entry stamped now.
  void CopyBssListToAged();
  // The driver's own scan list instead of the Native Wifi one: read by OID, kept on allowed
  // channels and merged; the WPS page's controls are greyed meanwhile and the site survey's
  // buttons greyed and re-enabled, then both pages repaint.
  void RefreshBssListByOid();
  DWORD GetBssFrequency(const BYTE bssid[6]);
  BOOL IsAdhocSsidInBssList(ULONG length, const BYTE ssid[32]);

  // Adapter discovery, OS version and rights.
  int DetectOsVersion();
  void CheckAdminRights();
  BOOL FindAdapter();
  unsigned LoadIniDeviceIds(unsigned capacity);
  BOOL MatchIniDeviceId(const char* id);
  BOOL QueryABandSupport();
  BOOL ReadEepromBit9(BOOL* out);
  BOOL ReadEepromBit8(BOOL* out);

  // Adapter preparation.
  void InitAdapter(BOOL openMainDlg);
  void OnSwitchToAp();
  BOOL CreateApDefaults();
  BOOL SetApOpMode();
  // Copies the program INI's "TGnWiFiTest" switch into the driver key.
  void SyncTGnWifiTest();

  // Tray icon and menu.
  BOOL AddTrayIcon();
  BOOL RemoveTrayIcon();
  BOOL UpdateTrayIcon(TrayIconId iconId);
  BOOL UpdateSignalIcon();
  void ShowTrayMenu();
  void ResetTrayIcon();

  // The controller's WPS run.
  void OnWpsVerifyTimer();
  void OnWpsStartTimer();
  void OnWpsStatusTimer();

  // WMI driver events.
  void RegisterWmiEvents(BOOL trace);
  // The handler of the driver's WLAN event: takes the WEP key error from the driver.
  void OnWlanMessageEvent();

  CSkylet2007Dlg* m_pMainDlg = NULL;
  int m_nLowerPane = 0;
  CNativeWifi m_NativeWifi;
  // The Native Wifi manager's profile store, for the pages; follows each (re)initialisation of
  // the manager, NULL before the first.
  CWlanProfileStore* m_pProfileStore = NULL;
  BOOL m_bAdapterPresent = FALSE;
  BOOL m_bOpenMainDlgAtStart = TRUE;
  CWmiEventWatcher m_WmiWatcher;
  BOOL m_bBusy = FALSE;
  UINT_PTR m_nRescanTimer = 0;
  UINT_PTR m_nReapplyTimer = 0;
  unsigned m_nIniDeviceIdCount = 0;
  IniDeviceId* m_pIniDeviceIds = NULL;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The controller is the program's main loop: Enter, Escape or a close request reaching it
  // (after a tray menu closed, say) must not end it. The program ends only through Exit.
  void OnOK() override {}
  void OnCancel() override {}

  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnConnectionComplete(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIgnoredNotification(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnScanComplete(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnScanFailed(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnProfileEditState(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRadioOn(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRadioOff(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnConnectFailed(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnVendorWlanEvent(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTrayOpen();
  afx_msg void OnTrayHide();
  afx_msg void OnIgnoredCommand();
  DECLARE_MESSAGE_MAP()

 private:
  void TearDownMainDlg();
  // A profile picked in the tray menu.
  void ActivateTrayProfile(const CTrayMenu& menu, UINT command);
  void UpdateAssociationAndIcon();
  // The fresh g_pBssList merged into the aged list on the allowed channels of the mode.
  void MergeFreshBssList();
  void InitNativeWifi();
  void PostToSurveyAndWps(UINT surveyMessage, UINT wpsMessage, BOOL toSurvey, BOOL toWps);
  void FreeIniDeviceIds();
};

extern CHideDlg* g_pHideDlg;
