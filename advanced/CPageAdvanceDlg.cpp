/*
 * Fills the Advanced page's lists to suit the adapter, loads the stored settings into members and
 * keeps controls and members in step. OnInitDialog fills the lists, lets LoadSettings read the
 * driver key, then runs the mode handler, which ends in the country handler and its channel texts
 * and pending region codes. Handlers read the controls first, change members, and write them back
 * through UpdateEnableStates(FALSE). Mode, country and rate choices wait for APPLY, while WMM and
 * start with Windows act at the click. The globals hold the selections APPLY compares against.
 */
#include "advanced/CPageAdvanceDlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "advanced/Autostart.h"
#include "advanced/CountryRegionTables.h"
#include "advanced/TcpWindowTuning.h"
#include "advanced/WmmSettings.h"
#include "app/ProgramIni.h"
#include "controller/AdapterPreparation.h"
#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "mainwnd/PagePattern.h"

// The text shown in the country combo, refreshed each time OnCountryChanged runs.
CString g_strCountryName;
// These four are combo positions, not region codes or mode numbers. OnInitDialog sets them once
// the page has settled, and APPLY moves them on.
int g_nAdvBgRegionSel = 0;
int g_nAdvABandRegionSel = 0;
int g_nAdvModeSel = 0;
int g_nAdvCountrySel = 0;
// The country index as loaded, after an index outside the list has been replaced by the default.
int g_nAdvCountryIndexAtLoad = 0;
// The side of the WMM switch last clicked on this page.
BOOL g_bAdvWmmOn = FALSE;
// Read from "WMMCapable"; 1 selects the enable radio button, any other value the disable one.
int g_nAdvWmmState = 0;

