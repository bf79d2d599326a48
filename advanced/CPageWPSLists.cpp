// The WPS page's controls and lists: the WPS access points of the latest scan, the stored
// credentials, the enrollee PIN and the switch between enrollee and registrar.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "advanced/CPageWPSDlg.h"
#include "advanced/WpsPin.h"
#include "app/ProgramIni.h"
#include "controller/CHideDlg.h"
#include "controller/ChannelTable.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "controller/ScanLists.h"
#include "controller/WpsCredential.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "mainwnd/CAPDetailInfoDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/SurveyRows.h"
#include "platform/kits/QuickListCell.h"

namespace {

// Images of the page's bitmap.
enum WpsImage { kImageLock = 5, kImageConnected = 6, kImageTrying = 7 };

// A column: heading and share of the list's width.
struct WpsColumn {
  LPCSTR heading;
  double share;
};
// The order is fixed by OnListCellRequest, which answers by column number. Columns 0 and 5 have no
// heading because they show only an image: the connected mark and the lock.
const WpsColumn kApColumns[] = {{"", 0.03}, {"ID", 0.25}, {"SSID", 0.34}, {"BSSID", 0.25}, {"Channel", 0.08}, {"", 0.03}};
const WpsColumn kProfileColumns[] = {{"", 0.04}, {"SSID", 0.52}, {"BSSID", 0.25}, {"", 0.20}};

struct Caption {
  int id;
  UINT stringId;
};
const Caption kCaptions[] = {
    {IDC_WPS_AP_SEPARATOR, 6246},      {IDC_WPS_RESCAN, 13},          {IDC_WPS_INFORMATION, 375},
    {IDC_WPS_PIN_GROUP, 376},          {IDC_WPS_RENEW, 407},          {IDC_WPS_MODE_GROUP, 403},
    {IDC_WPS_PROFILE_SEPARATOR, 6247}, {IDC_WPS_DETAIL, 377},         {IDC_WPS_CONNECT, 14},
    {IDC_WPS_ROTATE, 393},             {IDC_WPS_DISCONNECT, 378},     {IDC_WPS_EXPORT, 406},
    {IDC_WPS_DELETE, 47},              {IDC_WPS_ASSOCIATE_IE_LABEL, 394}, {IDC_WPS_PROBE_IE_LABEL, 395},
    {IDC_WPS_BAND_LABEL, 250},
};
// The position in this table is the value of g_nWpsBand. RefreshApList drops channels above 14 for
// 0, drops channels up to 14 for 1 and filters nothing for 2, so the items cannot be reordered on
// their own.
const UINT kBandItems[] = {417, 416, 418};
// The position is the value of g_nWpsConfigMode: 0 enrollee, 1 registrar.
const UINT kModeItems[] = {404, 405};

constexpr ULONG kEntryFixedBytes = 116;  // NDIS_WLAN_BSSID_EX before its elements

CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}


