#include "profiles/CAuthenStatusDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CAuthenStatusDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CAuthenStatusDlg::CAuthenStatusDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CAuthenStatusDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CAuthenStatusDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CAuthenStatusDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CAuthenStatusDlg::OnPaint() { PaintPageWithRule(this); }
