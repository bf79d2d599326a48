/*
 * Shows and changes the adapter's WMM settings: the WMM switch, power save with its four access
 * categories, and direct links to peer stations. Showing the page loads the members from the
 * registry and the driver and starts a one-second timer that copies the driver's direct-link table
 * into m_DlsRows, from which the list takes its cell texts. The switch handlers pull the controls
 * into the members, adjust texts and enabled states, then write the registry and the driver; the
 * WMM, category and direct-link ones may also leave and rejoin the network. The clicked row and
 * its MAC address live in two globals that the tear-down button reads.
 */
#include "advanced/CPageWMMDlg.h"

#include <cstdlib>
#include <cstring>

#include "advanced/BlockAckRecords.h"
#include "advanced/ControlCaptions.h"
#include "controller/AdapterPreparation.h"
#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "controller/StationConfig.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/PagePattern.h"
#include "nativewifi/CNativeWifi.h"
#include "nativewifi/CWlanConnector.h"

// -1 means no row is selected. The MAC address beside it is only meaningful while this is 0 or
// more, because SelectFocusedRow leaves the old text in place when nothing is selected.
int g_nWmmDlsSelRow = -1;
CString g_strWmmDlsSelMac;

namespace {

constexpr UINT IDT_PAGE_REFRESH = 1;
constexpr UINT kRefreshMs = 1000;
constexpr int kSetAttempts = 3;

constexpr UINT kEnabledText = 6264;
constexpr UINT kDisabledText = 6263;
constexpr UINT kConnectionLostText = 246;
constexpr UINT kInvalidMacText = 332;
constexpr UINT kGroupMacText = 333;
constexpr UINT kTimeoutRangeText = 335;
constexpr UINT kNoSelectionText = 109;
// The largest value the WORD in DlsEntry::TimeoutSeconds can hold; 65536 would be cut to 0 by the
// cast in OnDlsSetup.
constexpr unsigned long kMaxTimeout = 65535;

// Connection modes and ciphers of the Native Wifi service.
constexpr int kModeProfile = 0;
constexpr int kModeAuto = 4;
// Stands in when the connection mode cannot be read, and matches neither mode that
// ReconnectAfterChange tests for.
constexpr int kModeUnknown = 5;
constexpr int kCipherTkip = 2;
constexpr int kCipherCcmp = 4;

// The order is the octet order of the address: index i here belongs to m_edtPeer[i] and
// m_strPeer[i].
constexpr int kOctetIds[6] = {IDC_WMM_PEER_0, IDC_WMM_PEER_1, IDC_WMM_PEER_2,
                              IDC_WMM_PEER_3, IDC_WMM_PEER_4, IDC_WMM_PEER_5};
// Everything that makes sense only while both WMM and direct link are on. The direct-link check
// box itself is kept apart in kDirectLinkSwitch, since it must stay usable to switch the feature
// on.
constexpr int kDirectLinkControls[] = {IDC_WMM_DLS_LIST,      IDC_WMM_PEER_LABEL, IDC_WMM_PEER_0,       IDC_WMM_PEER_1,
                                       IDC_WMM_PEER_2,        IDC_WMM_PEER_3,     IDC_WMM_PEER_4,       IDC_WMM_PEER_5,
                                       IDC_WMM_TIMEOUT_LABEL, IDC_WMM_TIMEOUT,    IDC_WMM_TIMEOUT_UNIT, IDC_WMM_DLS_SETUP,
                                       IDC_WMM_DLS_TEAR_DOWN};
constexpr int kPowerSaveSwitch[] = {IDC_WMM_PS_ENABLE, IDC_WMM_PS_ENABLE_LABEL};
constexpr int kDirectLinkSwitch[] = {IDC_WMM_DLS_ENABLE, IDC_WMM_DLS_ENABLE_LABEL};
constexpr int kCategoryControls[] = {IDC_WMM_AC_BK, IDC_WMM_AC_BK_LABEL, IDC_WMM_AC_BE, IDC_WMM_AC_BE_LABEL,
                                     IDC_WMM_AC_VI, IDC_WMM_AC_VI_LABEL, IDC_WMM_AC_VO, IDC_WMM_AC_VO_LABEL};

constexpr ControlCaption kCaptions[] = {
    {IDC_WMM_STATUS_GROUP, 6262},    {IDC_WMM_STATE_LABEL, 0},     {IDC_WMM_STATE, 0},
    {IDC_WMM_PS_STATE_LABEL, 345},   {IDC_WMM_PS_STATE, 0},        {IDC_WMM_DLS_STATE_LABEL, 342},
    {IDC_WMM_DLS_STATE, 0},          {IDC_WMM_ENABLE, 0},          {IDC_WMM_ENABLE_LABEL, 336},
    {IDC_WMM_PS_ENABLE, 0},          {IDC_WMM_PS_ENABLE_LABEL, 340}, {IDC_WMM_AC_BK, 0},
    {IDC_WMM_AC_BK_LABEL, 0},        {IDC_WMM_AC_BE, 0},           {IDC_WMM_AC_BE_LABEL, 0},
    {IDC_WMM_AC_VI, 0},              {IDC_WMM_AC_VI_LABEL, 0},     {IDC_WMM_AC_VO, 0},
    {IDC_WMM_AC_VO_LABEL, 0},        {IDC_WMM_DLS_ENABLE, 0},      {IDC_WMM_DLS_ENABLE_LABEL, 341},
    {IDC_WMM_PEER_LABEL, 346},       {IDC_WMM_PEER_0, 0},          {IDC_WMM_PEER_1, 0},
    {IDC_WMM_PEER_2, 0},             {IDC_WMM_PEER_3, 0},          {IDC_WMM_PEER_4, 0},
    {IDC_WMM_PEER_5, 0},             {IDC_WMM_TIMEOUT_LABEL, 331}, {IDC_WMM_TIMEOUT, 0},
    {IDC_WMM_TIMEOUT_UNIT, 0},       {IDC_WMM_DLS_SETUP, 212},     {IDC_WMM_DLS_TEAR_DOWN, 338},
    {IDC_WMM_DLS_LIST, 0},
};

CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

CString EnabledText(BOOL on) { return LoadText(on ? kEnabledText : kDisabledText); }

void Tell(UINT id) { ShowMessageBox(LoadText(id)); }

// NULL until the hidden dialog exists, which callers take as nothing to reconnect. A non-NULL
// result also proves that g_pHideDlg is set, and ReconnectAfterChange depends on that.
CNativeWifi* NativeWifi() { return g_pHideDlg != NULL ? &g_pHideDlg->m_NativeWifi : NULL; }

// Sends the stored CCX control word to the driver again after the station has been made to leave
// its network. The word starts at 0, so that is what goes out if the read does not fill it.
void RestoreCcxControl() {
  DWORD word = 0;
  ReadCcx2Control(&word);
  SetCcxControlOid(1, word);
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageWMMDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_WMM_ENABLE, &CPageWMMDlg::OnWmmEnable)
  ON_BN_CLICKED(IDC_WMM_PS_ENABLE, &CPageWMMDlg::OnPowerSaveEnable)
  ON_BN_CLICKED(IDC_WMM_AC_BK, &CPageWMMDlg::OnApsdAcChanged)
  ON_BN_CLICKED(IDC_WMM_AC_BE, &CPageWMMDlg::OnApsdAcChanged)
  ON_BN_CLICKED(IDC_WMM_AC_VI, &CPageWMMDlg::OnApsdAcChanged)
  ON_BN_CLICKED(IDC_WMM_AC_VO, &CPageWMMDlg::OnApsdAcChanged)
  ON_BN_CLICKED(IDC_WMM_DLS_ENABLE, &CPageWMMDlg::OnDlsEnable)
  ON_BN_CLICKED(IDC_WMM_DLS_SETUP, &CPageWMMDlg::OnDlsSetup)
  ON_BN_CLICKED(IDC_WMM_DLS_TEAR_DOWN, &CPageWMMDlg::OnDlsTearDown)
  ON_NOTIFY(NM_CLICK, IDC_WMM_DLS_LIST, &CPageWMMDlg::OnDlsListClick)
  ON_NOTIFY(NM_DBLCLK, IDC_WMM_DLS_LIST, &CPageWMMDlg::OnDlsListDblClick)
  ON_MESSAGE(WMU_LIST_CELL_REQUEST, &CPageWMMDlg::OnListCellRequest)
END_MESSAGE_MAP()

CPageWMMDlg::CPageWMMDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CPageWMMDlg::~CPageWMMDlg() = default;

// The status texts are exchanged in both directions, so UpdateData(TRUE) overwrites their members
// with what is on screen. A handler must therefore set a new status text after UpdateData(TRUE)
// and before UpdateData(FALSE), or the change is lost.
void CPageWMMDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_WMM_ENABLE, m_chkWmm);
  DDX_Control(pDX, IDC_WMM_PS_ENABLE, m_chkPowerSave);
  DDX_Control(pDX, IDC_WMM_AC_BK, m_chkAcBk);
  DDX_Control(pDX, IDC_WMM_AC_BE, m_chkAcBe);
  DDX_Control(pDX, IDC_WMM_AC_VI, m_chkAcVi);
  DDX_Control(pDX, IDC_WMM_AC_VO, m_chkAcVo);
  DDX_Control(pDX, IDC_WMM_DLS_ENABLE, m_chkDirectLink);
  for (int i = 0; i < 6; ++i) DDX_Control(pDX, kOctetIds[i], m_edtPeer[i]);
  DDX_Control(pDX, IDC_WMM_TIMEOUT, m_edtTimeout);
  DDX_Control(pDX, IDC_WMM_DLS_SETUP, m_btnSetup);
  DDX_Control(pDX, IDC_WMM_DLS_TEAR_DOWN, m_btnTearDown);
  DDX_Control(pDX, IDC_WMM_DLS_LIST, m_lstDirectLinks);

  DDX_Check(pDX, IDC_WMM_ENABLE, m_bWmm);
  DDX_Check(pDX, IDC_WMM_PS_ENABLE, m_bPowerSave);
  DDX_Check(pDX, IDC_WMM_AC_BK, m_bAcBk);
  DDX_Check(pDX, IDC_WMM_AC_BE, m_bAcBe);
  DDX_Check(pDX, IDC_WMM_AC_VI, m_bAcVi);
  DDX_Check(pDX, IDC_WMM_AC_VO, m_bAcVo);
  DDX_Check(pDX, IDC_WMM_DLS_ENABLE, m_bDirectLink);
  DDX_Text(pDX, IDC_WMM_STATE, m_strWmmStatus);
  DDX_Text(pDX, IDC_WMM_PS_STATE, m_strPowerSaveStatus);
  DDX_Text(pDX, IDC_WMM_DLS_STATE, m_strDirectLinkStatus);
  for (int i = 0; i < 6; ++i) DDX_Text(pDX, kOctetIds[i], m_strPeer[i]);
  DDX_Text(pDX, IDC_WMM_TIMEOUT, m_strTimeout);
}

