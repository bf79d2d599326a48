#include "advanced/CPageWMMDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CPageWMMDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPageWMMDlg::CPageWMMDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageWMMDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CPageWMMDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CPageWMMDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageWMMDlg::OnPaint() { PaintPageWithRule(this); }
