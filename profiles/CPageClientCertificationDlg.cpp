#include "profiles/CPageClientCertificationDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CPageClientCertificationDlg, CDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CPageClientCertificationDlg::CPageClientCertificationDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageClientCertificationDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kClientCertComboId, m_Combo);
  DDX_Check(pDX, IDC_CLIENT_USE, UseClientCert);
  DDX_Radio(pDX, IDC_CLIENT_COMPUTER, UseSmartCard);
}

LRESULT CPageClientCertificationDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CPageClientCertificationDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CClientCertificateList::FormatCombo(m_Combo);
  UpdateData(FALSE);
  return TRUE;
}

void CPageClientCertificationDlg::EnableCertControls(BOOL on) {
  UseClientCert = on;
  CheckDlgButton(IDC_CLIENT_USE, on ? BST_CHECKED : BST_UNCHECKED);
  for (int id : {kClientCertComboId, IDC_CLIENT_COMPUTER, IDC_CLIENT_SMART_CARD}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
  }
}

void CPageClientCertificationDlg::OnDestroy() {
  m_CertList.FreeCertList(-1);
  CDialog::OnDestroy();
}