BOOL CPageWMMDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the control members; none of the calls on
  // them below may come before it.
  CDialog::OnInitDialog();
  ShowControlsWithCaptions(this, kCaptions);
  for (CButtonST* check : {&m_chkWmm, &m_chkPowerSave, &m_chkAcBk, &m_chkAcBe, &m_chkAcVi, &m_chkAcVo, &m_chkDirectLink}) {
    check->SetIconResources(IDI_CHECK_ON, IDI_CHECK_OFF);
    check->EnableFlatBorder(FALSE);
  }
  for (CShadeButtonST* button : {&m_btnSetup, &m_btnTearDown}) button->BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
  // Limits each field to two hex digits while typing. A field can still be empty or hold one
  // digit, which is why ReadPeerOctets checks the length again.
  for (CSmartEdit& octet : m_edtPeer) {
    octet.SetAcceptMask(CSmartEdit::SES_HEXADECIMAL);
    octet.SetLimitText(2);
  }
  // Five characters are enough for 65535 but also let 99999 through, so OnDlsSetup still has to
  // test the range.
  m_edtTimeout.SetLimitText(5);

  m_lstDirectLinks.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES);
  CRect rect;
  m_lstDirectLinks.GetWindowRect(&rect);
  // The columns share the list's width 3 to 7: a list 400 pixels wide gets columns of 120 and 280.
  m_lstDirectLinks.InsertColumn(0, "MAC Address", LVCFMT_CENTER, rect.Width() * 3 / 10);
  m_lstDirectLinks.InsertColumn(1, "Timeout", LVCFMT_CENTER, rect.Width() * 7 / 10);
  return TRUE;
}

