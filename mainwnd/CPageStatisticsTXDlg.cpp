#include "mainwnd/CPageStatisticsTXDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CPageStatisticsTXDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPageStatisticsTXDlg::CPageStatisticsTXDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageStatisticsTXDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CPageStatisticsTXDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CPageStatisticsTXDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageStatisticsTXDlg::OnPaint() { PaintPageWithRule(this); }
