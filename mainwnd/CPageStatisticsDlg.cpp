#include "mainwnd/CPageStatisticsDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CPageStatisticsDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPageStatisticsDlg::CPageStatisticsDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageStatisticsDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CPageStatisticsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CPageStatisticsDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageStatisticsDlg::OnPaint() { PaintPageWithRule(this); }
