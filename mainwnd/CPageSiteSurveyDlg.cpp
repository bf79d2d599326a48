/*
 * Shows the wireless networks in range and marks the one in use. The controller's aged scan list
 * is sorted in place, copied whole into the page's own buffer and turned into m_Rows; the list
 * control then asks for the content of one cell at a time. A timer drives the rest: it finishes a
 * pending rebuild once no scan is running, follows the radio switch, moves the connected mark and
 * sets the buttons. m_bRefreshing holds the controls off from a rescan or re-sort until that
 * rebuild is done.
 */
#include "mainwnd/CPageSiteSurveyDlg.h"

#include <algorithm>
#include <cstring>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "controller/ScanLists.h"
#include "controller/StationConfig.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/CTabDialog.h"
#include "mainwnd/PagePattern.h"

namespace {

// The list's columns: heading, alignment and share of the list's width.
struct SurveyColumn {
  LPCSTR heading;
  int format;
  double factor;
};
// OnCellRequest and SurveyColumnIndex address columns by their place in this table, so moving an
// entry means changing both. The shares add up to 0.98 of the width.
const SurveyColumn kColumns[] = {
    {"Connected Icon", LVCFMT_CENTER, 0.02}, {"SSID", LVCFMT_LEFT, 0.31},
    {"Network Type", LVCFMT_CENTER, 0.02},   {"Channel", LVCFMT_LEFT, 0.04},
    {"a Icon", LVCFMT_CENTER, 0.02},         {"b Icon", LVCFMT_CENTER, 0.02},
    {"g Icon", LVCFMT_CENTER, 0.02},         {"n Icon", LVCFMT_CENTER, 0.02},
    {"Security Icon", LVCFMT_CENTER, 0.02},  {"", LVCFMT_CENTER, 0.08},
    {"Signal", LVCFMT_CENTER, 0.41},
};

// Images of the list's bitmap, by index.
enum SurveyImage {
  // Column 2 uses a row's NetworkType directly as its image index, so the values 0 and 1 here have
  // to agree with that field.
  kImageAdhoc = 0,
  kImageAccessPoint = 1,
  kImageBandA = 2,
  kImageBandB = 3,
  kImageBandG = 4,
  kImageKey = 5,
  kImageConnected = 6,
  kImageWps = 8,
  kImageHt = 9,
};

enum SurveyColumnIndex { kColConnected = 0, kColSignalText = 9, kColSignalBar = 10 };

// The signal bar's colour by percentage, strongest first.
struct BarColour {
  int above;
  COLORREF colour;
};
// COLORREF holds blue in the high byte: 0xC87814 is red 20, green 120, blue 200. The limits are
// exclusive, so 75 percent takes the second colour and 76 the first; -1 catches 0 percent.
const BarColour kBarColours[] = {{75, 0xC87814}, {50, 0x46F064}, {25, 0x32E6FA}, {-1, 0x2828F0}};

constexpr int kSortControls[] = {IDC_SURVEY_RESCAN,           IDC_SURVEY_SORT_SSID,         IDC_SURVEY_SORT_CHANNEL,
                                 IDC_SURVEY_SORT_SIGNAL,      IDC_SURVEY_SORT_SSID_LABEL,   IDC_SURVEY_SORT_CHANNEL_LABEL,
                                 IDC_SURVEY_SORT_SIGNAL_LABEL, IDC_SURVEY_SHOW_DBM,         IDC_SURVEY_SHOW_DBM_LABEL};

constexpr ULONG kMediaConnected = 0;

// Gives NULL as long as there is no controller dialog. A non-NULL result therefore also proves
// g_pHideDlg, which FollowRadioState relies on.
CNativeWifi* NativeWifi() { return g_pHideDlg != NULL ? &g_pHideDlg->m_NativeWifi : NULL; }

}  // namespace

