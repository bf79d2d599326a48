#include "mainwnd/CLinkStatusDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CLinkStatusDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CLinkStatusDlg::CLinkStatusDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CLinkStatusDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CLinkStatusDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CLinkStatusDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CLinkStatusDlg::OnPaint() { PaintPageWithRule(this); }