namespace {

constexpr UINT_PTR IDT_PAGE_REFRESH = 1;
constexpr UINT kRefreshMs = 1000;
constexpr int kSetRetries = 3;
constexpr int kValueBufferSize = 128;
// Compared with the program's own version code; a lower code disables the TCP window controls.
constexpr int kWindows2000 = 7;
constexpr POINT kPicturePlace = {390, 5};
// COLORREF keeps red in the low byte, so this is red 236, green 233, blue 216. Picture pixels of
// this colour are not drawn.
constexpr COLORREF kPictureMask = 0xD8E9EC;

struct Caption {
  int id;
  UINT stringId;
};
// Pairs a control with the string resource for its caption, so wording comes from the resources
// and OnInitDialog needs one loop.
constexpr Caption kCaptions[] = {
    {IDC_ADV_MODE_LABEL, 250},  {IDC_ADV_PROTECTION_LABEL, 205},   {IDC_ADV_TX_RATE_LABEL, 206},
    {IDC_ADV_COUNTRY_SEPARATOR, 324}, {IDC_ADV_CCX_LABEL, 316},    {IDC_ADV_CCKM_LABEL, 317},
    {IDC_ADV_RADIO_MEASURE_LABEL, 318}, {IDC_ADV_NON_SERVING_LABEL, 319}, {IDC_ADV_QOS_LABEL, 322},
    {IDC_ADV_APPLY, 212},
};

// What stays hidden after initialisation: the raw region lists and every setting but mode,
// country and start with Windows.
constexpr int kHiddenAtStart[] = {
    IDC_ADV_BG_REGION,          IDC_ADV_A_REGION,           IDC_ADV_PROTECTION_LABEL,     IDC_ADV_PROTECTION,
    IDC_ADV_TX_RATE_LABEL,      IDC_ADV_TX_RATE,            IDC_ADV_TX_BURST,             IDC_ADV_TX_BURST_LABEL,
    IDC_ADV_TCP_WINDOW,         IDC_ADV_TCP_WINDOW_LABEL,   IDC_ADV_FAST_ROAMING,         IDC_ADV_FAST_ROAMING_LABEL,
    IDC_ADV_ROAMING_THRESHOLD,  IDC_ADV_ROAMING_THRESHOLD_LABEL, IDC_ADV_SHOW_AUTH_STATUS, IDC_ADV_SHOW_AUTH_STATUS_LABEL,
    IDC_ADV_CCX_LABEL,          IDC_ADV_CCX,                IDC_ADV_CCKM,                 IDC_ADV_CCKM_LABEL,
    IDC_ADV_RADIO_MEASURE,      IDC_ADV_RADIO_MEASURE_LABEL, IDC_ADV_NON_SERVING,         IDC_ADV_NON_SERVING_LABEL,
    IDC_ADV_NON_SERVING_LIMIT,  IDC_ADV_NON_SERVING_LIMIT_LABEL, IDC_ADV_QOS,             IDC_ADV_QOS_LABEL,
    IDC_ADV_WMM_ENABLE,         IDC_ADV_WMM_DISABLE,        IDC_ADV_PICTURE,
};

// The HT controls that are shown and hidden as one. HideHtControls walks this list, so a control
// added to the group must be added here too.
constexpr int kHtGroup[] = {
    IDC_ADV_HT_GROUP,        IDC_ADV_HT_MODE_LABEL,   IDC_ADV_HT_MODE_MM,      IDC_ADV_HT_MODE_MM_LABEL,
    IDC_ADV_HT_MODE_GF,      IDC_ADV_HT_MODE_GF_LABEL, IDC_ADV_HT_BW_LABEL,    IDC_ADV_HT_BW_20,
    IDC_ADV_HT_BW_20_LABEL,  IDC_ADV_HT_BW_AUTO,      IDC_ADV_HT_BW_AUTO_LABEL, IDC_ADV_HT_GI_LABEL,
    IDC_ADV_HT_GI_LONG,      IDC_ADV_HT_GI_LONG_LABEL, IDC_ADV_HT_GI_AUTO,     IDC_ADV_HT_GI_AUTO_LABEL,
    IDC_ADV_HT_STBC_LABEL,   IDC_ADV_HT_STBC_NONE,    IDC_ADV_HT_STBC_NONE_LABEL, IDC_ADV_HT_STBC_AUTO,
    IDC_ADV_HT_STBC_AUTO_LABEL, IDC_ADV_HT_MCS_LABEL, IDC_ADV_HT_MCS,
};

// The CCX controls that follow the CCX check, and those that follow radio measurements and
// the non-serving measurements.
constexpr int kCcxDependents[] = {IDC_ADV_CCKM, IDC_ADV_CCKM_LABEL, IDC_ADV_RADIO_MEASURE, IDC_ADV_RADIO_MEASURE_LABEL,
                                  IDC_ADV_QOS, IDC_ADV_QOS_LABEL};
// Enabled when both CCX and radio measurements are checked.
constexpr int kRadioMeasureDependents[] = {IDC_ADV_NON_SERVING, IDC_ADV_NON_SERVING_LABEL};
// The end of the chain: CCX, radio measurements and non-serving measurements must all be checked.
constexpr int kNonServingDependents[] = {IDC_ADV_NON_SERVING_LIMIT, IDC_ADV_NON_SERVING_LIMIT_LABEL};

// The modes the combo offers, in order, and what the adapter must have for each.
struct ModeChoice {
  // The text loaded from this resource also identifies the mode, since WirelessModeFromName turns
  // it back into a number.
  UINT stringId;
  bool needsABand;
  bool needs11n;
};
// Entries the adapter cannot use are left out, so a combo position is not a mode number. With
// neither 5 GHz nor 802.11n, just the first two remain.
constexpr ModeChoice kModeChoices[] = {
    {209, false, false}, {208, false, false}, {227, true, false},
    {228, true, false},  {3279, false, true}, {4271, true, true},
};

// List order is combo order. The first entry is also the one FillMcsCombo selects when the stored
// text matches none.
constexpr int kMcsValues[] = {33, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 32};

// The TX-rate lists by mode: "Auto" and a run of the rate strings 215-226.
struct TxRateList {
  UINT first;
  UINT last;  // 0: "Auto" alone
};
// The list fixes the valid rate indexes, with "Auto" as 0. Mode 1 has 215 to 218, so 0..4; modes 2
// and 4 have 219 to 226, so 0..8; the default has twelve rates, so 0..12.
TxRateList TxRatesOfMode(int mode) {
  switch (mode) {
    case 1: return {215, 218};
    case 2:
    case 4: return {219, 226};
    case 6: return {0, 0};
    default: return {215, 226};
  }
}

// Indexed by the protection value itself, the same 0, 1 or 2 that is stored as "BGProtection".
constexpr const char* kProtectionCaptions[] = {"AUTO", "ON", "OFF"};

// The channel texts a mode shows: the 2.4 GHz pair, the 5 GHz pair, or both.
enum class Bands { Bg, A, Both, Unchanged };
// A mode not listed, such as 6 or 7, leaves the channel controls as the previous mode set them.
Bands ChannelBandsOfMode(int mode) {
  switch (mode) {
    case 0:
    case 1:
    case 4:
    case 9: return Bands::Bg;
    case 2:
    case 8: return Bands::A;
    case 3:
    case 5: return Bands::Both;
    default: return Bands::Unchanged;
  }
}

// The country handler goes by the mode's name, which also knows a G/N mix.
Bands CountryBandsOfModeName(const CString& name) {
  // The comparison is exact, so the spelling must match the names NormalizeWirelessModeName
  // yields. An unmatched name gives Unchanged, and the pending region codes then stay.
  for (const char* bg : {"802.11 G only", "802.11 B only", "802.11 B/G mix", "802.11 B/G/N mix", "802.11 G/N mix"}) {
    if (name == bg) return Bands::Bg;
  }
  if (name == "802.11 A only" || name == "802.11 A/N mix") return Bands::A;
  if (name == "802.11 A/B/G mix" || name == "802.11 A/B/G/N mix") return Bands::Both;
  return Bands::Unchanged;
}

// A REG_SZ value read as decimal text into a 128-byte buffer; FALSE leaves out untouched.
BOOL ReadDecimal(HKEY key, LPCSTR name, int* out) {
  char text[kValueBufferSize] = {0};
  DWORD size = sizeof text;
  DWORD type = 0;
  // A value longer than the buffer makes the query fail, so it is treated like a missing one.
  if (RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS) return FALSE;
  // Registry text need not end in a null, so the last byte is forced to one before atoi reads it.
  // Text that does not start with a number yields 0.
  text[kValueBufferSize - 1] = 0;
  *out = std::atoi(text);
  return TRUE;
}

// Takes the first four bytes whatever the value's length. The buffer starts zeroed, so a one-byte
// value of 5 reads as 5. On failure out is untouched and the caller's default stands.
BOOL ReadFirstWord(HKEY key, LPCSTR name, DWORD* out) {
  BYTE data[kValueBufferSize] = {0};
  DWORD size = sizeof data;
  DWORD type = 0;
  if (RegQueryValueExA(key, name, NULL, &type, data, &size) != ERROR_SUCCESS) return FALSE;
  std::memcpy(out, data, sizeof *out);
  return TRUE;
}

// The setting is on just for the exact text "1"; a missing entry reads as the default "0".
BOOL IsHtSettingOn() {
  char setting[256] = {0};
  ReadProgramIni("Advance", "HT Setting", "0", setting);
  return CString(setting) == "1";
}

// An id with no control on the page is skipped, so the lists may name more than the template
// holds.
void ShowControls(CWnd* page, std::initializer_list<int> ids, BOOL show) {
  for (int id : ids) {
    if (CWnd* c = page->GetDlgItem(id)) c->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

// The array's length is part of its type, so the dependents tables can be passed without a count.
template <std::size_t N>
void EnableControls(CWnd* page, const int (&ids)[N], BOOL enable) {
  for (int id : ids) {
    if (CWnd* c = page->GetDlgItem(id)) c->EnableWindow(enable);
  }
}

}  // namespace

// The inverse of McsFromText. The automatic choice is a loaded string, which is why settings are
// stored as the number and the text serves the combo.
CString McsText(int mcs) {
  if (mcs == kMcsAuto) {
    CString text;
    text.LoadString(122);
    return text;
  }
  CString text;
  text.Format("%d", mcs);
  return text;
}

// The automatic text must be tested first, since atoi would turn the word into 0, which is a real
// MCS.
int McsFromText(LPCSTR text) {
  CString autoText;
  autoText.LoadString(122);
  if (autoText == text) return kMcsAuto;
  return std::atoi(text != NULL ? text : "");
}

// Bandwidth, guard interval and MCS share a handler that recomputes the shown rate, while the
// remaining HT buttons share one that just reads the controls. The protection entries arrive as
// commands from the button's drop menu.
BEGIN_MESSAGE_MAP(CPageAdvanceDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_ADV_APPLY, &CPageAdvanceDlg::OnApply)
  ON_CBN_SELCHANGE(IDC_ADV_MODE, &CPageAdvanceDlg::OnWirelessModeChanged)
  ON_CBN_SELCHANGE(IDC_ADV_COUNTRY, &CPageAdvanceDlg::OnCountryChanged)
  ON_CBN_SELCHANGE(IDC_ADV_BG_REGION, &CPageAdvanceDlg::OnBgRegionChanged)
  ON_CBN_SELCHANGE(IDC_ADV_HT_MCS, &CPageAdvanceDlg::OnHtRateChoice)
  ON_BN_CLICKED(IDC_ADV_HT_BW_20, &CPageAdvanceDlg::OnHtRateChoice)
  ON_BN_CLICKED(IDC_ADV_HT_BW_AUTO, &CPageAdvanceDlg::OnHtRateChoice)
  ON_BN_CLICKED(IDC_ADV_HT_GI_LONG, &CPageAdvanceDlg::OnHtRateChoice)
  ON_BN_CLICKED(IDC_ADV_HT_GI_AUTO, &CPageAdvanceDlg::OnHtRateChoice)
  ON_BN_CLICKED(IDC_ADV_HT_MODE_MM, &CPageAdvanceDlg::OnHtChoice)
  ON_BN_CLICKED(IDC_ADV_HT_MODE_GF, &CPageAdvanceDlg::OnHtChoice)
  ON_BN_CLICKED(IDC_ADV_HT_STBC_NONE, &CPageAdvanceDlg::OnHtChoice)
  ON_BN_CLICKED(IDC_ADV_HT_STBC_AUTO, &CPageAdvanceDlg::OnHtChoice)
  ON_BN_CLICKED(IDC_ADV_HT_EXT_NONE, &CPageAdvanceDlg::OnHtChoice)
  ON_BN_CLICKED(IDC_ADV_HT_EXT_ABOVE, &CPageAdvanceDlg::OnHtChoice)
  ON_BN_CLICKED(IDC_ADV_HT_EXT_BELOW, &CPageAdvanceDlg::OnHtChoice)
  ON_COMMAND(ID_BG_PROTECTION_AUTO, &CPageAdvanceDlg::OnProtectionAuto)
  ON_COMMAND(ID_BG_PROTECTION_ON, &CPageAdvanceDlg::OnProtectionOn)
  ON_COMMAND(ID_BG_PROTECTION_OFF, &CPageAdvanceDlg::OnProtectionOff)
  ON_BN_CLICKED(IDC_ADV_CCX, &CPageAdvanceDlg::OnCcxClicked)
  ON_BN_CLICKED(IDC_ADV_RADIO_MEASURE, &CPageAdvanceDlg::OnRadioMeasurementsClicked)
  ON_BN_CLICKED(IDC_ADV_NON_SERVING, &CPageAdvanceDlg::OnNonServingClicked)
  ON_BN_CLICKED(IDC_ADV_FAST_ROAMING, &CPageAdvanceDlg::OnFastRoamingClicked)
  ON_BN_CLICKED(IDC_ADV_WMM_ENABLE, &CPageAdvanceDlg::OnWmmEnable)
  ON_BN_CLICKED(IDC_ADV_WMM_DISABLE, &CPageAdvanceDlg::OnWmmDisable)
  ON_BN_CLICKED(IDC_ADV_AUTOSTART, &CPageAdvanceDlg::OnAutostartClicked)
END_MESSAGE_MAP()

CPageAdvanceDlg::CPageAdvanceDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// Runs in both directions, so each UpdateData(TRUE) replaces all the exchanged members. Code that
// changed a member must write it to the controls before anyone reads them again.
void CPageAdvanceDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ADV_MODE, m_cbMode);
  DDX_Control(pDX, IDC_ADV_TX_RATE, m_cbTxRate);
  DDX_Control(pDX, IDC_ADV_COUNTRY, m_cbCountry);
  DDX_Control(pDX, IDC_ADV_BG_REGION, m_cbBgRegion);
  DDX_Control(pDX, IDC_ADV_A_REGION, m_cbARegion);
  DDX_Control(pDX, IDC_ADV_HT_MCS, m_cbMcs);
  DDX_Control(pDX, IDC_ADV_APPLY, m_btnApply);
  DDX_Control(pDX, IDC_ADV_PROTECTION, m_btnProtection);
  DDX_Control(pDX, IDC_ADV_COUNTRY_SEPARATOR, m_Separator);