BEGIN_MESSAGE_MAP(CPageSiteSurveyDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_BN_CLICKED(IDC_SURVEY_RESCAN, &CPageSiteSurveyDlg::OnRescan)
  ON_BN_CLICKED(IDC_SURVEY_SORT_SSID, &CPageSiteSurveyDlg::OnSortChange)
  ON_BN_CLICKED(IDC_SURVEY_SORT_CHANNEL, &CPageSiteSurveyDlg::OnSortChange)
  ON_BN_CLICKED(IDC_SURVEY_SORT_SIGNAL, &CPageSiteSurveyDlg::OnSortChange)
  ON_BN_CLICKED(IDC_SURVEY_SHOW_DBM, &CPageSiteSurveyDlg::OnShowDbm)
  ON_MESSAGE(WMU_SCAN_COMPLETE, &CPageSiteSurveyDlg::OnScanComplete)
  ON_MESSAGE(WMU_LIST_CELL_REQUEST, &CPageSiteSurveyDlg::OnCellRequest)
  ON_NOTIFY(NM_CLICK, IDC_SURVEY_LIST, &CPageSiteSurveyDlg::OnListClick)
  ON_NOTIFY(NM_DBLCLK, IDC_SURVEY_LIST, &CPageSiteSurveyDlg::OnListDblClk)
  ON_BN_CLICKED(IDC_SURVEY_CONNECT, &CPageSiteSurveyDlg::OnConnect)
  ON_BN_CLICKED(IDC_SURVEY_ADD_PROFILE, &CPageSiteSurveyDlg::OnAddToProfile)
END_MESSAGE_MAP()

CPageSiteSurveyDlg::CPageSiteSurveyDlg(CWnd* pParent) : CDialog(IDD, pParent) {
  // The block stays locked for the page's whole life, so m_pBssCopy does not move although the
  // memory is movable. If the allocation fails, the pointer stays NULL and RebuildFromBssList
  // leaves the list empty.
  m_hBssCopy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kBssListBufferSize);
  if (m_hBssCopy != NULL) m_pBssCopy = static_cast<BYTE*>(GlobalLock(m_hBssCopy));
}

CPageSiteSurveyDlg::~CPageSiteSurveyDlg() {
  // A connect that never reached the queue leaves its record here.
  if (m_pStationConfig != NULL) FreeStationConfig(m_pStationConfig);
  if (m_hBssCopy != NULL) {
    GlobalUnlock(m_hBssCopy);
    GlobalFree(m_hBssCopy);
  }
}

void CPageSiteSurveyDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SURVEY_LIST, m_List);
  DDX_Control(pDX, IDC_SURVEY_RESCAN, m_btnRescan);
  DDX_Control(pDX, IDC_SURVEY_CONNECT, m_btnConnect);
  DDX_Control(pDX, IDC_SURVEY_ADD_PROFILE, m_btnAddToProfile);
  DDX_Control(pDX, IDC_SURVEY_SEPARATOR, m_Separator);
  DDX_Control(pDX, IDC_SURVEY_SORT_SSID, m_rbSortSsid);
  DDX_Control(pDX, IDC_SURVEY_SORT_CHANNEL, m_rbSortChannel);
  DDX_Control(pDX, IDC_SURVEY_SORT_SIGNAL, m_rbSortSignal);
  DDX_Control(pDX, IDC_SURVEY_SHOW_DBM, m_chkShowDbm);
  // The sort radios and the Show dBm box are the program's own buttons, which keep their
  // check state themselves.
  CButtonST* radios[] = {&m_rbSortSsid, &m_rbSortChannel, &m_rbSortSignal};
  // The index in radios is the sort mode: 0 SSID, 1 channel, 2 signal. With none checked,
  // m_nSortMode keeps its value.
  if (pDX->m_bSaveAndValidate) {
    for (int i = 0; i < static_cast<int>(std::size(radios)); ++i) {
      if (radios[i]->GetCheckState()) m_nSortMode = i;
    }
    g_bShowDbm = m_chkShowDbm.GetCheckState() ? TRUE : FALSE;
  } else {
    for (int i = 0; i < static_cast<int>(std::size(radios)); ++i) radios[i]->SetCheckState(i == m_nSortMode);
    m_chkShowDbm.SetCheckState(g_bShowDbm ? 1 : 0);
  }
}

