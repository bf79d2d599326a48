/*
 * Exchanges the credentials and password mode with the controls, and masks or reveals both
 * password boxes whenever UpdateDataAndMask writes to the screen.
 */
#include "profiles/CPageNamePasswordDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CPageNamePasswordDlg, CDialog)
END_MESSAGE_MAP()

CPageNamePasswordDlg::CPageNamePasswordDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageNamePasswordDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_NAME_IDENTITY, Identity);
  DDX_Text(pDX, IDC_NAME_PASSWORD, Password);
  DDX_Text(pDX, IDC_NAME_DOMAIN, DomainName);
  DDX_Text(pDX, IDC_NAME_TUNNEL_ID, TunnelId);
  DDX_Text(pDX, IDC_NAME_TUNNEL_PASSWORD, TunnelPassword);
  DDX_Radio(pDX, IDC_NAME_SOFT_TOKEN, PasswordMode);
}

LRESULT CPageNamePasswordDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CPageNamePasswordDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  UpdateDataAndMask(FALSE);
  return TRUE;
}

void CPageNamePasswordDlg::UpdateDataAndMask(BOOL save) {
  UpdateData(save);
  // A changed m_bShowPassword takes effect only on a call with FALSE, which also rewrites the
  // boxes from the members; call with TRUE first to keep unsaved typing.
  if (save) return;
  const char mask = m_bShowPassword ? '\0' : '*';
  for (int id : {IDC_NAME_PASSWORD, IDC_NAME_TUNNEL_PASSWORD}) {
    // A zero character makes the edit control show plain text.
    SendDlgItemMessage(id, EM_SETPASSWORDCHAR, static_cast<WPARAM>(static_cast<unsigned char>(mask)), 0);
  }
}