  // A stored mode the list does not offer shows no entry; reading that back must keep the
  // stored mode rather than turn the empty text into a mode of its own.
  if (!pDX->m_bSaveAndValidate || m_cbMode.GetCurSel() != CB_ERR) {
    DDX_CBStringExact(pDX, IDC_ADV_MODE, m_strWirelessMode);
  }
  DDX_Check(pDX, IDC_ADV_TX_BURST, m_nTxBurst);
  DDX_Check(pDX, IDC_ADV_TCP_WINDOW, m_nTcpWindowTuning);
  DDX_Check(pDX, IDC_ADV_FAST_ROAMING, m_nFastRoaming);
  DDX_Text(pDX, IDC_ADV_ROAMING_THRESHOLD, m_nRoamingThreshold);
  // Must directly follow its own DDX_Text, as MFC puts the focus back on the last field exchanged.
  // A value outside -90..-60 ends the exchange, and the fields below keep their old members.
  DDV_MinMaxInt(pDX, m_nRoamingThreshold, -90, -60);
  DDX_Check(pDX, IDC_ADV_CCX, m_nCcx);
  DDX_Check(pDX, IDC_ADV_CCKM, m_nCckm);
  DDX_Check(pDX, IDC_ADV_RADIO_MEASURE, m_nRadioMeasurements);
  DDX_Check(pDX, IDC_ADV_NON_SERVING, m_nNonServing);
  DDX_Text(pDX, IDC_ADV_NON_SERVING_LIMIT, m_nNonServingLimit);
  DDV_MinMaxInt(pDX, m_nNonServingLimit, 0, 2000);
  DDX_Check(pDX, IDC_ADV_QOS, m_nQos);
  DDX_Check(pDX, IDC_ADV_SHOW_AUTH_STATUS, m_nShowAuthStatus);
  // A radio member is the position within its group: for m_nStbc, 0 is the NONE button and 1 the
  // AUTO one. Tab order and group marks in the template must agree.
  DDX_Radio(pDX, IDC_ADV_HT_STBC_NONE, m_nStbc);
  DDX_Radio(pDX, IDC_ADV_HT_BW_20, m_nBandwidth);
  DDX_Radio(pDX, IDC_ADV_HT_GI_LONG, m_nGuardInterval);
  DDX_Radio(pDX, IDC_ADV_HT_MODE_MM, m_nHtMode);
  DDX_Radio(pDX, IDC_ADV_HT_EXT_NONE, m_nExtChannel);
  DDX_CBStringExact(pDX, IDC_ADV_HT_MCS, m_strMcs);
  DDX_CBIndex(pDX, IDC_ADV_COUNTRY, m_nCountryIndex);
  DDX_Radio(pDX, IDC_ADV_WMM_ENABLE, m_nWmmRadio);
  DDX_Check(pDX, IDC_ADV_AUTOSTART, m_nAutostart);
  m_bInitialising = TRUE;
}

