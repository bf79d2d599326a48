// The WPS page's runs: the starts, the status poll, the credential connect and its check, the
// credential buttons, and the page's life around the controller's own WPS watch.
#include "advanced/CPageWPSDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "advanced/WpsPin.h"
#include "advanced/WpsStatusTable.h"
#include "controller/CHideDlg.h"
#include "controller/ChannelTable.h"
#include "controller/ControllerIds.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "controller/ScanLists.h"
#include "controller/WpsCredential.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/PagePattern.h"
#include "mainwnd/SurveyRows.h"
#include "nativewifi/CDot11Oid.h"
#include "nativewifi/CNativeWifi.h"

// The run in progress: 1 is a PIN start, 2 a push-button start, 0 none. StopTimers and
// ApplyPinRetry test it, so it is set before StopTimers is called.
int g_nWpsMethod = 0;
BOOL g_bWpsConfigured = FALSE;
// Index into m_ApRows of the access point a PIN run is trying, or -1 for none. Automatic selection
// adds one before each try, so -1 makes the next try begin at row 0.
int g_nWpsPinApIndex = -1;

namespace {

constexpr ULONG kMethodPushButton = 0x20000000;
constexpr ULONG kMethodPin = 0x10000000;
constexpr BYTE kRoleEnrollee = 1;
constexpr BYTE kRoleRegistrar = 2;
constexpr int kSetRetries = 3;
constexpr UINT kPollMs = 200;
constexpr UINT kIdleMs = 20000;
constexpr UINT kConnectCheckMs = 2000;
constexpr UINT kButtonMs = 1000;
// The limit spans a whole automatic sequence while each access point gets kPinApTryMs, so at
// 120000 and 5000 ms there is time for about 24 tries.
constexpr UINT kPinAutoLimitMs = 120000;
constexpr UINT kPinApTryMs = 5000;
// The credential is applied again on every fifth check while a run cycles through them.
constexpr int kReapplyEveryTicks = 5;

// The bar's colour by its position (platform colour values, 0x00BBGGRR).
struct BarColour {
  int below;
  COLORREF colour;
};
// The first entry whose bound lies above the position wins, so the bounds must ascend: 5 gives
// green, 35 already gives yellow and 95 gives blue. The last bound is 101 so that a full bar at
// 100 still finds a colour.
const BarColour kBarColours[] = {{35, 0x00FF00}, {70, 0x32E6FA}, {101, 0xFB0606}};
constexpr COLORREF kBarMiddle = 0xF0CAA6;

CNativeWifi* NativeWifi() { return g_pHideDlg != NULL ? &g_pHideDlg->m_NativeWifi : NULL; }

void SetDriver(ULONG oid, void* data, ULONG length) {
  ULONG written = 0;
  SetOid(oid, data, length, &written, kSetRetries);
}

void SetWpsBandOid() {
  DWORD band = static_cast<DWORD>(g_nWpsBand);
  SetDriver(OID_VENDOR2_WPS_BAND_SET, &band, sizeof band);
}

void DisconnectNativeWifi() {
  if (CNativeWifi* wifi = NativeWifi()) wifi->Disconnect();
}

// A missing controller or a failed query counts as not connected, so the PIN try timer then moves
// on to another start.
BOOL NativeWifiConnected() {
  BOOL connected = FALSE;
  CNativeWifi* wifi = NativeWifi();
  return wifi != NULL && wifi->IsConnected(&connected) && connected == 1;
}

// The SSID is a counted byte field, so its length is passed explicitly instead of relying on a
// terminating zero.
CString CredentialSsid(const WpsCredential& c) {
  return CString(reinterpret_cast<const char*>(c.Ssid), static_cast<int>(WpsSsidLength(c)));
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageWPSDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_BN_CLICKED(IDC_WPS_START_PBC, &CPageWPSDlg::OnStartPbc)
  ON_BN_CLICKED(IDC_WPS_START_PIN, &CPageWPSDlg::OnStartPin)
  ON_BN_CLICKED(IDC_WPS_RESCAN, &CPageWPSDlg::OnRescan)
  ON_BN_CLICKED(IDC_WPS_INFORMATION, &CPageWPSDlg::OnInformation)
  ON_BN_CLICKED(IDC_WPS_DETAIL, &CPageWPSDlg::OnShowDetail)
  ON_BN_CLICKED(IDC_WPS_EXPORT, &CPageWPSDlg::OnExportProfile)
  ON_BN_CLICKED(IDC_WPS_RENEW, &CPageWPSDlg::OnRenewPin)
  ON_BN_CLICKED(IDC_WPS_AUTO, &CPageWPSDlg::OnAutoSelectClicked)
  ON_BN_CLICKED(IDC_WPS_CONNECT, &CPageWPSDlg::OnConnect)
  ON_BN_CLICKED(IDC_WPS_ROTATE, &CPageWPSDlg::OnRotate)
  ON_BN_CLICKED(IDC_WPS_DISCONNECT, &CPageWPSDlg::OnDisconnect)
  ON_BN_CLICKED(IDC_WPS_DELETE, &CPageWPSDlg::OnDeleteCredential)
  ON_CBN_SELCHANGE(IDC_WPS_BAND, &CPageWPSDlg::OnBandChanged)
  ON_CBN_SELCHANGE(IDC_WPS_MODE, &CPageWPSDlg::OnConfigModeChanged)
  ON_NOTIFY(NM_CLICK, IDC_WPS_AP_LIST, &CPageWPSDlg::OnListClick)
  ON_NOTIFY(NM_CLICK, IDC_WPS_PROFILE_LIST, &CPageWPSDlg::OnListClick)
  ON_MESSAGE(WMU_SCAN_COMPLETE, &CPageWPSDlg::OnScanComplete)
  ON_MESSAGE(WMU_SCAN_FAILED, &CPageWPSDlg::OnScanFailed)
  ON_MESSAGE(WMU_LIST_CELL_REQUEST, &CPageWPSDlg::OnListCellRequest)
END_MESSAGE_MAP()

CPageWPSDlg::CPageWPSDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// OnDestroy normally releases the copy and clears the handle; this covers a page object whose
// window was never destroyed. The NULL test keeps the memory from being freed twice.
CPageWPSDlg::~CPageWPSDlg() {
  if (m_hBssCopy != NULL) {
    GlobalUnlock(m_hBssCopy);
    GlobalFree(m_hBssCopy);
  }
}

LRESULT CPageWPSDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageWPSDlg::OnPaint() { PaintPageWithRule(this); }

BOOL CPageWPSDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The page keeps the WPS watch while it exists.
  if (g_pHideDlg != NULL) {
    g_pHideDlg->KillTimer(IDT_WPS_VERIFY);
    g_pHideDlg->KillTimer(IDT_WPS_START);
  }
  // A movable block has no usable address until it is locked, so it stays locked for the page's
  // life and m_pBssCopy points into it. If the allocation fails, both members stay NULL.
  m_hBssCopy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kBssListBufferSize);
  if (m_hBssCopy != NULL) m_pBssCopy = static_cast<BYTE*>(GlobalLock(m_hBssCopy));
  InitControls();
  m_nCheckTick = 1;
  // A WPS connection made before the page opened is watched from here on, without the user
  // pressing Connect again.
  if (g_bWscActive && WpsCredentialCount(g_WpsCredentials) > 0) SetTimer(IDT_WPS_CONNECT_CHECK, kConnectCheckMs, NULL);
  SetTimer(IDT_WPS_BUTTON, kButtonMs, NULL);
  return TRUE;
}

