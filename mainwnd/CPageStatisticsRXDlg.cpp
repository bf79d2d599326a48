#include "mainwnd/CPageStatisticsRXDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CPageStatisticsRXDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPageStatisticsRXDlg::CPageStatisticsRXDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageStatisticsRXDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CPageStatisticsRXDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CPageStatisticsRXDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageStatisticsRXDlg::OnPaint() { PaintPageWithRule(this); }
