#include "profiles/CPageProfileDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CPageProfileDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPageProfileDlg::CPageProfileDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageProfileDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CPageProfileDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CPageProfileDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageProfileDlg::OnPaint() { PaintPageWithRule(this); }
