/*
 * Shows authentication progress as a list of timed rows under the adapter and profile names. Each
 * WMU_AUTH_STATUS message names a ring entry; OnAuthStatus copies its text and either appends it
 * to m_log or, for "OK", clears the ring and moves on to the link status pane. The list control
 * keeps no texts of its own: it is told the row count and asks for each cell through
 * OnListCellRequest, so m_log and that count must change together. While the pane is shown, a
 * timer keeps rereading the names from the registry.
 */
#include "profiles/CAuthenStatusDlg.h"

#include <cstring>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "controller/StationConfig.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/PagePattern.h"
#include "platform/kits/QuickListCell.h"

namespace {

constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshMs = 20;
constexpr UINT kCardNameText = 358;
constexpr UINT kProfileNameText = 359;
constexpr UINT kByManualText = 6286;
constexpr int kScrollPerRow = 25;
constexpr DWORD kRowPauseMs = 100;
// Rows appended since the pane was set up; each scrolls the log a little further down.
int g_nAuthRowsAppended = 0;

// The active configuration names its network by SSID, so a profile made it.
BOOL ActiveConfigIsProfile() {
  return g_pActiveStationConfig != NULL && g_pActiveStationConfig->UseBssid == 0;
}

CString Labelled(UINT labelId, LPCSTR value) {
  CString label;
  label.LoadString(labelId);
  CString text;
  text.Format("%s %s", static_cast<LPCSTR>(label), value);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CAuthenStatusDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_WM_TIMER()
  ON_BN_CLICKED(IDC_PANE_OK, &CAuthenStatusDlg::OnOkButton)
  ON_BN_CLICKED(IDC_PANE_CANCEL, &CAuthenStatusDlg::OnCancelButton)
  ON_MESSAGE(WMU_AUTH_STATUS, &CAuthenStatusDlg::OnAuthStatus)
  ON_MESSAGE(WMU_LIST_CELL_REQUEST, &CAuthenStatusDlg::OnListCellRequest)
END_MESSAGE_MAP()

CAuthenStatusDlg::CAuthenStatusDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CAuthenStatusDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_AUTHEN_SEPARATOR, m_Separator);
  DDX_Control(pDX, IDC_AUTHEN_CARD_NAME, m_CardName);
  DDX_Control(pDX, IDC_AUTHEN_PROFILE_NAME, m_ProfileName);
  DDX_Control(pDX, IDC_AUTHEN_LOG, m_List);
  DDX_Control(pDX, IDC_PANE_CANCEL, m_btnCancel);
  DDX_Control(pDX, IDC_PANE_OK, m_btnOk);
  DDX_Text(pDX, IDC_AUTHEN_CARD_NAME, m_strCardName);
  DDX_Text(pDX, IDC_AUTHEN_PROFILE_NAME, m_strProfileName);
}

BOOL CAuthenStatusDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the control members to their windows. The
  // captions, shading and columns below need that done first.
  CDialog::OnInitDialog();
  ShowControlWithCaption(this, &m_Separator, 6248);
  ShowControlWithCaption(this, &m_CardName, kCardNameText);
  ShowControlWithCaption(this, &m_ProfileName, kProfileNameText);
  ShowControlWithCaption(this, &m_btnCancel, 2133);
  ShowControlWithCaption(this, &m_btnOk, 2132);
  for (CShadeButtonST* button : {&m_btnCancel, &m_btnOk}) button->BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
  m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
  CRect list;
  m_List.GetWindowRect(&list);
  m_List.InsertColumn(0, "Time", LVCFMT_RIGHT, static_cast<int>(list.Width() * 0.30));
  m_List.InsertColumn(1, "Description", LVCFMT_LEFT, static_cast<int>(list.Width() * 0.70));
  g_nAuthRowsAppended = 0;
  RefreshTexts();
  return TRUE;
}

LRESULT CAuthenStatusDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CAuthenStatusDlg::OnPaint() { PaintPageWithRule(this); }