// Order matters: the lists must exist before the stored values can be selected in them, and the
// loaded members must reach the controls before a handler reads those back.
BOOL CPageAdvanceDlg::OnInitDialog() {
  // Creates the control bindings through DoDataExchange; the wrappers used below have no window
  // before it.
  CDialog::OnInitDialog();
  SetWindowText("Advance");
  for (const Caption& c : kCaptions) ShowControlWithCaption(this, GetDlgItem(c.id), c.stringId);
  m_btnApply.BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
  m_btnProtection.BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
  // The menu's commands go to this dialog's window, where the message map picks them up.
  m_btnProtection.AttachDropMenu(IDR_MENU_BG_PROTECTION, m_hWnd, 0, 0, 16, 16, RGB(192, 192, 192));
  for (CComboBoxSuper* combo : {&m_cbMode, &m_cbTxRate, &m_cbCountry, &m_cbBgRegion, &m_cbARegion, &m_cbMcs}) {
    combo->SetColumnCount(1);
    CRect dropped;
    combo->GetDroppedControlRect(&dropped);
    // The single column takes the width of the dropped list.
    combo->SetColumnWidth(0, dropped.Width());
  }
  CRect aRegion;
  m_cbARegion.GetWindowRect(&aRegion);
  // The 5 GHz region list opens three times as wide as its closed box.
  m_cbARegion.SetDroppedWidth(static_cast<UINT>(aRegion.Width() * 3));

  for (int id : kHiddenAtStart) GetDlgItem(id)->ShowWindow(SW_HIDE);
  for (int id : kHtGroup) GetDlgItem(id)->ShowWindow(SW_SHOW);
  HideHtControls(FALSE, 0);
  UpdateEnableStates(FALSE);

  // LoadSettings ends by selecting the mode by its text and the country by its index, and both
  // need filled lists.
  FillCountryAndRegionLists();
  if (g_nOsVersionCode < kWindows2000) {
    GetDlgItem(IDC_ADV_TCP_WINDOW)->EnableWindow(FALSE);
    GetDlgItem(IDC_ADV_TCP_WINDOW_LABEL)->EnableWindow(FALSE);
  }
  LoadSettings();

  // Pending and applied codes start equal. The mode handler below then sets the pending ones from
  // the country, except for bands the mode does not cover, which keep these values.
  m_nPendingBgRegion = m_nAppliedBgRegion;
  m_nPendingARegion = m_nAppliedARegion;
  g_nAdvCountryIndexAtLoad = m_nCountryIndex;
  m_nAutostart = IsAutostartEnabled();
  SetProtection(m_nBgProtection);
  FillMcsCombo(m_strMcs);
  // Writes the loaded members to the controls. Without this the UpdateData(TRUE) that opens
  // OnWirelessModeChanged would read stale controls over the settings just loaded.
  UpdateEnableStates(FALSE);
  // Called by hand because selecting an entry from code sends no selection-change message.
  OnWirelessModeChanged();
  UpdateEnableStates(FALSE);

  m_bInitialising = FALSE;
  // Taken after the handlers have settled the page, so opening it and pressing APPLY at once shows
  // no change and keeps the connection.
  g_nAdvBgRegionSel = m_cbBgRegion.GetCurSel();
  g_nAdvABandRegionSel = m_cbARegion.GetCurSel();
  g_nAdvModeSel = m_cbMode.GetCurSel();
  g_nAdvCountrySel = m_cbCountry.GetCurSel();
  // The enable button is first in its group, hence 0 for on.
  m_nWmmRadio = g_nAdvWmmState == 1 ? 0 : 1;
  return TRUE;
}

LRESULT CPageAdvanceDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages recognised here stop before CDialog, whose default answer to OK and Cancel would end
  // the page.
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