BOOL CPageSiteSurveyDlg::OnInitDialog() {
  UpdateData(FALSE);
  CDialog::OnInitDialog();

  struct Caption {
    int id;
    UINT stringId;
  };
  static const Caption kCaptions[] = {
      {IDC_SURVEY_LIST, 0},
      {IDC_SURVEY_RESCAN, 13},
      {IDC_SURVEY_CONNECT, 14},
      {IDC_SURVEY_ADD_PROFILE, 15},
      {IDC_SURVEY_SEPARATOR, 6261},
      {IDC_SURVEY_SORTED_BY, 0},
      {IDC_SURVEY_SORT_SSID, 0},
      {IDC_SURVEY_SORT_CHANNEL, 0},
      {IDC_SURVEY_SORT_SIGNAL, 0},
      {IDC_SURVEY_SORT_SSID_LABEL, 6280},
      {IDC_SURVEY_SORT_CHANNEL_LABEL, 6279},
      {IDC_SURVEY_SORT_SIGNAL_LABEL, 18},
      {IDC_SURVEY_SHOW_DBM, 0},
      {IDC_SURVEY_SHOW_DBM_LABEL, 6281},
  };
  for (const Caption& c : kCaptions) ShowControlWithCaption(this, GetDlgItem(c.id), c.stringId);

  for (CShadeButtonST* button : {&m_btnRescan, &m_btnConnect, &m_btnAddToProfile}) {
    button->BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
  }
  for (CButtonST* radio : {&m_rbSortSsid, &m_rbSortChannel, &m_rbSortSignal}) {
    radio->SetIconResources(IDI_RADIO_ON, IDI_RADIO_OFF);
    radio->EnableFlatBorder(FALSE);
  }
  m_chkShowDbm.SetIconResources(IDI_CHECK_ON, IDI_CHECK_OFF);
  m_chkShowDbm.EnableFlatBorder(FALSE);
  m_chkShowDbm.SetStateColor(CButtonST::BTNST_COLOR_FG_IN, RGB(0, 0, 255));
  m_chkShowDbm.SetStateColor(CButtonST::BTNST_COLOR_FG_OUT, RGB(0, 0, 0));

  m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
  m_ImageList.Create(IDB_SITE_LIST, 16, 24, RGB(255, 255, 255));
  m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
  CRect list;
  m_List.GetWindowRect(&list);
  for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
    m_List.InsertColumn(i, kColumns[i].heading, kColumns[i].format,
                        static_cast<int>(list.Width() * kColumns[i].factor));
  }

  // The radio state is read first so that no scan is requested with the radio switched off. Only
  // the software switch counts; when the read fails, g_bRadioOn keeps its value.
  if (CNativeWifi* wifi = NativeWifi()) {
    BOOL software = FALSE;
    BOOL hardware = FALSE;
    if (wifi->GetRadioState(&software, &hardware)) g_bRadioOn = software;
  }
  if (g_bRadioOn == 1) OnRescan();
  UpdateSurveyButtons();
  m_nTimer = SetTimer(IDT_SURVEY_TICK, 2000, NULL);
  return TRUE;
}

LRESULT CPageSiteSurveyDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageSiteSurveyDlg::OnPaint() { PaintPageWithRule(this); }

// Raises the flag before the buttons are updated, so that they see it. The WMU_SCAN_COMPLETE
// handler refreshes the rows but leaves the flag set; a later tick lowers it in
// FinishPendingRebuild.
void CPageSiteSurveyDlg::OnRescan() {
  m_bRefreshing = TRUE;
  if (g_pHideDlg != NULL) g_pHideDlg->RequestScan();
  UpdateSurveyButtons();
}

// Also called directly, with zeros, when the radio state changes or no interface is found. The
// merge comes first so that the rebuilt rows show its result.
LRESULT CPageSiteSurveyDlg::OnScanComplete(WPARAM, LPARAM) {
  if (g_pHideDlg != NULL) g_pHideDlg->MergeBssList();
  RebuildFromBssList();
  return 0;
}

// The sort waits for the next tick without a scan in progress; until then the controls that
// would start another are off.
void CPageSiteSurveyDlg::OnSortChange() {
  UpdateData(TRUE);
  m_bRefreshing = TRUE;
  UpdateSurveyButtons();
}

// The box is not read here: the redraw leads to OnCellRequest, which takes its state into
// g_bShowDbm before formatting. Only the signal text depends on that choice.
void CPageSiteSurveyDlg::OnShowDbm() { RedrawVisibleRows(kColSignalText); }

