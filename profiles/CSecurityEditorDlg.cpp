#include "profiles/CSecurityEditorDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CSecurityEditorDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CSecurityEditorDlg::CSecurityEditorDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CSecurityEditorDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CSecurityEditorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CSecurityEditorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CSecurityEditorDlg::OnPaint() { PaintPageWithRule(this); }
