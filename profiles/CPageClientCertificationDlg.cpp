/*
 * Lists the current user's personal certificates in a combo box and keeps the four description
 * texts, the radios and the use flag in step with it. A load empties the list, reads the store,
 * fills the combo and then shows the texts. UseClientCert is the shared state: EnableCertControls
 * writes it and makes the check box and the other controls follow. The window must exist before
 * the calls that touch controls.
 */
#include "profiles/CPageClientCertificationDlg.h"

#include "controller/DialogHelpers.h"
#include "mainwnd/PagePattern.h"
#include "profiles/SecurityTabLooks.h"

namespace {

constexpr CaptionRow kCaptions[] = {
    {IDC_CC_USE_LABEL, 274},      {IDC_CC_ISSUED_TO_LABEL, 255}, {IDC_CC_ISSUED_BY_LABEL, 256},
    {IDC_CC_EXPIRY_LABEL, 257},   {IDC_CC_FRIENDLY_LABEL, 258},  {IDC_CC_COMPUTER_LABEL, 128},
    {IDC_CC_SMART_CARD_LABEL, 129},
};

}  // namespace

BEGIN_MESSAGE_MAP(CPageClientCertificationDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_CC_USE, &CPageClientCertificationDlg::OnUseClicked)
  ON_CBN_SELCHANGE(IDC_CC_COMBO, &CPageClientCertificationDlg::OnSelchangeCert)
END_MESSAGE_MAP()

CPageClientCertificationDlg::CPageClientCertificationDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageClientCertificationDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CC_USE, m_chkUse);
  DDX_Control(pDX, IDC_CC_COMPUTER, m_rbComputer);
  DDX_Control(pDX, IDC_CC_SMART_CARD, m_rbSmartCard);
  DDX_Control(pDX, IDC_CC_COMBO, m_comboCert);
  DDX_Check(pDX, IDC_CC_USE, UseClientCert);
  DDX_Text(pDX, IDC_CC_ISSUED_TO, m_CertList.m_strIssuedTo);
  DDX_Text(pDX, IDC_CC_ISSUED_BY, m_CertList.m_strIssuedBy);
  DDX_Text(pDX, IDC_CC_EXPIRY, m_CertList.m_strExpiration);
  DDX_Text(pDX, IDC_CC_FRIENDLY, m_CertList.m_strFriendlyName);
  DDX_Radio(pDX, IDC_CC_COMPUTER, UseSmartCard);
}

LRESULT CPageClientCertificationDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CPageClientCertificationDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the button and combo members; styling them
  // any earlier would act on objects without a window.
  CDialog::OnInitDialog();
  ShowCaptions(this, kCaptions);
  StyleCheckBox(m_chkUse);
  StyleRadio(m_rbComputer);
  StyleRadio(m_rbSmartCard);
  CClientCertificateList::FormatCombo(m_comboCert);
  FitComboToDroppedRect(this, m_comboCert);
  // The flag follows the method the 802.1X tab chooses; the user never sees its box.
  ShowDlgItems(this, {IDC_CC_USE, IDC_CC_USE_LABEL}, FALSE);
  UpdateData(FALSE);
  return TRUE;
}

void CPageClientCertificationDlg::OnPaint() { PaintFramedPage(this); }

void CPageClientCertificationDlg::OnDestroy() {
  FreeCertList(-1);
  CDialog::OnDestroy();
}

void CPageClientCertificationDlg::OnUseClicked() {
  UpdateData(TRUE);
  if (UseClientCert == 1) {
    LoadUserCertificates();
    EnableCertControls(1);
  } else {
    EnableCertControls(0);
  }
}

void CPageClientCertificationDlg::EnableCertControls(BOOL on) {
  UseClientCert = on;
  m_chkUse.SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  // The check box is not in this list, so a lock set by SwitchOn lasts until UnlockCheck.
  EnableDlgItems(this,
                 {IDC_CC_COMBO, IDC_CC_ISSUED_TO_LABEL, IDC_CC_ISSUED_BY_LABEL, IDC_CC_EXPIRY_LABEL,
                  IDC_CC_FRIENDLY_LABEL, IDC_CC_ISSUED_TO, IDC_CC_ISSUED_BY, IDC_CC_EXPIRY, IDC_CC_FRIENDLY,
                  IDC_CC_COMPUTER, IDC_CC_SMART_CARD, IDC_CC_COMPUTER_LABEL, IDC_CC_SMART_CARD_LABEL},
                 on == 1);
}

void CPageClientCertificationDlg::EnableForMethod(int method, int peapInner) {
  // The inner method counts only under method 0: (0, 13) and (1, 0) load the list and switch the
  // page on, while (2, 13) switches it off.
  if (method == 1 || (method == 0 && peapInner == 13)) {
    LoadUserCertificates();
    EnableCertControls(1);
  } else {
    EnableCertControls(0);
  }
  UpdateData(FALSE);
}

void CPageClientCertificationDlg::SwitchOn() {
  m_chkUse.EnableWindow(FALSE);
  LoadUserCertificates();
  EnableCertControls(1);
}

void CPageClientCertificationDlg::UnlockCheck() {
  m_chkUse.EnableWindow(TRUE);
  // Passing the flag back to itself refreshes the controls without reloading the list, so the
  // selection survives.
  EnableCertControls(UseClientCert);
}

void CPageClientCertificationDlg::ShowCertTexts() {
  // Writes just the four statics; UpdateData(FALSE) would also reset the radios from UseSmartCard
  // and lose a choice not yet read.
  if (m_hWnd == NULL) return;
  SetDlgItemText(IDC_CC_ISSUED_TO, m_CertList.m_strIssuedTo);
  SetDlgItemText(IDC_CC_ISSUED_BY, m_CertList.m_strIssuedBy);
  SetDlgItemText(IDC_CC_EXPIRY, m_CertList.m_strExpiration);
  SetDlgItemText(IDC_CC_FRIENDLY, m_CertList.m_strFriendlyName);
}

void CPageClientCertificationDlg::LoadUserCertificates() {
  // ReadCertStore appends, so the old entries must go first or a second load would add to them.
  FreeCertList(-1);
  ReadCertStore("MY");
  m_CertList.FillCombo(m_comboCert);
  ShowCertTexts();
}

void CPageClientCertificationDlg::ReadCertStore(LPCSTR storeName) {
  m_CertList.AppendStore(CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, storeName), 0);
}

void CPageClientCertificationDlg::SelectByHash(const BYTE* hash, DWORD length) {
  m_CertList.SelectByHash(m_comboCert, hash, length);
  ShowCertTexts();
}

void CPageClientCertificationDlg::OnSelchangeCert() {
  // Reading first saves the radio choice that the closing UpdateData(FALSE) writes back. Reading
  // after the selection would overwrite the new texts with those still on screen.
  UpdateData(TRUE);
  m_CertList.OnSelchangeCert(m_comboCert);
  UpdateData(FALSE);
}
