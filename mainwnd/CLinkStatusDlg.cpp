/*
 * Polls the wireless driver and the Windows WLAN service on a timer and turns the answers into the
 * texts, bars and throughput histograms of a link view. Showing the window resets its texts and
 * starts the timer; hiding it stops the timer. Each tick first decides whether there is a link:
 * without one, ShowNotConnected blanks the view, otherwise the helper methods fill member strings
 * that one UpdateData(FALSE) at the end sends to the controls. The helpers depend on their order,
 * because the receive rate step sets the HT state that the transmit decoding and SNR steps read,
 * and the noise bar uses the RSSI and SNR values stored just before it.
 */
#include "mainwnd/CLinkStatusDlg.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "controller/CHideDlg.h"
#include "controller/ChannelTable.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "controller/StationConfig.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/PagePattern.h"
#include "mainwnd/SurveyRows.h"
#include "platform/iphlpapi/IpHlpApi.h"

// File-wide rather than per view, so a sample pushed by one view also moves the history the other
// one scales from. OnInitDialog of either view zeroes both arrays.
double g_TxThroughputHistory[kThroughputSamples] = {0};
double g_RxThroughputHistory[kThroughputSamples] = {0};

namespace {

constexpr UINT_PTR kRefreshTimer = 1;
// ByteCountToMbps has this 2 s period built into its divisor, so the two must change together. The
// gap limit below follows by itself: 2 * 2000 + 1000 = 5000 ms.
constexpr UINT kRefreshMs = 2000;
// A sample that comes much later than the refresh period (the view was hidden, the machine
// slept) would spread the bytes of the whole gap over one period.
constexpr DWORD kLongestSampleGapMs = 2 * kRefreshMs + kRefreshMs / 2;
// COLORREF holds its bytes as 0x00BBGGRR, so 0x0000FF is pure red and 0x32E6FA is red FA, green
// E6, blue 32, a yellow.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kYellow = 0x32E6FA;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kGradientMiddle = 0xF0CAA6;
// Lies outside the -100 to 0 range that readings are clamped to, so it cannot be confused with a
// real RSSI.
constexpr LONG kAbsentAntenna = -200;
constexpr int kNoSnrMeasured = 44;
// What a reading the driver or the service does not answer shows.
constexpr LPCSTR kUnknown = "Unknown";

struct Caption {
  int id;
  UINT stringId;
};
// OnInitDialog passes each pair to ShowControlWithCaption. An id of 0 names no string: the value
// fields get their text later through DoDataExchange, and the receive separator gets its text
// right after the loop.
const Caption kCaptions[] = {
    {IDC_LINK_STATUS_LABEL, 12},       {IDC_LINK_EXTRA_INFO_LABEL, 5},      {IDC_LINK_CHANNEL_LABEL, 61},
    {IDC_LINK_AUTH_LABEL, 6249},       {IDC_LINK_ENCRYPTION_LABEL, 6250},   {IDC_LINK_NETWORK_TYPE_LABEL, 6251},
    {IDC_LINK_IP_LABEL, 56},           {IDC_LINK_MASK_LABEL, 57},           {IDC_LINK_GATEWAY_LABEL, 58},
    {IDC_LINK_TX_RATE_LABEL, 11},      {IDC_LINK_TX_THROUGHPUT_LABEL, 9},   {IDC_LINK_RX_RATE_LABEL, 11},
    {IDC_LINK_RX_THROUGHPUT_LABEL, 9}, {IDC_LINK_STATUS, 0},                {IDC_LINK_EXTRA_INFO, 0},
    {IDC_LINK_CHANNEL, 0},             {IDC_LINK_AUTH, 0},                  {IDC_LINK_ENCRYPTION, 0},
    {IDC_LINK_NETWORK_TYPE, 0},        {IDC_LINK_IP, 0},                    {IDC_LINK_MASK, 0},
    {IDC_LINK_GATEWAY, 0},             {IDC_LINK_TX_RATE, 0},               {IDC_LINK_TX_THROUGHPUT, 0},
    {IDC_LINK_RX_RATE, 0},             {IDC_LINK_RX_THROUGHPUT, 0},         {IDC_LINK_TX_SEPARATOR, 26},
    {IDC_LINK_RX_SEPARATOR, 0},        {IDC_LINK_BAR_SEPARATOR, 0},         {IDC_LINK_TX_HISTOGRAM, 0},
    {IDC_LINK_RX_HISTOGRAM, 0},        {IDC_LINK_QUALITY_BAR, 0},           {IDC_LINK_SIGNAL1_BAR, 0},
    {IDC_LINK_SIGNAL2_BAR, 0},         {IDC_LINK_SIGNAL3_BAR, 0},           {IDC_LINK_NOISE_BAR, 0},
};
const int kHtControls[] = {IDC_LINK_HT_BW_LABEL, IDC_LINK_HT_GI_LABEL,   IDC_LINK_HT_STBC_LABEL, IDC_LINK_HT_MCS_LABEL,
                           IDC_LINK_HT_SNR0_LABEL, IDC_LINK_HT_SNR1_LABEL, IDC_LINK_HT_BW,       IDC_LINK_HT_GI,
                           IDC_LINK_HT_STBC,      IDC_LINK_HT_MCS,       IDC_LINK_HT_SNR0,       IDC_LINK_HT_SNR1};
// The value half of kHtControls. These fields have no member strings; they are written directly
// with SetDlgItemText, so UpdateData does not touch them.
const int kHtValues[] = {IDC_LINK_HT_BW, IDC_LINK_HT_GI, IDC_LINK_HT_STBC, IDC_LINK_HT_MCS, IDC_LINK_HT_SNR0, IDC_LINK_HT_SNR1};

// The texts of the signal bars per antenna: percent, dBm, and the absent antenna.
struct SignalTexts {
  // The dbm string is used as a format that takes one int, while the percent and absent strings
  // are shown as they are.
  UINT percent;
  UINT dbm;
  UINT absent;
};
// Indexed by antenna in step with kRssiOids and the bar array in UpdateSignalBars; keep the three
// in the same order.
const SignalTexts kSignalTexts[3] = {{55, 6282, 400}, {327, 6283, 401}, {5276, 6284, 402}};
const ULONG kRssiOids[3] = {OID_VENDOR_RSSI_0, OID_VENDOR_RSSI_1, OID_VENDOR_RSSI_2};

// The driver's link codes and their texts (string 297 + code).
constexpr DWORD kLinkCodeCount = 11;
// The one link code that also changes the control flow: UpdateExtraInfo reports it to OnTimer,
// which then shows the view as not connected.
constexpr DWORD kHardwareRadioOff = 2;
constexpr UINT kLinkCodeTexts = 297;

// Legacy receive rates by the older chips' rate index.
const double kLegacyRates[] = {1, 2, 5.5, 11, 6, 9, 12, 18, 24, 36, 48, 54};
// CCK and OFDM rates by the MCS field of a transmit word.
const double kCckRates[] = {1, 2, 5.5, 11};
// The index is the MCS field itself, so 0 gives 6 Mb/s and 7 gives 54 Mb/s. This order differs
// from kLegacyRates, where the OFDM rates start at index 4.
const double kOfdmRates[] = {6, 9, 12, 18, 24, 36, 48, 54};

struct NamedValue {
  int value;
  LPCSTR text;
};
const NamedValue kAuthTexts[] = {{1, "Open"}, {2, "Shared"}, {3, "WPA"}, {4, "WPA-PSK"},
                                 {5, "WPA-NONE"}, {6, "WPA2"}, {7, "WPA2-PSK"}};
// WEP-40 and WEP-104 are how the service names a static WEP key it knows the size of.
const NamedValue kCipherTexts[] = {{0, "NONE"}, {1, "WEP"}, {2, "TKIP"}, {4, "AES"}, {5, "WEP"}, {0x101, "WEP"}};

// Returns NULL for a value that is not in the table, which callers use to leave the current text
// alone.
LPCSTR Lookup(const NamedValue* table, std::size_t count, int value) {
  for (std::size_t i = 0; i < count; ++i) {
    if (table[i].value == value) return table[i].text;
  }
  return NULL;
}

// An id without a string resource gives an empty text, since a failed LoadString leaves the new
// CString as it was.
CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The limits belong to the upper band: 34 is red, 35 and 69 are yellow, 70 is green. The noise bar
// does not use this, because there a high value is the bad one.
COLORREF QualityColour(int percent) { return percent < 35 ? kRed : percent < 70 ? kYellow : kGreen; }

// The returned byte count is dropped and only success is reported. Callers that ignore the result
// preset the variable with the value they want to fall back on.
BOOL QueryDword(ULONG oid, DWORD* value) {
  ULONG returned = 0;
  return QueryOid(oid, value, sizeof *value, &returned);
}

// The WLAN client object is a member of the hidden dialog, so this is NULL while that dialog does
// not exist. Callers must test it.
CNativeWifi* NativeWifi() { return g_pHideDlg != NULL ? &g_pHideDlg->m_NativeWifi : NULL; }

}  // namespace