// Hands the watch back to the controller whose timers OnInitDialog stopped: the verify timer only
// if a run is still going, the start timer in either case. The run's globals outlive the page, so
// the method and row index are reset for the next one.
void CPageWPSDlg::OnDestroy() {
  if (::IsWindow(m_hWnd)) {
    if (g_pHideDlg != NULL && g_bWscActive && g_bWpsRunning) g_pHideDlg->SetTimer(IDT_WPS_VERIFY, kWpsVerifyMs, NULL);
    StopTimers();
    KillTimer(IDT_WPS_BUTTON);
    if (g_pHideDlg != NULL) g_pHideDlg->SetTimer(IDT_WPS_START, kWpsStartMs, NULL);
  }
  g_nWpsPinApIndex = -1;
  g_nWpsMethod = 0;
  if (m_hBssCopy != NULL) {
    GlobalUnlock(m_hBssCopy);
    GlobalFree(m_hBssCopy);
    m_hBssCopy = NULL;
    m_pBssCopy = NULL;
  }
  CDialog::OnDestroy();
}

// ---- Shared steps ---------------------------------------------------------------------------

void CPageWPSDlg::StopTimers() {
  for (int id : {IDC_WPS_RESCAN, IDC_WPS_BAND, IDC_WPS_START_PBC}) GetDlgItem(id)->EnableWindow(TRUE);
  // A PIN run keeps its place in m_ApRows through g_nWpsPinApIndex, so the list must not be
  // rebuilt under it. With any other method value the rows and buttons are brought up to date
  // here.
  if (g_nWpsMethod != 1) {
    RefreshApList();
    UpdateButtons();
  }
  for (UINT_PTR id = 1; id <= 4; ++id) KillTimer(id);
}

