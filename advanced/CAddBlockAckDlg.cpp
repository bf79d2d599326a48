#include "advanced/CAddBlockAckDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CAddBlockAckDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CAddBlockAckDlg::CAddBlockAckDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CAddBlockAckDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CAddBlockAckDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CAddBlockAckDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CAddBlockAckDlg::OnPaint() { PaintPageWithRule(this); }