LRESULT CPageWMMDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages picked out by IsPageCloseCommand end here with result 1 and do not reach CDialog's
  // own handling.
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageWMMDlg::OnPaint() { PaintPageWithRule(this); }

void CPageWMMDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  // The driver is polled only while the page is visible. Clearing m_nTimer records that no timer
  // is running, so OnDestroy does not kill it a second time.
  if (!bShow) {
    if (m_nTimer != 0) KillTimer(m_nTimer);
    m_nTimer = 0;
    return;
  }
  ReadWmmRegistry(&m_bPowerSave, &m_bDirectLink, &m_bWmm);
  ApsdFlags flags = 0;
  if (QueryApsdFlags(&flags)) {
    if (flags & kApsdAcBe) m_bAcBe = 1;
    if (flags & kApsdAcBk) m_bAcBk = 1;
    if (flags & kApsdAcVi) m_bAcVi = 1;
    if (flags & kApsdAcVo) m_bAcVo = 1;
  }
  UpdateControlStates();
  // Has to follow UpdateControlStates, which sets the short power-save text without the
  // categories.
  m_strPowerSaveStatus = PowerSaveText(TRUE);
  UpdateData(FALSE);
  m_nTimer = SetTimer(IDT_PAGE_REFRESH, kRefreshMs, NULL);
}

void CPageWMMDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != IDT_PAGE_REFRESH) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  // The timer is stopped during the driver query and started afresh afterwards, so the next second
  // counts from the end of the poll. PollDlsTable does not call UpdateData, so an address or
  // timeout being typed survives the refresh.
  KillTimer(m_nTimer);
  PollDlsTable();
  m_nTimer = SetTimer(IDT_PAGE_REFRESH, kRefreshMs, NULL);
}

void CPageWMMDlg::OnDestroy() {
  CDialog::OnDestroy();
  if (m_nTimer != 0) KillTimer(m_nTimer);
  m_nTimer = 0;
}

// ---- States ---------------------------------------------------------------------------------------

CString CPageWMMDlg::PowerSaveText(BOOL withCategories) const {
  // Builds the status text from the members alone. With categories asked for and only BE and VO
  // set, the result is the enabled text followed by ":AC_BE:AC_VO"; with power save off the
  // categories are ignored.
  if (!m_bPowerSave) return LoadText(kDisabledText);
  CString text = LoadText(kEnabledText);
  if (!withCategories) return text;
  const std::pair<BOOL, LPCSTR> categories[] = {
      {m_bAcBe, ":AC_BE"}, {m_bAcBk, ":AC_BK"}, {m_bAcVi, ":AC_VI"}, {m_bAcVo, ":AC_VO"}};
  for (const auto& [on, suffix] : categories) {
    if (on) text += suffix;
  }
  return text;
}

void CPageWMMDlg::EnableControls(const int* ids, int count, BOOL enable) {
  for (int i = 0; i < count; ++i) {
    // An id with no control on the dialog is skipped.
    if (CWnd* control = GetDlgItem(ids[i])) control->EnableWindow(enable);
  }
}

void CPageWMMDlg::EnableDirectLinkControls(BOOL enable) {
  EnableControls(kDirectLinkControls, static_cast<int>(std::size(kDirectLinkControls)), enable);
}

void CPageWMMDlg::EnablePowerSaveCategories(BOOL enable) {
  EnableControls(kCategoryControls, static_cast<int>(std::size(kCategoryControls)), enable);
}

// Derives the enabled states and the three status texts from the switch members. Categories need
// WMM and power save, and the direct-link controls need WMM and direct link. It changes only
// members for the texts, so the caller must follow with UpdateData(FALSE) to show them.
void CPageWMMDlg::UpdateControlStates() {
  const BOOL wmm = m_bWmm ? TRUE : FALSE;
  EnableControls(kPowerSaveSwitch, static_cast<int>(std::size(kPowerSaveSwitch)), wmm);
  EnableControls(kDirectLinkSwitch, static_cast<int>(std::size(kDirectLinkSwitch)), wmm);
  EnablePowerSaveCategories(wmm && m_bPowerSave);
  if (wmm) {
    m_strWmmStatus = EnabledText(TRUE);
    m_strPowerSaveStatus = PowerSaveText(FALSE);
    m_strDirectLinkStatus = EnabledText(m_bDirectLink);
  } else {
    m_strWmmStatus = m_strPowerSaveStatus = m_strDirectLinkStatus = EnabledText(FALSE);
  }
  EnableDirectLinkControls(wmm && m_bDirectLink);
}

