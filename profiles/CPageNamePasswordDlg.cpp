#include "profiles/CPageNamePasswordDlg.h"

#include "controller/DialogHelpers.h"
#include "mainwnd/PagePattern.h"
#include "profiles/SecurityTabLooks.h"

namespace {

constexpr CaptionRow kCaptions[] = {
    {IDC_NP_ID_SEPARATOR, 6256},  {IDC_NP_IDENTITY_LABEL, 252},        {IDC_NP_PASSWORD_LABEL, 253},
    {IDC_NP_DOMAIN_LABEL, 366},   {IDC_NP_TUNNEL_SEPARATOR, 6257},     {IDC_NP_TUNNEL_ID_LABEL, 275},
    {IDC_NP_TUNNEL_PASSWORD_LABEL, 276}, {IDC_NP_SHOW_PASSWORD_LABEL, 1243},
};

}  // namespace

BEGIN_MESSAGE_MAP(CPageNamePasswordDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_BN_CLICKED(IDC_NP_SHOW_PASSWORD, &CPageNamePasswordDlg::OnShowPasswordClicked)
  ON_BN_CLICKED(IDC_NP_SOFT_TOKEN, &CPageNamePasswordDlg::OnPasswordModeClicked)
  ON_BN_CLICKED(IDC_NP_STATIC_PASSWORD, &CPageNamePasswordDlg::OnPasswordModeClicked)
END_MESSAGE_MAP()

CPageNamePasswordDlg::CPageNamePasswordDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageNamePasswordDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_NP_ID_SEPARATOR, m_sepId);
  DDX_Control(pDX, IDC_NP_TUNNEL_SEPARATOR, m_sepTunnel);
  DDX_Control(pDX, IDC_NP_PASSWORD, m_editPassword);
  DDX_Control(pDX, IDC_NP_TUNNEL_PASSWORD, m_editTunnelPassword);
  DDX_Control(pDX, IDC_NP_SHOW_PASSWORD, m_chkShowPassword);
  DDX_Control(pDX, IDC_NP_SOFT_TOKEN, m_rbSoftToken);
  DDX_Control(pDX, IDC_NP_STATIC_PASSWORD, m_rbStaticPassword);
  DDX_Text(pDX, IDC_NP_IDENTITY, Identity);
  DDX_Text(pDX, IDC_NP_PASSWORD, Password);
  DDX_Text(pDX, IDC_NP_TUNNEL_ID, TunnelId);
  DDX_Text(pDX, IDC_NP_TUNNEL_PASSWORD, TunnelPassword);
  DDX_Text(pDX, IDC_NP_DOMAIN, DomainName);
  DDX_Check(pDX, IDC_NP_SHOW_PASSWORD, ShowPassword);
  DDX_Radio(pDX, IDC_NP_SOFT_TOKEN, PasswordMode);
}

LRESULT CPageNamePasswordDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CPageNamePasswordDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowCaptions(this, kCaptions);
  StyleCheckBox(m_chkShowPassword);
  StyleRadio(m_rbSoftToken);
  StyleRadio(m_rbStaticPassword);
  UpdateDataAndMask(FALSE);
  return TRUE;
}

void CPageNamePasswordDlg::OnPaint() { PaintFramedPage(this); }

void CPageNamePasswordDlg::UpdateDataAndMask(BOOL save) {
  UpdateData(save);
  if (!save) ApplyShowPassword();
}

void CPageNamePasswordDlg::ApplyShowPassword() {
  MaskDlgEdits(this, {IDC_NP_PASSWORD, IDC_NP_TUNNEL_PASSWORD}, ShowPassword == 1);
}

void CPageNamePasswordDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (bShow) ApplyShowPassword();
}

void CPageNamePasswordDlg::OnShowPasswordClicked() {
  UpdateData(TRUE);
  ApplyShowPassword();
}

void CPageNamePasswordDlg::OnPasswordModeClicked() {
  UpdateData(TRUE);
  // The 802.1X tab's "ID \ PASSWORD" tab button is a sibling of this page in the tab's host.
  if (CWnd* tab = GetParent() != NULL ? GetParent()->GetDlgItem(IDC_X_TAB_NAME_PASSWORD) : NULL) {
    tab->SendMessage(BM_CLICK);
  }
  EnableDlgItems(this, {IDC_NP_TUNNEL_PASSWORD_LABEL, IDC_NP_TUNNEL_PASSWORD}, PasswordMode == 1);
}
