#include "mainwnd/CPageSiteSurveyDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CPageSiteSurveyDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPageSiteSurveyDlg::CPageSiteSurveyDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageSiteSurveyDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CPageSiteSurveyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CPageSiteSurveyDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageSiteSurveyDlg::OnPaint() { PaintPageWithRule(this); }
