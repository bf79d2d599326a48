/*
 * Asks for an identity and password in a modal dialog whose wording depends on the active
 * configuration and on whether the password is being changed. It runs the modal loop on its own
 * result, g_nPeapSettingResult: RunModalLoop resets it, ContinueModal watches it and EndModalLoop
 * sets it. OK and cancel both end the loop first and then ask the main controller to show the link
 * status pane.
 */
#include "profiles/CPeapSettingDlg.h"

#include "controller/CHideDlg.h"
#include "controller/DialogHelpers.h"
#include "controller/StationConfig.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/PagePattern.h"

// 0 while the prompt is running, 1 after OK, 2 after a cancel or when the window is destroyed.
int g_nPeapSettingResult = 0;

namespace {

constexpr ULONG kEapPeap = 0;

// What the prompt asks for, by the active configuration's method and the password change.
struct PromptLook {
  LPCSTR caption;
  LPCSTR description;
  LPCSTR identityLabel;
  LPCSTR passwordLabel;
};
constexpr PromptLook kOneTimePassword = {"Peap Setting - One Time Password",
                                         "Description : Peap Setting - One Time Password", "Tunnel Identity",
                                         "Tunnel Password"};
constexpr PromptLook kNewCredentials = {"Enter your new username and password",
                                        "Description : Enter your new username and password", "Identity",
                                        "Password"};
constexpr PromptLook kNewPassword = {"Enter your new password", "Description : Enter your new password", "Identity",
                                     "Password"};

void Tell(LPCSTR text) { ShowMessageBox(text); }

}  // namespace

BEGIN_MESSAGE_MAP(CPeapSettingDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_PANE_OK, &CPeapSettingDlg::OnOkButton)
END_MESSAGE_MAP()

CPeapSettingDlg::CPeapSettingDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPeapSettingDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PEAP_IDENTITY, m_editIdentity);
  DDX_Control(pDX, IDC_PEAP_PASSWORD, m_editPassword);
  DDX_Control(pDX, IDC_PANE_OK, m_btnOk);
  DDX_Text(pDX, IDC_PEAP_IDENTITY, m_strIdentity);
  DDX_Text(pDX, IDC_PEAP_PASSWORD, m_strPassword);
}

BOOL CPeapSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowControlWithCaption(this, GetDlgItem(IDC_PEAP_DESCRIPTION), 0);
  ShowControlWithCaption(this, &m_editIdentity, 0);
  ShowControlWithCaption(this, &m_editPassword, 0);
  ShowControlWithCaption(this, GetDlgItem(IDC_PEAP_IDENTITY_LABEL), 6269);
  ShowControlWithCaption(this, GetDlgItem(IDC_PEAP_PASSWORD_LABEL), 6270);
  ShowControlWithCaption(this, &m_btnOk, 2132);
  m_btnOk.BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
  return TRUE;
}

LRESULT CPeapSettingDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPeapSettingDlg::OnPaint() { PaintPageWithRule(this); }

void CPeapSettingDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow) return;
  const StationConfig* active = g_pActiveStationConfig;
  // A password change takes precedence over the method. Without an active configuration the choice
  // falls to the new-credentials wording.
  const PromptLook& look = m_bPasswordChange                             ? kNewPassword
                           : active != NULL && active->EapMethod == kEapPeap ? kOneTimePassword
                                                                          : kNewCredentials;
  SetWindowText(look.caption);
  SetDlgItemText(IDC_PEAP_DESCRIPTION, look.description);
  SetDlgItemText(IDC_PEAP_IDENTITY_LABEL, look.identityLabel);
  SetDlgItemText(IDC_PEAP_PASSWORD_LABEL, look.passwordLabel);
  UpdateData(FALSE);
  // For a password change the identity is shown but locked, so the focus goes to the password box.
  m_editIdentity.EnableWindow(!m_bPasswordChange);
  if (m_bPasswordChange) {
    m_editPassword.SetFocus();
  } else {
    m_editIdentity.SetFocus();
  }
  GetDlgItem(IDC_PEAP_PASSWORD_LABEL)->EnableWindow(!m_bNoPassword);
  m_editPassword.EnableWindow(!m_bNoPassword);
}

void CPeapSettingDlg::OnOkButton() {
  UpdateData(TRUE);
  if (m_strIdentity.IsEmpty()) {
    Tell("Must input Identity");
    return;
  }
  // An empty password is accepted when m_bNoPassword is set, since the box is disabled then.
  if (!m_bNoPassword && m_strPassword.IsEmpty()) {
    Tell("Must input Password");
    return;
  }
  EndModalLoop(1);
  if (g_pHideDlg != NULL) g_pHideDlg->ShowLowerPane(kPaneLinkStatus);
}

void CPeapSettingDlg::CancelPrompt() {
  EndModalLoop(2);
  if (g_pHideDlg != NULL) g_pHideDlg->ShowLowerPane(kPaneLinkStatus);
}

void CPeapSettingDlg::OnDestroy() {
  // Ends a loop that is still running when its window goes away. It also replaces an earlier 1
  // with 2, so the result of OK has to be read before the window is destroyed.
  EndModalLoop(2);
  CDialog::OnDestroy();
}

void CPeapSettingDlg::EndModalLoop(int nResult) {
  // Stored before the wake-up message, so that the loop finds the result when it next calls
  // ContinueModal.
  g_nPeapSettingResult = nResult;
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    // The loop may be waiting for input; an empty message wakes it so that it checks whether to
    // continue.
    PostMessage(WM_NULL);
  }
}

BOOL CPeapSettingDlg::ContinueModal() { return g_nPeapSettingResult == 0 && CDialog::ContinueModal(); }

int CPeapSettingDlg::RunModalLoop(DWORD dwFlags) {
  // Without the reset, the 1 or 2 left by the previous prompt would make ContinueModal end the new
  // loop.
  g_nPeapSettingResult = 0;
  const int ended = CDialog::RunModalLoop(dwFlags);
  // The base returns -1 when WM_QUIT ended the loop; that is passed on in place of the prompt's
  // own result.
  return ended == -1 ? -1 : g_nPeapSettingResult;
}