// Fills the combos from the adapter's abilities and chip family, then disables or hides what it
// cannot change. Nothing is selected here.
void CPageAdvanceDlg::FillCountryAndRegionLists() {
  m_HtTable.Init();
  m_cbMode.ResetContent();
  for (const ModeChoice& m : kModeChoices) {
    if ((m.needsABand && !g_bABandSupported) || (m.needs11n && !g_b11nFamily)) continue;
    CString name;
    name.LoadString(m.stringId);
    m_cbMode.AddString(name);
  }
  m_cbCountry.ResetContent();
  // The order of CountryNames is the meaning of the country index, both in the combo and in
  // "CountryIndex".
  for (const char* country : CountryNames()) m_cbCountry.AddString(country);
  SetDlgItemText(IDC_ADV_BG_CHANNELS, BgChannelText(0));
  HideHtControls(FALSE, 0);
  ShowControlWithCaption(this, GetDlgItem(IDC_ADV_SHOW_AUTH_STATUS_LABEL), 381);
  GetDlgItem(IDC_ADV_SHOW_AUTH_STATUS_LABEL)->ShowWindow(SW_HIDE);

  m_cbBgRegion.ResetContent();
  for (const char* item : BgRegionItems(g_nChipFamily)) m_cbBgRegion.AddString(item);
  m_cbARegion.ResetContent();
  for (const char* item : ARegionItems(g_nChipFamily)) m_cbARegion.AddString(item);
  // With both regions fixed the separator is greyed as well; if one is editable it stays enabled.
  if (!g_bRegionEditable && !g_bABandRegionEditable) {
    CString caption;
    caption.LoadString(324);
    SetDlgItemText(IDC_ADV_COUNTRY_SEPARATOR, caption);
    GetDlgItem(IDC_ADV_COUNTRY_SEPARATOR)->EnableWindow(FALSE);
  }
  if (!g_bABandRegionEditable) {
    for (int id : {IDC_ADV_A_CHANNELS_LABEL, IDC_ADV_A_REGION, IDC_ADV_A_CHANNELS}) GetDlgItem(id)->EnableWindow(FALSE);
  }
  if (!g_bABandSupported) ShowControls(this, {IDC_ADV_A_CHANNELS_LABEL, IDC_ADV_A_REGION}, FALSE);

  m_cbTxRate.ResetContent();
  CString autoText;
  autoText.LoadString(122);
  // "Auto" alone for now; FillTxRateCombo adds the rates once the mode is known.
  m_cbTxRate.AddString(autoText);
}

// Reads the driver key into members. A missing value usually leaves the member's present value,
// which serves as the default.
void CPageAdvanceDlg::LoadSettings() {
  m_nTcpWindowTuning = IsTcpWindowTuningOn() ? 1 : 0;
  m_nTcpWindowTuningAtLoad = m_nTcpWindowTuning;

  HKEY key = NULL;
  // Without the key the page keeps its initial choices; the TCP window state above has a reader of
  // its own and is already set.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return;

  // Without a stored mode the page shows the one the adapter runs with, not the page's own
  // initial choice, which the adapter may not even offer.
  int mode = g_nWirelessMode;
  ReadDecimal(key, "WirelessMode", &mode);
  m_strWirelessMode = NormalizeWirelessModeName(WirelessModeName(mode));
  // Converted back from the normalised name, so the number and the text on the page agree even if
  // the stored number was not one the page uses.
  g_nWirelessMode = WirelessModeFromName(m_strWirelessMode);

  DWORD setting = 0;
  if (g_b11nFamily && ReadFirstWord(key, "TransmitSetting", &setting)) {
    const HtChoices ht = UnpackTransmitSetting(setting);
    // Modes 7 and 9 depend on one adapter flag and mode 8 on the other. In mode 8 with
    // g_bEepromBit9Off false, a stored bandwidth of 1 is loaded as 0. HideHtControls applies the
    // same test.
    const bool fortyMHzRuledOut = (!g_bEepromBit8Off && (g_nWirelessMode == 7 || g_nWirelessMode == 9)) ||
                                  (!g_bEepromBit9Off && g_nWirelessMode == 8);
    m_nBandwidth = fortyMHzRuledOut ? 0 : ht.bandwidth;
    m_nGuardInterval = ht.guardInterval;
    m_nStbc = ht.stbc;
    m_nHtMode = ht.htMode;
    m_strMcs = McsText(ht.mcs);
    m_nExtChannel = ht.extChannel;
    g_TransmitSetting = setting;
  }

  ReadDecimal(key, "TXBurst", &m_nTxBurst);
  ReadDecimal(key, "BGProtection", &m_nBgProtection);

  int region = 0;
  if (g_bRegionEditable) {
    // The mask drops bit 7 and keeps the code: 0x85 loads as 5.
    if (ReadDecimal(key, "CountryRegion", &region)) m_nAppliedBgRegion = region & 0x7F;
  } else {
    m_nAppliedBgRegion = g_nCountryRegion & 0x7F;
  }
  if (g_bABandRegionEditable) {
    if (ReadDecimal(key, "CountryRegionABand", &region)) m_nAppliedARegion = region & 0x7F;
  } else {
    // The adapter's region word carries both codes: 0x0705 gives 5 for 2.4 GHz above and 7 for 5
    // GHz here.
    m_nAppliedARegion = (g_nCountryRegion >> 8) & 0x7F;
  }
  if (g_bRegionEditable || g_bABandRegionEditable) {
    ReadDecimal(key, "CountryIndex", &m_nCountryIndex);
  } else {
    m_nCountryIndex = g_nCountryRegion;
  }
  // The region word is no country index; an index the list does not have selects the default.
  if (m_nCountryIndex < 0 || m_nCountryIndex >= static_cast<int>(CountryNames().size())) {
    m_nCountryIndex = kDefaultCountryIndex;
  }

  ReadDecimal(key, "WMMCapable", &g_nAdvWmmState);
  // Just the lower bound is checked here. The upper one depends on the mode's list and is handled
  // in OnWirelessModeChanged.
  if (ReadDecimal(key, "TransRate", &m_nTxRateIndex) && m_nTxRateIndex < 0) m_nTxRateIndex = 0;
  if (!ReadDecimal(key, "ShowAuthStatus", &m_nShowAuthStatus)) m_nShowAuthStatus = 0;

  DWORD word = 0;
  // Without a stored word the CCX members keep their initial values.
  if (ReadFirstWord(key, "CCX2Control", &word)) TakeCcxChoices(ParseCcxWord(word));
  RegCloseKey(key);
  UpdateEnableStates(FALSE);
}