// The sort works on the controller's list, so it has to precede the copy. The rows keep byte
// offsets into m_pBssCopy, which means rows and copy must be replaced together. The rows are
// cleared before the items, so a cell request arriving in between finds its index out of range.
void CPageSiteSurveyDlg::RebuildFromBssList() {
  m_Rows.clear();
  SortBssList(m_nSortMode);
  m_List.DeleteAllItems();
  if (m_pBssCopy == NULL) return;
  if (g_pAgedBssList != NULL) {
    memcpy(m_pBssCopy, g_pAgedBssList, kBssListBufferSize);
  } else {
    memset(m_pBssCopy, 0, kBssListBufferSize);
  }
  BuildSurveyRows(m_pBssCopy, kBssListBufferSize, &m_Rows);
  UpdateItemCount();
}

void CPageSiteSurveyDlg::SortBssList(int mode) {
  SortAgedBssList(g_pAgedBssList, kBssListBufferSize, g_AgedBssLastSeen, kAgedBssSlots, mode);
}

void CPageSiteSurveyDlg::UpdateItemCount() {
  m_List.SendMessage(WM_SETREDRAW, FALSE);
  m_List.SetItemCount(static_cast<int>(m_Rows.size()));
  m_List.SendMessage(WM_SETREDRAW, TRUE);
  RedrawVisibleRows(-1);
}

// Only the rows on screen are asked for again; one column of them when a column is given.
void CPageSiteSurveyDlg::RedrawVisibleRows(int column) {
  if (m_List.GetSafeHwnd() == NULL) return;
  const int top = m_List.GetTopIndex();
  // GetCountPerPage counts only rows that fit completely, so the range runs one further for a row
  // cut off at the bottom: top 4 with 10 per page covers 4 to 14.
  const int last = top + m_List.GetCountPerPage();
  if (column < 0) {
    m_List.RedrawItems(top, last);
    return;
  }
  for (int item = top; item <= last && item < static_cast<int>(m_Rows.size()); ++item) {
    m_List.InvalidateRect(m_List.CellRect(item, column), FALSE);
  }
}

LRESULT CPageSiteSurveyDlg::OnCellRequest(WPARAM, LPARAM lParam) {
  QuickListCell* cell = reinterpret_cast<QuickListCell*>(lParam);
  UpdateData(TRUE);
  cell->bBold = FALSE;
  cell->bItalic = FALSE;
  // A request can name a row that a rebuild or a switched-off radio has removed; it then gets no
  // text, image or bar from here.
  if (cell->nItem < 0 || cell->nItem >= static_cast<int>(m_Rows.size())) return 0;
  const SurveyRow& row = m_Rows[static_cast<std::size_t>(cell->nItem)];
  switch (cell->nSubItem) {
    case 0:
      if (row.Connected == 1) cell->nImage = kImageConnected;
      break;
    case 1:
      cell->strText.Format("%s", static_cast<LPCSTR>(row.Ssid));
      break;
    case 2:
      cell->nImage = row.NetworkType;
      break;
    case 3:
      cell->strText.Format("%s", static_cast<LPCSTR>(row.Channel));
      break;
    case 4:
      // The band icons can appear together: Phy 3 shows both b and g, Phy 0 or 1 only b, Phy 2
      // only a. The n icon depends on Ht alone and can join them.
      if (row.Phy == 2) cell->nImage = kImageBandA;
      break;
    case 5:
      if (row.Phy == 0 || row.Phy == 1 || row.Phy == 3) cell->nImage = kImageBandB;
      break;
    case 6:
      if (row.Phy == 3) cell->nImage = kImageBandG;
      break;
    case 7:
      if (row.Ht == 1) cell->nImage = kImageHt;
      break;
    case 8:
      if (row.Wps == 1) {
        cell->nImage = kImageWps;
      } else if (row.Secured == 1) {
        cell->nImage = kImageKey;
      }
      break;
    case 9:
      if (g_bShowDbm) {
        cell->strText.Format("%d dBm", row.Rssi);
      } else {
        cell->strText.Format("%d%%", RssiToPercent(row.Rssi));
      }
      break;
    case 10: {
      const int percent = RssiToPercent(row.Rssi);
      cell->bProgress = TRUE;
      cell->nProgressMax = 100;
      cell->nProgressValue = percent;
      cell->nProgressEdge = 3;
      // The first limit below the percentage wins, so the table has to stay in falling order. At
      // 60 percent the test against 75 fails, 50 matches and the bar gets 0x46F064.
      for (const BarColour& c : kBarColours) {
        if (percent > c.above) {
          cell->crProgress = c.colour;
          break;
        }
      }
      break;
    }
    default:
      break;
  }
  return 0;
}

