/*
 * Shows ten texts beside ten captions. One table ties each caption and value control to its place
 * in the text array, and both the start-up code and the data exchange walk that table.
 */
#include "mainwnd/CPageWPSStatusDlg.h"

#include "controller/DialogHelpers.h"
#include "mainwnd/PagePattern.h"

namespace {
struct Row {
  int label;
  UINT caption;
  int value;
};
// Row order is the index into m_strTexts, so it must match the order listed in the header: row 8
// is the UUID control and takes m_strTexts[8], the UUID-E. Moving a row alone would put texts
// under the wrong captions.
const Row kRows[CPageWPSStatusDlg::kTextCount] = {
    {IDC_APW_AUTH_LABEL, 21, IDC_APW_AUTH},           {IDC_APW_ENCRYPTION_LABEL, 20, IDC_APW_ENCRYPTION},
    {IDC_APW_METHODS_LABEL, 379, IDC_APW_METHODS},    {IDC_APW_PASSWORD_ID_LABEL, 380, IDC_APW_PASSWORD_ID},
    {IDC_APW_REGISTRAR_LABEL, 385, IDC_APW_REGISTRAR}, {IDC_APW_STATE_LABEL, 386, IDC_APW_STATE},
    {IDC_APW_VERSION_LABEL, 387, IDC_APW_VERSION},    {IDC_APW_LOCKED_LABEL, 388, IDC_APW_LOCKED},
    {IDC_APW_UUID_LABEL, 389, IDC_APW_UUID},          {IDC_APW_BANDS_LABEL, 390, IDC_APW_BANDS},
};
}  // namespace

BEGIN_MESSAGE_MAP(CPageWPSStatusDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPageWPSStatusDlg::CPageWPSStatusDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageWPSStatusDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int i = 0; i < kTextCount; ++i) DDX_Text(pDX, kRows[i].value, m_strTexts[i]);
}

BOOL CPageWPSStatusDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const Row& r : kRows) {
    ShowControlWithCaption(this, GetDlgItem(r.label), r.caption);
    ShowControlWithCaption(this, GetDlgItem(r.value), 0);
  }
  return TRUE;
}

LRESULT CPageWPSStatusDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageWPSStatusDlg::OnPaint() { PaintPageWithRule(this); }