// With TRUE it merely reads the controls. With FALSE it writes all members to them and sets what
// is enabled, so a handler must have read the controls first or the user's latest entries are
// lost.
void CPageAdvanceDlg::UpdateEnableStates(BOOL fromControls) {
  if (fromControls) {
    UpdateData(TRUE);
    return;
  }
  UpdateData(FALSE);
  // The settings form a chain in which each link needs the one before it. With CCX on and radio
  // measurements off, the CCKM check is enabled, but the non-serving check and its limit are not.
  if (!m_nCcx) {
    EnableControls(this, kCcxDependents, FALSE);
    EnableControls(this, kRadioMeasureDependents, FALSE);
    EnableControls(this, kNonServingDependents, FALSE);
  } else {
    EnableControls(this, kCcxDependents, TRUE);
    EnableControls(this, kRadioMeasureDependents, m_nRadioMeasurements ? TRUE : FALSE);
    if (!m_nRadioMeasurements) {
      EnableControls(this, kNonServingDependents, FALSE);
    } else {
      EnableControls(this, kNonServingDependents, m_nNonServing ? TRUE : FALSE);
    }
  }
  GetDlgItem(IDC_ADV_ROAMING_THRESHOLD)->EnableWindow(m_nFastRoaming ? TRUE : FALSE);
  // A mode the list does not offer gives CB_ERR, which clears the selection; DoDataExchange then
  // keeps the stored mode when reading back.
  const int match = m_cbMode.FindStringExact(-1, m_strWirelessMode);
  m_cbMode.SetCurSel(match);
}

// Takes the text from the selected list entry after UpdateData has read the combo's own text. With
// no selection m_strMcs stays as it is.
void CPageAdvanceDlg::SelectMcsFromCombo() {
  const int sel = m_cbMcs.GetCurSel();
  if (sel != CB_ERR) m_cbMcs.GetLBText(sel, m_strMcs);
}

// Brings channels, rates, protection and HT controls in line with the chosen mode. It works on a
// local mode number; g_nWirelessMode keeps its value until APPLY.
void CPageAdvanceDlg::OnWirelessModeChanged() {
  UpdateData(TRUE);
  SelectMcsFromCombo();
  m_bAdapterReady = CHideDlg::IsAdapterDeviceReady();
  const int mode = WirelessModeFromName(m_strWirelessMode);

  HideHtControls(FALSE, 0);
  const Bands bands = ChannelBandsOfMode(mode);
  // Both pairs are set each time, so going from a 5 GHz mode to a mixed one brings the hidden pair
  // back.
  if (bands != Bands::Unchanged) {
    const BOOL bg = bands != Bands::A;
    const BOOL a = bands != Bands::Bg;
    ShowControls(this, {IDC_ADV_BG_CHANNELS_LABEL, IDC_ADV_BG_CHANNELS}, bg);
    ShowControls(this, {IDC_ADV_A_CHANNELS_LABEL, IDC_ADV_A_CHANNELS}, a);
  }

  // Empties and refills the combo, so the index has to be checked against the new list and
  // selected again afterwards.
  FillTxRateCombo(mode);
  if (mode == 1) {
    SetProtection(0);
    if (m_nTxRateIndex > 4) m_nTxRateIndex = 0;
  } else if (mode == 2 || mode == 4) {
    SetProtection(0);
    // The list here ends at 8: an index of 9 left over from a longer list becomes "Auto".
    if (m_nTxRateIndex > 8) m_nTxRateIndex = 0;
  }
  if (IsHtWirelessMode(mode)) {
    ShowTxRate(g_n11nVariant);
    HideHtControls(IsHtSettingOn(), mode);
  }
  m_cbTxRate.SetCurSel(m_nTxRateIndex);
  UpdateEnableStates(FALSE);
  // Comes last because which region codes become pending depends on the mode's name.
  OnCountryChanged();
}

void CPageAdvanceDlg::FillTxRateCombo(int mode) {
  m_cbTxRate.ResetContent();
  CString text;
  text.LoadString(122);
  m_cbTxRate.AddString(text);
  const TxRateList list = TxRatesOfMode(mode);
  // Entry n above 0 is string first + n - 1, so in mode 2 index 1 is string 219. A last of 0 skips
  // the loop and leaves "Auto" alone.
  for (UINT id = list.first; list.last != 0 && id <= list.last; ++id) {
    text.LoadString(id);
    m_cbTxRate.AddString(text);
  }
}

// The controls are hidden whatever the arguments say. The force flag decides just whether a
// bandwidth the adapter rules out is set back to 0.
void CPageAdvanceDlg::HideHtControls(BOOL force, int mode) {
  for (int id : kHtGroup) GetDlgItem(id)->ShowWindow(SW_HIDE);
  if (force && ((!g_bEepromBit8Off && (mode == 7 || mode == 9)) || (!g_bEepromBit9Off && mode == 8))) {
    m_nBandwidth = 0;
  }
}

// Shows the rate for the current HT choices. Variant 1 looks up rate and width by index alone,
// variants 2 and 3 need bandwidth and guard interval too, and any other variant leaves the text as
// it is.
void CPageAdvanceDlg::ShowTxRate(int variant) {
  CString text;
  const int mcs = McsFromText(m_strMcs);
  double rate = 0;
  if (variant == 1) {
    int width = 0;
    if (m_HtTable.GetRateByIndex(mcs, rate, width)) {
      text.Format("Tx Rate: %.2f Mbps \n BW:      %d      MHz", rate, width);
    } else {
      text = "Tx Rate: Not Available";
    }
  } else if (variant == 2 || variant == 3) {
    if (m_HtTable.GetHTRate(m_nBandwidth, m_nGuardInterval, mcs, rate)) {
      text.Format("Tx Rate: %.2f Mbps", rate);
    } else {
      text = "Tx Rate: Not Available";
    }
  } else {
    return;
  }
  SetDlgItemText(IDC_ADV_HT_TX_RATE, text);
}