void CPageSiteSurveyDlg::OnListClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  // Works from the focused row, not from the notification. Without one the earlier security kind
  // stays; otherwise the row's Secured value feeds the 802.1X test in UpdateSurveyButtons.
  const int row = m_List.GetNextItem(-1, LVNI_FOCUSED);
  if (row < 0 || row >= static_cast<int>(m_Rows.size())) return;
  m_nSecurityKind = m_Rows[static_cast<std::size_t>(row)].Secured;
  UpdateSurveyButtons();
}

// The link refresh runs first, whichever timer fired, so that the buttons are set from the current
// flag and rows. IDT_TAB_RESCAN works once: its first tick starts a scan and removes the timer.
void CPageSiteSurveyDlg::OnTimer(UINT_PTR nIDEvent) {
  RefreshLinkState();
  UpdateSurveyButtons();
  if (nIDEvent == IDT_TAB_RESCAN) {
    OnRescan();
    KillTimer(IDT_TAB_RESCAN);
  }
  if (nIDEvent == IDT_WAIT_EDITOR) OnWaitEditorTick();
  CDialog::OnTimer(nIDEvent);
}

BOOL CPageSiteSurveyDlg::FinishPendingRebuild() {
  // While a scan runs, the flag stays up and the tick ends here. Otherwise a pending rescan or
  // re-sort takes effect now.
  if (m_bRefreshing) {
    if (g_bScanInProgress) return FALSE;
    RebuildFromBssList();
    m_bRefreshing = FALSE;
  }
  if (g_nControlMode != 2) {
    m_bLastConnectInfra = FALSE;
    m_bLastConnectAdhoc = FALSE;
  }
  return TRUE;
}

void CPageSiteSurveyDlg::FollowRadioState() {
  CNativeWifi* wifi = NativeWifi();
  BOOL software = FALSE;
  BOOL hardware = FALSE;
  // Acts only on a change: the icon is swapped and the rows are rebuilt, and storing the new state
  // at the end keeps the next tick from repeating it.
  if (wifi != NULL && wifi->GetRadioState(&software, &hardware) && software != g_bRadioOn) {
    if (g_pHideDlg->m_pMainDlg != NULL && g_pHideDlg->m_pMainDlg->m_pBtnRadio != NULL) {
      g_pHideDlg->m_pMainDlg->m_pBtnRadio->SetIconResources(software ? IDI_BAR_RADIO_ON : IDI_BAR_RADIO_OFF);
    }
    OnScanComplete(0, 0);
    g_bRadioOn = software;
  }
}

void CPageSiteSurveyDlg::EmptyListWhenRadioOff() {
  if (!g_bRadioOn) {
    m_Rows.clear();
    UpdateItemCount();
  }
}

void CPageSiteSurveyDlg::RefreshLinkState() {
  if (!FinishPendingRebuild()) return;
  int connectedRow = -1;
  BOOL connected = FALSE;
  CNativeWifi* wifi = NativeWifi();
  const BOOL notConnected = wifi == NULL || !(wifi->IsConnected(&connected) && connected);
  // This can rebuild m_Rows, so the search for the connected row comes after it; an index found
  // earlier might point at another network.
  FollowRadioState();

  static const BYTE kNoBssid[6] = {0};
  if (!notConnected && g_bRadioOn && memcmp(g_CurrentBssid, kNoBssid, sizeof kNoBssid) != 0) {
    m_nTickCount = -3;
    m_bRefreshing = FALSE;
    for (int i = 0; i < static_cast<int>(m_Rows.size()); ++i) {
      if (memcmp(m_Rows[static_cast<std::size_t>(i)].Bssid, g_CurrentBssid, 6) == 0) connectedRow = i;
    }
  }
  EmptyListWhenRadioOff();
  MarkConnectedRow(connectedRow, notConnected);
}

