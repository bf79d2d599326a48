#include "advanced/CPageAdvanceDlg.h"

#include "mainwnd/PagePattern.h"

CString g_strCountryName;

BEGIN_MESSAGE_MAP(CPageAdvanceDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPageAdvanceDlg::CPageAdvanceDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageAdvanceDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CPageAdvanceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CPageAdvanceDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageAdvanceDlg::OnPaint() { PaintPageWithRule(this); }
