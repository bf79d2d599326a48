/*
 * Moves two check boxes and the credential's file path between controls and members, and stops
 * close commands before CDialog handles them.
 */
#include "profiles/CPageEAPFastDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CPageEAPFastDlg, CDialog)
END_MESSAGE_MAP()

CPageEAPFastDlg::CPageEAPFastDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageEAPFastDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_FAST_PROVISION_MODE, ProvisionMode);
  DDX_Check(pDX, IDC_FAST_USE_PAC, UsePac);
  DDX_Text(pDX, IDC_FAST_PATH, PacFilePath);
}

LRESULT CPageEAPFastDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CPageEAPFastDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Both flags are set again on every creation, replacing values stored beforehand; PacFilePath is
  // left as it was.
  ProvisionMode = 1;
  UsePac = 1;
  UpdateData(FALSE);
  return TRUE;
}