// Bits per second over 2 s is bytes * 8 / 2, and dividing by 1,000,000 leaves bytes / 250,000. A
// step of 500,000 bytes gives 2.0 Mb/s. The unsigned subtraction stays right across a wrap: from
// 0xFFFFFF00 to 0x00000100 is 512 bytes.
double ByteCountToMbps(DWORD previous, DWORD current) {
  const DWORD bytes = current - previous;
  return bytes / 250.0 / 1000.0;
}

BEGIN_MESSAGE_MAP(CLinkStatusDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CLinkStatusDlg::CLinkStatusDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CLinkStatusDlg::~CLinkStatusDlg() = default;

// Runs in both directions. The first pass, from CDialog::OnInitDialog, attaches the control
// members, so the bars and histograms can be used only after that; later passes just move the text
// members.
void CLinkStatusDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LINK_TX_HISTOGRAM, m_TxHistogram);
  DDX_Control(pDX, IDC_LINK_RX_HISTOGRAM, m_RxHistogram);
  DDX_Control(pDX, IDC_LINK_QUALITY_BAR, m_LinkQualityBar);
  DDX_Control(pDX, IDC_LINK_SIGNAL1_BAR, m_Signal1Bar);
  DDX_Control(pDX, IDC_LINK_SIGNAL2_BAR, m_Signal2Bar);
  DDX_Control(pDX, IDC_LINK_SIGNAL3_BAR, m_Signal3Bar);
  DDX_Control(pDX, IDC_LINK_NOISE_BAR, m_NoiseBar);
  DDX_Control(pDX, IDC_LINK_TX_SEPARATOR, m_TxSeparator);
  DDX_Control(pDX, IDC_LINK_RX_SEPARATOR, m_RxSeparator);
  DDX_Control(pDX, IDC_LINK_BAR_SEPARATOR, m_BarSeparator);
  DDX_Text(pDX, IDC_LINK_STATUS, m_strStatus);
  DDX_Text(pDX, IDC_LINK_EXTRA_INFO, m_strExtraInfo);
  DDX_Text(pDX, IDC_LINK_CHANNEL, m_strChannel);
  DDX_Text(pDX, IDC_LINK_AUTH, m_strAuth);
  DDX_Text(pDX, IDC_LINK_ENCRYPTION, m_strEncryption);
  DDX_Text(pDX, IDC_LINK_NETWORK_TYPE, m_strNetworkType);
  DDX_Text(pDX, IDC_LINK_IP, m_strIpAddress);
  DDX_Text(pDX, IDC_LINK_MASK, m_strIpMask);
  DDX_Text(pDX, IDC_LINK_GATEWAY, m_strGateway);
  DDX_Text(pDX, IDC_LINK_TX_RATE, m_strTxRate);
  DDX_Text(pDX, IDC_LINK_TX_THROUGHPUT, m_strTxThroughput);
  DDX_Text(pDX, IDC_LINK_RX_RATE, m_strRxRate);
  DDX_Text(pDX, IDC_LINK_RX_THROUGHPUT, m_strRxThroughput);
}