// Callers that go on to a new run must call this before BeginWpsProgress, because it stops the
// timers and enables the controls which that method starts and disables. OnConfigured passes FALSE
// because it places the bar itself.
void CPageWPSDlg::StopRun(BOOL resetProgress) {
  GetDlgItem(IDC_WPS_RESCAN)->EnableWindow(TRUE);
  GetDlgItem(IDC_WPS_BAND)->EnableWindow(TRUE);
  if (resetProgress) m_Progress.SetPos(0);
  StopTimers();
}

// Last step of each start: it must follow StopTimers, which would otherwise kill the poll set
// here. The check counter goes back to 1 so that a later connect check counts from the beginning.
void CPageWPSDlg::BeginWpsProgress() {
  g_bWpsRunning = TRUE;
  m_nCheckTick = 1;
  GetDlgItem(IDC_WPS_RESCAN)->EnableWindow(FALSE);
  GetDlgItem(IDC_WPS_BAND)->EnableWindow(FALSE);
  m_Progress.SetPos(5);
  SetTimer(IDT_WPS_POLL, kPollMs, NULL);
  if (m_bAutoSelect) {
    KillTimer(IDT_WPS_IDLE);
  } else {
    SetTimer(IDT_WPS_IDLE, kIdleMs, NULL);
  }
}

// The rows and the list's item count go first, so the list has nothing left to ask for when the
// table behind it is zeroed. Saving afterwards makes the stored credentials match the emptied
// table. The starts call this in mode 0 only; mode 1 keeps the table, which SendStartSets then
// gives to the driver.
void CPageWPSDlg::ClearCredentials() {
  m_ProfileRows.clear();
  m_ProfileList.SetItemCount(0);
  std::memset(&g_WpsCredentials, 0, sizeof g_WpsCredentials);
  std::memset(g_WpsBssid, 0, sizeof g_WpsBssid);
  SaveWpsCredentials(1);
  RefreshProfileList();
}

void CPageWPSDlg::SendStartSets(const WpsStartRequest& request) {
  // Only a PIN start tells the driver whether the access point is picked automatically, and it
  // does so before the start request goes out.
  if (request.Method == kMethodPin) {
    DWORD automatic = m_bAutoSelect ? 1 : 0;
    SetDriver(OID_VENDOR_WPS_AP_AUTO_SELECT, &automatic, sizeof automatic);
  }
  WpsStartRequest sent = request;
  SetDriver(OID_VENDOR_WPS_START, &sent, sizeof sent);
  SetDriver(OID_VENDOR_WPS_CREDENTIALS_TO_DRIVER, &g_WpsCredentials, sizeof g_WpsCredentials);
  DWORD associate = m_bAssociateIe ? 1 : 0;
  SetDriver(OID_VENDOR_WPS_ASSOC_IE, &associate, sizeof associate);
  DWORD probe = m_bProbeIe ? 1 : 0;
  SetDriver(OID_VENDOR_WPS_PROBE_IE, &probe, sizeof probe);
}

// The text is remembered so that OnPollTick, which runs every 200 ms, can leave an unchanged line
// alone.
void CPageWPSDlg::SetStatus(const CString& text) {
  m_strStatus = text;
  SetDlgItemText(IDC_WPS_STATUS, text);
}

// ---- Starts ---------------------------------------------------------------------------------

