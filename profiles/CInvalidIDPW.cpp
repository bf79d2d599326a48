/*
 * Shows a pane with card, profile and message texts and fields for a tunnel identity, password and
 * domain. OnInitDialog sets the captions and then shows only the fields that the active
 * configuration's EAP method uses. The button handlers go through OnOK and OnCancel; OnCancel
 * closes the open lower pane and clicks the main window's status bar button.
 */
#include "profiles/CInvalidIDPW.h"

#include "controller/CHideDlg.h"
#include "controller/DialogHelpers.h"
#include "controller/StationConfig.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/PagePattern.h"

namespace {

// The labels and their captions.
struct Caption {
  int id;
  UINT stringId;
};
constexpr Caption kLabels[] = {
    {IDC_INVALID_CARD_NAME_LABEL, 358}, {IDC_INVALID_MESSAGE_LABEL, 360}, {IDC_INVALID_PROFILE_NAME_LABEL, 359},
    {IDC_INVALID_IDENTITY_LABEL, 275},  {IDC_INVALID_PASSWORD_LABEL, 276}, {IDC_INVALID_DOMAIN_LABEL, 366},
};

// EAP methods of the active configuration: TLS has no password; EAP-FAST and method 5 name
// a domain.
constexpr ULONG kEapTls = 1;
constexpr ULONG kEapFast = 3;
constexpr ULONG kEapWithDomain = 5;

void ShowPair(CWnd* dialog, int labelId, int editId, BOOL show) {
  // Label and edit change together, and an id without a control is skipped.
  for (int id : {labelId, editId}) {
    if (CWnd* control = dialog->GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CInvalidIDPW, CDialog)
  ON_WM_PAINT()
  ON_BN_CLICKED(IDC_PANE_OK, &CInvalidIDPW::OnOkButton)
  ON_BN_CLICKED(IDC_PANE_CANCEL, &CInvalidIDPW::OnCancelButton)
END_MESSAGE_MAP()

CInvalidIDPW::CInvalidIDPW(CWnd* pParent) : CDialog(IDD, pParent) {}

void CInvalidIDPW::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PANE_OK, m_btnOk);
  DDX_Control(pDX, IDC_PANE_CANCEL, m_btnCancel);
  DDX_Text(pDX, IDC_INVALID_CARD_NAME, m_strCardName);
  DDX_Text(pDX, IDC_INVALID_MESSAGE, m_strMessage);
  DDX_Text(pDX, IDC_INVALID_PROFILE_NAME, m_strProfileName);
  DDX_Text(pDX, IDC_INVALID_IDENTITY, m_strTunnelId);
  DDX_Text(pDX, IDC_INVALID_PASSWORD, m_strTunnelPassword);
  DDX_Text(pDX, IDC_INVALID_DOMAIN, m_strDomain);
}

BOOL CInvalidIDPW::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const Caption& c : kLabels) ShowControlWithCaption(this, GetDlgItem(c.id), c.stringId);
  ShowControlWithCaption(this, &m_btnOk, 2132);
  ShowControlWithCaption(this, &m_btnCancel, 2133);
  for (CShadeButtonST* button : {&m_btnOk, &m_btnCancel}) button->BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
  const StationConfig* active = g_pActiveStationConfig;
  // Method 1 shows the identity alone, method 3 shows identity, password and domain, and any
  // method other than 1, 3 and 5 leaves out the domain. Without an active configuration only the
  // identity can show.
  const BOOL password = m_bShowTunnel && active != NULL && active->EapMethod != kEapTls;
  const BOOL domain =
      m_bShowTunnel && active != NULL && (active->EapMethod == kEapFast || active->EapMethod == kEapWithDomain);
  ShowPair(this, IDC_INVALID_IDENTITY_LABEL, IDC_INVALID_IDENTITY, m_bShowTunnel);
  ShowPair(this, IDC_INVALID_PASSWORD_LABEL, IDC_INVALID_PASSWORD, password);
  ShowPair(this, IDC_INVALID_DOMAIN_LABEL, IDC_INVALID_DOMAIN, domain);
  UpdateData(TRUE);
  return TRUE;
}

LRESULT CInvalidIDPW::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The result 1 ends the message here, so CDialog does not act on it.
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CInvalidIDPW::OnPaint() { PaintPageWithRule(this); }

// Nothing takes the texts over yet: OK leaves the prompt as it is.
void CInvalidIDPW::OnOK() {}

void CInvalidIDPW::OnCancel() {
  CSkylet2007Dlg* main = g_pHideDlg != NULL ? g_pHideDlg->m_pMainDlg : NULL;
  if (main == NULL) return;
  // The handle is taken before the pane is toggled, because toggling runs other code that may
  // destroy the main window. The handle and the global pointer are both tested again before main
  // is used a second time.
  const HWND window = main->GetSafeHwnd();
  if (g_bLowerPaneOpen) main->ToggleLowerPane();
  if (!::IsWindow(window) || g_pHideDlg == NULL || g_pHideDlg->m_pMainDlg != main) return;
  if (CShadeButtonST* status = main->GetStatusBarButton()) status->SendMessage(BM_CLICK);
}
