#include "advanced/CPageWPSDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CPageWPSDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPageWPSDlg::CPageWPSDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageWPSDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CPageWPSDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CPageWPSDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageWPSDlg::OnPaint() { PaintPageWithRule(this); }