BOOL CLinkStatusDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const Caption& c : kCaptions) ShowControlWithCaption(this, GetDlgItem(c.id), c.stringId);
  SetDlgItemText(IDC_LINK_RX_SEPARATOR, "Receive");

  LOGFONTA lf = {};
  // A positive height asks for the cell height in pixels, not the character height.
  lf.lfHeight = 16;
  strcpy(lf.lfFaceName, "Trebuchet MS");
  // The font is a member because SetFont does not take it over: the bars keep using the handle, so
  // it has to live as long as they do.
  m_BarFont.CreateFontIndirect(&lf);
  struct BarSetup {
    CProgressCtrlX* bar;
    UINT text;
  };
  const BarSetup bars[] = {{&m_LinkQualityBar, 6}, {&m_Signal1Bar, 55}, {&m_Signal2Bar, 327},
                           {&m_Signal3Bar, 5276},  {&m_NoiseBar, 251}};
  for (const BarSetup& b : bars) {
    b.bar->SetGradientColors(kGreen, kGradientMiddle, kGreen);
    b.bar->SetAnimation(55);
    b.bar->SetTextFormat(LoadText(b.text));
    b.bar->SetFont(&m_BarFont);
    b.bar->SetRange(0, 100);
    b.bar->SetPos(0);
  }

  ULONG returned = 0;
  // This address is the key by which UpdateIpAddresses later finds the adapter, and it is read
  // just once per dialog creation.
  QueryOid(OID_802_3_CURRENT_ADDRESS_CODE, m_OwnMac, sizeof m_OwnMac, &returned);

  for (CDunelStaticHistogram* h : {&m_TxHistogram, &m_RxHistogram}) {
    h->SetLabelWidth(50);
    h->SetLabelCount(2);
    h->m_strLabels[0] = "Max";
    h->m_strLabels[1] = FormatThroughput(0);
  }
  m_TxHistogram.m_crBar = RGB(0, 255, 0);
  m_RxHistogram.m_crBar = RGB(255, 255, 0);
  std::fill(std::begin(g_TxThroughputHistory), std::end(g_TxThroughputHistory), 0.0);
  std::fill(std::begin(g_RxThroughputHistory), std::end(g_RxThroughputHistory), 0.0);
  return TRUE;
}

LRESULT CLinkStatusDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A message recognised as a page close command is answered here with 1 and never reaches
  // CDialog.
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CLinkStatusDlg::OnPaint() { PaintPageWithRule(this); }

void CLinkStatusDlg::OnDestroy() {
  if (m_nTimer != 0) KillTimer(kRefreshTimer);
  m_nTimer = 0;
  CDialog::OnDestroy();
}

// Hiding stops the polling, so a hidden view costs no driver queries and adds no samples. Showing
// starts from blank texts and the first readings appear one timer period later. The byte counters
// are kept; if the pause was longer than 5000 ms, UpdateThroughput discards the first difference.
void CLinkStatusDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow) {
    KillTimer(kRefreshTimer);
    m_nTimer = 0;
    return;
  }
  // Done before the timer starts, so the table is set up by the time DecodeTransmitWord looks up
  // an HT rate on a tick.
  m_HtTable.Init();
  for (CString* text : {&m_strStatus, &m_strExtraInfo, &m_strChannel, &m_strAuth, &m_strEncryption, &m_strNetworkType,
                        &m_strIpAddress, &m_strIpMask, &m_strGateway, &m_strTxRate, &m_strTxThroughput, &m_strRxRate,
                        &m_strRxThroughput, &m_strSpare1, &m_strSpare2}) {
    text->Empty();
  }
  // Only this view's maxima and drawing are reset. The shared histories stay, so the next push
  // computes the maximum from the older samples as well.
  m_dTxMax = m_dRxMax = 0;
  for (CDunelStaticHistogram* h : {&m_TxHistogram, &m_RxHistogram}) {
    h->m_strLabels[1] = "0.000 Mbps";
    h->Clear();
  }
  LayoutSignalBars();
  HideHtRows();
  UpdateData(FALSE);
  m_nTimer = SetTimer(kRefreshTimer, kRefreshMs, NULL);
}

