/*
 * Shows three flags as text, which the owner places in the public strings. Strings set before the
 * dialog is created appear when it initialises; later changes need UpdateData(FALSE).
 */
#include "mainwnd/CPageCCXDlg.h"

#include "controller/DialogHelpers.h"
#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CPageCCXDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPageCCXDlg::CPageCCXDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageCCXDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_APC_CCKM, m_strCckm);
  DDX_Text(pDX, IDC_APC_CMIC, m_strCmic);
  DDX_Text(pDX, IDC_APC_CKIP, m_strCkip);
}

BOOL CPageCCXDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int id : {IDC_APC_CCKM_LABEL, IDC_APC_CMIC_LABEL, IDC_APC_CKIP_LABEL, IDC_APC_CCKM, IDC_APC_CMIC, IDC_APC_CKIP}) {
    ShowControlWithCaption(this, GetDlgItem(id), 0);
  }
  return TRUE;
}

LRESULT CPageCCXDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Handled here so that CDialog's own OK and Cancel handling does not end the page.
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageCCXDlg::OnPaint() { PaintPageWithRule(this); }