// The bytes are copied out because records of varying length follow each other in the scan
// buffers, so a length field may lie at an address that is not aligned for a ULONG.
ULONG ReadLength(const BYTE* p) {
  ULONG v = 0;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

void CPageWPSDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_WPS_AP_LIST, m_ApList);
  DDX_Control(pDX, IDC_WPS_PROFILE_LIST, m_ProfileList);
  DDX_Control(pDX, IDC_WPS_AP_SEPARATOR, m_ApSeparator);
  DDX_Control(pDX, IDC_WPS_PROFILE_SEPARATOR, m_ProfileSeparator);
  const std::pair<int, CShadeButtonST*> buttons[] = {
      {IDC_WPS_RESCAN, &m_btnRescan},   {IDC_WPS_INFORMATION, &m_btnInformation}, {IDC_WPS_RENEW, &m_btnRenew},
      {IDC_WPS_DETAIL, &m_btnDetail},   {IDC_WPS_CONNECT, &m_btnConnect},         {IDC_WPS_ROTATE, &m_btnRotate},
      {IDC_WPS_DISCONNECT, &m_btnDisconnect}, {IDC_WPS_EXPORT, &m_btnExport},     {IDC_WPS_DELETE, &m_btnDelete},
      {IDC_WPS_START_PIN, &m_btnPin},   {IDC_WPS_START_PBC, &m_btnPbc},
  };
  for (const auto& [id, button] : buttons) DDX_Control(pDX, id, *button);
  DDX_Control(pDX, IDC_WPS_ASSOCIATE_IE, m_chkAssociateIe);
  DDX_Control(pDX, IDC_WPS_PROBE_IE, m_chkProbeIe);
  DDX_Control(pDX, IDC_WPS_AUTO, m_chkAuto);
  DDX_Check(pDX, IDC_WPS_AUTO, m_bAutoSelect);
  DDX_Control(pDX, IDC_WPS_PIN, m_editPin);
  DDX_Control(pDX, IDC_WPS_MODE, m_cbMode);
  DDX_Control(pDX, IDC_WPS_BAND, m_cbBand);
  DDX_Control(pDX, IDC_WPS_PROGRESS, m_Progress);
  DDX_Text(pDX, IDC_WPS_PIN, m_strPin);
  DDX_Text(pDX, IDC_WPS_STATUS, m_strStatus);
  // The checks are the program's own buttons, which keep their state themselves.
  const std::pair<CButtonST*, BOOL*> checks[] = {
      {&m_chkAssociateIe, &m_bAssociateIe}, {&m_chkProbeIe, &m_bProbeIe}, {&m_chkAuto, &m_bAutoSelect}};
  // This loop runs after DDX_Check, so on saving the button's own state decides m_bAutoSelect. The
  // DDX_Control calls above must have attached the buttons first.
  for (const auto& [check, member] : checks) {
    if (pDX->m_bSaveAndValidate) {
      *member = check->GetCheckState() ? TRUE : FALSE;
    } else {
      check->SetCheckState(*member ? 1 : 0);
    }
  }
}