void CLinkStatusDlg::LayoutSignalBars() {
  DWORD value = 0;
  // An antenna counts as present when the driver answers its RSSI query; the value itself is not
  // used here.
  m_bAntenna2 = QueryDword(OID_VENDOR_RSSI_1, &value) ? 1 : 0;
  m_bAntenna3 = QueryDword(OID_VENDOR_RSSI_2, &value) ? 1 : 0;
  auto place = [this](CWnd& bar, int placeId) {
    CtrlPlacement p = GetCtrlPlacement(this, placeId);
    bar.MoveWindow(p.x, p.y, p.width, p.height, TRUE);
  };
  m_Signal2Bar.ShowWindow(m_bAntenna2 ? SW_SHOW : SW_HIDE);
  m_Signal3Bar.ShowWindow(m_bAntenna2 && m_bAntenna3 ? SW_SHOW : SW_HIDE);
  // The noise bar moves up into the first free slot, so no hole is left between the bars. With
  // three antennas it stays where the dialog template put it.
  if (!m_bAntenna2) {
    place(m_NoiseBar, IDC_LINK_SIGNAL2_BAR);
  } else if (!m_bAntenna3) {
    place(m_NoiseBar, IDC_LINK_SIGNAL3_BAR);
  }
}

void CLinkStatusDlg::HideHtRows() {
  for (int id : kHtControls) {
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
  }
}

void CLinkStatusDlg::SetHtValues(LPCSTR value) {
  for (int id : kHtValues) SetDlgItemText(id, value);
}

void CLinkStatusDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kRefreshTimer) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  // Brings the members in line with the controls first, since some steps leave a member unchanged
  // and the final UpdateData(FALSE) then writes that same text back.
  UpdateData(TRUE);
  BOOL hardwareOff = FALSE;
  UpdateExtraInfo(&hardwareOff);
  const BOOL legacy = IsLegacyTxMode();

  CNativeWifi* wifi = NativeWifi();
  BOOL connected = FALSE;
  const BOOL queried = wifi != NULL && wifi->IsConnected(&connected);
  // Keeps two cases apart for the status text: the service could not be asked, or the hardware
  // radio is off. The latter wins even when the service reports a connection.
  if (!queried || hardwareOff) {
    ShowNotConnected(legacy, queried, hardwareOff);
    return;
  }
  // The BSSID, SSID, network type and security all come from one read of the connection.
  WLAN_CONNECTION_ATTRIBUTES connection;
  BYTE bssid[6] = {0};
  static const BYTE kNoBssid[6] = {0};
  // The attributes are filled only when this is true, and the test below returns before anything
  // reads them otherwise.
  const BOOL read = connected && wifi->QueryConnection(&connection) == ERROR_SUCCESS;
  if (read) CNativeWifi::BssidOf(connection, bssid);
  // An all-zero BSSID means there is no access point to show, even though the service reported a
  // connection. The service did answer, hence TRUE for queryOk.
  if (!read || memcmp(bssid, kNoBssid, sizeof kNoBssid) == 0) {
    ShowNotConnected(legacy, TRUE, FALSE);
    return;
  }

  NDIS_802_11_SSID ssid = {};
  CNativeWifi::SsidOf(connection, &ssid);
  // An SSID is a counted byte array without a terminating zero, so the length is passed explicitly
  // and limited to the size of the array.
  const CString ssidText(reinterpret_cast<const char*>(ssid.Ssid),
                         static_cast<int>(std::min<ULONG>(ssid.SsidLength, sizeof ssid.Ssid)));
  const CString txPower = FormatTxPower();
  FormatStatus(ssidText, bssid);
  UpdateNetworkTexts(connection);
  UpdateIpAddresses();
  UpdateRxRate(legacy);

  LinkRecord record = {};
  ULONG returned = 0;
  // Chips outside the 802.11n family get the short form, which ends before CentralChannel: four
  // DWORDs, 16 bytes instead of 20. The record was zeroed, so the field left out reads as 0.
  const ULONG recordSize = g_b11nFamily ? sizeof(LinkRecord) : offsetof(LinkRecord, CentralChannel);
  const BOOL recordRead = QueryOid(OID_VENDOR_LINK_INFO, &record, recordSize, &returned);
  FormatChannel();
  if (recordRead) {
    // The 802.11n chips take the rate from the transmit word, which needs m_nLastTxMode as
    // UpdateRxRate has just set it. The others use the record's 500 kb/s units: 108 * 0.5 = 54.0
    // Mb/s.
    const double txRate = g_b11nFamily ? DecodeTransmitWord(OID_VENDOR_LINK_VALUE_21) : record.TxRate * 0.5;
    if (txRate < 0) {
      m_strTxRate = kUnknown;
    } else {
      m_strTxRate.Format("%.1f Mbps", txRate);
    }
    // Must follow FormatChannel, which replaces the channel text that this one extends.
    AppendCentralChannel(record);
    UpdateThroughput(record);
    // Cleared only after UpdateThroughput has seen it, so the first record just stores the
    // counters and gives no rate.
    m_bFirstSample = FALSE;
    UpdateLinkQuality(record.Quality);
  }
  UpdateSignalBars();
  UpdateSnr();
  UpdateNoiseBar();
  if (g_bWepError) {
    CString error;
    error.Format(" -- %s ", static_cast<LPCSTR>(LoadText(311)));
    m_strExtraInfo += error;
  }
  CString power;
  // Appended last, after the link code text and a possible WEP error, because UpdateExtraInfo has
  // emptied the field at the start of the tick.
  power.Format(" [TxPower:%s]", static_cast<LPCSTR>(txPower));
  m_strExtraInfo += power;
  UpdateData(FALSE);
}