void CPageWPSDlg::OnStartPbc() {
  UpdateData(TRUE);
  g_bWpsConfigured = FALSE;
  g_nWpsMethod = 2;
  g_bWscActive = TRUE;
  // The method is already 2 here, so StopTimers also refreshes the access point list, which it
  // would skip if a PIN run had been under way.
  StopTimers();
  DisconnectNativeWifi();
  // Only the profiles WPS made go; the user's own stay where they are.
  DeleteWpsNativeProfiles();
  SetWpsBandOid();
  if (g_nWpsConfigMode == 0) ClearCredentials();
  SetStatus("Start PBC connection");
  UpdateButtons();
  // Comes after UpdateButtons so that push button can be started again whatever that call decided.
  GetDlgItem(IDC_WPS_START_PBC)->EnableWindow(TRUE);
  WpsStartRequest request = {};
  request.Method = kMethodPushButton;
  request.Role = g_nWpsConfigMode == 1 ? kRoleRegistrar : kRoleEnrollee;
  SendStartSets(request);
  BeginWpsProgress();
}

void CPageWPSDlg::OnStartPin() {
  // A new start by the user gives the nonce retries their full count again.
  m_nNonceRetries = 0;
  StartPin(FALSE);
}

// Shared by the user's PIN button and by the retries from the timer and the poll. With automatic
// selection each call moves to the next suitable row; without it the focused row is used. Only a
// call that reaches the end starts a run; an invalid PIN, no suitable row or no scan entry returns
// earlier.
void CPageWPSDlg::StartPin(BOOL fromTimer) {
  UpdateData(TRUE);
  if (fromTimer) {
    ULONG pin = 0;
    CString typed;
    GetDlgItemText(IDC_WPS_PIN, typed);
    if (!IsValidWpsPin(typed, &pin)) {
      // A timer must not wait on a dialog: the run ends and says why.
      g_nWpsMethod = 0;
      StopRun(TRUE);
      SetStatus("Pin Code error");
      return;
    }
    g_nWpsPinCode = pin;
  } else if (!ValidatePin()) {
    return;
  }
  g_bWpsConfigured = FALSE;
  g_nWpsMethod = 1;

  int chosen = -1;
  if (m_bAutoSelect) {
    KillTimer(IDT_WPS_IDLE);
    g_nWpsPinApIndex += 1;
    // The flag lets the limit timer be set once per automatic sequence. Setting it again on each
    // try would restart the count, and the sequence might never reach its limit.
    if (!m_bAutoRunning) {
      SetTimer(IDT_WPS_PIN_AUTO_LIMIT, kPinAutoLimitMs, NULL);
      m_bAutoRunning = TRUE;
    }
    SetTimer(IDT_WPS_PIN_AP_TRY, kPinApTryMs, NULL);
    // The search starts at the row just advanced to. With the index at -1 and rows 0 and 1 both
    // push button, it goes to 0, row 2 is chosen and stored, and the next try starts looking at
    // row 3.
    for (int row = std::max(g_nWpsPinApIndex, 0); row < static_cast<int>(m_ApRows.size()); ++row) {
      // A push-button access point takes no PIN.
      if (m_ApRows[static_cast<std::size_t>(row)].strId != "0x0004") {
        chosen = row;
        break;
      }
    }
    // No row is left that takes a PIN: the index goes back to the beginning and a new scan is
    // asked for instead of a start.
    if (chosen < 0) {
      g_nWpsPinApIndex = -1;
      KillTimer(IDT_WPS_PIN_AP_TRY);
      CString rescanning;
      rescanning.LoadString(53);
      SetStatus(rescanning);
      OnRescan();
      return;
    }
    g_nWpsPinApIndex = chosen;
  } else {
    g_nWpsPinApIndex = FocusedApRow();
    chosen = g_nWpsPinApIndex;
  }

  g_bWscActive = TRUE;
  StopTimers();
  DisconnectNativeWifi();
  DeleteWpsNativeProfiles();
  SetWpsBandOid();
  const NDIS_WLAN_BSSID_EX* entry = BssEntry(chosen);
  if (entry == NULL) return;
  // Cleared only after an access point entry was found, so a start without one keeps the
  // credentials already held.
  if (g_nWpsConfigMode == 0) ClearCredentials();
  // Records lie in the copy at any byte offset: their fields are copied out.
  ULONG length = 0;
  std::memcpy(&length, entry, sizeof length);
  const NDIS_WLAN_BSSID_EX fields = SurveyEntryFields(reinterpret_cast<const BYTE*>(entry), length);

  WpsStartRequest request = {};
  request.Method = kMethodPin;
  char digits[16];
  // The PIN goes out as exactly eight digits with leading zeros, so 1234567 becomes 01234567. The
  // remainder keeps a larger number from producing more than eight.
  snprintf(digits, sizeof digits, "%08lu", static_cast<unsigned long>(g_nWpsPinCode % 100000000));
  std::memcpy(request.Pin, digits, sizeof request.Pin);
  NDIS_802_11_SSID ssid = fields.Ssid;
  // An SSID has at most 32 bytes. The bounded length serves both the request and the status text
  // below.
  ssid.SsidLength = std::min<ULONG>(ssid.SsidLength, 32);
  request.Ssid = ssid;
  std::memcpy(request.Bssid, fields.MacAddress, sizeof request.Bssid);
  // The scan entry gives a frequency in kHz and the driver wants a channel number; 2412000, for
  // example, is channel 1. A frequency missing from the table leaves the channel at 0.
  for (int i = 0; i < g_nChannelFreqCount; ++i) {
    if (g_ChannelFreqTable[i].uFreqKHz == fields.Configuration.DSConfig) {
      request.Channel = static_cast<BYTE>(g_ChannelFreqTable[i].nChannel);
      break;
    }
  }
  request.Role = g_nWpsConfigMode == 1 ? kRoleRegistrar : kRoleEnrollee;
  CString status;
  status.Format("Start PIN connection - %s",
                static_cast<LPCSTR>(CString(reinterpret_cast<const char*>(ssid.Ssid), static_cast<int>(ssid.SsidLength))));
  SetStatus(status);

  WpsCredential& first = g_WpsCredentials.Credentials[0];
  // In mode 1 an open, unencrypted first credential has no key. Its length is zeroed before
  // SendStartSets passes the table on, so leftover key bytes do not count.
  if (g_nWpsConfigMode == 1 && first.AuthType == 1 && first.EncrType == 1) first.KeyLength = 0;
  SendStartSets(request);
  BeginWpsProgress();
}

