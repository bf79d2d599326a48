#include "profiles/CPageServerCertificationDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CPageServerCertificationDlg, CDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CPageServerCertificationDlg::CPageServerCertificationDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageServerCertificationDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kServerCaComboId, m_Combo);
  DDX_Check(pDX, IDC_SERVER_USE, UseServerCert);
  DDX_Check(pDX, IDC_SERVER_INTERMEDIATE, IntermediateCert);
  DDX_Radio(pDX, IDC_SERVER_EXACT, NameRule);
  DDX_Text(pDX, IDC_SERVER_NAME, ServerName);
}

LRESULT CPageServerCertificationDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CPageServerCertificationDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CServerCertificateList::FormatCombo(m_Combo);
  UpdateData(FALSE);
  return TRUE;
}

void CPageServerCertificationDlg::OnDestroy() {
  m_CertList.FreeCertList(-1);
  CDialog::OnDestroy();
}