void CLinkStatusDlg::UpdateExtraInfo(BOOL* hardwareOff) {
  DWORD code = 0;
  m_strExtraInfo.Empty();
  // A failed query or a code from 11 up leaves the text empty. Code 2, for example, loads string
  // 299. The flag is only ever set, never cleared, so the caller must pass it in as FALSE.
  if (!QueryDword(OID_VENDOR_LINK_STATE, &code) || code >= kLinkCodeCount) return;
  m_strExtraInfo = LoadText(kLinkCodeTexts + code);
  if (code == kHardwareRadioOff) *hardwareOff = TRUE;
}

BOOL CLinkStatusDlg::IsLegacyTxMode() {
  DWORD word = 0;
  QueryDword(OID_VENDOR_LINK_VALUE_21, &word);
  // The top two bits of the 16-bit word hold the mode: 0 and 1 are the CCK and OFDM modes, 2 and 3
  // are HT. The word starts as 0, so the default is legacy.
  return ((word & 0xFFFF) >> 14) < 2;
}

CString CLinkStatusDlg::FormatTxPower() {
  DWORD power = 0;
  if (!QueryDword(OID_VENDOR_TX_POWER, &power)) return kUnknown;
  const int value = static_cast<int>(power);
  CString text;
  // The DWORD is read as signed, so 0xFFFFFFFF is -1 and shows as full power. Values from 0 to 6
  // show as "Lowest", anything else as its own number, such as "50%".
  if (value == 100 || value == -1) {
    text = "100%";
  } else if (value >= 0 && value <= 6) {
    text = "Lowest";
  } else {
    text.Format("%d%%", value);
  }
  return text;
}

void CLinkStatusDlg::FormatStatus(const CString& ssid, const BYTE bssid[6]) {
  BYTE address[4] = {0};
  ULONG returned = 0;
  const BOOL read = QueryOid(OID_VENDOR2_LINK_VALUE_1F, address, sizeof address, &returned);
  // Four zero bytes count as no address, and the bracketed part is then left out.
  const BOOL any = address[0] || address[1] || address[2] || address[3];
  if (read && any) {
    m_strStatus.Format("%s <--> %02X-%02X-%02X-%02X-%02X-%02X [%d.%d.%d.%d]", static_cast<LPCSTR>(ssid), bssid[0],
                       bssid[1], bssid[2], bssid[3], bssid[4], bssid[5], address[0], address[1], address[2], address[3]);
  } else {
    m_strStatus.Format("%s <--> %02X-%02X-%02X-%02X-%02X-%02X", static_cast<LPCSTR>(ssid), bssid[0], bssid[1],
                       bssid[2], bssid[3], bssid[4], bssid[5]);
  }
  g_strLinkStatusSsid = ssid;
}

// A value without a known text leaves the member as it is, so the view goes on showing what it
// showed before.
void CLinkStatusDlg::UpdateNetworkTexts(const WLAN_CONNECTION_ATTRIBUTES& connection) {
  const int bssType = connection.wlanAssociationAttributes.dot11BssType;
  if (bssType == 1 || bssType == 3) {
    m_strNetworkType = "Infrastructure";
  } else if (bssType == 2) {
    m_strNetworkType = "IBSS";
  }
  const int auth = connection.wlanSecurityAttributes.dot11AuthAlgorithm;
  if (LPCSTR text = Lookup(kAuthTexts, std::size(kAuthTexts), auth)) m_strAuth = text;
  const int cipher = connection.wlanSecurityAttributes.dot11CipherAlgorithm;
  if (LPCSTR text = Lookup(kCipherTexts, std::size(kCipherTexts), cipher)) m_strEncryption = text;
}