// ---- The status poll ------------------------------------------------------------------------

BOOL CPageWPSDlg::ApplyPinRetry(DWORD code) {
  if (g_nWpsMethod != 1) return FALSE;
  const WpsStatusEntry* entry = FindWpsStatus(code);
  const BOOL anyRow = entry != NULL && (entry->work & kWpsWorkRetryAnyRow) != 0;
  // This checks the current row, not whether another follows. With three rows and the index at 2
  // it holds; under automatic selection StartPin then moves to 3, finds nothing and rescans.
  const BOOL rowLeft = g_nWpsPinApIndex >= 0 && g_nWpsPinApIndex < static_cast<int>(m_ApRows.size());
  if ((m_bAutoSelect || anyRow) && rowLeft) {
    if (anyRow && !m_bAutoSelect) {
      // The same access point again, a bounded number of times: a registrar that keeps
      // sending a wrong nonce would otherwise be asked for ever.
      if (m_nNonceRetries >= kNonceRetryLimit) return FALSE;
      ++m_nNonceRetries;
    }
    KillTimer(IDT_WPS_PIN_AP_TRY);
    // Without automatic selection the start takes the focused row again; with it, the next.
    StartPin(TRUE);
    return TRUE;
  }
  g_nWpsPinApIndex = -1;
  return FALSE;
}

