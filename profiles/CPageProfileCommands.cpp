// The Profile page's commands: Activate, Delete, and the activation the tray menu and the
// deletion use.
#include <cstring>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "controller/WpsCredential.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "nativewifi/CWlanProfileStore.h"
#include "profiles/ApplyCurrentConfig.h"
#include "profiles/CPageProfileDlg.h"
#include "profiles/store/ProfileIniStore.h"
#include "profiles/xml/AnsiConversion.h"

namespace {

constexpr int kProfileHomePosition = 3;
constexpr UINT kNoSelectedItem = 109;

CSkylet2007Dlg* MainWindow() {
  CSkylet2007Dlg* main = g_pHideDlg != NULL ? g_pHideDlg->m_pMainDlg : NULL;
  return main != NULL && ::IsWindow(main->GetSafeHwnd()) ? main : NULL;
}

}  // namespace

BOOL CPageProfileDlg::CommandsAllowed() const { return g_nControlMode == 2 && g_bRadioOn; }

int CPageProfileDlg::CommandRow() {
  const int focused = m_List.GetNextItem(-1, LVNI_FOCUSED);
  if (focused >= 0 && focused < static_cast<int>(m_rows.size())) return focused;
  if (m_rows.size() == 1) return 0;
  CString text;
  text.LoadString(kNoSelectedItem);
  ShowMessageBox(text);
  return -1;
}

void CPageProfileDlg::OnActivate() {
  if (!CommandsAllowed()) return;
  const int row = CommandRow();
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
  m_strCurrentName = m_rows[static_cast<std::size_t>(row)].strName;
  m_strAppliedSsid = m_rows[static_cast<std::size_t>(row)].strSsid;
  ActivateProfileAndShowStatus(row);
}

void CPageProfileDlg::ActivateProfileAndShowStatus(int row) {
  if (CSkylet2007Dlg* main = MainWindow()) {
    const HWND self = m_hWnd;
    if (g_bLowerPaneOpen) main->ToggleLowerPane();
    CShadeButtonST* profile = main->GetProfileBarButton();
    if (profile != NULL && profile->m_nBarPos != kProfileHomePosition) main->OnBnClickedScrollLeft();
    if (CShadeButtonST* status = main->GetStatusBarButton()) status->SendMessage(BM_CLICK);
    // The click may have run a nested loop: look the windows up again.
    if (!::IsWindow(self) || MainWindow() != main) return;
    if (CWnd* pane = main->GetLowerPane(kPaneLinkStatus)) pane->ShowWindow(SW_SHOW);
  }
  ActivateProfile(row);
}

BOOL CPageProfileDlg::ActivateProfile(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return FALSE;
  g_bWscActive = FALSE;
  // A copy: the refresh at the end rebuilds the rows.
  const CString name = m_rows[static_cast<std::size_t>(row)].strName;
  m_strCurrentName = name;
  CString wsc;
  wsc.Format("%d", g_bWscActive);
  if (CSkylet2007Dlg* main = MainWindow()) {
    if (CPageSiteSurveyDlg* survey = main->GetSiteSurveyPage()) {
      survey->m_bLastConnectInfra = FALSE;
      survey->m_bLastConnectAdhoc = FALSE;
    }
  }
  g_bProfileApplied = TRUE;
  // The station file takes the name, the flag and the profile's keys in one write; the
  // profile's "ActiveTime" stamp follows, so an interruption leaves at most the old stamp.
  ActivateProfileIni(g_strNetCfgInstanceId, name, wsc);
  ApplyCurrentConfig(0, 1, 0);
  StampProfileActiveTime(g_strNetCfgInstanceId, name);
  RefreshProfileList();
  return TRUE;
}

// The service's profile of the row's network goes with it, unless another profile that
// stays current still connects through it.
void CPageProfileDlg::DeleteServiceProfile(int row, BOOL active) {
  CWlanProfileStore* store = g_pHideDlg != NULL ? g_pHideDlg->m_pProfileStore : NULL;
  if (store == NULL) return;
  const CString ssid = m_rows[static_cast<std::size_t>(row)].strSsid;
  if (!store->ProfileExists(ssid)) return;
  if (!active && IsSsidOfCurrentProfile(ssid)) return;
  constexpr std::size_t kSsidCharacters = 32;
  WCHAR wide[kSsidCharacters + 1] = {0};
  const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(ssid.GetLength()), kSsidCharacters);
  if (AnsiToWide(ssid, length, wide, std::size(wide)) == kAnsiTextOverflow) return;
  store->DeleteProfile(wide);
}

void CPageProfileDlg::OnDelete() {
  if (!CommandsAllowed()) return;
  const int row = CommandRow();
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
  if (g_bLowerPaneOpen) {
    if (CSkylet2007Dlg* main = MainWindow()) main->ToggleLowerPane();
  }
  const BOOL active = IsRowActive(row);
  if (active && g_bProfileApplied) {
    g_bProfileApplied = FALSE;
    ClearCurrentProfile();
    m_strCurrentName.Empty();
  }
  const CString name = m_rows[static_cast<std::size_t>(row)].strName;
  const CString ssid = m_rows[static_cast<std::size_t>(row)].strSsid;
  DeleteServiceProfile(row, active);
  DeleteProfileIni(g_strNetCfgInstanceId, name);
  RefreshProfileList();

  // A profile of the same network that was in use before moves up into the deleted row's
  // place and takes over.
  if (!g_bWscActive && active && row < static_cast<int>(m_rows.size())) {
    const ProfileListRow& next = m_rows[static_cast<std::size_t>(row)];
    char activeTime[64] = {0};
    ReadProfileIni(g_strNetCfgInstanceId, kProfileFileProfiles, next.strName, "ActiveTime", activeTime,
                   sizeof activeTime);
    if (next.strSsid == ssid && activeTime[0] != '\0') {
      m_strCurrentName = next.strName;
      const HWND self = m_hWnd;
      ActivateProfileAndShowStatus(row);
      if (!::IsWindow(self)) return;
    }
  }
  if (m_rows.empty()) {
    EnableRowButtons(FALSE);
    ClearDetails();
    UpdateData(FALSE);
    return;
  }
  SelectRow(row < static_cast<int>(m_rows.size()) ? row : static_cast<int>(m_rows.size()) - 1);
}

void CPageProfileDlg::SelectRow(int row) {
  m_List.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_List.EnsureVisible(row, FALSE);
  OnListClick(NULL, NULL);
}
