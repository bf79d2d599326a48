/*
 * Shows the HT properties of an access point as a two-column list. FillHtInfoList pairs the fixed
 * row names with the texts the owner has put in m_strItems and keeps the result in m_Rows; Refresh
 * then tells the list only how many rows there are. The list fetches its text through
 * OnCellRequest, so m_Rows must stay in step with the count last given to it. A change to
 * m_strItems shows only after FillHtInfoList runs again.
 */
#include "mainwnd/CPage80211nDlg.h"

#include "controller/DialogHelpers.h"
#include "mainwnd/PagePattern.h"

namespace {

struct RowName {
  bool heading;
  LPCSTR name;
};
// Headings carry no value; every other row takes the next item of the description in turn.
const RowName kRowNames[CPage80211nDlg::kRowCount] = {
    {true, "Secondary Channel Offset element"},
    {false, "Secondary Channel Offset"},
    {true, "Extended Capabilities information element"},
    {false, "HT Information Exchange Support"},
    {true, "Neighbor Report element"},
    {false, "Mobility Domain"},
    {false, "High Throughput"},
    {true, "HT Capabilities element"},
    {false, "HT Capability"},
    {false, "LDPC Coding Capability"},
    {false, "Supported Channel Width Set"},
    {false, "SM Power Save"},
    {false, "Greenfield"},
    {false, "Short GI for 20 MHz"},
    {false, "Short GI for 40 MHz"},
    {false, "Tx STBC"},
    {false, "Rx STBC"},
    {false, "HT-delayed BlockAck"},
    {false, "Maximum A-MSDU Length"},
    {false, "DSSS/CCK Mode in 40MHz"},
    {false, "PSMP Support"},
    {false, "HT Capability PSMP Support"},
    {false, "Maximum A-MSDU Length"},
    {false, "Forty MHz Intolerant"},
    {false, "L-SIG TXOP Protection Support"},
    {true, "A-MPDU Parameters field"},
    {false, "Maximum Rx A-MPDU Factor"},
    {false, "Minimum MPDU Start Spacing"},
    {true, "Supported MCS Set field"},
    {false, "Tx MCS Set Defined"},
    {false, "Tx Rx MCS Set Not Equal"},
    {false, "Tx Maximum Number Spatial Streams Supported"},
    {false, "Tx Unequal Modulation Support"},
    {true, "HT Capabilities Info"},
    {false, "DSS/CCK Mode in 40 MHz"},
    {false, "HT Information PSMP Support"},
    {true, "A-MPDU Parameters"},
    {false, "Maximum Rx A-MPDU Factor"},
    {false, "Minimum MPDU Start Spacing"},
    {true, "HT Extended Capabilities"},
    {false, "+HTC Support"},
    {false, "RD Responder"},
    {true, "HT Information element"},
    {false, "Primary Channel"},
    {false, "HT Information Secondary Channel Offset"},
    {false, "STA Channel Width"},
    {false, "RIFS Mode"},
    {false, "PSMP STAs Only"},
    {false, "Service Interval Granularity"},
    {false, "Operating Mode"},
    {false, "Non-greenfield STAs Present"},
    {false, "Transmit Burst Limit"},
    {false, "OBSS None-HT STAs Present"},
    {false, "Dual Beacon"},
    {false, "Dual CTS Protection"},
    {false, "Secondary Beacon"},
    {false, "L-SIG TXOP Protection Full Support"},
    {false, "PCO Active"},
    {false, "PCP Phase"},
    {false, "Basic MCS Set"},
    {false, "Basic MCS Set 0"},
    {false, "Basic MCS Set 1"},
    {false, "Basic MCS Set 2"},
    {false, "Basic MCS Set 3"},
};

// Of the 64 rows 10 are headings, so the other 54 use items 0 to 53 and item 54 is left for this
// flag. One more value row would display the flag itself, and a second would read past m_strItems,
// so the table and both counts change together.
constexpr int kHtPresentItem = 54;

}  // namespace

BEGIN_MESSAGE_MAP(CPage80211nDlg, CDialog)
  ON_WM_PAINT()
  ON_MESSAGE(WMU_LIST_CELL_REQUEST, &CPage80211nDlg::OnCellRequest)
END_MESSAGE_MAP()

CPage80211nDlg::CPage80211nDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPage80211nDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_APN_LIST, m_List);
}

BOOL CPage80211nDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches m_List; the list cannot be used before it.
  CDialog::OnInitDialog();
  ShowControlWithCaption(this, &m_List, 0);
  m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
  CRect list;
  m_List.GetWindowRect(&list);
  // Multiplying first keeps the integer division useful: a list 450 wide gets columns of 250 and
  // 150, leaving a ninth free.
  m_List.InsertColumn(0, "Property", LVCFMT_LEFT, list.Width() * 5 / 9);
  m_List.InsertColumn(1, "Value", LVCFMT_LEFT, list.Width() * 3 / 9);
  return TRUE;
}

LRESULT CPage80211nDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Stopped here, these commands never reach CDialog, whose own handling of OK and Cancel would
  // end the page's dialog.
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPage80211nDlg::OnPaint() { PaintPageWithRule(this); }

void CPage80211nDlg::FillHtInfoList() {
  m_Rows.clear();
  // The match is exact; other text, an empty item included, turns every value into "n/a".
  const bool present = m_strItems[kHtPresentItem] == "TRUE";
  int item = 0;
  for (const RowName& r : kRowNames) {
    HtInfoRow row{static_cast<BYTE>(r.heading ? 1 : 0), r.name, CString()};
    if (!r.heading) {
      row.strValue = present ? m_strItems[item] : CString("n/a");
      // Only value rows advance the item: row 1 takes item 0, row 2 is a heading, row 3 takes item
      // 1. Inserting a value row therefore shifts the items of all rows after it.
      ++item;
    }
    m_Rows.push_back(row);
  }
  Refresh();
}

void CPage80211nDlg::Refresh() {
  // Without a list window the rows are simply kept in m_Rows for a later Refresh.
  if (m_List.GetSafeHwnd() == NULL) return;
  m_List.SendMessage(WM_SETREDRAW, FALSE);
  m_List.SetItemCount(static_cast<int>(m_Rows.size()));
  m_List.SendMessage(WM_SETREDRAW, TRUE);
  // A refill has the same 64 rows as before, so the visible ones are redrawn explicitly to show
  // new values.
  m_List.RedrawItems(m_List.GetTopIndex(), m_List.GetTopIndex() + m_List.GetCountPerPage());
}

LRESULT CPage80211nDlg::OnCellRequest(WPARAM, LPARAM lParam) {
  QuickListCell* cell = reinterpret_cast<QuickListCell*>(lParam);
  UpdateData(TRUE);
  // A request outside the current rows leaves the cell as it came.
  if (cell->nItem < 0 || cell->nItem >= static_cast<int>(m_Rows.size())) return 0;
  const HtInfoRow& row = m_Rows[static_cast<std::size_t>(cell->nItem)];
  if (cell->nSubItem == 0) {
    cell->bBold = row.bHeading;
    cell->strText.Format("%s", static_cast<LPCSTR>(row.strName));
  } else if (cell->nSubItem == 1) {
    cell->strText.Format("%s", static_cast<LPCSTR>(row.strValue));
  }
  return 0;
}