void CPageWPSDlg::OnPollTick() {
  WpsStatusCode status;
  ULONG returned = 0;
  // A failed query changes nothing; the poll timer keeps running and asks again at the next tick.
  if (QueryOid(OID_VENDOR_WPS_STATUS, &status, sizeof status, &returned) != TRUE) return;
  const DWORD code = status.Code();
  const CString text = WpsStatusText(status);
  const WpsStatusEntry* entry = FindWpsStatus(code);
  const unsigned work = entry != NULL ? entry->work : kWpsWorkNone;
  if (entry != NULL && entry->progress != kWpsProgressKeep) m_Progress.SetPos(entry->progress);

  // Success is handled first and alone, because OnConfigured stops the run and reads the
  // credentials itself.
  if (work & kWpsWorkConfigured) {
    SetStatus(text);
    OnConfigured();
    return;
  }
  if (work & kWpsWorkStopPoll) KillTimer(IDT_WPS_POLL);
  // Stopping comes before the PIN retry below: a retry ends in BeginWpsProgress, and a stop after
  // it would kill the new run's poll. The disconnect is left out under automatic selection, where
  // the next access point is to be tried.
  if (work & kWpsWorkStopRun) StopRun(TRUE);
  if ((work & kWpsWorkDisconnect) && !m_bAutoSelect) DisconnectWps();
  if ((work & kWpsWorkPinRetry) && ApplyPinRetry(code)) {
    // The next try has started and shows its own start; this tick's code belongs to the last.
    m_bSkipBarColour = TRUE;
    return;
  }
  // A failure code does not end the run: a driver may report one and still reach
  // "Configured", which only the poll sees. The run ends on that, on the limit timer, on
  // Disconnect or on a change of mode. The line is written only when it changes.
  if (text != m_strStatus) SetStatus(text);
}

void CPageWPSDlg::OnConfigured() {
  KillTimer(IDT_WPS_PIN_AUTO_LIMIT);
  KillTimer(IDT_WPS_PIN_AP_TRY);
  g_nWpsPinApIndex = -1;
  g_bWpsConfigured = TRUE;
  g_nWpsMethod = 0;
  m_bAutoRunning = FALSE;
  RefreshApList();
  UpdateButtons();
  // The bar is left for the next line to set to 95; the last step to 100 belongs to
  // OnConnectCheckTick once the connection is really up. g_bWpsRunning stays TRUE until then,
  // which lets that check apply the credential again.
  StopRun(FALSE);
  m_Progress.SetPos(95);
  WpsCredentialTable table = {};
  ULONG returned = 0;
  const BOOL read = QueryOid(OID_VENDOR_WPS_CREDENTIALS, &table, sizeof table, &returned) == TRUE;
  // The controller's rule: a run that brought nothing usable has failed and leaves "WSC" 0.
  const BOOL usable = TakeWpsRunCredentials(read ? &table : NULL);
  RefreshProfileList();
  // The new rows have a focused one: its buttons are offered without another click.
  UpdateButtons();
  SetProfileRowState(g_nWpsCredentialIndex, 1);
  SaveWscFlag();
  if (usable) {
    m_nCheckTick = 1;
    ApplyWpsCredential();
    SetTimer(IDT_WPS_CONNECT_CHECK, kConnectCheckMs, NULL);
  }
}

// The timer goes on after success, so a connection lost later is shown as disconnected. By then
// g_bWpsRunning is FALSE, and the credential is not applied again.
void CPageWPSDlg::OnConnectCheckTick() {
  const ULONG count = WpsCredentialCount(g_WpsCredentials);
  if (count == 0) {
    m_nCheckTick = 1;
    KillTimer(IDT_WPS_CONNECT_CHECK);
    return;
  }
  if (IsConnectedToWpsCredential() && g_bWscActive) {
    SetProfileRowState(g_nWpsCredentialIndex, 0);
    // The stored index may lie outside the present table. The count is at least 1 here, so the
    // upper bound is never below 0, as std::clamp requires.
    const int index = std::clamp(g_nWpsCredentialIndex, 0, static_cast<int>(count) - 1);
    SetStatus("WPS status is connected successfully - " + CredentialSsid(g_WpsCredentials.Credentials[index]));
    GetDlgItem(IDC_WPS_RESCAN)->EnableWindow(TRUE);
    GetDlgItem(IDC_WPS_BAND)->EnableWindow(TRUE);
    m_Progress.SetPos(100);
    g_bWpsRunning = FALSE;
  } else {
    SetProfileRowState(g_nWpsCredentialIndex, 1);
    SetStatus("WPS status is disconnected");
    m_Progress.SetPos(0);
    // The counter starts at 1, so with a check every 2 seconds the first repeat comes after about
    // 10 seconds. Starting at 0 would apply the credential again on the very first check.
    if (g_bWpsRunning && m_nCheckTick % kReapplyEveryTicks == 0) ApplyWpsCredential();
  }
  m_nCheckTick += 1;
}

