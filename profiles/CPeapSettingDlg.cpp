#include "profiles/CPeapSettingDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CPeapSettingDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPeapSettingDlg::CPeapSettingDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPeapSettingDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CPeapSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CPeapSettingDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPeapSettingDlg::OnPaint() { PaintPageWithRule(this); }
