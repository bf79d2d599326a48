#include "mainwnd/CHiddenSsidDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CHiddenSsidDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CHiddenSsidDlg::CHiddenSsidDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CHiddenSsidDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CHiddenSsidDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CHiddenSsidDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CHiddenSsidDlg::OnPaint() { PaintPageWithRule(this); }