void CPageWPSDlg::ColourProgress() {
  const int pos = m_Progress.GetPos();
  for (const BarColour& c : kBarColours) {
    if (pos < c.below) {
      m_Progress.SetGradientColors(c.colour, kBarMiddle, c.colour);
      break;
    }
  }
  m_Progress.Invalidate(FALSE);
}

void CPageWPSDlg::OnTimer(UINT_PTR nIDEvent) {
  // A handler below may lead to the page being destroyed. The handle is kept in a local so that
  // the test after the switch can notice this without touching the object.
  const HWND self = m_hWnd;
  const BOOL credentials = WpsCredentialCount(g_WpsCredentials) > 0;
  GetDlgItem(IDC_WPS_EXPORT)->EnableWindow(credentials);
  GetDlgItem(IDC_WPS_ROTATE)->EnableWindow(credentials);
  switch (nIDEvent) {
    case IDT_WPS_POLL: OnPollTick(); break;
    case IDT_WPS_CONNECT_CHECK: OnConnectCheckTick(); break;
    case IDT_WPS_BUTTON: {
      DWORD pushed = 0;
      ULONG returned = 0;
      if (QueryOid(OID_VENDOR_WPS_STARTED_AT_ADAPTER, &pushed, sizeof pushed, &returned) == TRUE && pushed != 0) {
        OnHardwarePbc();
      }
      break;
    }
    case IDT_WPS_PIN_AUTO_LIMIT:
      KillTimer(IDT_WPS_PIN_AUTO_LIMIT);
      // The method is cleared before StopRun so that the access point list is rebuilt, which is
      // held back during a PIN run.
      g_nWpsMethod = 0;
      g_nWpsPinApIndex = -1;
      m_bAutoRunning = FALSE;
      StopRun(TRUE);
      OnDisconnect();
      break;
    case IDT_WPS_PIN_AP_TRY:
      // Each try gets one shot of this timer: StartPin sets it again for the next access point. If
      // Native Wifi is connected by now, no further try is made.
      KillTimer(IDT_WPS_PIN_AP_TRY);
      if (!NativeWifiConnected()) {
        StopRun(TRUE);
        StartPin(TRUE);
      }
      break;
    default: break;
  }
  if (!::IsWindow(self)) return;
  if (m_bSkipBarColour) {
    m_bSkipBarColour = FALSE;
    return;
  }
  ColourProgress();
}

// Joins a push-button run that the adapter began itself. Unlike OnStartPbc it clears the
// credentials in either mode and sends the driver neither band nor start request, only following
// the run through the poll.
void CPageWPSDlg::OnHardwarePbc() {
  UpdateData(TRUE);
  g_bWpsConfigured = FALSE;
  g_bWscActive = TRUE;
  StopTimers();
  DeleteWpsNativeProfiles();
  m_ProfileRows.clear();
  std::memset(&g_WpsCredentials, 0, sizeof g_WpsCredentials);
  std::memset(g_WpsBssid, 0, sizeof g_WpsBssid);
  DisconnectNativeWifi();
  SaveWpsCredentials(1);
  RefreshProfileList();
  SetStatus("Start PBC connection");
  UpdateButtons();
  GetDlgItem(IDC_WPS_START_PBC)->EnableWindow(TRUE);
  // The driver already runs: no start request.
  BeginWpsProgress();
}

// ---- The credential buttons -----------------------------------------------------------------

void CPageWPSDlg::OnConnect() {
  DeleteWpsNativeProfiles();
  // With this FALSE the check only reports on the chosen credential. OnRotate sets it TRUE, which
  // makes every fifth check without a connection apply a credential again.
  g_bWpsRunning = FALSE;
  m_nCheckTick = 1;
  StopTimers();
  const int row = FocusedProfileRow();
  if (row < 0) return;
  g_nWpsCredentialIndex = row;
  g_bWscActive = TRUE;
  SetProfileRowState(row, 1);
  SaveWscFlag();
  if (WpsCredentialCount(g_WpsCredentials) > 0) {
    ApplyWpsCredential();
    SetTimer(IDT_WPS_CONNECT_CHECK, kConnectCheckMs, NULL);
  }
}

