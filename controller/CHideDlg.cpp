/*
 * Runs the controller behind the tray icon: a dialog that hides itself and does its work from
 * timers and messages. OnInitDialog finds the adapter, checks the driver description and starts
 * the status timer; OnTimer then looks for the adapter, refreshes the association and updates the
 * icon and the main window. When the adapter is lost the main window is torn down, and when it is
 * found again InitAdapter runs once more. m_bBusy holds off timer work, tray commands and exit
 * while a prompt or adapter step is under way. Scan, radio and connection messages are passed on
 * to open pages or turned into one-shot timers.
 */
#include "controller/CHideDlg.h"

#include "advanced/CPageWPSDlg.h"
#include "app/CSkylet2007.h"
#include "app/ProgramIni.h"
#include "controller/ActionQueue.h"
#include "controller/AdapterPreparation.h"
#include "controller/ControllerTrace.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "controller/ScanLists.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "profiles/ApplyCurrentConfig.h"
#include "profiles/CPageProfileDlg.h"

CHideDlg* g_pHideDlg = NULL;

namespace {
constexpr UINT kSiteSurveyRescanCommand = 1015;
constexpr int kPbtApmSuspend = 4;
constexpr int kPbtApmResumeSuspend = 7;

// The shell broadcasts this when its task bar is recreated, besides the fixed numbers.
UINT TaskbarCreatedMessage() {
  // Registering the same name gives the same number throughout the session, so one call, kept in a
  // static, is enough.
  static const UINT message = ::RegisterWindowMessageA("TaskbarCreated");
  return message;
}
}  // namespace

BEGIN_MESSAGE_MAP(CHideDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_MESSAGE(WMU_WLAN_CONNECTION_COMPLETE, &CHideDlg::OnConnectionComplete)
  ON_MESSAGE(WMU_WLAN_ROAMING_END, &CHideDlg::OnIgnoredNotification)
  ON_MESSAGE(WMU_WLAN_INTERFACE_ARRIVAL, &CHideDlg::OnIgnoredNotification)
  ON_MESSAGE(WMU_WLAN_DISCONNECTED, &CHideDlg::OnIgnoredNotification)
  ON_MESSAGE(WMU_WLAN_CONNECTION_ATTEMPT_FAIL, &CHideDlg::OnIgnoredNotification)
  ON_MESSAGE(WMU_SCAN_COMPLETE, &CHideDlg::OnScanComplete)
  ON_MESSAGE(WMU_SCAN_FAILED, &CHideDlg::OnScanFailed)
  ON_MESSAGE(WMU_PROFILE_EDIT_STATE, &CHideDlg::OnProfileEditState)
  ON_MESSAGE(WMU_RADIO_ON, &CHideDlg::OnRadioOn)
  ON_MESSAGE(WMU_RADIO_OFF, &CHideDlg::OnRadioOff)
  ON_MESSAGE(WMU_CONNECT_FAILED, &CHideDlg::OnConnectFailed)
  ON_MESSAGE(WMU_VENDOR_WLAN_EVENT, &CHideDlg::OnVendorWlanEvent)
  ON_COMMAND(ID_TRAY_OPEN, &CHideDlg::OnTrayOpen)
  ON_COMMAND(ID_TRAY_EXIT, &CHideDlg::OnExit)
  ON_COMMAND(ID_SWITCH_TO_AP, &CHideDlg::OnSwitchToAp)
  ON_COMMAND(ID_TRAY_USE_OWN_UTILITY, &CHideDlg::OnIgnoredCommand)
  ON_COMMAND(ID_TRAY_USE_WINDOWS_CONFIG, &CHideDlg::OnIgnoredCommand)
  ON_COMMAND(ID_TRAY_HIDE, &CHideDlg::OnTrayHide)
END_MESSAGE_MAP()

CHideDlg::CHideDlg(CWnd* pParent) : CDialog(IDD_HIDE_DLG, pParent) {}

CHideDlg::~CHideDlg() {
  m_WmiWatcher.Unregister();
  m_NativeWifi.Close();
  // The store is obtained from m_NativeWifi and not owned here, so the pointer is dropped without
  // a delete.
  m_pProfileStore = NULL;
}

void CHideDlg::DoDataExchange(CDataExchange*) {}

BOOL CHideDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowTextA(m_hWnd, "HideDlg");
  g_pHideDlg = this;

  // A tool window has no taskbar button.
  ::SetWindowLongPtrA(AfxGetMainWnd()->GetSafeHwnd(), GWL_EXSTYLE, WS_EX_TOOLWINDOW);

  // Called twice: the first call, with no room, yields the count that sizes the array, and the
  // second fills it.
  unsigned count = LoadIniDeviceIds(0);
  if (count > 0) {
    m_pIniDeviceIds = new IniDeviceId[count]();
    m_nIniDeviceIdCount = LoadIniDeviceIds(count);
  }

  AllocateScanLists();
  memset(&g_CurrentSsid, 0, sizeof g_CurrentSsid);
  memset(g_CurrentBssid, 0, sizeof g_CurrentBssid);

  DetectOsVersion();
  // Only systems from XP x64 on can run a 32-bit program under WOW64.
  g_bWow64 = g_nOsVersionCode >= 10 ? IsWow64() : FALSE;

  LoadTrayConnectedBitmap();

  CheckAdminRights();
  if (!g_bIsAdmin) {
    ShowMessageBox(
        "You have no 'Administrator' privilege, so some features may not work successfully");
  }

  m_bAdapterPresent = FindAdapter();

  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    PostQuitMessage(0);
    return FALSE;
  }
  // One byte more than the query may fill, so the text stays terminated for strcmp.
  char description[129] = {0};
  DWORD size = 128;
  DWORD type = 0;
  LONG rc = RegQueryValueExA(key, "DriverDesc", NULL, &type,
                             reinterpret_cast<BYTE*>(description), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS ||
      (strcmp(description, "802.11n USB Wireless LAN Card") != 0 &&
       strcmp(description, "802.11n Wireless LAN Card") != 0)) {
    // Without one of the two exact descriptions the program quits here, before the status timer
    // and the tray icon exist.
    PostQuitMessage(0);
    return FALSE;
  }

  if (m_bAdapterPresent) InitAdapter(m_bOpenMainDlgAtStart);

  SetTimer(IDT_STATUS, kStatusTickMs, NULL);

  BOOL trace = IsProgramIniSwitchOn("Advance", "OpenFile");
  if (trace) ControllerTrace("Start to set task bar\n");
  AddTrayIcon();
  if (trace) ControllerTrace("End to set task bar\nStart to IniWMIMsgEvent\n");
  RegisterWmiEvents(trace);
  if (trace) ControllerTrace("End to IniWMIMsgEvent\nStart to set event be zero\n");

  memset(g_AuthStatusRing, 0, sizeof g_AuthStatusRing);
  if (trace) ControllerTrace("End to set event be zero\n");
  return TRUE;
}