void CLinkStatusDlg::UpdateIpAddresses() {
  m_strIpAddress.Empty();
  m_strIpMask.Empty();
  m_strGateway.Empty();
  ULONG size = 0;
  // The first call has no buffer and only asks for the size, which it signals with
  // ERROR_BUFFER_OVERFLOW. Any other answer, such as no adapters, leaves the three fields empty.
  if (GetAdaptersInfo(NULL, &size) != ERROR_BUFFER_OVERFLOW || size == 0) return;
  std::vector<BYTE> buffer(size);
  IP_ADAPTER_INFO* adapters = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data());
  if (GetAdaptersInfo(adapters, &size) != ERROR_SUCCESS) return;
  for (const IP_ADAPTER_INFO* a = adapters; a != NULL; a = a->Next) {
    // Matched by MAC address, as a machine can have several adapters. Only the first address and
    // gateway of the match are shown.
    if (a->AddressLength != sizeof m_OwnMac || memcmp(a->Address, m_OwnMac, sizeof m_OwnMac) != 0) continue;
    m_strIpAddress = a->IpAddressList.IpAddress.String;
    m_strIpMask = a->IpAddressList.IpMask.String;
    m_strGateway = a->GatewayList.IpAddress.String;
    break;
  }
}

void CLinkStatusDlg::UpdateRxRate(BOOL legacy) {
  double rate = -1;
  if (g_b11nFamily) {
    // m_nLastTxMode is 0 on an HT link and 1 on a legacy one. The HT fields are set to "n/a" only
    // on the change from HT to legacy, not on every tick.
    if (!legacy) {
      m_nLastTxMode = 0;
    } else if (m_nLastTxMode == 0) {
      m_nLastTxMode = 1;
      SetHtValues("n/a");
    }
    rate = DecodeTransmitWord(OID_VENDOR_LINK_VALUE_0E);
  } else {
    DWORD index = 0;
    // An index past the end of the table is shown as 1 Mb/s.
    if (QueryDword(OID_VENDOR_LINK_VALUE_0E, &index)) rate = index < std::size(kLegacyRates) ? kLegacyRates[index] : 1;
  }
  if (rate < 0) {
    m_strRxRate = kUnknown;
  } else {
    m_strRxRate.Format("%.1f Mbps", rate);
  }
}

// -1 when the word cannot be read.
double CLinkStatusDlg::DecodeTransmitWord(ULONG oid) {
  DWORD value = 0;
  if (!QueryDword(oid, &value)) return -1;
  // Bits 0-6 hold the MCS, bit 7 the 40 MHz width, bit 8 the short guard interval, bits 9-10 STBC
  // and bits 14-15 the mode. So 0x4007 is mode 1 with MCS 7, 54 Mb/s, and 0x808F is HT, 40 MHz,
  // long interval, MCS 15.
  const WORD word = static_cast<WORD>(value & 0xFFFF);
  const int mcs = word & 0x7F;
  const BOOL wide = (word >> 7) & 1;
  const BOOL shortGi = (word >> 8) & 1;
  double rate = 0;
  switch (word >> 14) {
    case 0:
      // MCS 8 to 11 repeat the four CCK rates, so 10 gives 5.5 Mb/s like 2. Other values leave the
      // rate at 0, which is shown as a number and not as unknown.
      if (mcs <= 3) {
        rate = kCckRates[mcs];
      } else if (mcs >= 8 && mcs <= 11) {
        rate = kCckRates[mcs - 8];
      }
      break;
    case 1:
      if (mcs <= 7) rate = kOfdmRates[mcs];
      break;
    default:
      if (!m_HtTable.GetHTRate(wide, shortGi, mcs, rate)) rate = 0;
      break;
  }
  // Only the transmit word fills the HT fields; otherwise decoding the receive word would
  // overwrite them.
  if (oid == OID_VENDOR_LINK_VALUE_21 && m_nLastTxMode == 0) UpdateHtRows(word);
  return rate;
}

void CLinkStatusDlg::UpdateHtRows(WORD word) {
  SetDlgItemText(IDC_LINK_HT_BW, (word >> 7) & 1 ? "40" : "20");
  SetDlgItemText(IDC_LINK_HT_GI, (word >> 8) & 1 ? "short" : "long");
  SetDlgItemText(IDC_LINK_HT_STBC, (word >> 9) & 3 ? "used" : "none");
  CString mcs;
  mcs.Format("%d", word & 0x7F);
  SetDlgItemText(IDC_LINK_HT_MCS, mcs);
}

void CLinkStatusDlg::FormatChannel() {
  ULONG channel = 0;
  CNativeWifi* wifi = NativeWifi();
  if (wifi == NULL || wifi->GetChannel(&channel) != ERROR_SUCCESS) {
    m_strChannel.Empty();
    return;
  }
  // Stays 0 when the channel is not in the table, and is passed on to the text in that case too.
  int mhz = 0;
  for (int i = 0; i < g_nChannelFreqCount; ++i) {
    if (g_ChannelFreqTable[i].nChannel == static_cast<int>(channel)) {
      mhz = static_cast<int>(g_ChannelFreqTable[i].uFreqKHz / 1000);
      break;
    }
  }
  m_strChannel = ChannelAndFrequencyText(static_cast<int>(channel), mhz);
}

