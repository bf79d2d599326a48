#include "advanced/CPageWPSProfile.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CPageWPSProfile, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPageWPSProfile::CPageWPSProfile(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageWPSProfile::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CPageWPSProfile::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

LRESULT CPageWPSProfile::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageWPSProfile::OnPaint() { PaintPageWithRule(this); }
