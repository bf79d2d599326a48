#include "mainwnd/CPageAboutDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CPageAboutDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPageAboutDlg::CPageAboutDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageAboutDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CPageAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CPageAboutDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageAboutDlg::OnPaint() { PaintPageWithRule(this); }
