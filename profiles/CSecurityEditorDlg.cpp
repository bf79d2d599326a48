/*
 * Runs the connect-time security pane on two tabs, Security and 8021X, built with the same helpers
 * as the profile editor. Each showing clears the site survey's pending security, selects the
 * Security tab and refreshes the survey's CCX flags from the registry. OnOK commits and checks the
 * tabs, fills the survey's pending record, closes the drawer and then asks the survey to connect
 * with it. The survey page is therefore the shared state: without it OnOK stops after the checks.
 */
#include "profiles/CSecurityEditorDlg.h"

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/CTabDialog.h"
#include "mainwnd/PagePattern.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/EditorTabs.h"
#include "profiles/ProfileSecurityData.h"

namespace {

constexpr COLORREF kTabSelectedColor = 0x00FF00;
constexpr UINT kSecurityCaption = 6288;
constexpr DWORD kCcxValueMaxBytes = 128;
constexpr DWORD kCcxEnabledBit = 0x1;
constexpr DWORD kCckmEnabledBit = 0x2;

CSkylet2007Dlg* MainWindow() { return g_pHideDlg != NULL ? g_pHideDlg->m_pMainDlg : NULL; }
// NULL when there is no main window or it has no survey page; looked up afresh on each call and
// not kept.
CPageSiteSurveyDlg* SurveyPage() { return MainWindow() != NULL ? MainWindow()->GetSiteSurveyPage() : NULL; }

}  // namespace

BEGIN_MESSAGE_MAP(CSecurityEditorDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_BN_CLICKED(IDC_PANE_OK, &CSecurityEditorDlg::OnOkButton)
  ON_BN_CLICKED(IDC_PANE_CANCEL, &CSecurityEditorDlg::OnCancelButton)
END_MESSAGE_MAP()

CSecurityEditorDlg::CSecurityEditorDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// Also fits a half-built pane, as pointers not reached are still NULL. The buttons and pages go
// before the host, their parent window.
CSecurityEditorDlg::~CSecurityEditorDlg() {
  delete m_pBtnSecurity;
  delete m_pBtn8021X;
  delete m_pSecurityTab;
  delete m_p8021XTab;
  delete m_pTabHost;
}

void CSecurityEditorDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PANE_OK, m_btnOk);
  DDX_Control(pDX, IDC_PANE_CANCEL, m_btnCancel);
}

LRESULT CSecurityEditorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CSecurityEditorDlg::OnPaint() { PaintPageWithRule(this); }

// The host must exist before the tabs, which are created inside it, and the pages must be
// registered before PlacePages.
BOOL CSecurityEditorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_pTabHost = CreateEditorHost(this);
  if (m_pTabHost == NULL) return FALSE;
  if (!CreateTabs()) return FALSE;
  m_pTabHost->PlacePages(PlaceInHost(this, IDC_TAB_AREA, m_pTabHost), 0, 0, 0);
  SetUpPaneButtons(this, m_btnOk, m_btnCancel);
  return TRUE;
}

BOOL CSecurityEditorDlg::CreateTabs() {
  CreateEditorTabFont(m_TabFont);
  CString caption;
  caption.LoadString(kSecurityCaption);
  auto* security = new CPageAuthEncryDlg(m_pTabHost);
  // Tells the page that it serves a connect and not a stored profile; set before AddEditorTab
  // creates its window.
  security->InProfileEditor = 0;
  if (!AddEditorTab(m_pTabHost, this, IDC_EDITOR_TAB_SECURITY, caption, 1129, m_TabFont, kTabSelectedColor,
                    &m_pBtnSecurity, security, CPageAuthEncryDlg::IDD)) {
    return FALSE;
  }
  // Kept only after success, since AddEditorTab deletes the page when it fails.
  m_pSecurityTab = security;
  auto* eap = new CPage8021XDlg(m_pTabHost);
  if (!AddEditorTab(m_pTabHost, this, IDC_EDITOR_TAB_8021X, "8021X", 1130, m_TabFont, kTabSelectedColor,
                    &m_pBtn8021X, eap, CPage8021XDlg::IDD)) {
    return FALSE;
  }
  m_p8021XTab = eap;
  m_pBtn8021X->EnableWindow(FALSE);
  return TRUE;
}

// Copies two bits of the driver's CCX2Control value into the survey page: 3 sets both flags, 2
// only m_bCckmEnabled. If the key or value cannot be read, the flags keep their state.
void CSecurityEditorDlg::ReadCcxControl() {
  CPageSiteSurveyDlg* survey = SurveyPage();
  if (survey == NULL) return;
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  BYTE value[kCcxValueMaxBytes] = {0};
  DWORD size = sizeof value;
  DWORD type = 0;
  // A value shorter than a DWORD is ignored, so the copy below never takes bytes that were not
  // read. One larger than the buffer makes the query fail and is ignored too.
  if (RegQueryValueExA(key, "CCX2Control", NULL, &type, value, &size) == ERROR_SUCCESS && size >= sizeof(DWORD)) {
    DWORD flags = 0;
    memcpy(&flags, value, sizeof flags);
    survey->m_bCcxEnabled = (flags & kCcxEnabledBit) != 0;
    survey->m_bCckmEnabled = (flags & kCckmEnabledBit) != 0;
  }
  RegCloseKey(key);
}

void CSecurityEditorDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow) return;
  // Done at each opening, so security entered for an earlier network is not left for this one.
  if (CPageSiteSurveyDlg* survey = SurveyPage()) survey->ResetPendingSecurity();
  if (m_pBtnSecurity != NULL) m_pBtnSecurity->SendMessage(BM_CLICK);
  ReadCcxControl();
}

// A failed check returns with the pane still open and the pending security untouched.
void CSecurityEditorDlg::OnOK() {
  if (m_pSecurityTab == NULL || m_p8021XTab == NULL) return;
  CPageAuthEncryDlg& s = *m_pSecurityTab;
  s.UpdateData(TRUE);
  m_p8021XTab->CommitCredentialPages();
  if (!ValidateSecurityTabs(s, *m_p8021XTab)) return;
  CPageSiteSurveyDlg* survey = SurveyPage();
  if (survey == NULL) return;
  // Has to be filled before ConnectSelected runs.
  FillProfileSecurity(survey->m_PendingSecurity, s, *m_p8021XTab);
  CSkylet2007Dlg* main = MainWindow();
  if (g_bLowerPaneOpen && main != NULL) main->ToggleLowerPane();
  if (main != NULL && main->GetStatusBarButton() != NULL) main->GetStatusBarButton()->SendMessage(BM_CLICK);
  // The clicks may have run loops of their own: look the page up again.
  if ((survey = SurveyPage()) != NULL) survey->ConnectSelected();
}

// Only closes the drawer, and only if it is open, because the call is a toggle. No connect is
// started.
void CSecurityEditorDlg::OnCancel() {
  CSkylet2007Dlg* main = MainWindow();
  if (g_bLowerPaneOpen && main != NULL) main->ToggleLowerPane();
}