// The text may be m_strMcs itself, as in OnInitDialog, so it must not be used after GetLBText has
// changed that string. A match leaves m_strMcs alone; otherwise the first entry is taken.
void CPageAdvanceDlg::FillMcsCombo(LPCSTR text) {
  m_cbMcs.ResetContent();
  for (int mcs : kMcsValues) m_cbMcs.AddString(McsText(mcs));
  const int match = m_cbMcs.FindStringExact(-1, text);
  if (match != CB_ERR) {
    m_cbMcs.SetCurSel(match);
  } else {
    m_cbMcs.SetCurSel(0);
    m_cbMcs.GetLBText(0, m_strMcs);
  }
}

void CPageAdvanceDlg::OnCountryChanged() {
  // UpdateData replaces m_strMcs with the combo's text; the copy carries the value the caller had
  // settled on across that call.
  const CString mcs = m_strMcs;
  UpdateData(TRUE);
  m_strMcs = mcs;
  CString country;
  m_cbCountry.GetWindowText(country);
  g_strCountryName = country;

  // Looked up by the shown name, not by the index, and the codes stay pending until APPLY moves
  // them to the applied members.
  const CountryRegionCodes codes = RegionCodesOfCountry(country.GetString());
  // Just the bands the mode uses get a new pending code. In a 2.4 GHz mode a change of country
  // leaves the pending 5 GHz code as it was.
  switch (CountryBandsOfModeName(m_strWirelessMode)) {
    case Bands::Bg:
      m_nPendingBgRegion = codes.bgCode;
      SetDlgItemText(IDC_ADV_BG_CHANNELS, BgChannelText(codes.bgCode));
      ShowControls(this, {IDC_ADV_A_CHANNELS}, FALSE);
      ShowControls(this, {IDC_ADV_BG_CHANNELS}, TRUE);
      break;
    case Bands::A:
      m_nPendingARegion = codes.aCode;
      SetDlgItemText(IDC_ADV_A_CHANNELS, AChannelText(codes.aCode, codes.aVerified));
      ShowControls(this, {IDC_ADV_BG_CHANNELS}, FALSE);
      ShowControls(this, {IDC_ADV_A_CHANNELS}, TRUE);
      break;
    case Bands::Both:
      m_nPendingBgRegion = codes.bgCode;
      m_nPendingARegion = codes.aCode;
      SetDlgItemText(IDC_ADV_BG_CHANNELS, BgChannelText(codes.bgCode));
      SetDlgItemText(IDC_ADV_A_CHANNELS, AChannelText(codes.aCode, codes.aVerified));
      break;
    case Bands::Unchanged:
      break;
  }
  CString channels;
  // Read back from the control because not every case above writes this text.
  GetDlgItemText(IDC_ADV_BG_CHANNELS, channels);
  ApplyFortyMHzRule(channels);
  UpdateEnableStates(FALSE);
}

// Here the selected region entry serves as the channel text for the 40 MHz rule.
void CPageAdvanceDlg::OnBgRegionChanged() {
  UpdateData(TRUE);
  SelectMcsFromCombo();
  CString region;
  m_cbBgRegion.GetWindowText(region);
  ApplyFortyMHzRule(region);
  UpdateEnableStates(FALSE);
}

// 40 MHz is taken away where the adapter or the region rules it out; where it is allowed the
// stored choice stands, so showing the page or changing the country never changes it.
void CPageAdvanceDlg::ApplyFortyMHzRule(LPCSTR channelText) {
  // Works one way: it can set the bandwidth to 0 but does not set it to 1 when 40 MHz is allowed
  // again.
  if (!Allows40MHz(g_nWirelessMode, channelText)) m_nBandwidth = 0;
}

// The controls must be read first, as ShowTxRate works from the members.
void CPageAdvanceDlg::OnHtRateChoice() {
  UpdateData(TRUE);
  SelectMcsFromCombo();
  ShowTxRate(g_n11nVariant);
}

void CPageAdvanceDlg::OnHtChoice() { UpdateData(TRUE); }

// A value outside 0..2, such as a stray one from the registry, becomes AUTO, which also keeps the
// caption index inside its array. Member and button text change together here.
void CPageAdvanceDlg::SetProtection(int protection) {
  if (protection < 0 || protection > 2) protection = 0;
  m_nBgProtection = protection;
  m_btnProtection.SetWindowText(kProtectionCaptions[protection]);
}

void CPageAdvanceDlg::OnProtectionAuto() { SetProtection(0); }
void CPageAdvanceDlg::OnProtectionOn() { SetProtection(1); }
void CPageAdvanceDlg::OnProtectionOff() { SetProtection(2); }

// The four dependent checks follow the CCX check both ways, so switching it on selects them all.
// Switching it off also puts the limit back to 250.
void CPageAdvanceDlg::OnCcxClicked() {
  UpdateData(TRUE);
  const int on = m_nCcx ? 1 : 0;
  m_nCckm = m_nRadioMeasurements = m_nNonServing = m_nQos = on;
  if (!on) m_nNonServingLimit = 250;
  UpdateEnableStates(FALSE);
}

// Switching this off clears the non-serving check that depends on it; switching it on leaves that
// check for the user to set.
void CPageAdvanceDlg::OnRadioMeasurementsClicked() {
  UpdateData(TRUE);
  if (!m_nRadioMeasurements) {
    m_nNonServing = 0;
    m_nNonServingLimit = 250;
  }
  UpdateEnableStates(FALSE);
}

void CPageAdvanceDlg::OnNonServingClicked() {
  UpdateData(TRUE);
  // A disabled limit goes back to 250, which lies within the 0..2000 the exchange accepts, so a
  // greyed field cannot block APPLY.
  if (!m_nNonServing) m_nNonServingLimit = 250;
  UpdateEnableStates(FALSE);
}

void CPageAdvanceDlg::OnFastRoamingClicked() {
  UpdateData(TRUE);
  // The greyed threshold gets a value inside -90..-60 and so passes the range check.
  if (!m_nFastRoaming) m_nRoamingThreshold = -70;
  UpdateEnableStates(FALSE);
}

void CPageAdvanceDlg::OnWmmEnable() { SwitchWmm(TRUE); }
void CPageAdvanceDlg::OnWmmDisable() { SwitchWmm(FALSE); }

