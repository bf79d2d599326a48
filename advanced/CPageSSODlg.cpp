#include "advanced/CPageSSODlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CPageSSODlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPageSSODlg::CPageSSODlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageSSODlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CPageSSODlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

void CPageSSODlg::OnPaint() { PaintPageWithRule(this); }