void CHideDlg::RegisterWmiEvents(BOOL trace) {
  if (trace) ControllerTrace("Start to set window handle\n");
  m_WmiWatcher.SetNotifyWindow(m_hWnd);
  if (trace) ControllerTrace("End to set window handle\nStart to set message string\n");
  m_WmiWatcher.SetEventClassNames("MSNdis_StatusMediaConnect", "QsWLANMessageEvent");
  if (trace) ControllerTrace("End to set message string\nStart to register event\n");
  m_WmiWatcher.Register();
  if (trace) ControllerTrace("End to register event\n");
}

void CHideDlg::OnPaint() {
  // The controller never shows itself: validate and hide.
  PAINTSTRUCT ps;
  ::BeginPaint(m_hWnd, &ps);
  ::EndPaint(m_hWnd, &ps);
  ShowWindow(SW_HIDE);
}

BOOL CHideDlg::IsMainDlgOpen() const {
  // The object can outlive its window, as when the user closes it, so a pointer alone does not
  // mean the main window is open.
  return m_pMainDlg != NULL && ::IsWindow(m_pMainDlg->GetSafeHwnd());
}

BOOL CHideDlg::IsWpsPageOpen() const {
  if (m_pMainDlg == NULL) return FALSE;
  CWnd* page = m_pMainDlg->GetWpsPage();
  return page != NULL && ::IsWindow(page->GetSafeHwnd());
}

BOOL CHideDlg::KillAllTimers() {
  // Covers the ids 0 to 9; a timer given a higher id would go on running after exit or suspend
  // unless this range grows with it. Ids that are not running do no harm.
  for (UINT_PTR id = 0; id <= 9; ++id) KillTimer(id);
  return TRUE;
}

void CHideDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == IDT_MAINDLG_SYNC) {
    if (IsMainDlgOpen()) m_pMainDlg->ShowMoreLessState(g_bLowerPaneOpen);
    return;
  }
  if (nIDEvent == IDT_STATUS) {
    KillTimer(IDT_STATUS);
    SetTimer(IDT_STATUS, kStatusTickMs, NULL);
  }
  // Inside a modal prompt of ours: nothing at all, not even the default procedure.
  if (m_bBusy) return;

  // A result of 2 means no adapter, and the pass ends with the default procedure. The call can
  // also delete or create the main window, so its state is tested again below.
  if (CheckAdapterPresence() != 2) {
    SyncTGnWifiTest();
    if (nIDEvent == IDT_REAPPLY) {
      // Windows timers repeat until killed; killing it first makes this a single retry for each
      // failed connection.
      KillTimer(m_nReapplyTimer);
      ApplyCurrentConfig(0, 1, 0);
    }
    if (nIDEvent == IDT_RESCAN) {
      KillTimer(m_nRescanTimer);
      CWnd* survey = IsMainDlgOpen() ? m_pMainDlg->GetSiteSurveyPage() : NULL;
      if (survey && g_bRadioOn) survey->PostMessage(WM_COMMAND, kSiteSurveyRescanCommand, 0);
    }
    if (g_nControlMode == 2) g_b8021xEnabled = 1;
    // The verify tick leaves out the association and icon update that the other ticks reaching
    // this point do.
    if (nIDEvent == IDT_WPS_VERIFY) {
      OnWpsVerifyTimer();
    } else {
      if (nIDEvent == IDT_WPS_START) OnWpsStartTimer();
      if (nIDEvent == IDT_WPS_STATUS) OnWpsStatusTimer();
      UpdateAssociationAndIcon();
    }
  }
  Default();
}

void CHideDlg::UpdateAssociationAndIcon() {
  int notConnected = 0;
  // Has to run before the test below, because it refills g_CurrentBssid from the live connection.
  RefreshAssociation(&notConnected);
  DWORD linkState = 0;
  DWORD returned = 0;
  BOOL queried = QueryOid(OID_VENDOR_LINK_STATE, &linkState, sizeof linkState, &returned);
  static const BYTE kNoBssid[6] = {0};
  // A link state of 2, no connection or an all-zero BSSID shows the disconnected icon. A failed
  // link query alone does not, so the other two tests then decide.
  if ((queried && linkState == 2) || notConnected ||
      memcmp(g_CurrentBssid, kNoBssid, sizeof kNoBssid) == 0) {
    UpdateTrayIcon(IDI_TRAY_DISCONNECTED);
  } else {
    UpdateSignalIcon();
  }
  if (IsMainDlgOpen()) {
    m_pMainDlg->UpdateWmmButton();
    m_pMainDlg->OnStatusTick();
  }
}

void CHideDlg::RefreshAssociation(int* notConnected) {
  memset(g_CurrentBssid, 0, sizeof g_CurrentBssid);
  memset(&g_CurrentSsid, 0, sizeof g_CurrentSsid);
  BOOL connected = FALSE;
  BOOL queried = m_NativeWifi.IsConnected(&connected);
  *notConnected = !(queried && connected);
  if (!queried) {
    if (!IsAdapterDeviceReady()) {
      // The connection query failed and the device is not ready, so the old key path is dropped
      // and the adapter searched for again. InitAdapter gets FALSE so that this background check
      // does not open the main window.
      g_strDriverKeyPath.Empty();
      m_bAdapterPresent = FindAdapter();
      if (m_bAdapterPresent) {
        UpdateTrayIcon(IDI_TRAY_DISCONNECTED);
        InitAdapter(FALSE);
      }
    }
    InitNativeWifi();
  }
  // One read of the connection gives both; without one they stay cleared.
  WLAN_CONNECTION_ATTRIBUTES connection;
  if (m_NativeWifi.QueryConnection(&connection) == ERROR_SUCCESS) {
    CNativeWifi::BssidOf(connection, g_CurrentBssid);
    CNativeWifi::SsidOf(connection, &g_CurrentSsid);
  }
}

void CHideDlg::InitNativeWifi() {
  m_NativeWifi.Init(g_szAdapterName, m_hWnd, theApp.GetSettingsLocation());
  // Fetched again after each Init, so that the pointer matches the store m_NativeWifi holds now.
  m_pProfileStore = m_NativeWifi.ProfileStore();
}

void CHideDlg::TearDownMainDlg() {
  if (m_pMainDlg == NULL || g_bMainDlgClosing) return;
  // Keeps a nested call, reached while the pages or the window are being destroyed, from deleting
  // the same object twice. The flag stays set afterwards, until OpenMainDlg clears it for a new
  // window.
  g_bMainDlgClosing = TRUE;
  if (::IsWindow(m_pMainDlg->GetSafeHwnd())) {
    m_pMainDlg->DestroyPages();
    m_pMainDlg->DestroyWindow();
  }
  delete m_pMainDlg;
  m_pMainDlg = NULL;
  KillTimer(IDT_MAINDLG_SYNC);
}

