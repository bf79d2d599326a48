#include "profiles/CProfileEditorDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CProfileEditorDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CProfileEditorDlg::CProfileEditorDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CProfileEditorDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CProfileEditorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CProfileEditorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CProfileEditorDlg::OnPaint() { PaintPageWithRule(this); }
