/*
 * Shows the driver's send and receive counters on two tabs and lets the user reset them.
 * OnInitDialog builds a tab host with one button and one page per tab; a timer that runs only
 * while the page is visible then calls RefreshCounters. Each tick takes all values but one from a
 * single statistics record, formats them as text and hands them to the tab pages with UpdateData.
 * A reset zeroes the texts at once, tells the driver and clears the byte counts of the two link
 * views.
 */
#include "mainwnd/CPageStatisticsDlg.h"

#include <cstring>

#include "controller/CHideDlg.h"
#include "controller/DialogHelpers.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "mainwnd/CLinkStatusDlg.h"
#include "mainwnd/CPageStatisticsRXDlg.h"
#include "mainwnd/CPageStatisticsTXDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/CTabDialog.h"
#include "mainwnd/PagePattern.h"

namespace {

// Where the page reads each counter of the driver's statistics record (little-endian, 64 bits).
constexpr std::size_t kTxOk = 8;
constexpr std::size_t kTxNoAck = 24;
constexpr std::size_t kTxRetried = 32;
constexpr std::size_t kRtsOk = 48;
constexpr std::size_t kRtsFail = 56;
constexpr std::size_t kRxDuplicate = 72;
constexpr std::size_t kRxCrc = 96;
// This counter ends at 176 + 8 = 184, the end of the record. An offset added here must leave eight
// bytes within the 200-byte buffer, as Counter makes no check.
constexpr std::size_t kRxOk = 176;
// The record is 184 bytes; the page reads it into a larger zeroed buffer.
constexpr std::size_t kStatisticsBuffer = 200;

LONGLONG Counter(const BYTE* record, std::size_t offset) {
  LONGLONG value = 0;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

CString Format64(LONGLONG value) {
  CString text;
  text.Format("%I64d", value);
  return text;
}

CString StringText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

CString FormatUnsigned(ULONG value) {
  CString text;
  text.Format("%u", value);
  return text;
}

// The link views keep the last byte counters for their throughput; after a reset the next
// sample must start afresh.
void ForgetLinkCounters(CLinkStatusDlg* view) {
  if (view == NULL) return;
  view->m_dwPrevTxBytes = 0;
  view->m_dwPrevRxBytes = 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageStatisticsDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_STATS_RESET, &CPageStatisticsDlg::OnResetCounter)
END_MESSAGE_MAP()

CPageStatisticsDlg::CPageStatisticsDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CPageStatisticsDlg::~CPageStatisticsDlg() {
  // The buttons and pages are child windows of the tab host, so they go before it. Deleting NULL
  // does nothing, which lets this work when CreateTabs stopped partway.
  delete m_pTxTab;
  delete m_pRxTab;
  delete m_pTxPage;
  delete m_pRxPage;
  delete m_pTabHost;
  m_pTxTab = m_pRxTab = NULL;
  m_pTxPage = NULL;
  m_pRxPage = NULL;
  m_pTabHost = NULL;
}

void CPageStatisticsDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_STATS_RESET, m_btnReset);
}

BOOL CPageStatisticsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_pTabHost = new CTabDialog(this);
  // The host's window must exist before CreateTabs runs, which makes the buttons and pages its
  // children.
  if (!m_pTabHost->Create(CTabDialog::IDD, this) || !CreateTabs()) return FALSE;

  PlaceTabHostOverArea(this, m_pTabHost);

  ShowControlWithCaption(this, &m_btnReset, 38);
  m_btnReset.ModifyStyle(0, BS_CENTER);
  m_btnReset.BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
  return TRUE;
}

BOOL CPageStatisticsDlg::CreateTabs() {
  LOGFONTA lf = {};
  lf.lfHeight = 20;
  std::strcpy(lf.lfFaceName, "Trebuchet MS");
  // SetFont does not copy the font, so it is kept in a member that lives as long as the page.
  m_BarFont.CreateFontIndirect(&lf);
  struct Tab {
    // The address of the member, not its value: the button does not exist yet when the table is
    // filled, whereas the pages are allocated just before it.
    CShadeButtonST** button;
    int placeholder;
    UINT id;
    UINT stringId;
    CDialog* page;
    UINT templateId;
  };
  m_pTxPage = new CPageStatisticsTXDlg(m_pTabHost);
  m_pRxPage = new CPageStatisticsRXDlg(m_pTabHost);
  const Tab tabs[] = {
      {&m_pTxTab, IDC_STATS_TAB_TX_PLACE, IDC_STATS_TAB_TX, 26, m_pTxPage, CPageStatisticsTXDlg::IDD},
      {&m_pRxTab, IDC_STATS_TAB_RX_PLACE, IDC_STATS_TAB_RX, 33, m_pRxPage, CPageStatisticsRXDlg::IDD},
  };
  for (const Tab& t : tabs) {
    const RECT place = GetCtrlClientRect(this, t.placeholder);
    // Stored in the member before Create, so the destructor frees the button even if Create fails.
    CShadeButtonST* button = *t.button = new CShadeButtonST();
    if (!button->Create(StringText(t.stringId), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CENTER, place, m_pTabHost, t.id)) {
      return FALSE;
    }
    button->SetFont(&m_BarFont);
    button->BuildShadeBitmaps(4, 8, 40, 5, 0, 0xB4B4B4, 0x00FF00);
    button->SetImageAlignment(1, TRUE);
    if (!t.page->Create(t.templateId, m_pTabHost)) return FALSE;
    m_pTabHost->AddPage(t.page, button);
  }
  return TRUE;
}