int CHideDlg::CheckAdapterPresence() {
  if (!(m_bAdapterPresent && IsAdapterDeviceReady())) {
    // The status timer is stopped for the teardown and the search, then started again whether or
    // not an adapter turns up.
    KillTimer(IDT_STATUS);
    TearDownMainDlg();
    g_strDriverKeyPath.Empty();
    m_bAdapterPresent = FindAdapter();
    SetTimer(IDT_STATUS, kStatusTickMs, NULL);
    if (!m_bAdapterPresent) {
      UpdateTrayIcon(IDI_TRAY_NO_ADAPTER);
      g_bUsbAdapter = FALSE;
      return 2;
    }
    UpdateTrayIcon(IDI_TRAY_DISCONNECTED);
    // Passing FALSE leaves the opening to the OpenMainDlg call that follows.
    InitAdapter(FALSE);
    OpenMainDlg();
  }
  // The user closed the main window: its object goes at the next pass.
  if (m_pMainDlg != NULL && !::IsWindow(m_pMainDlg->GetSafeHwnd())) {
    delete m_pMainDlg;
    m_pMainDlg = NULL;
    KillTimer(IDT_MAINDLG_SYNC);
  }
  return 0;
}

void CHideDlg::OpenMainDlg() {
  if (m_bBusy) return;
  if (!m_bAdapterPresent) {
    // The message box runs its own message loop, so timer and tray messages still arrive. The flag
    // makes their handlers return instead of stacking up a second prompt.
    m_bBusy = TRUE;
    CString text;
    text.LoadString(IDS_NIC_NOT_READY);
    ShowMessageBox(text);
    m_bBusy = FALSE;
    return;
  }
  if (!IsMainDlgOpen()) {
    if (m_pMainDlg != NULL) delete m_pMainDlg;
    g_bMainDlgClosing = FALSE;
    m_pMainDlg = new CSkylet2007Dlg(this);
    if (!m_pMainDlg->Create(IDD_MAIN_DLG, this)) {
      // Nothing may keep a main window that has no window.
      delete m_pMainDlg;
      m_pMainDlg = NULL;
      return;
    }
  }
  KillTimer(IDT_MAINDLG_SYNC);
  SetTimer(IDT_MAINDLG_SYNC, kMainDlgSyncMs, NULL);
  // Opening always starts with the drawer closed: mark it open and toggle it.
  g_bLowerPaneOpen = TRUE;
  // Sent rather than posted, so the toggle is finished before the window is shown.
  m_pMainDlg->SendMessage(WM_COMMAND, ID_MAIN_MORE_LESS, 0);
  // Shown as well as raised: a main window the user hid comes back.
  m_pMainDlg->ShowWindow(SW_SHOW);
  m_pMainDlg->SetForegroundWindow();
  // Opened again, it has the keyboard as at its first opening, on the window itself where
  // Escape hides it; the activation gave it back to the control that had it when the window
  // was hidden (the bar and the pages keep Escape and Enter).
  const HWND focus = ::GetFocus();
  if (focus != NULL && ::IsChild(m_pMainDlg->m_hWnd, focus)) ::SetFocus(NULL);
}

LRESULT CHideDlg::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // MFC calls this for messages the map does not handle, and through Default() from a handler. The
  // tray, power and task bar messages are therefore dealt with here. Power events come before the
  // busy test, so a suspend stops the timers even during a prompt.
  BOOL trace = IsProgramIniSwitchOn("Advance", "OpenFile");
  if (message == WM_POWERBROADCAST) {
    if (wParam == kPbtApmSuspend) {
      KillAllTimers();
    } else if (wParam == kPbtApmResumeSuspend) {
      if (trace) ControllerTrace("PBT_APMRESUMESUSPEND\n");
      SetTimer(IDT_STATUS, kStatusTickMs, NULL);
    }
  }
  if (!m_bBusy) {
    if (message == WMU_TRAY_NOTIFY) {
      if (lParam == WM_LBUTTONDBLCLK) {
        if (m_bAdapterPresent && IsAdapterDeviceReady()) OpenMainDlg();
      } else if (lParam == WM_RBUTTONDOWN) {
        ShowTrayMenu();
      }
    } else if (message == kTrayRestartMessageA || message == kTrayRestartMessageB ||
               message == TaskbarCreatedMessage()) {
      // A recreated task bar has lost the icons added to the old one, so the icon has to be set up
      // again.
      ResetTrayIcon();
    }
    if (trace) {
      CString text;
      text.Format(" Message = 0x%08x\n", message);
      ControllerTrace(text);
    }
  }
  return CDialog::DefWindowProc(message, wParam, lParam);
}

