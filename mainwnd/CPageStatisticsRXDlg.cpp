/*
 * Keeps four receive counters as strings and carries them between the members and the value
 * controls through DDX, while one row table drives the placing of labels and values.
 */
#include "mainwnd/CPageStatisticsRXDlg.h"

#include <iterator>

#include "mainwnd/PagePattern.h"
#include "mainwnd/StatisticsRows.h"

namespace {

// A new counter needs a row here and a DDX_Text line in DoDataExchange; the count handed to
// PlaceStatisticsRows follows from the array.
const StatisticsRow kRows[] = {
    {IDC_STATS_RX_OK_LABEL, IDC_STATS_RX_OK, 34, true},
    {IDC_STATS_RX_CRC_LABEL, IDC_STATS_RX_CRC, 35, true},
    {IDC_STATS_RX_DROPPED_LABEL, IDC_STATS_RX_DROPPED, 36, true},
    {IDC_STATS_RX_DUPLICATE_LABEL, IDC_STATS_RX_DUPLICATE, 37, true},
};

}  // namespace

BEGIN_MESSAGE_MAP(CPageStatisticsRXDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPageStatisticsRXDlg::CPageStatisticsRXDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageStatisticsRXDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_STATS_RX_OK, m_strRxOk);
  DDX_Text(pDX, IDC_STATS_RX_CRC, m_strRxCrc);
  DDX_Text(pDX, IDC_STATS_RX_DROPPED, m_strRxDropped);
  DDX_Text(pDX, IDC_STATS_RX_DUPLICATE, m_strRxDuplicate);
}

BOOL CPageStatisticsRXDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PlaceStatisticsRows(this, kRows, static_cast<int>(std::size(kRows)));
  return TRUE;
}

LRESULT CPageStatisticsRXDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A message the helper recognises is answered with 1 and does not reach CDialog.
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageStatisticsRXDlg::OnPaint() { PaintPageWithRule(this); }
