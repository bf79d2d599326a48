/*
 * Asks for the name of a hidden network and hands it to the site survey page. OnShowWindow resets
 * the edit, and OnOK checks the text, stores it in the page's m_HiddenSsid and then either opens
 * the security editor or connects at once. The main window and the survey page are reached through
 * g_pHideDlg whenever they are needed, with null checks, because they may not exist.
 */
#include "mainwnd/CHiddenSsidDlg.h"

#include <algorithm>
#include <cstring>

#include "controller/CHideDlg.h"
#include "controller/DialogHelpers.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/PagePattern.h"

namespace {
// The longest SSID that 802.11 allows; it limits the typing, the dialog data check and the final
// copy.
constexpr int kMaxSsidCharacters = 32;
constexpr UINT kPleaseEnterSsid = 131;

// Returns NULL while there is no main window, so callers have to test the result.
CPageSiteSurveyDlg* SurveyPage() {
  if (g_pHideDlg == NULL || g_pHideDlg->m_pMainDlg == NULL) return NULL;
  return g_pHideDlg->m_pMainDlg->GetSiteSurveyPage();
}
}  // namespace

BEGIN_MESSAGE_MAP(CHiddenSsidDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_BN_CLICKED(IDC_PANE_OK, &CHiddenSsidDlg::OnOkButton)
  ON_BN_CLICKED(IDC_PANE_CANCEL, &CHiddenSsidDlg::OnCancelButton)
END_MESSAGE_MAP()

CHiddenSsidDlg::CHiddenSsidDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CHiddenSsidDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_HIDDEN_SSID_LABEL, m_Label);
  DDX_Control(pDX, IDC_HIDDEN_SSID_EDIT, m_Edit);
  DDX_Control(pDX, IDC_PANE_OK, m_btnOk);
  DDX_Control(pDX, IDC_PANE_CANCEL, m_btnCancel);
  DDX_Text(pDX, IDC_HIDDEN_SSID_EDIT, m_strSsid);
  DDV_MaxChars(pDX, m_strSsid, kMaxSsidCharacters);
}

BOOL CHiddenSsidDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowControlWithCaption(this, &m_Label, kPleaseEnterSsid);
  ShowControlWithCaption(this, &m_Edit, 0);
  m_Edit.LimitText(kMaxSsidCharacters);
  ShowControlWithCaption(this, &m_btnOk, 2132);
  ShowControlWithCaption(this, &m_btnCancel, 2133);
  for (CShadeButtonST* button : {&m_btnOk, &m_btnCancel}) {
    button->BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
    button->ModifyStyle(0, BS_CENTER);
  }
  return TRUE;
}

LRESULT CHiddenSsidDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CHiddenSsidDlg::OnPaint() { PaintPageWithRule(this); }

// Every showing starts with an empty name and the caret in the edit.
void CHiddenSsidDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow) return;
  m_strSsid.Empty();
  // Copies the emptied member into the edit, so the text from the last showing is gone.
  UpdateData(FALSE);
  m_Edit.SetFocus();
}

void CHiddenSsidDlg::OnOK() {
  // Fetches the edit's text into m_strSsid; a failed length check ends the attempt with the pane
  // still open.
  if (!UpdateData(TRUE)) return;
  if (m_strSsid.IsEmpty()) {
    CString text;
    text.LoadString(kPleaseEnterSsid);
    ShowMessageBox(text);
    return;
  }
  // Spaces around the name are dropped before it is measured: " home " is stored as "home" with a
  // length of 4.
  m_strSsid.Trim();
  CPageSiteSurveyDlg* page = SurveyPage();
  if (page == NULL) return;
  const int length = std::min(m_strSsid.GetLength(), kMaxSsidCharacters);
  // Zeroing first leaves no tail of a longer earlier name behind the new one. The copy takes only
  // the counted bytes, without a terminator, so SsidLength marks the end.
  memset(&page->m_HiddenSsid, 0, sizeof page->m_HiddenSsid);
  page->m_HiddenSsid.SsidLength = static_cast<ULONG>(length);
  memcpy(page->m_HiddenSsid.Ssid, static_cast<LPCSTR>(m_strSsid), static_cast<std::size_t>(length));
  // A secured network still needs its settings, so the editor opens and no connection is started
  // here. The name must already be stored at this point.
  if (page->m_bSecured == 1) {
    page->OpenSecurityEditor();
    return;
  }
  page->ConnectSelected();
  // The connect may have torn windows down; look the main window up again.
  if (g_bLowerPaneOpen && g_pHideDlg != NULL && g_pHideDlg->m_pMainDlg != NULL) g_pHideDlg->m_pMainDlg->ToggleLowerPane();
}

void CHiddenSsidDlg::OnCancel() {
  // ToggleLowerPane reverses the current state, so the open flag is tested first; otherwise
  // cancelling could open a closed pane.
  if (g_bLowerPaneOpen && g_pHideDlg != NULL && g_pHideDlg->m_pMainDlg != NULL) g_pHideDlg->m_pMainDlg->ToggleLowerPane();
}