void CHideDlg::OnTrayOpen() {
  if (m_bBusy) return;
  if (m_bAdapterPresent && IsAdapterDeviceReady()) OpenMainDlg();
}

void CHideDlg::OnTrayHide() {
  if (m_bBusy) return;
  if (m_bAdapterPresent && IsAdapterDeviceReady() && IsMainDlgOpen()) {
    m_pMainDlg->ShowWindow(SW_HIDE);
  }
}

void CHideDlg::OnIgnoredCommand() {}

void CHideDlg::OnExit() {
  if (m_bBusy) return;
  // The main window goes before the dialog ends, because its pages work with this controller; the
  // lists and queues are freed later, in OnDestroy.
  TearDownMainDlg();
  RemoveTrayIcon();
  KillAllTimers();
  EndDialog(IDOK);
}

void CHideDlg::OnDestroy() {
  FreeScanLists();
  FreeIniDeviceIds();
  FreeActionQueue();
  FreeRetryQueue();
  FreeActiveStationConfig();
  CDialog::OnDestroy();
}

void CHideDlg::FreeIniDeviceIds() {
  // Pointer and count are reset together, and deleting a null pointer does nothing, so a second
  // call is harmless.
  delete[] m_pIniDeviceIds;
  m_pIniDeviceIds = NULL;
  m_nIniDeviceIdCount = 0;
}

LRESULT CHideDlg::OnConnectionComplete(WPARAM, LPARAM) {
  m_NativeWifi.ApplyPendingSettings();
  return 0;
}

LRESULT CHideDlg::OnIgnoredNotification(WPARAM, LPARAM) { return 0; }

void CHideDlg::PostToSurveyAndWps(UINT surveyMessage, UINT wpsMessage, BOOL toSurvey,
                                  BOOL toWps) {
  if (!IsMainDlgOpen()) return;
  CWnd* survey = m_pMainDlg->GetSiteSurveyPage();
  // The dialog can be open while a page has no window, so each page is tested before it gets its
  // message.
  if (toSurvey && survey && ::IsWindow(survey->GetSafeHwnd())) {
    survey->PostMessage(surveyMessage, 0, 0);
  }
  if (toWps && IsWpsPageOpen()) m_pMainDlg->GetWpsPage()->PostMessage(wpsMessage, 0, 0);
}

LRESULT CHideDlg::OnScanComplete(WPARAM, LPARAM) {
  g_bScanInProgress = FALSE;
  PostToSurveyAndWps(WMU_SCAN_COMPLETE, WMU_SCAN_COMPLETE, TRUE, TRUE);
  return 0;
}

LRESULT CHideDlg::OnScanFailed(WPARAM, LPARAM) {
  g_bScanInProgress = FALSE;
  // The two pages learn of a failure differently: the survey page gets a plain completion, and
  // only when the aged list is empty, while the WPS page gets the failure itself.
  PostToSurveyAndWps(WMU_SCAN_COMPLETE, WMU_SCAN_FAILED, AgedBssListIsEmpty(), TRUE);
  return 0;
}

LRESULT CHideDlg::OnProfileEditState(WPARAM wParam, LPARAM lParam) {
  if (!IsMainDlgOpen()) return 0;
  CWnd* page = m_pMainDlg->GetProfilePage();
  if (page && ::IsWindow(page->GetSafeHwnd())) {
    page->PostMessage(WMU_PROFILE_EDIT_STATE, wParam, lParam);
  }
  return 0;
}

LRESULT CHideDlg::OnRadioOn(WPARAM, LPARAM) {
  m_nRescanTimer = SetTimer(IDT_RESCAN, kRescanMs, NULL);
  return 0;
}

LRESULT CHideDlg::OnRadioOff(WPARAM, LPARAM) {
  PostToSurveyAndWps(WMU_SCAN_COMPLETE, WMU_SCAN_COMPLETE, TRUE, TRUE);
  return 0;
}

LRESULT CHideDlg::OnConnectFailed(WPARAM, LPARAM) {
  // Setting a timer whose id is already running replaces it, so several failures in a row restart
  // the wait and lead to one reapply, not several.
  m_nReapplyTimer = SetTimer(IDT_REAPPLY, kReapplyMs, NULL);
  return 0;
}

LRESULT CHideDlg::OnVendorWlanEvent(WPARAM, LPARAM) {
  OnWlanMessageEvent();
  return 0;
}
