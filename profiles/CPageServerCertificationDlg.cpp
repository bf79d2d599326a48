/*
 * Lets the user turn on checking of the server's certificate, choose a trusted root authority and
 * enter the server name. UseServerCert drives the page: with it at 1 the authorities are read from
 * the "ROOT" store into m_CertList and the combo box and the controls are enabled, otherwise the
 * controls are disabled. A click on the check box reads the flag from the dialog, while
 * ApplyServerCertState starts from a flag that the caller has set.
 */
#include "profiles/CPageServerCertificationDlg.h"

#include "controller/DialogHelpers.h"
#include "mainwnd/PagePattern.h"
#include "profiles/SecurityTabLooks.h"

namespace {

constexpr CaptionRow kCaptions[] = {
    {IDC_SC_USE_LABEL, 262},   {IDC_SC_INTERMEDIATE_LABEL, 265}, {IDC_SC_EXACT_LABEL, 267},
    {IDC_SC_DOMAIN_LABEL, 268}, {IDC_SC_NAME_LABEL, 266},
};

}  // namespace

BEGIN_MESSAGE_MAP(CPageServerCertificationDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_SC_USE, &CPageServerCertificationDlg::OnUseClicked)
  ON_BN_CLICKED(IDC_SC_EXACT, &CPageServerCertificationDlg::OnNameRuleClicked)
  ON_BN_CLICKED(IDC_SC_DOMAIN, &CPageServerCertificationDlg::OnNameRuleClicked)
  ON_CBN_SELCHANGE(IDC_SC_COMBO, &CPageServerCertificationDlg::OnSelchangeCa)
END_MESSAGE_MAP()

CPageServerCertificationDlg::CPageServerCertificationDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageServerCertificationDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SC_USE, m_chkUse);
  DDX_Control(pDX, IDC_SC_INTERMEDIATE, m_chkIntermediate);
  DDX_Control(pDX, IDC_SC_EXACT, m_rbExact);
  DDX_Control(pDX, IDC_SC_DOMAIN, m_rbDomain);
  DDX_Control(pDX, IDC_SC_COMBO, m_comboCa);
  DDX_Check(pDX, IDC_SC_USE, UseServerCert);
  DDX_Check(pDX, IDC_SC_INTERMEDIATE, IntermediateCert);
  // DDX_Radio stores the position within the radio group that starts at IDC_SC_EXACT, so the tab
  // order of the buttons decides which one is 0.
  DDX_Radio(pDX, IDC_SC_EXACT, NameRule);
  DDX_Text(pDX, IDC_SC_NAME, ServerName);
}

LRESULT CPageServerCertificationDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Returning 1 here keeps the close command from reaching CDialog and its default handling.
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CPageServerCertificationDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowCaptions(this, kCaptions);
  StyleCheckBox(m_chkUse);
  StyleCheckBox(m_chkIntermediate);
  StyleRadio(m_rbExact);
  StyleRadio(m_rbDomain);
  CServerCertificateList::FormatCombo(m_comboCa);
  FitComboToDroppedRect(this, m_comboCa);
  ShowDlgItems(this,
               {IDC_SC_INTERMEDIATE, IDC_SC_INTERMEDIATE_LABEL, IDC_SC_EXACT, IDC_SC_EXACT_LABEL, IDC_SC_DOMAIN,
                IDC_SC_DOMAIN_LABEL},
               FALSE);
  UpdateData(FALSE);
  return TRUE;
}

void CPageServerCertificationDlg::OnPaint() { PaintFramedPage(this); }

void CPageServerCertificationDlg::OnDestroy() {
  FreeCertList(-1);
  CDialog::OnDestroy();
}

void CPageServerCertificationDlg::EnableServerControls(BOOL enable) {
  EnableDlgItems(this,
                 {IDC_SC_INTERMEDIATE, IDC_SC_INTERMEDIATE_LABEL, IDC_SC_EXACT, IDC_SC_EXACT_LABEL, IDC_SC_DOMAIN,
                  IDC_SC_DOMAIN_LABEL, IDC_SC_COMBO, IDC_SC_NAME_LABEL, IDC_SC_NAME},
                 enable);
}

void CPageServerCertificationDlg::OnUseClicked() {
  // Read first, so that the test sees the new state of the box and a name already typed survives
  // the UpdateData(FALSE) below.
  UpdateData(TRUE);
  if (UseServerCert == 1) {
    LoadRootCertificates();
    EnableServerControls(TRUE);
    UpdateData(FALSE);
  } else {
    EnableServerControls(FALSE);
  }
}

// Set UseServerCert and the other members before the call. There is no UpdateData(TRUE) here,
// because it would replace them with the old contents of the controls.
void CPageServerCertificationDlg::ApplyServerCertState() {
  if (UseServerCert == 1) {
    UpdateData(FALSE);
    LoadRootCertificates();
    EnableServerControls(TRUE);
  } else {
    EnableServerControls(FALSE);
  }
  UpdateData(FALSE);
}

void CPageServerCertificationDlg::LoadRootCertificates() {
  // ReadCertStore appends, so without this a second load would add the store's certificates to
  // those already listed.
  FreeCertList(-1);
  ReadCertStore("ROOT");
  m_CertList.FillCombo(m_comboCa);
}

void CPageServerCertificationDlg::ReadCertStore(LPCSTR storeName) {
  m_CertList.AppendStore(CertOpenSystemStoreA(0, storeName), 1);
}

void CPageServerCertificationDlg::SelectByHash(const BYTE* hash, DWORD length) {
  m_CertList.SelectByHash(m_comboCa, hash, length);
}

void CPageServerCertificationDlg::OnNameRuleClicked() {
  UpdateData(TRUE);
  if (CWnd* tab = GetParent() != NULL ? GetParent()->GetDlgItem(IDC_X_TAB_SERVER_CERT) : NULL) {
    tab->SendMessage(BM_CLICK);
  }
}

void CPageServerCertificationDlg::OnSelchangeCa() {
  // Saves a typed server name into the member first; otherwise the UpdateData(FALSE) below would
  // put the older text back.
  UpdateData(TRUE);
  m_CertList.OnSelchangeCa(m_comboCa);
  UpdateData(FALSE);
}