// ---- Switches -------------------------------------------------------------------------------------

void CPageWMMDlg::OnWmmEnable() {
  UpdateData(TRUE);
  // Switching on frees only the two sub-switches. Their dependent controls stay disabled, because
  // switching off clears both sub-switches and they have to be ticked again.
  if (m_bWmm) {
    m_strWmmStatus = EnabledText(TRUE);
    EnableControls(kPowerSaveSwitch, static_cast<int>(std::size(kPowerSaveSwitch)), TRUE);
    EnableControls(kDirectLinkSwitch, static_cast<int>(std::size(kDirectLinkSwitch)), TRUE);
  } else {
    m_strWmmStatus = m_strPowerSaveStatus = m_strDirectLinkStatus = EnabledText(FALSE);
    EnableControls(kPowerSaveSwitch, static_cast<int>(std::size(kPowerSaveSwitch)), FALSE);
    EnableControls(kDirectLinkSwitch, static_cast<int>(std::size(kDirectLinkSwitch)), FALSE);
    EnablePowerSaveCategories(FALSE);
    EnableDirectLinkControls(FALSE);
    m_bDirectLink = 0;
    m_bPowerSave = 0;
    m_strTimeout = "60";
  }
  UpdateData(FALSE);

  // The word is only written back as it was read: a failed query sends no word of zeros.
  ApsdFlags flags = 0;
  // Whether the query succeeded is kept, because it is passed on as the first argument of
  // SetWmmOids and decides whether the flags word is sent.
  const BOOL read = QueryApsdFlags(&flags);
  // Switching WMM on turns nothing of power save on by itself: bit 0 stays as the driver
  // reported it, and only while power save is on.
  const ApsdFlags reportedPowerSave = flags & kApsdPowerSave;
  flags &= kApsdKeptBits;
  if (m_bWmm && m_bPowerSave) flags |= reportedPowerSave;
  if (m_bWmm) WriteWmmRegistry(FALSE, FALSE, TRUE, m_bPowerSave, m_bDirectLink, TRUE);
  else WriteWmmRegistry(TRUE, TRUE, TRUE, FALSE, FALSE, FALSE);
  SetWmmOids(read, TRUE, TRUE, flags, m_bDirectLink, m_bWmm);
  // Comes after the registry and driver writes so that the new association is made with the new
  // settings. FALSE means that WPA and WPA2 links are dropped as well.
  ReconnectAfterChange(FALSE);

  CSkylet2007Dlg* main = g_pHideDlg != NULL ? g_pHideDlg->m_pMainDlg : NULL;
  if (main != NULL && ::IsWindow(main->GetSafeHwnd()) && g_bRadioOn) {
    // Posted rather than sent, so the rescan starts only after this handler has returned to the
    // message loop.
    if (CPageSiteSurveyDlg* survey = main->GetSiteSurveyPage()) survey->PostMessage(WM_COMMAND, IDC_SURVEY_RESCAN, 0);
  }
}

void CPageWMMDlg::OnPowerSaveEnable() {
  UpdateData(TRUE);
  ApsdFlags flags = 0;
  // The word is read first so that only the power-save part changes and the category bits the
  // driver reports can be carried along when switching on.
  const BOOL read = QueryApsdFlags(&flags);
  if (m_bPowerSave) flags |= kApsdPowerSave;
  else flags &= kApsdKeptBits;
  m_strPowerSaveStatus = EnabledText(m_bPowerSave);
  EnablePowerSaveCategories(m_bPowerSave ? TRUE : FALSE);
  UpdateData(FALSE);
  // Without a successful read the word would hold nothing but this handler's own bit, so the
  // driver is left alone. The registry value is written either way.
  if (read) SetApsdFlags(flags);
  WriteWmmValue("APSDCapable", m_bPowerSave);
}