void CPageWPSDlg::InitControls() {
  SetWindowText("WPS");
  for (const Caption& c : kCaptions) SetDlgItemText(c.id, LoadText(c.stringId));
  for (CShadeButtonST* b : {&m_btnRescan, &m_btnInformation, &m_btnRenew, &m_btnDetail, &m_btnConnect, &m_btnRotate,
                            &m_btnDisconnect, &m_btnExport, &m_btnDelete, &m_btnPin, &m_btnPbc}) {
    b->BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
  }
  for (CButtonST* check : {&m_chkAssociateIe, &m_chkProbeIe, &m_chkAuto}) {
    check->SetIconResources(IDI_CHECK_ON, IDI_CHECK_OFF);
    check->EnableFlatBorder(FALSE);
  }
  m_ImageList.Create(IDB_SITE_LIST, 16, 24, RGB(255, 255, 255));
  for (CQuickList* list : {&m_ApList, &m_ProfileList}) {
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    list->SetImageList(&m_ImageList, LVSIL_SMALL);
  }
  CRect rect;
  m_ApList.GetWindowRect(&rect);
  // The width comes from the list's window as it is now; a later resize does not change the
  // columns. In a list 400 pixels wide the ID column, with share 0.25, gets 100 pixels.
  for (int i = 0; i < static_cast<int>(std::size(kApColumns)); ++i) {
    m_ApList.InsertColumn(i, kApColumns[i].heading, LVCFMT_LEFT, static_cast<int>(rect.Width() * kApColumns[i].share));
  }
  m_ProfileList.GetWindowRect(&rect);
  for (int i = 0; i < static_cast<int>(std::size(kProfileColumns)); ++i) {
    m_ProfileList.InsertColumn(i, kProfileColumns[i].heading, LVCFMT_LEFT,
                               static_cast<int>(rect.Width() * kProfileColumns[i].share));
  }
  m_Progress.SetGradientColors(0x00FF00, 0xF0CAA6, 0x00FF00);
  m_Progress.SetTextFormat(LoadText(62));
  m_ProgressFont.CreateFont(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Trebuchet MS");
  m_Progress.SetFont(&m_ProgressFont);
  m_Progress.SetRange32(0, 100);
  m_Progress.SetPos(0);

  // The switch only hides the band choice. The combo is still filled and given a selection,
  // because RefreshApList reads the band back from it even when it is hidden.
  const BOOL bands = IsProgramIniSwitchOn("Advance", "SupportPhyModeinWps");
  GetDlgItem(IDC_WPS_BAND_LABEL)->ShowWindow(bands ? SW_SHOW : SW_HIDE);
  m_cbBand.ShowWindow(bands ? SW_SHOW : SW_HIDE);
  m_chkAuto.ShowWindow(SW_HIDE);
  GetDlgItem(IDC_WPS_AUTO_LABEL)->ShowWindow(SW_HIDE);
  for (UINT id : kBandItems) m_cbBand.AddString(LoadText(id));
  // Clamping keeps an out-of-range stored band from leaving the combo without a selection.
  m_cbBand.SetCurSel(std::clamp(g_nWpsBand, 0, 2));
  for (UINT id : kModeItems) m_cbMode.AddString(LoadText(id));
  m_cbMode.SetCurSel(g_nWpsConfigMode == 1 ? 1 : 0);
  m_editPin.SetAcceptMask(CSmartEdit::SES_NUMBERS);
  m_editPin.SetLimitText(8);

  // The own MAC names the registrar's network.
  ULONG returned = 0;
  QueryOid(OID_802_3_CURRENT_ADDRESS_CODE, m_OwnMac, sizeof m_OwnMac, &returned);

  UpdateButtons();
  if (!GenerateRandomPin(&m_nGeneratedPin)) m_nGeneratedPin = 0;
  // Only the enrollee takes over the generated PIN. In registrar mode g_nWpsPinCode is the number
  // typed for an access point and has to survive opening the page.
  if (g_nWpsConfigMode == 0) g_nWpsPinCode = m_nGeneratedPin;
  ShowPinMode();
  // The remainder keeps the text at eight digits and the format keeps leading zeros: 1234565 is
  // shown as 01234565. The closing UpdateData(FALSE) puts the text into the edit.
  m_strPin.Format("%08lu", static_cast<unsigned long>(g_nWpsPinCode % 100000000));
  RefreshProfileList();
  UpdateData(FALSE);
}

// Registrar: the PIN is the one the user types (an access point's label), the list keeps its
// one credential; enrollee: the PIN is generated here and shown for the registrar.
void CPageWPSDlg::ShowPinMode() {
  const BOOL registrar = g_nWpsConfigMode == 1;
  m_editPin.SetReadOnly(!registrar);
  m_btnDelete.ShowWindow(registrar ? SW_HIDE : SW_SHOW);
  m_btnRenew.EnableWindow(!registrar);
}

// Walks the records from the start, since each one's position depends on the lengths before it.
// With a first record of 200 bytes, row 1 starts at 4 + 200 = 204. RefreshApList writes records
// and rows in the same order, so a list row can be used as the index. The result points into
// m_pBssCopy and holds only until the next refresh.
const NDIS_WLAN_BSSID_EX* CPageWPSDlg::BssEntry(int row) const {
  if (m_pBssCopy == NULL || row < 0) return NULL;
  const ULONG count = ReadLength(m_pBssCopy);
  if (static_cast<ULONG>(row) >= count) return NULL;
  SIZE_T offset = 4;
  for (int i = 0; i <= row; ++i) {
    if (offset + kEntryFixedBytes > kBssListBufferSize) return NULL;
    const ULONG length = ReadLength(m_pBssCopy + offset);
    // A length below the fixed part would let the walk stand still or land inside a record, and
    // one past the buffer would read beyond it. Either ends the search with NULL.
    if (length < kEntryFixedBytes || offset + length > kBssListBufferSize) return NULL;
    if (i == row) return reinterpret_cast<const NDIS_WLAN_BSSID_EX*>(m_pBssCopy + offset);
    offset += length;
  }
  return NULL;
}

// The row is checked against m_ApRows because a refresh clears the vector before it tells the
// control its new count. Callers can index the rows with any result other than -1.
int CPageWPSDlg::FocusedApRow() const {
  if (m_ApList.GetSafeHwnd() == NULL) return -1;
  const int row = m_ApList.GetNextItem(-1, LVNI_FOCUSED);
  return row >= 0 && row < static_cast<int>(m_ApRows.size()) ? row : -1;
}

int CPageWPSDlg::FocusedProfileRow() const {
  if (m_ProfileList.GetSafeHwnd() == NULL) return -1;
  const int row = m_ProfileList.GetNextItem(-1, LVNI_FOCUSED);
  return row >= 0 && row < static_cast<int>(m_ProfileRows.size()) ? row : -1;
}

// Rebuilds the rows and the page's own scan copy together, keeping only records that report WPS
// and fit the chosen band. Returns 0 when the scan list or the copy buffer is absent, and 1
// otherwise, even if no access point was kept.
int CPageWPSDlg::RefreshApList() {
  m_ApRows.clear();
  if (g_pBssList == NULL || m_pBssCopy == NULL) {
    if (m_pBssCopy != NULL) std::memset(m_pBssCopy, 0, kBssListBufferSize);
    m_ApList.SetItemCount(0);
    return 0;
  }
  std::vector<BYTE> scan(g_pBssList, g_pBssList + kBssListBufferSize);
  // Clearing the copy also sets its count to 0, so BssEntry returns NULL for each row until the
  // new count is written after the loop.
  std::memset(m_pBssCopy, 0, kBssListBufferSize);
  const ULONG count = ReadLength(scan.data());
  SIZE_T offset = 4;
  // The two offsets drift apart as records are dropped. With lengths 200, 150 and 180 and the
  // second one dropped, the third is read at 354 but stored at 204 and becomes row 1.
  SIZE_T copyOffset = 4;
  ULONG kept = 0;
  for (ULONG i = 0; i < count; ++i) {
    if (offset + kEntryFixedBytes > scan.size()) break;
    const NDIS_WLAN_BSSID_EX fields = SurveyEntryFields(scan.data() + offset, scan.size() - offset);
    const ULONG length = fields.Length;
    if (length == 0 || offset + length > scan.size()) break;
    const BYTE* record = scan.data() + offset;
    // The offset moves on before the filters below, so each continue goes to the next record and
    // not to the same one again.
    offset += length;
    // A record whose elements would reach past its own length is left out.
    if (length < kEntryFixedBytes + fields.IELength) continue;
    const NDIS_WLAN_BSSID_EX* entry = reinterpret_cast<const NDIS_WLAN_BSSID_EX*>(record);

    WpsApItem item;
    item.strSsid = SurveySsidText(fields);
    item.strBssid.Format("%02X-%02X-%02X-%02X-%02X-%02X", fields.MacAddress[0], fields.MacAddress[1],
                         fields.MacAddress[2], fields.MacAddress[3], fields.MacAddress[4], fields.MacAddress[5]);
    // The channel stays -1 when the table does not know the frequency. Such an access point gets
    // an empty channel text, passes the filter for bands 0 and 2 and is dropped for band 1.
    int channel = -1;
    for (int c = 0; c < g_nChannelFreqCount; ++c) {
      if (g_ChannelFreqTable[c].uFreqKHz == fields.Configuration.DSConfig) {
        channel = g_ChannelFreqTable[c].nChannel;
        break;
      }
    }
    if (channel >= 0) item.strChannel.Format("%u", static_cast<unsigned>(channel));

    CStringArray wps;
    CHideDlg::SplitString(CHideDlg::DescribeBss(entry, 2), ";", &wps);
    // The description must split into at least nine fields; the ninth being FALSE, or missing,
    // leaves the record out. The second field becomes the ID, with Unknown shown as blank.
    if (wps.GetSize() < 9 || wps[8] == "FALSE") continue;
    if (g_nWpsBand == 1 && channel <= 14) continue;
    if (g_nWpsBand == 0 && channel > 14) continue;
    item.strId = wps[1] == "Unknown" ? CString() : wps[1];
    // The lock appears if the privacy bit is set or if the description names any security, so
    // either sign is enough.
    item.bLocked = fields.Privacy != 0 || CHideDlg::DescribeBss(entry, 0) != "Unknown;None";
    item.nRssi = fields.Rssi;
    if (copyOffset + length > kBssListBufferSize) break;
    std::memcpy(m_pBssCopy + copyOffset, record, length);
    copyOffset += length;
    // The record and its row are added in the same pass, with no way out between them. This keeps
    // row n of m_ApRows equal to record n of the copy, which BssEntry relies on.
    m_ApRows.push_back(item);
    ++kept;
  }
  std::memcpy(m_pBssCopy, &kept, sizeof kept);
  if (kept > 0) {
    m_bRescanRequested = FALSE;
    m_ApList.SetItemCount(static_cast<int>(kept));
    // Focusing the first row gives FocusedApRow a result at once, so a PIN run has a target
    // without a click.
    m_ApList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  } else {
    m_ApList.SetItemCount(0);
    if (m_bRescanRequested) {
      // Nothing in the preferred band: look at every band once.
      m_bRescanRequested = FALSE;
      // The request flag is cleared before the call, so the nested refresh cannot start another
      // one. It walks the same scan list again with band 2, which filters out no channel.
      g_nWpsBand = 2;
      RefreshApList();
    }
  }
  // Puts g_nWpsBand back to what the combo shows. After the wider search the rows from all bands
  // stay in the list, but the next refresh filters by the user's choice again.
  const int band = m_cbBand.GetCurSel();
  if (band >= 0) g_nWpsBand = band;
  RedrawApList();
  return 1;
}

// Rebuilds the rows from g_WpsCredentials and resets the current and next credential to 0, since
// earlier positions may no longer fit the new list. A row's number equals its index in the
// Credentials array.
void CPageWPSDlg::RefreshProfileList() {
  g_nWpsCredentialIndex = 0;
  g_nWpsNextCredential = 0;
  m_ProfileRows.clear();
  const ULONG count = WpsCredentialCount(g_WpsCredentials);
  for (ULONG i = 0; i < count; ++i) {
    const WpsCredential& c = g_WpsCredentials.Credentials[i];
    WpsProfileItem item;
    item.strSsid = CString(reinterpret_cast<const char*>(c.Ssid), static_cast<int>(WpsSsidLength(c)));
    // Type 1 for both authentication and encryption means open without a key; any other pair shows
    // the lock.
    item.bLocked = !(c.AuthType == 1 && c.EncrType == 1);
    m_ProfileRows.push_back(item);
  }
  m_ProfileList.SetItemCount(static_cast<int>(m_ProfileRows.size()));
  if (!m_ProfileRows.empty()) m_ProfileList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  RedrawProfileList();
}

void CPageWPSDlg::SetProfileRowState(int row, int state) {
  // Clearing the other rows first means at most one credential is marked as connected or trying. A
  // row of -1 therefore just removes the marks.
  for (WpsProfileItem& item : m_ProfileRows) item.nState = -1;
  if (row >= 0 && row < static_cast<int>(m_ProfileRows.size())) m_ProfileRows[static_cast<std::size_t>(row)].nState = state;
  RedrawProfileList();
}

void CPageWPSDlg::RedrawApList() {
  if (m_ApList.GetSafeHwnd() != NULL) m_ApList.RedrawItems(0, std::max<int>(0, static_cast<int>(m_ApRows.size()) - 1));
  if (m_ApList.GetSafeHwnd() != NULL) m_ApList.Invalidate(FALSE);
}

void CPageWPSDlg::RedrawProfileList() {
  if (m_ProfileList.GetSafeHwnd() == NULL) return;
  m_ProfileList.RedrawItems(0, std::max<int>(0, static_cast<int>(m_ProfileRows.size()) - 1));
  m_ProfileList.Invalidate(FALSE);
}

// Sets the buttons from the current focus and credentials, so it has to run after either changes.
// A PIN start needs a focused access point unless automatic selection is on. Rotating needs only a
// stored credential, not a focused one.
void CPageWPSDlg::UpdateButtons() {
  GetDlgItem(IDC_WPS_INFORMATION)->EnableWindow(FALSE);
  GetDlgItem(IDC_WPS_START_PIN)->EnableWindow(FocusedApRow() >= 0 || m_bAutoSelect);
  const BOOL credentialRow = FocusedProfileRow() >= 0;
  for (int id : {IDC_WPS_DETAIL, IDC_WPS_CONNECT, IDC_WPS_DELETE}) GetDlgItem(id)->EnableWindow(credentialRow);
  GetDlgItem(IDC_WPS_ROTATE)->EnableWindow(WpsCredentialCount(g_WpsCredentials) > 0);
}

// The lists hold only a row count and ask here for the content of a cell, which comes straight
// from the two vectors. A change to a row therefore shows after a redraw, without being set in the
// control. A request for a row that no longer exists leaves the cell as it came.
LRESULT CPageWPSDlg::OnListCellRequest(WPARAM wParam, LPARAM lParam) {
  QuickListCell* cell = reinterpret_cast<QuickListCell*>(lParam);
  const int item = cell->nItem;
  if (wParam == IDC_WPS_AP_LIST) {
    if (item < 0 || item >= static_cast<int>(m_ApRows.size())) return 0;
    const WpsApItem& row = m_ApRows[static_cast<std::size_t>(item)];
    switch (cell->nSubItem) {
      case 0: if (row.nState == 1) cell->nImage = kImageConnected; break;
      case 1: cell->strText.Format("ID : %s", static_cast<LPCSTR>(row.strId)); break;
      case 2: cell->strText = row.strSsid; break;
      case 3: cell->strText = row.strBssid; break;
      case 4: cell->strText = row.strChannel; break;
      case 5: if (row.bLocked) cell->nImage = kImageLock; break;
      default: break;
    }
  } else if (wParam == IDC_WPS_PROFILE_LIST) {
    if (item < 0 || item >= static_cast<int>(m_ProfileRows.size())) return 0;
    const WpsProfileItem& row = m_ProfileRows[static_cast<std::size_t>(item)];
    switch (cell->nSubItem) {
      case 0:
        if (row.nState == 0) cell->nImage = kImageConnected;
        if (row.nState == 1) cell->nImage = kImageTrying;
        break;
      case 1: cell->strText = row.strSsid; break;
      case 2: cell->strText = row.strSecond; break;
      case 3: if (row.bLocked) cell->nImage = kImageLock; break;
      default: break;
    }
  }
  return 0;
}

void CPageWPSDlg::OnListClick(NMHDR*, LRESULT* pResult) {
  UpdateButtons();
  *pResult = 0;
}

// ---- Scans, band and automatic selection ----------------------------------------------------

void CPageWPSDlg::OnRescan() {
  // The flag lets RefreshApList widen the search to both bands once if the coming scan brings
  // nothing in the chosen one.
  m_bRescanRequested = TRUE;
  for (int id : {IDC_WPS_RESCAN, IDC_WPS_INFORMATION, IDC_WPS_START_PIN, IDC_WPS_START_PBC, IDC_WPS_DETAIL,
                 IDC_WPS_CONNECT, IDC_WPS_ROTATE}) {
    // UpdateButtons gives back only part of these. Rescan and the push-button start stay disabled
    // until other code enables them.
    GetDlgItem(id)->EnableWindow(FALSE);
  }
  if (g_pHideDlg != NULL) g_pHideDlg->RequestScan();
}

void CPageWPSDlg::OnBandChanged() {
  // The band is set before the scan is requested, so the results are filtered by the new choice.
  // No selection (-1) counts as 0.
  g_nWpsBand = std::max(m_cbBand.GetCurSel(), 0);
  OnRescan();
  DWORD band = static_cast<DWORD>(g_nWpsBand);
  ULONG written = 0;
  SetOid(OID_VENDOR2_WPS_BAND_SET, &band, sizeof band, &written, 3);
  SaveWpsCredentials(0);
}

void CPageWPSDlg::OnAutoSelectClicked() {
  UpdateData(TRUE);
  GetDlgItem(IDC_WPS_START_PIN)->EnableWindow(m_bAutoSelect || FocusedApRow() >= 0);
}

// ---- PIN ------------------------------------------------------------------------------------

BOOL CPageWPSDlg::ValidatePin() {
  CString text;
  // Reads the edit itself and not m_strPin, which holds the text of the last data exchange and may
  // be older than what the user typed.
  GetDlgItemText(IDC_WPS_PIN, text);
  if (text.GetLength() == 8) {
    ULONG value = 0;
    // The last digit must match the checksum of the first seven. For 1234567 the sum is 3 * (1 + 3
    // + 5 + 7) + (2 + 4 + 6) = 60, so the digit is 0: 12345670 is accepted and 12345671 is
    // refused.
    if (IsValidWpsPin(text, &value)) {
      g_nWpsPinCode = value;
      SaveWpsCredentials(0);
      return TRUE;
    }
    // Eight characters that are no PIN (a wrong checksum).
    ShowMessageBox("Pin Code error");
    if (::IsWindow(m_editPin.GetSafeHwnd())) m_editPin.SetFocus();
    return FALSE;
  }
  m_editPin.SetFocus();
  if (CInfoWnd* hint = m_editPin.GetInfoWnd()) hint->ShowInfo(&m_editPin, "Invaild Pin Code");
  return FALSE;
}

void CPageWPSDlg::OnRenewPin() {
  UpdateData(TRUE);
  // If no random bytes came, the handler ends here and the PIN in use and the text on the page
  // stay as they were.
  if (!GenerateRandomPin(&m_nGeneratedPin)) return;
  g_nWpsPinCode = m_nGeneratedPin;
  m_strPin.Format("%08lu", static_cast<unsigned long>(g_nWpsPinCode));
  SaveWpsCredentials(0);
  UpdateData(FALSE);
}

// ---- Enrollee and registrar -----------------------------------------------------------------

void CPageWPSDlg::OnConfigModeChanged() {
  const int selection = m_cbMode.GetCurSel();
  if (selection < 0 || selection == g_nWpsConfigMode) return;
  // The disconnect comes first, while the old mode and its credentials are still in place; the
  // lines below wipe both. Choosing the mode already active has returned above and loses nothing.
  OnDisconnect();
  g_nWpsCredentialIndex = 0;
  g_nWpsNextCredential = 0;
  g_nWpsConfigMode = selection;
  m_ProfileRows.clear();
  m_ProfileList.SetItemCount(0);
  std::memset(&g_WpsCredentials, 0, sizeof g_WpsCredentials);
  std::memset(g_WpsBssid, 0, sizeof g_WpsBssid);
  // The credentials were just cleared, so a failure here leaves the registrar with an empty list.
  // Going back to enrollee brings back the PIN generated earlier, not a new one.
  if (g_nWpsConfigMode == 1) CreateRegistrarCredential();
  if (g_nWpsConfigMode == 0) g_nWpsPinCode = m_nGeneratedPin;
  SaveWpsCredentials(0);
  RefreshProfileList();
  ShowPinMode();
  if (g_nWpsConfigMode == 0) {
    m_strPin.Format("%08lu", static_cast<unsigned long>(g_nWpsPinCode % 100000000));
    SetDlgItemText(IDC_WPS_PIN, m_strPin);
  }
  UpdateButtons();
}

// Replaces the stored credentials with a single new network for the registrar to hand out. The
// random bytes are drawn before anything is overwritten, so a failure returns FALSE with the
// stored set untouched.
BOOL CPageWPSDlg::CreateRegistrarCredential() {
  ULONG returned = 0;
  QueryOid(OID_802_3_CURRENT_ADDRESS_CODE, m_OwnMac, sizeof m_OwnMac, &returned);
  BYTE random[32] = {};
  // A key others could guess from the time of the switch would hand the network to them.
  if (!FillRandomBytes(random, sizeof random)) return FALSE;
  std::memset(&g_WpsCredentials, 0, sizeof g_WpsCredentials);
  WpsCredential& c = g_WpsCredentials.Credentials[0];
  char ssid[16];
  // Seven letters and six hex digits make the 13 characters set below. An address ending in
  // 0A-1B-2C gives ExRegNW0A1B2C.
  snprintf(ssid, sizeof ssid, "ExRegNW%02X%02X%02X", m_OwnMac[3], m_OwnMac[4], m_OwnMac[5]);
  c.SsidLength = 13;
  std::memcpy(c.Ssid, ssid, 13);
  // These two values are WPA2-PSK and AES in the tables of CPageWPSProfile.cpp.
  c.AuthType = 32;
  c.EncrType = 8;
  c.KeyIndex = 1;
  char key[65] = {};
  // Each byte becomes two digits, and the terminator is overwritten by the next pair. The last one
  // lands at index 64, hence the 65-byte buffer. Only the 64 digits are stored, so readers must go
  // by KeyLength.
  for (int i = 0; i < 32; ++i) snprintf(key + 2 * i, 3, "%02X", random[i]);
  std::memcpy(c.Key, key, 64);
  c.KeyLength = 64;
  g_WpsCredentials.Count = 1;
  // Writing through a volatile pointer keeps the compiler from dropping the clearing as a store
  // nobody reads.
  volatile BYTE* wipe = random;
  for (std::size_t i = 0; i < sizeof random; ++i) wipe[i] = 0;
  volatile char* wipeKey = key;
  for (std::size_t i = 0; i < sizeof key; ++i) wipeKey[i] = 0;
  return TRUE;
}

// The button stays disabled; the details of the focused access point open in the drawer.
void CPageWPSDlg::OnInformation() {
  const int row = FocusedApRow();
  if (row < 0) {
    ShowMessageBox(LoadText(109));
    return;
  }
  CSkylet2007Dlg* main = g_pHideDlg != NULL ? g_pHideDlg->m_pMainDlg : NULL;
  CAPDetailInfoDlg* pane = main != NULL ? main->m_pApDetailPane : NULL;
  if (pane == NULL || !::IsWindow(pane->GetSafeHwnd())) return;
  // The pane receives a pointer into the page's scan copy and does not own it. The next
  // RefreshApList rewrites the bytes behind it.
  pane->m_pBss = const_cast<NDIS_WLAN_BSSID_EX*>(BssEntry(row));
  if (pane->IsWindowVisible()) pane->ShowWindow(SW_HIDE);
  g_pHideDlg->ShowLowerPane(kPaneApDetail);
  if (pane->m_pTabs[1] != NULL && ::IsWindow(pane->m_pTabs[1]->GetSafeHwnd())) pane->m_pTabs[1]->SendMessage(BM_CLICK);
  // With the flag at 0 the toggle starts from a closed drawer and opens it, even if another pane
  // was open before.
  g_bLowerPaneOpen = 0;
  main->ToggleLowerPane();
}
