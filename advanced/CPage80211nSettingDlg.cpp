#include "advanced/CPage80211nSettingDlg.h"

#include "mainwnd/PagePattern.h"

BEGIN_MESSAGE_MAP(CPage80211nSettingDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPage80211nSettingDlg::CPage80211nSettingDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPage80211nSettingDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CPage80211nSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

void CPage80211nSettingDlg::OnPaint() { PaintPageWithRule(this); }
