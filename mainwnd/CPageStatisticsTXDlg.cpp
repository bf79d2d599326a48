/*
 * Keeps six transmit counters as strings and carries them between the members and the value
 * controls through DDX, with a row table that drives their placing when the dialog starts.
 */
#include "mainwnd/CPageStatisticsTXDlg.h"

#include <iterator>

#include "mainwnd/PagePattern.h"
#include "mainwnd/StatisticsRows.h"

namespace {

// The second row differs from the others in its last field, false. Its string is still exchanged
// in DoDataExchange, so its value control has to stay in the dialog template.
const StatisticsRow kRows[] = {
    {IDC_STATS_TX_OK_LABEL, IDC_STATS_TX_OK, 27, true},
    {IDC_STATS_TX_NO_RETRY_LABEL, IDC_STATS_TX_NO_RETRY, 28, false},
    {IDC_STATS_TX_RETRIED_LABEL, IDC_STATS_TX_RETRIED, 29, true},
    {IDC_STATS_TX_NO_ACK_LABEL, IDC_STATS_TX_NO_ACK, 30, true},
    {IDC_STATS_TX_RTS_OK_LABEL, IDC_STATS_TX_RTS_OK, 31, true},
    {IDC_STATS_TX_RTS_FAIL_LABEL, IDC_STATS_TX_RTS_FAIL, 32, true},
};

}  // namespace

BEGIN_MESSAGE_MAP(CPageStatisticsTXDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPageStatisticsTXDlg::CPageStatisticsTXDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageStatisticsTXDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_STATS_TX_OK, m_strTxOk);
  DDX_Text(pDX, IDC_STATS_TX_NO_RETRY, m_strTxNoRetry);
  DDX_Text(pDX, IDC_STATS_TX_RETRIED, m_strTxRetried);
  DDX_Text(pDX, IDC_STATS_TX_NO_ACK, m_strTxNoAck);
  DDX_Text(pDX, IDC_STATS_TX_RTS_OK, m_strRtsOk);
  DDX_Text(pDX, IDC_STATS_TX_RTS_FAIL, m_strRtsFail);
}

BOOL CPageStatisticsTXDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PlaceStatisticsRows(this, kRows, static_cast<int>(std::size(kRows)));
  return TRUE;
}

LRESULT CPageStatisticsTXDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Recognised messages end here with 1, so CDialog's own command handling does not run for them.
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageStatisticsTXDlg::OnPaint() { PaintPageWithRule(this); }
