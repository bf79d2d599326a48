#include "profiles/CPageEAPFastDlg.h"

#include "app/ProgramIni.h"
#include "controller/DialogHelpers.h"
#include "mainwnd/PagePattern.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageClientCertificationDlg.h"
#include "profiles/CPageNamePasswordDlg.h"
#include "profiles/SecurityTabLooks.h"

namespace {

constexpr CaptionRow kCaptions[] = {
    {IDC_FAST_PROVISION_LABEL, 354}, {IDC_FAST_TUNNEL_LABEL, 355}, {IDC_FAST_USE_PAC_LABEL, 351},
    {IDC_FAST_PATH_LABEL, 350},
};
constexpr UINT kImportCaption = 352;
constexpr UINT kRemoveCaption = 353;
constexpr UINT kPacFilter = 349;

}  // namespace

BEGIN_MESSAGE_MAP(CPageEAPFastDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_FAST_USE_PAC, &CPageEAPFastDlg::OnUsePacClicked)
  ON_BN_CLICKED(IDC_FAST_PROVISION, &CPageEAPFastDlg::OnProvisionClicked)
  ON_BN_CLICKED(IDC_FAST_IMPORT, &CPageEAPFastDlg::OnImport)
  ON_BN_CLICKED(IDC_FAST_REMOVE, &CPageEAPFastDlg::OnRemove)
  ON_COMMAND(ID_TUNNEL_MSCHAPV2, &CPageEAPFastDlg::OnTunnelMschapV2)
  ON_COMMAND(ID_TUNNEL_TLS, &CPageEAPFastDlg::OnTunnelTls)
  ON_COMMAND(ID_TUNNEL_GTC, &CPageEAPFastDlg::OnTunnelGtc)
END_MESSAGE_MAP()

CPageEAPFastDlg::CPageEAPFastDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CPageEAPFastDlg::IsEnhancementOn() {
  char value[256] = {0};
  ReadProgramIni("Advance", "EAPFastEnhancement", "0", value);
  return strcmp(value, "1") == 0;
}

void CPageEAPFastDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_FAST_PROVISION, m_chkProvision);
  DDX_Control(pDX, IDC_FAST_USE_PAC, m_chkUsePac);
  DDX_Control(pDX, IDC_FAST_TUNNEL, m_btnTunnel);
  DDX_Control(pDX, IDC_FAST_IMPORT, m_btnImport);
  DDX_Control(pDX, IDC_FAST_REMOVE, m_btnRemove);
  DDX_Check(pDX, IDC_FAST_PROVISION, ProvisionMode);
  DDX_Check(pDX, IDC_FAST_USE_PAC, UsePac);
  DDX_Text(pDX, IDC_FAST_PATH, PacFilePath);
}

LRESULT CPageEAPFastDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CPageEAPFastDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowCaptions(this, kCaptions);
  ShowControlWithCaption(this, &m_btnImport, kImportCaption);
  ShowControlWithCaption(this, &m_btnRemove, kRemoveCaption);
  for (CShadeButtonST* button : {&m_btnImport, &m_btnRemove}) button->BuildShadeBitmaps(2, 8, 10);
  StyleCheckBox(m_chkProvision);
  StyleCheckBox(m_chkUsePac);
  StyleDropButton(m_btnTunnel, IDR_TUNNEL_MENU, 0, this, 0);
  const BOOL enhancement = IsEnhancementOn();
  EnableDlgItems(this, {IDC_FAST_PROVISION, IDC_FAST_PROVISION_LABEL, IDC_FAST_TUNNEL_LABEL, IDC_FAST_TUNNEL},
                 enhancement);
  ShowDlgItems(this, {IDC_FAST_TUNNEL_LABEL, IDC_FAST_TUNNEL}, enhancement);
  ProvisionMode = 1;
  UsePac = 1;
  UpdateData(FALSE);
  return TRUE;
}

void CPageEAPFastDlg::OnPaint() { PaintFramedPage(this); }

void CPageEAPFastDlg::OnDestroy() {
  CDialog::OnDestroy();
  if (m_btnTunnel.m_hWnd != NULL) m_btnTunnel.DestroyWindow();
}