void CPageWMMDlg::OnApsdAcChanged() {
  UpdateData(TRUE);
  // The power-save bit is set without a test because the category boxes are enabled only while
  // power save is on. With BE and VI ticked the word is kApsdPowerSave, kApsdAcBe and kApsdAcVi
  // combined.
  ApsdFlags flags = kApsdPowerSave;
  if (m_bAcBe) flags |= kApsdAcBe;
  if (m_bAcBk) flags |= kApsdAcBk;
  if (m_bAcVi) flags |= kApsdAcVi;
  if (m_bAcVo) flags |= kApsdAcVo;
  m_strPowerSaveStatus = PowerSaveText(TRUE);
  UpdateData(FALSE);
  SetApsdFlags(flags);
  WriteWmmValue("APSDAC_BE", m_bAcBe);
  WriteWmmValue("APSDAC_BK", m_bAcBk);
  WriteWmmValue("APSDAC_VI", m_bAcVi);
  WriteWmmValue("APSDAC_VO", m_bAcVo);
  // The driver must have the new flags before this call, since they take effect in the association
  // it starts.
  ReassociateByOid();
  RestoreCcxControl();
  if (g_pHideDlg != NULL) g_pHideDlg->RequestScan();
}

// The categories are negotiated at association: leave and join the same network again. Only
// a station that is connected has a network to rejoin, and an empty SSID would join any.
void CPageWMMDlg::ReassociateByOid() {
  CNativeWifi* wifi = NativeWifi();
  BOOL connected = FALSE;
  if (wifi == NULL || !wifi->IsConnected(&connected) || !connected) return;
  NDIS_802_11_SSID ssid;
  std::memset(&ssid, 0, sizeof ssid);
  ULONG returned = 0;
  // The SSID is fetched before leaving, while there is still a current network to ask about. The
  // same structure is sent back below, so a length larger than its array is refused here.
  if (!QueryOid(OID_802_11_SSID_CODE, &ssid, sizeof ssid, &returned) || ssid.SsidLength == 0 ||
      ssid.SsidLength > sizeof ssid.Ssid) {
    return;
  }
  SetOid(OID_802_11_DISASSOCIATE_CODE, NULL, 0, &returned, kSetAttempts);
  SetOid(OID_802_11_SSID_CODE, &ssid, sizeof ssid, &returned, kSetAttempts);
}

void CPageWMMDlg::OnDlsEnable() {
  UpdateData(TRUE);
  m_strDirectLinkStatus = EnabledText(m_bDirectLink);
  UpdateData(FALSE);
  EnableDirectLinkControls(m_bDirectLink ? TRUE : FALSE);
  WriteWmmValue("DLSCapable", m_bDirectLink);
  // Only the direct-link setting is sent. The flags word and the WMM switch are marked as not to
  // be written, so the 0 and the last FALSE are mere fillers.
  SetWmmOids(FALSE, TRUE, FALSE, 0, m_bDirectLink, FALSE);
  ReconnectAfterChange(TRUE);
}

// Drops the current connection and, if it was made from a profile, connects with that profile
// again. In other modes the user is told that the connection is gone. Nothing happens when the
// station is not connected. With keepWpaConnections set, a link using TKIP or CCMP is left as it
// is.
void CPageWMMDlg::ReconnectAfterChange(BOOL keepWpaConnections) {
  CNativeWifi* wifi = NativeWifi();
  BOOL connected = FALSE;
  if (wifi == NULL || !wifi->IsConnected(&connected) || !connected) return;
  int mode = kModeUnknown;
  if (wifi->GetConnectionMode(&mode) != ERROR_SUCCESS) mode = kModeUnknown;
  WCHAR profileName[WLAN_MAX_NAME_LENGTH] = {};
  // 1 is the infrastructure type, used also when the query fails.
  int bssType = 1;
  NDIS_802_11_SSID ssid;
  std::memset(&ssid, 0, sizeof ssid);
  int cipher = 0;
  // These details must be read before Disconnect, because they describe the live connection. In
  // any other mode the cipher stays 0, so the test below cannot keep the link.
  if (mode == kModeProfile || mode == kModeAuto) {
    wifi->GetConnectionProfileName(profileName);
    if (wifi->GetConnectionBssType(&bssType) != ERROR_SUCCESS) bssType = 1;
    wifi->GetCurrentSsid(&ssid);
    if (wifi->GetCipherAlgorithm(&cipher) != ERROR_SUCCESS) cipher = 0;
  }
  // A WPA or WPA2 link takes the direct-link switch without a new association.
  if (keepWpaConnections && (cipher == kCipherTkip || cipher == kCipherCcmp)) return;
  wifi->Disconnect();
  if (mode == kModeProfile) {
    if (CWlanConnector* connector = wifi->Connector()) {
      // The profile name identifies the network, so the SSID and the BSSID list are passed zeroed.
      // The SSID read earlier serves only the ad hoc lookup.
      NDIS_802_11_SSID noSsid;
      std::memset(&noSsid, 0, sizeof noSsid);
      DOT11_BSSID_LIST noBssids;
      std::memset(&noBssids, 0, sizeof noBssids);
      const BOOL adhocJoinOnly = g_pHideDlg->IsAdhocSsidInBssList(ssid.SsidLength, ssid.Ssid);
      connector->Connect(profileName, NULL, static_cast<DOT11_BSS_TYPE>(bssType), noSsid,
                         static_cast<WLAN_CONNECTION_MODE>(kModeProfile), noBssids, FALSE, FALSE, adhocJoinOnly);
    }
  } else {
    Tell(kConnectionLostText);
  }
  RestoreCcxControl();
}