void CPageWPSDlg::OnRotate() {
  DeleteWpsNativeProfiles();
  g_bWpsRunning = TRUE;
  m_nCheckTick = 1;
  g_bWscActive = TRUE;
  SetProfileRowState(g_nWpsCredentialIndex, 1);
  SaveWscFlag();
  if (WpsCredentialCount(g_WpsCredentials) > 0) {
    ApplyWpsCredential();
    SetTimer(IDT_WPS_CONNECT_CHECK, kConnectCheckMs, NULL);
  }
}

// The user's full stop, also used when the automatic limit runs out. The PIN state is cleared
// first so that the StopRun inside DisconnectWps rebuilds the list, and the profiles WPS made are
// deleted, which DisconnectWps alone does not do.
void CPageWPSDlg::OnDisconnect() {
  g_nWpsMethod = 0;
  KillTimer(IDT_WPS_PIN_AP_TRY);
  KillTimer(IDT_WPS_PIN_AUTO_LIMIT);
  g_nWpsPinApIndex = -1;
  m_bAutoRunning = FALSE;
  DisconnectWps();
  DeleteWpsNativeProfiles();
}

void CPageWPSDlg::DisconnectWps() {
  StopRun(TRUE);
  g_bWpsRunning = FALSE;
  g_bWscActive = FALSE;
  SaveWscFlag();
  DisconnectNativeWifi();
  if (g_pHideDlg != NULL) {
    if (CDot11Oid* oid = g_pHideDlg->m_NativeWifi.Dot11Oid()) oid->DisconnectRequest();
  }
  SetStatus("WPS status is disconnected");
  SetProfileRowState(-1, -1);
}

void CPageWPSDlg::OnDeleteCredential() {
  const int row = FocusedProfileRow();
  const ULONG count = WpsCredentialCount(g_WpsCredentials);
  // Besides guarding the row, this ensures that the count is at least 1, so count - 1 below cannot
  // wrap around.
  if (row < 0 || static_cast<ULONG>(row) >= count) return;
  // Deleting the credential in use ends its connection first. Its SSID is read here, before the
  // shift puts another credential in this row.
  if (!g_bWpsRunning && g_bWscActive && row == g_nWpsCredentialIndex) {
    DisconnectWps();
    DeleteWpsNativeProfile(CredentialSsid(g_WpsCredentials.Credentials[row]));
  }
  // Closes the gap so the table stays contiguous: deleting row 0 of 3 moves 1 to 0 and 2 to 1,
  // then slot 2 is zeroed and the count becomes 2.
  for (ULONG i = static_cast<ULONG>(row); i + 1 < count; ++i) {
    g_WpsCredentials.Credentials[i] = g_WpsCredentials.Credentials[i + 1];
  }
  std::memset(&g_WpsCredentials.Credentials[count - 1], 0, sizeof(WpsCredential));
  g_WpsCredentials.Count = count - 1;
  if (g_WpsCredentials.Count == 0) std::memset(g_WpsBssid, 0, sizeof g_WpsBssid);
  SaveWpsCredentials(0);
  RefreshProfileList();
  UpdateButtons();
}

// ---- Scans ----------------------------------------------------------------------------------

LRESULT CPageWPSDlg::OnScanComplete(WPARAM, LPARAM) {
  GetDlgItem(IDC_WPS_RESCAN)->EnableWindow(TRUE);
  GetDlgItem(IDC_WPS_START_PBC)->EnableWindow(TRUE);
  // While automatic selection steps through the rows, new scan results must not reorder them under
  // g_nWpsPinApIndex.
  if (!m_bAutoRunning) RefreshApList();
  UpdateButtons();
  return 0;
}

LRESULT CPageWPSDlg::OnScanFailed(WPARAM, LPARAM) {
  GetDlgItem(IDC_WPS_RESCAN)->EnableWindow(TRUE);
  GetDlgItem(IDC_WPS_START_PBC)->EnableWindow(TRUE);
  UpdateButtons();
  return 0;
}

void CPageWPSDlg::OpenDrawerOnPane(int pane) {
  if (g_pHideDlg == NULL || g_pHideDlg->m_pMainDlg == NULL) return;
  g_pHideDlg->ShowLowerPane(pane);
  // The flag is cleared before the toggle so that it takes the drawer as closed and opens it, even
  // if it was already open on another pane.
  g_bLowerPaneOpen = 0;
  g_pHideDlg->m_pMainDlg->ToggleLowerPane();
}