void CLinkStatusDlg::AppendCentralChannel(const LinkRecord& record) {
  if (!g_b11nFamily) return;
  if ((g_nChipFamily == 7 || g_nChipFamily == 8) && g_nWirelessMode < 5) return;
  if (g_pHideDlg == NULL || g_pHideDlg->m_pMainDlg == NULL) return;
  CPageSiteSurveyDlg* survey = g_pHideDlg->m_pMainDlg->GetSiteSurveyPage();
  if (survey == NULL) return;
  for (const SurveyRow& row : survey->Rows()) {
    // Only the first connected row decides, whether or not it is an HT network; the loop ends
    // there.
    if (row.Connected != 1) continue;
    if (row.Ht == 1 && !m_strChannel.IsEmpty()) {
      CString central;
      central.Format(" : %d", static_cast<int>(record.CentralChannel));
      m_strChannel += "; " + LoadText(4282) + central;
    }
    break;
  }
}

CString CLinkStatusDlg::FormatThroughput(double mbps) {
  CString text;
  if (mbps >= 1) {
    text.Format("%.3f Mbps", mbps);
  } else {
    text.Format("%.3f Kbps", mbps * 1000);
  }
  return text;
}

void CLinkStatusDlg::PushThroughput(double txMbps, double rxMbps) {
  struct Direction {
    double* history;
    double* maximum;
    CDunelStaticHistogram* histogram;
    double rate;
    CString* text;
  };
  const Direction directions[] = {{g_TxThroughputHistory, &m_dTxMax, &m_TxHistogram, txMbps, &m_strTxThroughput},
                                  {g_RxThroughputHistory, &m_dRxMax, &m_RxHistogram, rxMbps, &m_strRxThroughput}};
  for (const Direction& d : directions) {
    if (d.text != NULL) *d.text = FormatThroughput(d.rate);
    // Drops the oldest sample by moving the rest down one place, which frees the last slot for the
    // new one. Copying forwards is right for this overlap, as the target lies before the source.
    std::copy(d.history + 1, d.history + kThroughputSamples, d.history);
    d.history[kThroughputSamples - 1] = d.rate;
    *d.maximum = *std::max_element(d.history, d.history + kThroughputSamples);
    // The scale is the largest of the 29 kept samples, so it shrinks again once a peak has moved
    // out. It is set before AddValue so that the new bar is added under the new scale.
    d.histogram->SetFullScale(*d.maximum);
    d.histogram->m_strLabels[1] = FormatThroughput(*d.maximum);
    d.histogram->AddValue(d.rate);
  }
}

void CLinkStatusDlg::UpdateThroughput(const LinkRecord& record) {
  const DWORD now = GetTickCount();
  const DWORD gap = now - m_dwLastSampleTick;
  m_dwLastSampleTick = now;
  // The counters wrap at 32 bits, which the unsigned difference absorbs; a counter that went
  // back by more than a wrap could explain was reset, and a sample long after the last one
  // would spread a gap's bytes over one period: both start the measurement again.
  const DWORD previousTx = m_dwPrevTxBytes;
  const DWORD previousRx = m_dwPrevRxBytes;
  // Stored before the checks below, so a rejected sample still becomes the base for the next one.
  m_dwPrevTxBytes = record.TxBytes;
  m_dwPrevRxBytes = record.RxBytes;
  // A counter falling from 1000 to 0 gives a difference of 4,294,966,296, above half the range,
  // and counts as a reset. A genuine wrap gives a small difference and passes.
  const BOOL reset = record.TxBytes - previousTx > 0x80000000u || record.RxBytes - previousRx > 0x80000000u;
  if (m_bFirstSample || reset || gap > kLongestSampleGapMs) return;
  PushThroughput(ByteCountToMbps(previousTx, record.TxBytes), ByteCountToMbps(previousRx, record.RxBytes));
}

void CLinkStatusDlg::UpdateLinkQuality(DWORD raw) {
  // A raw value of 50 gives 70, and from 75 up the result is 100. It is then averaged with the
  // previous figure and rounded: 70 after 61 gives 66. The result is at least 10, so a previous
  // value of 0 can only mean there was none yet.
  int q = std::min(100, static_cast<int>(raw * 1.2 + 10));
  if (m_nPrevLinkQuality != 0) q = static_cast<int>((q + m_nPrevLinkQuality) * 0.5 + 0.5);
  m_nPrevLinkQuality = q;
  SetBar(m_LinkQualityBar, q, QualityColour(q), LoadText(6));
}

void CLinkStatusDlg::SetBar(CProgressCtrlX& bar, int percent, COLORREF colour, const CString& text) {
  bar.SetGradientColors(colour, kGradientMiddle, colour);
  bar.SetTextFormat(text);
  bar.SetPos(percent);
}

