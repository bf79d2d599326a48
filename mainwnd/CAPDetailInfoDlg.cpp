#include "mainwnd/CAPDetailInfoDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CAPDetailInfoDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CAPDetailInfoDlg::CAPDetailInfoDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CAPDetailInfoDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CAPDetailInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CAPDetailInfoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CAPDetailInfoDlg::OnPaint() { PaintPageWithRule(this); }