void CPageEAPFastDlg::OnUsePacClicked() {
  UpdateData(TRUE);
  ApplyUsePac();
}

void CPageEAPFastDlg::ApplyUsePac() {
  EnableDlgItems(this, {IDC_FAST_IMPORT, IDC_FAST_PATH_LABEL, IDC_FAST_PATH}, UsePac == 1);
  // Provisioning without authentication is an option of the enhancement only: the credential
  // switch never brings it back where the enhancement keeps it off.
  EnableDlgItems(this, {IDC_FAST_PROVISION}, UsePac == 1 && IsEnhancementOn());
}

void CPageEAPFastDlg::OnProvisionClicked() { UpdateData(TRUE); }

void CPageEAPFastDlg::OnImport() {
  CString filter;
  filter.LoadString(kPacFilter);
  CFileDialog dialog(TRUE, NULL, "*.pac", OFN_FILEMUSTEXIST, filter);
  if (dialog.DoModal() != IDOK) return;
  PacFilePath = dialog.GetPathName();
  UpdateData(FALSE);
}

void CPageEAPFastDlg::OnRemove() {
  PacFilePath.Empty();
  UpdateData(FALSE);
}

CPage8021XDlg* CPageEAPFastDlg::Owner() const {
  CWnd* host = GetParent();
  return host != NULL ? dynamic_cast<CPage8021XDlg*>(host->GetParent()) : NULL;
}

void CPageEAPFastDlg::SetTunnel(int tunnel, const char* caption) {
  ProvisioningTunnel = tunnel;
  m_btnTunnel.SetWindowText(caption);
}

void CPageEAPFastDlg::AdjustNamePage(BOOL tunnelPassword, BOOL forceModeGroup) {
  CPage8021XDlg* owner = Owner();
  if (owner == NULL || owner->m_pNamePage == NULL) return;
  EnableDlgItems(owner->m_pNamePage, {IDC_NP_TUNNEL_PASSWORD_LABEL, IDC_NP_TUNNEL_PASSWORD}, tunnelPassword);
  ShowDlgItems(owner->m_pNamePage, {IDC_NP_MODE_LABEL, IDC_NP_SOFT_TOKEN, IDC_NP_STATIC_PASSWORD},
               forceModeGroup || owner->TunnelMethod == 2);
}

void CPageEAPFastDlg::OnTunnelMschapV2() {
  SetTunnel(0, "EAP-MSCHAP v2");
  AdjustNamePage(TRUE, FALSE);
  if (CPage8021XDlg* owner = Owner()) UpdateFastTabs(owner->Method);
}

void CPageEAPFastDlg::OnTunnelTls() {
  SetTunnel(1, "EAP-TLS/SmartCard");
  CPage8021XDlg* owner = Owner();
  AdjustNamePage(owner == NULL || owner->TunnelMethod != 1, FALSE);
  if (owner != NULL && owner->m_pClientPage != NULL) owner->m_pClientPage->SwitchOn();
  if (owner != NULL) UpdateFastTabs(owner->Method);
}

void CPageEAPFastDlg::OnTunnelGtc() {
  SetTunnel(2, "Generic Token Card");
  AdjustNamePage(TRUE, TRUE);
  if (CPage8021XDlg* owner = Owner()) UpdateFastTabs(owner->Method);
}

void CPageEAPFastDlg::ReapplyTunnel() {
  if (ProvisioningTunnel == 1) {
    OnTunnelTls();
  } else if (ProvisioningTunnel == 2) {
    OnTunnelGtc();
  } else {
    OnTunnelMschapV2();
  }
}

void CPageEAPFastDlg::UpdateFastTabs(int method) {
  CPage8021XDlg* owner = Owner();
  if (owner == NULL) return;
  const BOOL enhancement = IsEnhancementOn();
  if (enhancement) owner->LayoutCredentialTabs();
  if (method != 3) return;
  if (enhancement && ProvisioningTunnel != 1 && owner->TunnelMethod != 1) {
    owner->ShowCertificateTabs(FALSE);
    if (owner->m_pClientPage != NULL) {
      owner->m_pClientPage->UseClientCert = 0;
      owner->m_pClientPage->UpdateData(FALSE);
    }
  } else {
    owner->ShowCertificateTabs(enhancement);
  }
}