void CLinkStatusDlg::UpdateSignalBars() {
  CProgressCtrlX* bars[3] = {&m_Signal1Bar, &m_Signal2Bar, &m_Signal3Bar};
  for (int i = 0; i < 3; ++i) {
    // Preset to the absent marker, so an antenna whose query gives no value takes the branch
    // without a signal.
    DWORD value = static_cast<DWORD>(kAbsentAntenna);
    QueryDword(kRssiOids[i], &value);
    LONG rssi = static_cast<LONG>(value);
    // A reading outside what a receiver can report is clamped, never wrapped into a strong
    // signal.
    if (rssi != kAbsentAntenna) rssi = std::clamp<LONG>(rssi, -100, 0);
    // Kept with the absent marker intact, because UpdateNoiseBar searches these values for the
    // strongest antenna.
    m_Rssi[i] = rssi;
    if (rssi == kAbsentAntenna) {
      bars[i]->SetTextFormat(LoadText(kSignalTexts[i].absent));
      bars[i]->SetPos(0);
      continue;
    }
    int percent = std::min(100, RssiToPercent(static_cast<int>(rssi)));
    // Only the first antenna's bar is smoothed, by averaging with its last percentage. The dBm
    // text still shows the current reading.
    if (i == 0) {
      if (m_nPrevSignal1 != 0) percent = static_cast<int>((percent + m_nPrevSignal1) * 0.5 + 0.5);
      m_nPrevSignal1 = percent;
    }
    CString text;
    if (g_bShowDbm) {
      text.Format(LoadText(kSignalTexts[i].dbm), static_cast<int>(rssi));
    } else {
      text = LoadText(kSignalTexts[i].percent);
    }
    SetBar(*bars[i], percent, QualityColour(percent), text);
  }
}

void CLinkStatusDlg::UpdateSnr() {
  const ULONG oids[2] = {OID_VENDOR_LINK_VALUE_23, OID_VENDOR_LINK_VALUE_24};
  const int controls[2] = {IDC_LINK_HT_SNR0, IDC_LINK_HT_SNR1};
  for (int i = 0; i < 2; ++i) {
    // The noise figure works from the value read, the driver's "not measured" 44 included;
    // only the text says that it is not a measurement.
    DWORD value = 0;
    m_bSnrRead[i] = QueryDword(oids[i], &value);
    m_Snr[i] = m_bSnrRead[i] ? static_cast<int>(value) : 0;
    if (!m_bSnrRead[i] || m_Snr[i] == kNoSnrMeasured) {
      // On a legacy link a measured value is not written at all, so the field keeps the text it
      // already had.
      SetDlgItemText(controls[i], "n/a");
    } else if (m_nLastTxMode == 0) {
      CString text;
      text.Format("%d", m_Snr[i]);
      SetDlgItemText(controls[i], text);
    }
  }
}

void CLinkStatusDlg::UpdateNoiseBar() {
  int dbm = 0;
  if (g_b11nFamily) {
    LONG strongest = kAbsentAntenna;
    for (LONG r : m_Rssi) strongest = std::max(strongest, r);
    const int weakerSnr = std::min(m_Snr[0], m_Snr[1]);
    // From -70 dBm up the noise is taken as a fixed -92. Below that it is the signal less the
    // smaller SNR: -75 with 20 and 25 gives -95.
    dbm = strongest >= -70 ? -92 : static_cast<int>(strongest) - weakerSnr;
  } else {
    DWORD value = 0;
    QueryDword(OID_VENDOR_LINK_VALUE_0A, &value);
    dbm = static_cast<int>(value) - 143;
  }
  // Maps -100 to -70 dBm onto 0 to 100 percent in integer arithmetic: -92 gives 26 and -95 gives
  // 16. Values above 100 are capped and keep the red set below.
  int percent = (dbm + 100) * 10 / 3;
  COLORREF colour = kRed;
  if (percent > 100) {
    percent = 100;
  } else {
    if (percent < 0) percent = 0;
    // The colours run opposite to QualityColour, since more noise is worse.
    colour = percent < 35 ? kGreen : percent < 70 ? kYellow : kRed;
  }
  CString text;
  if (g_bShowDbm) {
    text.Format(LoadText(370), dbm);
  } else {
    text = LoadText(251);
  }
  SetBar(m_NoiseBar, percent, colour, text);
}

void CLinkStatusDlg::ShowNotConnected(BOOL legacy, BOOL queryOk, BOOL hardwareOff) {
  // Radio off in hardware comes first, then what the service said, and last the case where it
  // could not be asked. There a missing interface has a text of its own.
  if (hardwareOff) {
    m_strStatus = LoadText(105);
  } else if (queryOk) {
    m_strStatus = LoadText(g_bRadioOn ? 104 : 105);
  } else {
    CNativeWifi* wifi = NativeWifi();
    m_strStatus = wifi != NULL && !wifi->IsInterfaceFound() ? CString("AutoConfig service is disable") : LoadText(176);
  }
  for (CString* text : {&m_strExtraInfo, &m_strChannel, &m_strAuth, &m_strEncryption, &m_strNetworkType, &m_strIpAddress,
                        &m_strIpMask, &m_strGateway, &m_strTxRate, &m_strTxThroughput, &m_strRxRate, &m_strRxThroughput}) {
    text->Empty();
  }
  for (CProgressCtrlX* bar : {&m_LinkQualityBar, &m_Signal1Bar, &m_Signal2Bar, &m_Signal3Bar, &m_NoiseBar}) bar->SetPos(0);
  if (legacy != m_nLastTxMode || !legacy) SetHtValues("n/a");
  // The tray menu names the network of the link only while there is one.
  g_strLinkStatusSsid.Empty();
  // Zeros keep the histograms moving while there is no link. The call also writes "0.000 Kbps"
  // into both texts, which is why they are emptied again after it.
  PushThroughput(0, 0);
  m_strTxThroughput.Empty();
  m_strRxThroughput.Empty();
  UpdateData(FALSE);
}