// ---- Direct links ---------------------------------------------------------------------------------

BOOL CPageWMMDlg::ReadPeerOctets(BYTE peer[6]) const {
  // Joins the six fields into twelve digits and a terminating zero: "00", "1A", "2B" begin the
  // string "001A2B". The function returns FALSE at the first bad field, and peer is written only
  // after all six have passed. HexDigitValue reports 255 for a character that is no hex digit.
  char digits[13] = {};
  for (int i = 0; i < 6; ++i) {
    const CString& octet = m_strPeer[i];
    if (octet.GetLength() != 2 || HexDigitValue(octet[0]) == 255 || HexDigitValue(octet[1]) == 255) return FALSE;
    digits[2 * i] = octet[0];
    digits[2 * i + 1] = octet[1];
  }
  HexToBytes(digits, peer, 6);
  return TRUE;
}

void CPageWMMDlg::OnDlsSetup() {
  UpdateData(TRUE);
  ULONG returned = 0;
  // The adapter's own address is read anew on each attempt, for the check that the peer is not
  // this station.
  QueryOid(OID_802_3_CURRENT_ADDRESS_CODE, m_OwnMac, sizeof m_OwnMac, &returned);
  BYTE peer[6] = {};
  // An octet that is not two hex digits would decode to a different address than typed.
  if (!ReadPeerOctets(peer)) {
    Tell(kInvalidMacText);
    return;
  }
  // Both addresses go through FormatMacText, so the comparison does not depend on how the user
  // typed the letters.
  const CString text = FormatMacText(peer);
  if (text == "00-00-00-00-00-00" || text == "FF-FF-FF-FF-FF-FF" || text == FormatMacText(m_OwnMac)) {
    Tell(kInvalidMacText);
    return;
  }
  // The lowest bit of the first octet marks a group address: 01 has it set and is refused, 02 does
  // not and passes. The all-FF address has it too but was already caught above with the other
  // message.
  if (peer[0] & 1) {
    Tell(kGroupMacText);
    return;
  }
  // Digits only: any other text would be sent as a timeout of 0.
  const CString& timeoutText = m_strTimeout;
  // The digit test is needed beside the range test, because strtoul stops at the first other
  // character and would read "12a" as 12. An empty field is refused too, while "0" is accepted.
  const bool digitsOnly = !timeoutText.IsEmpty() && timeoutText.SpanIncluding("0123456789") == timeoutText;
  const unsigned long timeout = std::strtoul(timeoutText, NULL, 10);
  if (!digitsOnly || timeout > kMaxTimeout) {
    Tell(kTimeoutRangeText);
    return;
  }
  DlsEntry entry{};
  entry.TimeoutSeconds = static_cast<WORD>(timeout);
  std::memcpy(entry.Peer, peer, sizeof entry.Peer);
  entry.Status = 0;
  // Valid 1 asks for a link and Valid 0, in OnDlsTearDown, ends one; both use the same OID. The
  // new link is not added to the list here. It appears once a poll finds its entry with the status
  // kDlsEstablished.
  entry.Valid = 1;
  SetOid(OID_VENDOR2_DLS_ENTRY_SET, &entry, sizeof entry, &returned, kSetAttempts);
}