// Runs on every tick: only the rows whose mark changed are drawn again, so a page whose link
// stays as it was costs the display nothing.
void CPageSiteSurveyDlg::MarkConnectedRow(int connectedRow, BOOL notConnected) {
  const bool any = !notConnected && connectedRow >= 0 && connectedRow < static_cast<int>(m_Rows.size());
  for (int item = 0; item < static_cast<int>(m_Rows.size()); ++item) {
    SurveyRow& row = m_Rows[static_cast<std::size_t>(item)];
    const int mark = any && item == connectedRow ? 1 : 0;
    if (row.Connected == mark) continue;
    row.Connected = mark;
    if (m_List.GetSafeHwnd() != NULL) m_List.InvalidateRect(m_List.CellRect(item, kColConnected), FALSE);
  }
}

void CPageSiteSurveyDlg::EnableSortControls(BOOL enable) {
  for (int id : kSortControls) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
  }
}

void CPageSiteSurveyDlg::UpdateSurveyButtons() {
  CNativeWifi* wifi = NativeWifi();
  const BOOL found = wifi != NULL && wifi->IsInterfaceFound();
  EnableSortControls(g_bRadioOn && !m_bRefreshing && found);
  const BOOL connectAllowed = g_nControlMode == 2 && found;
  // With no interface the rows are rebuilt here, before m_Rows.empty() is read below, so the
  // connect buttons follow the new rows.
  if (!found) OnScanComplete(0, 0);
  // Kinds 1 to 5 need g_b8021xEnabled: with it off, kind 4 disables both connect buttons, while 0
  // or 6 does not.
  const BOOL kindAllowed = g_b8021xEnabled || m_nSecurityKind < 1 || m_nSecurityKind > 5;
  const BOOL enable = connectAllowed && !m_bRefreshing && g_bRadioOn && !m_Rows.empty() && kindAllowed;
  m_btnConnect.EnableWindow(enable);
  m_btnAddToProfile.EnableWindow(enable);
}

void CPageSiteSurveyDlg::LegacyTick() {
  if (!FinishPendingRebuild()) return;
  ULONG media = 1;
  ULONG returned = 0;
  // A failed query counts as not connected, so a link is assumed only when the driver answers with
  // 0.
  const BOOL mediaRead = QueryOid(OID_GEN_MEDIA_CONNECT_STATUS_CODE, &media, sizeof media, &returned);
  BYTE channel[32] = {0};
  const BOOL channelRead = QueryOid(OID_VENDOR_CHANNEL, channel, sizeof channel, &returned);
  ULONG frequency = 0;
  // Bytes 12 to 15 of the answer are compared below with an entry's DSConfig; copying them avoids
  // an unaligned read.
  memcpy(&frequency, channel + 12, sizeof frequency);
  const BOOL notConnected = !mediaRead || media != kMediaConnected;

  FollowRadioState();

  int connectedRow = -1;
  if (!notConnected && g_bRadioOn && channelRead) {
    m_nTickCount = -3;
    m_bRefreshing = FALSE;
    for (int i = 0; i < static_cast<int>(m_Rows.size()); ++i) {
      const SurveyRow& row = m_Rows[static_cast<std::size_t>(i)];
      const NDIS_WLAN_BSSID_EX entry =
          SurveyEntryFields(m_pBssCopy + row.nEntryOffset, kBssListBufferSize - row.nEntryOffset);
      if (memcmp(row.Bssid, g_CurrentBssid, 6) == 0 && entry.Configuration.DSConfig == frequency) connectedRow = i;
    }
  }
  if (g_bRadioOn && notConnected) {
    // A link sets the count to -3, so once it is lost three ticks pass and the fourth, at 0,
    // requests a scan; from then on every thirtieth tick does.
    if (m_nTickCount % 30 == 0 && g_pHideDlg != NULL) g_pHideDlg->RequestScan();
    ++m_nTickCount;
  }
  EmptyListWhenRadioOff();
  MarkConnectedRow(connectedRow, notConnected);
}
