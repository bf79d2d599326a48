/*
 * Presents one scan entry as readable text and a coloured signal bar. Fill does the work: it turns
 * the entry's raw fields into the member strings, using FormatChannel and FormatRates, sets the
 * bar directly and finally copies the strings to the controls. It needs the dialog's window to
 * exist, because the bar is attached and set up in OnInitDialog. The two formatting methods are
 * static and can be used without a page.
 */
#include "mainwnd/CPageGeneralDlg.h"

#include <cmath>
#include <cstring>

#include "controller/DialogHelpers.h"
#include "mainwnd/PagePattern.h"
#include "mainwnd/SurveyRows.h"

namespace {

struct Caption {
  int id;
  UINT stringId;
};
const Caption kCaptions[] = {
    {IDC_APG_SSID_LABEL, 16},       {IDC_APG_MAC_LABEL, 346},           {IDC_APG_AUTH_LABEL, 21},
    {IDC_APG_ENCRYPTION_LABEL, 20}, {IDC_APG_CHANNEL_LABEL, 19},        {IDC_APG_NETWORK_TYPE_LABEL, 6251},
    {IDC_APG_BEACON_LABEL, 6254},   {IDC_APG_RATES_GROUP, 6255},        {IDC_APG_SSID, 0},
    {IDC_APG_MAC, 0},               {IDC_APG_AUTH, 0},                  {IDC_APG_ENCRYPTION, 0},
    {IDC_APG_CHANNEL, 0},           {IDC_APG_NETWORK_TYPE, 0},          {IDC_APG_BEACON, 0},
    {IDC_APG_SIGNAL_BAR, 0},        {IDC_APG_RATES, 0},
};

constexpr COLORREF kGradientMiddle = 0xF0CAA6;

// COLORREF values read blue, green, red from the high byte down: up to 34 the bar is red, from 35
// to 69 yellow, from 70 green.
COLORREF SignalColour(int percent) { return percent < 35 ? 0x0000FF : percent < 70 ? 0x32E6FA : 0x00FF00; }

}  // namespace

BEGIN_MESSAGE_MAP(CPageGeneralDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPageGeneralDlg::CPageGeneralDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageGeneralDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_APG_SIGNAL_BAR, m_SignalBar);
  DDX_Text(pDX, IDC_APG_SSID, m_strSsid);
  DDX_Text(pDX, IDC_APG_MAC, m_strMac);
  DDX_Text(pDX, IDC_APG_AUTH, m_strAuth);
  DDX_Text(pDX, IDC_APG_ENCRYPTION, m_strEncryption);
  DDX_Text(pDX, IDC_APG_CHANNEL, m_strChannel);
  DDX_Text(pDX, IDC_APG_NETWORK_TYPE, m_strNetworkType);
  DDX_Text(pDX, IDC_APG_RATES, m_strRates);
  DDX_Text(pDX, IDC_APG_BEACON, m_strBeacon);
}

BOOL CPageGeneralDlg::OnInitDialog() {
  // Attaches m_SignalBar through DoDataExchange, so the bar's setup has to follow it.
  CDialog::OnInitDialog();
  for (const Caption& c : kCaptions) ShowControlWithCaption(this, GetDlgItem(c.id), c.stringId);
  LOGFONTA lf = {};
  lf.lfHeight = 16;
  strcpy(lf.lfFaceName, "Trebuchet MS");
  m_BarFont.CreateFontIndirect(&lf);
  m_SignalBar.SetGradientColors(0x00FF00, kGradientMiddle, 0x00FF00);
  m_SignalBar.SetAnimation(55);
  CString text;
  text.LoadString(8);
  m_SignalBar.SetTextFormat(text);
  // A window does not copy the font it is given, which is why m_BarFont is a member and not a
  // local.
  m_SignalBar.SetFont(&m_BarFont);
  m_SignalBar.SetRange(0, 100);
  m_SignalBar.SetPos(0);
  return TRUE;
}

LRESULT CPageGeneralDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageGeneralDlg::OnPaint() { PaintPageWithRule(this); }

CString CPageGeneralDlg::FormatRates(const NDIS_WLAN_BSSID_EX& entry) {
  CString rates;
  for (UCHAR b : entry.SupportedRates) {
    // A zero byte ends the list early; without one the whole array is read.
    if (b == 0) break;
    // Rates count in half Mb/s: bytes 2, 11, 22, 0 become "1, 5.5, 11".
    const double mbps = b * 0.5;
    CString one;
    // Works in tenths to decide on a decimal: 5.5 gives 55, remainder 5, so it is kept; 11 gives
    // 110 and prints whole.
    if (static_cast<int>(std::lround(mbps * 10)) % 10 != 0) {
      one.Format("%.1f, ", mbps);
    } else {
      one.Format("%d, ", static_cast<int>(mbps));
    }
    rates += one;
  }
  if (rates.GetLength() >= 2) rates = rates.Left(rates.GetLength() - 2);
  return rates;
}

CString CPageGeneralDlg::FormatChannel(ULONG frequencyKHz) {
  const int channel = SurveyChannelNumber(frequencyKHz);
  if (channel == 0) return CString();
  // The frequency arrives in kHz and is shown in MHz: 2437000 becomes 2437.
  return ChannelAndFrequencyText(channel, static_cast<int>(frequencyKHz / 1000));
}

void CPageGeneralDlg::Fill(const NDIS_WLAN_BSSID_EX& entry, const CString& auth, const CString& cipher) {
  m_strSsid = SurveySsidText(entry);
  if (m_strSsid.IsEmpty()) m_strSsid = "Hidden";
  const UCHAR* m = entry.MacAddress;
  m_strMac.Format("%02X-%02X-%02X-%02X-%02X-%02X", m[0], m[1], m[2], m[3], m[4], m[5]);
  m_strAuth = auth;
  // An entry that demands privacy but was described with cipher "None" is shown as WEP; any other
  // cipher text passes unchanged.
  m_strEncryption = cipher == "None" && entry.Privacy != 0 ? CString("WEP") : cipher;
  m_strChannel = FormatChannel(entry.Configuration.DSConfig);
  m_strNetworkType = entry.InfrastructureMode == 1 ? "Infrastructure" : entry.InfrastructureMode == 0 ? "IBSS" : "Unknown";
  m_strBeacon.Format("%d", static_cast<int>(entry.Configuration.BeaconPeriod));
  const int percent = RssiToPercent(static_cast<int>(entry.Rssi));
  const COLORREF colour = SignalColour(percent);
  // Both ends take the signal's colour around the fixed middle, replacing the green set at
  // initialisation.
  m_SignalBar.SetGradientColors(colour, kGradientMiddle, colour);
  m_SignalBar.SetPos(percent);
  m_strRates = FormatRates(entry);
  // Comes last, as the strings reach the controls only here.
  UpdateData(FALSE);
}