LRESULT CPageStatisticsDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageStatisticsDlg::OnPaint() { PaintPageWithRule(this); }

void CPageStatisticsDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (bShow) {
    // The first refresh comes one period after the page appears; hiding the page ends the polling.
    SetTimer(kTimerId, kTimerPeriodMs, NULL);
  } else {
    KillTimer(kTimerId);
  }
}

void CPageStatisticsDlg::OnDestroy() {
  CDialog::OnDestroy();
  KillTimer(kTimerId);
}

void CPageStatisticsDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerId) RefreshCounters();
  CDialog::OnTimer(nIDEvent);
}

void CPageStatisticsDlg::RefreshCounters() {
  if (m_pTxPage == NULL || m_pRxPage == NULL) return;
  // A failed request leaves the buffer zeroed: the counters then read 0 until the next tick.
  BYTE record[kStatisticsBuffer] = {};
  ULONGLONG total = 0;
  if (g_pHideDlg != NULL) g_pHideDlg->m_NativeWifi.QueryDriverStatistics(record, &total);

  m_pTxPage->m_strTxOk = Format64(Counter(record, kTxOk));
  m_pTxPage->m_strTxRetried = Format64(Counter(record, kTxRetried));
  m_pTxPage->m_strTxNoAck = Format64(Counter(record, kTxNoAck));
  m_pTxPage->m_strRtsOk = Format64(Counter(record, kRtsOk));
  m_pTxPage->m_strRtsFail = Format64(Counter(record, kRtsFail));
  // Frames sent without a retry are the difference: 1000 sent with 40 retried gives 960.
  m_pTxPage->m_strTxNoRetry = Format64(Counter(record, kTxOk) - Counter(record, kTxRetried));
  m_pTxPage->UpdateData(FALSE);

  ULONG dropped = 0;
  ULONG returned = 0;
  // The dropped count is not taken from the record but asked for separately, as a 32-bit value.
  QueryOid(OID_GEN_RCV_NO_BUFFER_CODE, &dropped, sizeof dropped, &returned);
  // Only the low 32 bits are shown, so the display starts again at 0 after 4294967295.
  m_pRxPage->m_strRxOk = FormatUnsigned(static_cast<ULONG>(Counter(record, kRxOk)));
  m_pRxPage->m_strRxCrc = Format64(Counter(record, kRxCrc));
  m_pRxPage->m_strRxDropped = FormatUnsigned(dropped);
  m_pRxPage->m_strRxDuplicate = Format64(Counter(record, kRxDuplicate));
  m_pRxPage->UpdateData(FALSE);
}

void CPageStatisticsDlg::OnResetCounter() {
  if (m_pTxPage != NULL) {
    // These zeros stand only until the next tick, which shows what the driver then reports.
    m_pTxPage->m_strTxOk = m_pTxPage->m_strTxNoRetry = m_pTxPage->m_strTxRetried = "0";
    m_pTxPage->m_strTxNoAck = m_pTxPage->m_strRtsOk = m_pTxPage->m_strRtsFail = "0";
    m_pTxPage->UpdateData(FALSE);
  }
  if (m_pRxPage != NULL) {
    m_pRxPage->m_strRxOk = m_pRxPage->m_strRxCrc = m_pRxPage->m_strRxDropped = m_pRxPage->m_strRxDuplicate = "0";
    m_pRxPage->UpdateData(FALSE);
  }
  ULONG returned = 0;
  SetOid(OID_VENDOR_RESET_COUNTERS, NULL, 0, &returned, 0);
  if (g_pHideDlg != NULL && g_pHideDlg->m_pMainDlg != NULL) {
    ForgetLinkCounters(g_pHideDlg->m_pMainDlg->m_pStatusPage);
    ForgetLinkCounters(g_pHideDlg->m_pMainDlg->m_pLinkStatusPane);
  }
}