void CPageWMMDlg::OnDlsTearDown() {
  if (g_nWmmDlsSelRow < 0) {
    Tell(kNoSelectionText);
    return;
  }
  DlsEntry table[kDlsTableEntries];
  std::memset(table, 0, sizeof table);
  ULONG returned = 0;
  // The table is read again and searched by MAC address, not by row number. Rows in the list count
  // established links only and are rebuilt every second, so a row number says nothing about the
  // position in the driver's table.
  if (!QueryOid(OID_VENDOR2_DLS_TABLE, table, sizeof table, &returned)) return;
  for (DlsEntry& entry : table) {
    if (entry.Valid != 1 || FormatMacText(entry.Peer) != g_strWmmDlsSelMac) continue;
    // The entry goes back as the driver gave it, with only Valid changed. If no entry matches,
    // nothing is sent.
    entry.Valid = 0;
    SetOid(OID_VENDOR2_DLS_ENTRY_SET, &entry, sizeof entry, &returned, kSetAttempts);
    return;
  }
}

void CPageWMMDlg::PollDlsTable() {
  DlsEntry table[kDlsTableEntries];
  // Zeroed entries have Valid 0, so a query that fills nothing in leaves the list empty instead of
  // showing stale links.
  std::memset(table, 0, sizeof table);
  ULONG returned = 0;
  QueryOid(OID_VENDOR2_DLS_TABLE, table, sizeof table, &returned);
  m_DlsRows.clear();
  for (const DlsEntry& entry : table) {
    if (entry.Valid != 1 || entry.Status != kDlsEstablished) continue;
    m_DlsRows.push_back({FormatMacText(entry.Peer), entry.TimeoutSeconds});
  }
  RefreshDlsList();
}

void CPageWMMDlg::RefreshDlsList() {
  // Only the row count is handed over; the texts are fetched through OnListCellRequest.
  // LVSICF_NOSCROLL keeps the scroll position, which would otherwise be disturbed at every poll.
  m_lstDirectLinks.SetItemCountEx(static_cast<int>(m_DlsRows.size()), LVSICF_NOSCROLL);
  // A timeout or address can change while the count stays the same, so the visible cells are
  // redrawn each time.
  m_lstDirectLinks.Invalidate(FALSE);
}

LRESULT CPageWMMDlg::OnListCellRequest(WPARAM wParam, LPARAM lParam) {
  auto* cell = reinterpret_cast<QuickListCell*>(lParam);
  if (wParam != IDC_WMM_DLS_LIST || cell == NULL) return 0;
  // m_DlsRows may have become shorter since the list asked for this row, so the index is checked
  // before use.
  if (cell->nItem < 0 || cell->nItem >= static_cast<int>(m_DlsRows.size())) return 0;
  const DlsRow& row = m_DlsRows[static_cast<std::size_t>(cell->nItem)];
  if (cell->nSubItem == 0) cell->strText = row.Mac;
  else if (cell->nSubItem == 1) cell->strText.Format("%d", row.Timeout);
  return 0;
}

void CPageWMMDlg::SelectFocusedRow() {
  const int row = m_lstDirectLinks.GetSelectedItem();
  // A row beyond the current rows counts as no selection, which keeps the index usable for
  // m_DlsRows directly after this call.
  g_nWmmDlsSelRow = row >= 0 && row < static_cast<int>(m_DlsRows.size()) ? row : -1;
  if (g_nWmmDlsSelRow >= 0) g_strWmmDlsSelMac = m_DlsRows[static_cast<std::size_t>(row)].Mac;
}

void CPageWMMDlg::OnDlsListClick(NMHDR*, LRESULT* pResult) {
  SelectFocusedRow();
  if (pResult != NULL) *pResult = 0;
}

void CPageWMMDlg::OnDlsListDblClick(NMHDR*, LRESULT* pResult) {
  SelectFocusedRow();
  if (pResult != NULL) *pResult = 0;
  if (g_nWmmDlsSelRow < 0) return;
  const DlsRow& row = m_DlsRows[static_cast<std::size_t>(g_nWmmDlsSelRow)];
  m_strTimeout.Format("%d", row.Timeout);
  // Each octet takes three characters with its dash, so octet i starts at 3 * i: in
  // "00-1A-2B-3C-4D-5E" octet 1 starts at 3 and is "1A". The filled-in fields can then be sent
  // again with the setup button.
  for (int i = 0; i < 6; ++i) m_strPeer[i] = row.Mac.Mid(3 * i, 2);
  UpdateData(FALSE);
}
