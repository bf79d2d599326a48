/*
 * Builds a tabbed pane and fills its four pages from one scan entry. OnInitDialog creates the tab
 * host first, because the tab buttons and pages become its children, and CreateTabs pairs each
 * button with its page. Whenever the pane is shown, FillPages copies the entry, has it described
 * once per kind as text split at semicolons, and hands the items to the pages by position. The
 * fill order matters, since the WPS page borrows two texts from the General page.
 */
#include "mainwnd/CAPDetailInfoDlg.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "controller/CHideDlg.h"
#include "controller/DialogHelpers.h"
#include "mainwnd/CPage80211nDlg.h"
#include "mainwnd/CPageCCXDlg.h"
#include "mainwnd/CPageGeneralDlg.h"
#include "mainwnd/CPageWPSStatusDlg.h"
#include "mainwnd/CTabDialog.h"
#include "mainwnd/PagePattern.h"

namespace {

// How many items each kind of description yields, which the pages read.
constexpr int kSecurityItems = 2;
constexpr int kCcxItems = 3;
constexpr int kWpsItems = 8;
// The last of these, index 54, is the "TRUE" flag that decides whether the 802.11n tab is shown.
constexpr int kHtItems = 55;
constexpr int kWpsFirstAttributeText = 2;  // after authentication and encryption
constexpr int kDevicePasswordIdText = 3;

struct TabSpec {
  int placeholder;
  UINT id;
  LPCSTR caption;
};
// The order must match the pages and templates arrays in CreateTabs, which share one index with
// this table; FillPages also relies on General being 0 and 802.11n being 3.
const TabSpec kTabs[CAPDetailInfoDlg::kTabCount] = {
    {IDC_AP_DETAIL_TAB_GENERAL, IDC_AP_DETAIL_GENERAL_TAB, "General"},
    {IDC_AP_DETAIL_TAB_WPS, IDC_AP_DETAIL_WPS_TAB, "WPS"},
    {IDC_AP_DETAIL_TAB_CCX, IDC_AP_DETAIL_CCX_TAB, "CCX"},
    {IDC_AP_DETAIL_TAB_80211N, IDC_AP_DETAIL_80211N_TAB, "802.11n"},
};

// The description of one kind split into its items; FALSE when it yields fewer than needed.
BOOL Describe(const NDIS_WLAN_BSSID_EX* entry, int kind, int needed, CStringArray* items) {
  // The item count is checked here so that callers can index up to needed - 1 without further
  // tests.
  CHideDlg::SplitString(CHideDlg::DescribeBss(entry, kind), ";", items);
  return items->GetSize() >= needed;
}

}  // namespace

BEGIN_MESSAGE_MAP(CAPDetailInfoDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_BN_CLICKED(IDC_PANE_OK, &CAPDetailInfoDlg::OnCloseButton)
END_MESSAGE_MAP()

CAPDetailInfoDlg::CAPDetailInfoDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CAPDetailInfoDlg::~CAPDetailInfoDlg() {
  // Buttons and pages are children of the tab host, so they are deleted before it.
  for (CShadeButtonST*& tab : m_pTabs) {
    delete tab;
    tab = NULL;
  }
  delete m_pGeneralPage;
  delete m_pWpsPage;
  delete m_pCcxPage;
  delete m_p80211nPage;
  m_pGeneralPage = NULL;
  m_pWpsPage = NULL;
  m_pCcxPage = NULL;
  m_p80211nPage = NULL;
  delete m_pTabHost;
  m_pTabHost = NULL;
}

void CAPDetailInfoDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PANE_OK, m_btnClose);
}

BOOL CAPDetailInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_pTabHost = new CTabDialog(this);
  // If this fails, whatever was already created stays in the members and is deleted by the
  // destructor.
  if (!m_pTabHost->Create(CTabDialog::IDD, this) || !CreateTabs()) return FALSE;

  PlaceTabHostOverArea(this, m_pTabHost);

  const CtrlPlacement close = GetCtrlPlacement(this, IDC_PANE_OK);
  MoveShowCtrl(&m_btnClose, close.x, close.y, close.width, close.height, 411);
  m_btnClose.ModifyStyle(0, BS_CENTER);
  m_btnClose.BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
  return TRUE;
}