// Fills in the names it can read and leaves the others as they were, so the caller sets what
// m_strProfileName shows when no profile applies: RefreshTexts empties it, OnTimer loads a fixed
// text.
void CAuthenStatusDlg::ReadRegistryTexts() {
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  char value[129] = {0};
  // One byte less than the zeroed buffer, so the value stays terminated even if the stored string
  // is not.
  DWORD size = sizeof value - 1;
  if (RegQueryValueExA(key, "DriverDesc", NULL, NULL, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS) {
    m_strCardName = Labelled(kCardNameText, value);
  }
  if (ActiveConfigIsProfile()) {
    char name[129] = {0};
    // Set again because the first query replaced size with the length it found.
    size = sizeof name - 1;
    if (RegQueryValueExA(key, "CurProfile", NULL, NULL, reinterpret_cast<BYTE*>(name), &size) == ERROR_SUCCESS) {
      m_strProfileName = Labelled(kProfileNameText, name);
    }
  }
  RegCloseKey(key);
}

void CAuthenStatusDlg::RefreshTexts() {
  // Emptied before the rows go, so a cell request arriving in between finds no entry and returns
  // without a text.
  m_log.clear();
  m_List.DeleteAllItems();
  m_strProfileName.Empty();
  ReadRegistryTexts();
  UpdateData(FALSE);
}

void CAuthenStatusDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (bShow) {
    // Each showing starts with an empty log, so rows added while the pane was hidden are dropped.
    RefreshTexts();
    m_nTimer = SetTimer(kRefreshTimer, kRefreshMs, NULL);
  } else {
    KillTimer(kRefreshTimer);
    m_nTimer = 0;
  }
}

void CAuthenStatusDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kRefreshTimer) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  // Stopped during the update and started afresh at the end, so the next 20 ms count from when the
  // work is done.
  KillTimer(kRefreshTimer);
  m_strProfileName.LoadString(kByManualText);
  ReadRegistryTexts();
  UpdateData(FALSE);
  m_nTimer = SetTimer(kRefreshTimer, kRefreshMs, NULL);
}

LRESULT CAuthenStatusDlg::OnAuthStatus(WPARAM wParam, LPARAM) {
  const INT_PTR index = static_cast<INT_PTR>(wParam);
  if (index < 0 || index >= kAuthStatusRingSize) return 0;
  // A bounded copy: the ring's text need not be terminated.
  char text[kAuthStatusTextSize + 1] = {0};
  memcpy(text, g_AuthStatusRing[index], kAuthStatusTextSize);
  // Only the exact text "OK" counts as success. It adds no row, and a hidden pane clears the ring
  // without switching panes.
  if (strcmp(text, "OK") == 0) {
    memset(g_AuthStatusRing, 0, sizeof g_AuthStatusRing);
    if (g_pHideDlg != NULL && IsWindowVisible()) g_pHideDlg->ShowLowerPane(kPaneLinkStatus);
    return 0;
  }
  AppendStatus(text);
  return 0;
}

void CAuthenStatusDlg::AppendStatus(LPCSTR text) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  LogEntry entry;
  entry.strTime.Format("%02d:%02d:%02d.%03d ", now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
  entry.strText = text[0] == '\0' ? "NULL STRING" : text;
  // The entry goes in before SetItemCount announces the row, because the list may then ask for its
  // cells.
  m_log.push_back(entry);
  ++g_nAuthRowsAppended;
  m_List.SetItemCount(static_cast<int>(m_log.size()));
  m_List.Invalidate(FALSE);
  // The distance grows with the counter: the third row since set-up scrolls by 75.
  m_List.SendMessage(LVM_SCROLL, 0, kScrollPerRow * g_nAuthRowsAppended);
  // Holds the calling thread for 100 ms per row, so ten texts in a row take at least a second.
  Sleep(kRowPauseMs);
}

LRESULT CAuthenStatusDlg::OnListCellRequest(WPARAM, LPARAM lParam) {
  auto* cell = reinterpret_cast<QuickListCell*>(lParam);
  UpdateData(TRUE);
  if (cell == NULL) return 0;
  cell->bBold = FALSE;
  cell->bItalic = FALSE;
  // A row outside the log keeps whatever text the cell came with.
  if (cell->nItem < 0 || cell->nItem >= static_cast<int>(m_log.size())) return 0;
  const LogEntry& entry = m_log[static_cast<std::size_t>(cell->nItem)];
  if (cell->nSubItem == 0) cell->strText = entry.strTime;
  if (cell->nSubItem == 1) cell->strText = entry.strText;
  return 0;
}

void CAuthenStatusDlg::OnOkButton() {
  // The handle is copied before the pane switch, so the check afterwards need not read a member,
  // and the texts are refreshed only if the window still exists.
  const HWND self = m_hWnd;
  if (g_pHideDlg != NULL) g_pHideDlg->ShowLowerPane(kPaneLinkStatus);
  if (::IsWindow(self)) RefreshTexts();
}

void CAuthenStatusDlg::OnCancelButton() {
  const HWND self = m_hWnd;
  // The controller hears of the cancel while the ring still holds its texts; the ring is then
  // cleared before the pane changes. OnOkButton leaves the ring alone.
  if (g_pHideDlg != NULL) g_pHideDlg->OnAuthenStatusCancel();
  memset(g_AuthStatusRing, 0, sizeof g_AuthStatusRing);
  if (g_pHideDlg != NULL) g_pHideDlg->ShowLowerPane(kPaneLinkStatus);
  if (::IsWindow(self)) RefreshTexts();
}
