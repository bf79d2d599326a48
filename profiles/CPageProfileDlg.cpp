#include "profiles/CPageProfileDlg.h"

#include <algorithm>
#include <cstdlib>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/WpsCredential.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/PagePattern.h"
#include "platform/kits/QuickListCell.h"
#include "profiles/ApplyCurrentConfig.h"
#include "profiles/store/ActiveTime.h"
#include "profiles/store/ProfileFileNames.h"
#include "profiles/store/ProfileIniStore.h"

namespace {

constexpr int kProfileHomePosition = 3;
constexpr UINT kNewProfilePrefix = 2189;

CString ReadKey(LPCSTR section, LPCSTR key) {
  char value[260] = {0};
  ReadProfileIni(g_strNetCfgInstanceId, kProfileFileProfiles, section, key, value, sizeof value);
  return CString(value);
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageProfileDlg, CDialog)
  ON_WM_PAINT()
  ON_MESSAGE(WMU_LIST_CELL_REQUEST, &CPageProfileDlg::OnListCellRequest)
END_MESSAGE_MAP()

CPageProfileDlg::CPageProfileDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageProfileDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CPageProfileDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  RefreshProfileList();
  return TRUE;
}

LRESULT CPageProfileDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageProfileDlg::OnPaint() { PaintPageWithRule(this); }

void CPageProfileDlg::RefreshProfileList() {
  m_rows.clear();
  char current[260] = {0};
  ReadProfileIni(g_strNetCfgInstanceId, kProfileFileStation, "Config", "CurProfile", current,
                 sizeof current);
  if (current[0] != '\0') m_strCurrentName = current;

  CStringArray names;
  GetProfileIniNames(g_strNetCfgInstanceId, names);
  std::vector<std::time_t> times;
  BOOL currentFound = FALSE;
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    ProfileListRow row;
    row.strName = names[i];
    row.strSsid = ReadKey(names[i], "SSID");
    row.nNetworkIcon = ReadKey(names[i], "NetworkType") == "0" ? 0 : 1;
    if (row.strName.CompareNoCase(m_strCurrentName) == 0) currentFound = TRUE;
    // Newest activation first; equal times keep the file's order.
    const std::time_t when = ParseActiveTime(ReadKey(names[i], "ActiveTime"));
    size_t at = 0;
    while (at < times.size() && times[at] >= when) ++at;
    times.insert(times.begin() + static_cast<std::ptrdiff_t>(at), when);
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), row);
  }
  if (!m_rows.empty() && !currentFound) m_strCurrentName.Empty();
  if (HWND list = ::GetDlgItem(m_hWnd, IDC_PROFILE_LIST)) {
    ::SendMessageA(list, LVM_SETITEMCOUNT, m_rows.size(), 0);
    ::InvalidateRect(list, NULL, TRUE);
  }
}

LRESULT CPageProfileDlg::OnListCellRequest(WPARAM, LPARAM lParam) {
  auto* cell = reinterpret_cast<QuickListCell*>(lParam);
  if (cell == NULL || cell->nItem < 0 || cell->nItem >= static_cast<int>(m_rows.size())) return 0;
  const ProfileListRow& row = m_rows[static_cast<size_t>(cell->nItem)];
  if (cell->nSubItem == 1) cell->strText = row.strName;
  if (cell->nSubItem == 2) cell->strText = row.strSsid;
  return 0;
}

BOOL CPageProfileDlg::ActivateProfile(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return FALSE;
  g_bWscActive = FALSE;
  const CString name = m_rows[static_cast<size_t>(row)].strName;
  m_strCurrentName = name;
  WriteProfileIni(g_strNetCfgInstanceId, kProfileFileStation, "Config", "CurProfile", name);
  WriteProfileIni(g_strNetCfgInstanceId, kProfileFileStation, "Config", "WSC", "0");
  CSkylet2007Dlg* main = g_pHideDlg != NULL ? g_pHideDlg->m_pMainDlg : NULL;
  if (main != NULL) {
    if (CPageSiteSurveyDlg* survey = main->GetSiteSurveyPage()) {
      survey->m_bLastConnectInfra = FALSE;
      survey->m_bLastConnectAdhoc = FALSE;
    }
  }
  g_bProfileApplied = TRUE;
  ActivateProfileIni(g_strNetCfgInstanceId, name);
  ApplyCurrentConfig(0, 1, 0);
  StampProfileActiveTime(g_strNetCfgInstanceId, name);
  RefreshProfileList();
  return TRUE;
}

void CPageProfileDlg::ActivateProfileAndShowStatus(int row) {
  CSkylet2007Dlg* main = g_pHideDlg != NULL ? g_pHideDlg->m_pMainDlg : NULL;
  if (main != NULL && ::IsWindow(main->GetSafeHwnd())) {
    const HWND self = m_hWnd;
    if (g_bLowerPaneOpen) main->ToggleLowerPane();
    CShadeButtonST* profile = main->GetProfileBarButton();
    if (profile != NULL && profile->m_nBarPos != kProfileHomePosition) main->OnBnClickedScrollLeft();
    if (CShadeButtonST* status = main->GetStatusBarButton()) status->SendMessage(BM_CLICK);
    // The click may have run a nested loop: look the windows up again.
    if (!::IsWindow(self) || g_pHideDlg == NULL || g_pHideDlg->m_pMainDlg != main) return;
    if (CWnd* pane = main->GetLowerPane(kPaneLinkStatus)) pane->ShowWindow(SW_SHOW);
  }
  ActivateProfile(row);
}

void CPageProfileDlg::MakeNewProfileName(CString& name) const {
  CString prefix;
  if (!prefix.LoadString(kNewProfilePrefix)) prefix = "PROF";
  int largest = 0;
  for (const ProfileListRow& row : m_rows) {
    CString upper = row.strName;
    upper.MakeUpper();
    if (upper.Left(prefix.GetLength()) != prefix) continue;
    largest = std::max(largest, std::atoi(upper.Mid(prefix.GetLength())));
  }
  name.Format("%s%d", static_cast<LPCSTR>(prefix), largest + 1);
  name.Trim();
}
