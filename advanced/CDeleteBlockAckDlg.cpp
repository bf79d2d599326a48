#include "advanced/CDeleteBlockAckDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CDeleteBlockAckDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CDeleteBlockAckDlg::CDeleteBlockAckDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CDeleteBlockAckDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CDeleteBlockAckDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CDeleteBlockAckDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CDeleteBlockAckDlg::OnPaint() { PaintPageWithRule(this); }