BOOL CAPDetailInfoDlg::CreateTabs() {
  LOGFONTA lf = {};
  lf.lfHeight = 20;
  strcpy(lf.lfFaceName, "Trebuchet MS");
  m_TabFont.CreateFontIndirect(&lf);
  // Each pointer is stored in its member as the page is constructed, so the destructor can free
  // all four even if the loop below stops early.
  CDialog* pages[kTabCount] = {m_pGeneralPage = new CPageGeneralDlg(m_pTabHost), m_pWpsPage = new CPageWPSStatusDlg(m_pTabHost),
                               m_pCcxPage = new CPageCCXDlg(m_pTabHost), m_p80211nPage = new CPage80211nDlg(m_pTabHost)};
  const UINT templates[kTabCount] = {CPageGeneralDlg::IDD, CPageWPSStatusDlg::IDD, CPageCCXDlg::IDD, CPage80211nDlg::IDD};
  for (int i = 0; i < kTabCount; ++i) {
    // The placeholder control in this dialog's template supplies the position and size; the button
    // itself is created in the tab host.
    const RECT place = GetCtrlClientRect(this, kTabs[i].placeholder);
    CShadeButtonST* tab = m_pTabs[i] = new CShadeButtonST();
    if (!tab->Create(kTabs[i].caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CENTER, place, m_pTabHost, kTabs[i].id)) {
      return FALSE;
    }
    tab->SetFont(&m_TabFont);
    tab->BuildShadeBitmaps(4, 8, 40, 5, 0, 0xB4B4B4, 0x00FF00);
    tab->SetImageAlignment(1, TRUE);
    if (!pages[i]->Create(templates[i], m_pTabHost)) return FALSE;
    m_pTabHost->AddPage(pages[i], tab);
  }
  return TRUE;
}

LRESULT CAPDetailInfoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Such a command ends here and does not reach CDialog's own handling.
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CAPDetailInfoDlg::OnPaint() { PaintPageWithRule(this); }

void CAPDetailInfoDlg::OnCloseButton() {
  if (g_pHideDlg != NULL) g_pHideDlg->ShowLowerPane(0);
}

void CAPDetailInfoDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (bShow) FillPages();
}

// A description that yields fewer items than its page reads stops the fill where it is.
void CAPDetailInfoDlg::FillPages() {
  if (m_pBss == NULL || m_pGeneralPage == NULL) return;
  // Brings the pane back to the General tab on every showing, whichever tab was used last.
  if (m_pTabs[0] != NULL) m_pTabs[0]->SendMessage(BM_CLICK);
  // The entry may lie at any offset of its list: the pages read an aligned copy of it.
  ULONG length = 0;
  memcpy(&length, m_pBss, sizeof length);
  // The length comes from the entry itself. One that does not even cover the fixed fields is
  // refused before anything more is copied.
  if (length < offsetof(NDIS_WLAN_BSSID_EX, IEs)) return;
  // Rounded up to whole ULONGs, which gives the alignment: 301 bytes need (301 + 3) / 4 = 76 of
  // them. The buffer covers at least the whole structure and starts zeroed, so fields beyond a
  // short entry read as zero.
  std::vector<ULONG> copy((std::max<std::size_t>(length, sizeof(NDIS_WLAN_BSSID_EX)) + sizeof(ULONG) - 1) / sizeof(ULONG), 0);
  memcpy(copy.data(), m_pBss, length);
  const NDIS_WLAN_BSSID_EX* entry = reinterpret_cast<const NDIS_WLAN_BSSID_EX*>(copy.data());

  CStringArray security;
  if (!Describe(entry, 0, kSecurityItems, &security)) return;
  m_pGeneralPage->Fill(*entry, security[0], security[1]);

  CStringArray ccx;
  if (!Describe(entry, 1, kCcxItems, &ccx)) return;
  m_pCcxPage->m_strCckm = ccx[0];
  m_pCcxPage->m_strCmic = ccx[1];
  m_pCcxPage->m_strCkip = ccx[2];
  // Moves the member texts into the page's controls; setting the members alone would not show
  // them.
  m_pCcxPage->UpdateData(FALSE);

  CStringArray wps;
  if (!Describe(entry, 2, kWpsItems, &wps)) return;
  // These were set by the General page's Fill above, so that call has to come first.
  m_pWpsPage->m_strTexts[0] = m_pGeneralPage->m_strAuth;
  m_pWpsPage->m_strTexts[1] = m_pGeneralPage->m_strEncryption;
  for (int i = 0; i < kWpsItems; ++i) m_pWpsPage->m_strTexts[kWpsFirstAttributeText + i] = wps[i];
  // Text 3 is the second WPS item (2 + 1); when it is unknown, the field is left blank instead.
  if (m_pWpsPage->m_strTexts[kDevicePasswordIdText] == "Unknown") m_pWpsPage->m_strTexts[kDevicePasswordIdText].Empty();
  m_pWpsPage->UpdateData(FALSE);

  CStringArray ht;
  if (!Describe(entry, 3, kHtItems, &ht)) return;
  for (int i = 0; i < kHtItems; ++i) m_p80211nPage->m_strItems[i] = ht[i];
  m_p80211nPage->FillHtInfoList();
  // The tab is hidden again for a network without the flag, since the same button serves one entry
  // after another.
  if (m_pTabs[3] != NULL) m_pTabs[3]->ShowWindow(ht[kHtItems - 1] == "TRUE" ? SW_SHOW : SW_HIDE);
}
