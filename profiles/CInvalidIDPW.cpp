#include "profiles/CInvalidIDPW.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CInvalidIDPW, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CInvalidIDPW::CInvalidIDPW(CWnd* pParent) : CDialog(IDD, pParent) {}

void CInvalidIDPW::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CInvalidIDPW::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CInvalidIDPW::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CInvalidIDPW::OnPaint() { PaintPageWithRule(this); }