// Takes effect at the click, without APPLY: registry first, then the driver, then a fresh
// association.
void CPageAdvanceDlg::SwitchWmm(BOOL on) {
  UpdateData(TRUE);
  g_bAdvWmmOn = on;
  ApsdFlags flags = 0;
  // Without the driver's flags there is nothing to keep them from; they are left alone.
  const BOOL haveFlags = QueryApsdFlags(&flags);
  // Just the kept bits of the driver's flags are passed on; haveFlags tells SetWmmOids whether
  // they were reported at all.
  flags &= kApsdKeptBits;
  if (on) {
    // The last argument is the WMM state, 1 for on and 0 for off, as in the driver request below.
    WriteWmmRegistry(FALSE, FALSE, TRUE, 0, 0, 1);
  } else {
    WriteWmmRegistry(TRUE, TRUE, TRUE, 0, 0, 0);
  }
  SetWmmOids(haveFlags, TRUE, TRUE, flags, 0, on ? 1 : 0);

  // The new WMM setting takes effect with the next association.
  NDIS_802_11_SSID ssid = {};
  ULONG returned = 0;
  // With no SSID reported there is no network to rejoin, and the disassociation is skipped too.
  if (QueryOid(OID_802_11_SSID_CODE, &ssid, sizeof ssid, &returned) && ssid.SsidLength != 0) {
    SetOid(OID_802_11_DISASSOCIATE_CODE, NULL, 0, &returned, kSetRetries);
    // Setting the SSID just read makes the adapter associate again with the same network.
    SetOid(OID_802_11_SSID_CODE, &ssid, sizeof ssid, &returned, kSetRetries);
  }
  if (g_pHideDlg != NULL) g_pHideDlg->RequestScan();
}

// Acts at the click; APPLY has no part in this setting.
void CPageAdvanceDlg::OnAutostartClicked() {
  UpdateData(TRUE);
  if (m_nAutostart) {
    EnableAutostart();
  } else {
    DisableAutostart();
  }
  UpdateEnableStates(FALSE);
}

// Gathers the HT members for packing and for the driver record. The MCS exists on the page just as
// text and is turned into its number here.
HtChoices CPageAdvanceDlg::CurrentHtChoices() const {
  HtChoices ht;
  ht.bandwidth = m_nBandwidth;
  ht.guardInterval = m_nGuardInterval;
  ht.stbc = m_nStbc;
  ht.htMode = m_nHtMode;
  ht.extChannel = m_nExtChannel;
  ht.mcs = McsFromText(m_strMcs);
  return ht;
}

// The counterpart of TakeCcxChoices. A field added to one must be added to the other, or it is
// lost when SaveSettings passes the choices through both.
CcxChoices CPageAdvanceDlg::CurrentCcxChoices() const {
  CcxChoices c;
  c.ccx = m_nCcx;
  c.cckm = m_nCckm;
  c.radioMeasurements = m_nRadioMeasurements;
  c.nonServing = m_nNonServing;
  c.qos = m_nQos;
  c.fastRoaming = m_nFastRoaming;
  c.roamingThreshold = m_nRoamingThreshold;
  c.nonServingLimit = m_nNonServingLimit;
  return c;
}

// Changes members alone; the controls follow at the next UpdateEnableStates(FALSE).
void CPageAdvanceDlg::TakeCcxChoices(const CcxChoices& c) {
  m_nCcx = c.ccx;
  m_nCckm = c.cckm;
  m_nRadioMeasurements = c.radioMeasurements;
  m_nNonServing = c.nonServing;
  m_nQos = c.qos;
  m_nFastRoaming = c.fastRoaming;
  m_nRoamingThreshold = c.roamingThreshold;
  m_nNonServingLimit = c.nonServingLimit;
}

void CPageAdvanceDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (bShow != 1) return;
  // Run at each showing, so channel texts and pending codes match the country and mode on the
  // page.
  OnCountryChanged();
  UpdateEnableStates(FALSE);
  SetTimer(IDT_PAGE_REFRESH, kRefreshMs, NULL);
}

void CPageAdvanceDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == IDT_PAGE_REFRESH) {
    // Stopped during the work and started again after it, so the next second counts from the end
    // of this pass.
    KillTimer(IDT_PAGE_REFRESH);
    // The program's ini file is read again on each tick, so a changed "HT Setting" is picked up
    // within about a second.
    if (IsHtWirelessMode(g_nWirelessMode)) HideHtControls(IsHtSettingOn(), g_nWirelessMode);
    SetTimer(IDT_PAGE_REFRESH, kRefreshMs, NULL);
  }
  m_nWmmRadio = g_nAdvWmmState == 1 ? 0 : 1;
}

void CPageAdvanceDlg::OnDestroy() {
  // Stopped while the window still exists, since the timer belongs to it.
  KillTimer(IDT_PAGE_REFRESH);
  CDialog::OnDestroy();
  // The test skips a button whose window is already gone.
  if (m_btnProtection.GetSafeHwnd() != NULL) m_btnProtection.DestroyWindow();
}

void CPageAdvanceDlg::OnPaint() {
  // Needed even if nothing else is drawn: it validates the update region, and without it WM_PAINT
  // would keep coming.
  CPaintDC dc(this);
  DrawPageTopRule(this, &dc);
  if (CWnd* frame = GetDlgItem(IDC_ADV_PICTURE_FRAME)) frame->ShowWindow(SW_HIDE);
  CBitmap picture;
  // If the picture cannot be loaded, the page shows the top rule alone.
  if (!picture.LoadBitmap(IDB_PICTURE_ADVANCED)) return;
  BITMAP info = {};
  picture.GetBitmap(&info);
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  // The previous bitmap is kept so that it can be selected again below; a bitmap still selected
  // into a device context cannot be deleted.
  CBitmap* old = memory.SelectObject(&picture);
  ::TransparentBlt(dc.GetSafeHdc(), kPicturePlace.x, kPicturePlace.y, info.bmWidth, info.bmHeight, memory.GetSafeHdc(),
                   0, 0, info.bmWidth, info.bmHeight, kPictureMask);
  memory.SelectObject(old);
}
