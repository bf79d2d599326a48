/*
 * Keeps each page and its tab button under the same index and routes the clicks that arrive in
 * OnCommand: a tab's click goes to SwitchToTab, an extra button's to ForwardClick. Pages are
 * registered through AddPage before PlacePages lays them out, and a lookup by an unregistered
 * index gives NULL. Two globals gate the switching: g_bLowerPaneOpen blocks it for a host outside
 * the drawer, and g_bTabSwitchOnce lets one switch through and is then cleared.
 */
#include "mainwnd/CTabDialog.h"

#include <array>
#include <string_view>

#include "controller/CHideDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"

namespace {

// Tabs that belong to the editors' own flow in the drawer, or that end it: these switch even
// while the drawer is open (and let the next click through too).
constexpr std::array<std::string_view, 13> kAlwaysAllowedCaptions = {
    "Profile", "General Config", "Security", "8021X", "ID \\ PASSWORD", "EAP Fast",
    "Client Certification", "Server Certification", "Add", "Edit", "Delete", "Activate", "OK"};

constexpr char kSwitchWarning[] =
    "Please remember click OK or Cancel Button to save your Action or Not if you want to Switch "
    "the Page";
constexpr char kNetworkCaption[] = "Network";
constexpr int kCaptionLength = 128;

BOOL IsAlwaysAllowed(const char* caption) {
  for (std::string_view allowed : kAlwaysAllowedCaptions) {
    // Whole captions are compared, case included: "Add" matches, "add" does not.
    if (allowed == caption) return TRUE;
  }
  return FALSE;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTabDialog, CDialog)
END_MESSAGE_MAP()

CTabDialog::CTabDialog(CWnd* pParent) : CDialog(IDD, pParent) {}

void CTabDialog::DoDataExchange(CDataExchange*) {}

BOOL CTabDialog::AddPage(CDialog* page, CShadeButtonST* tab) {
  const int index = m_nPageCount;
  m_pages.SetAt(index, page);
  m_tabs.SetAt(index, tab);
  // The sum is the number of buttons of both kinds registered so far, so positions follow the
  // order of registration: two extra buttons and then a tab get 0, 1 and 2.
  if (tab != NULL) tab->m_nBarPos = m_nForwardCount + index;
  ++m_nPageCount;
  return TRUE;
}

BOOL CTabDialog::AddForwardButton(CShadeButtonST* button) {
  const int index = m_nForwardCount;
  m_forwardButtons.SetAt(index, button);
  if (button != NULL) button->m_nBarPos = m_nPageCount + index;
  ++m_nForwardCount;
  return TRUE;
}

CDialog* CTabDialog::GetPage(int index) const {
  CDialog* page = NULL;
  return m_pages.Lookup(index, page) ? page : NULL;
}

CShadeButtonST* CTabDialog::GetTab(int index) const {
  CShadeButtonST* tab = NULL;
  return m_tabs.Lookup(index, tab) ? tab : NULL;
}

CShadeButtonST* CTabDialog::GetForwardButton(int index) const {
  CShadeButtonST* button = NULL;
  return m_forwardButtons.Lookup(index, button) ? button : NULL;
}

void CTabDialog::PlacePages(RECT rect, int, int, int selected) {
  for (int index = 0;; ++index) {
    CDialog* page = GetPage(index);
    if (page == NULL) break;
    page->MoveWindow(&rect, TRUE);
    // The other pages and tabs keep the visibility and selection they had.
    if (index == selected) {
      page->ShowWindow(SW_SHOW);
      if (CShadeButtonST* tab = GetTab(index)) tab->m_bSelected = TRUE;
    }
  }
}

void CTabDialog::HideAllPages() {
  for (int index = 0; index < m_nPageCount; ++index) {
    CDialog* page = GetPage(index);
    if (page != NULL && page->GetSafeHwnd() != NULL) page->ShowWindow(SW_HIDE);
  }
}

void CTabDialog::ClearTabSelection() {
  for (int index = 0; index < m_nPageCount; ++index) {
    CShadeButtonST* tab = GetTab(index);
    if (tab == NULL) continue;
    tab->m_bSelected = FALSE;
    tab->ClearHover();
  }
  // The faces of every tab change: repaint the host with its buttons.
  if (m_hWnd != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CTabDialog::SizeAllPages(int width, int height) {
  for (int index = 0; index < m_nPageCount; ++index) {
    CDialog* page = GetPage(index);
    if (page == NULL || page->GetSafeHwnd() == NULL) continue;
    page->SetWindowPos(NULL, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    page->ShowWindow(SW_SHOW);
  }
}

BOOL CTabDialog::IsInsideDrawer() const {
  CHideDlg* controller = g_pHideDlg;
  CSkylet2007Dlg* main = controller != NULL ? controller->m_pMainDlg : NULL;
  if (main == NULL) return FALSE;
  // GetParent gives the owner of a popup window, so the walk also climbs from a popup dialog to
  // the window that owns it.
  for (HWND h = ::GetParent(m_hWnd); h != NULL; h = ::GetParent(h)) {
    if (main->IsLowerPaneWindow(h)) return TRUE;
  }
  return FALSE;
}

BOOL CTabDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A button's click carries notification code 0 (BN_CLICKED); other codes are left to the base
  // class.
  if (HIWORD(wParam) != 0) return CDialog::OnCommand(wParam, lParam);
  const HWND sender = reinterpret_cast<HWND>(lParam);
  for (int index = 0; index < m_nPageCount; ++index) {
    CShadeButtonST* tab = GetTab(index);
    if (tab != NULL && tab->GetSafeHwnd() == sender && GetPage(index) != NULL) {
      return SwitchToTab(index);
    }
  }
  for (int index = 0; index < m_nForwardCount; ++index) {
    CShadeButtonST* button = GetForwardButton(index);
    if (button != NULL && button->GetSafeHwnd() == sender) return ForwardClick(index);
  }
  // Code 0 commands from other senders, IDOK and IDCANCEL included, are not handed to
  // CDialog::OnCommand.
  return FALSE;
}

BOOL CTabDialog::SwitchToTab(int index) {
  CShadeButtonST* tab = GetTab(index);
  CDialog* page = GetPage(index);
  char caption[kCaptionLength + 1] = {0};
  ::GetWindowTextA(tab->GetSafeHwnd(), caption, kCaptionLength);
  if (IsAlwaysAllowed(caption)) g_bTabSwitchOnce = TRUE;
  // With the drawer open and the host outside it, a "Network" tab gets the warning, while an
  // "Edit" tab has just set the flag and passes.
  if (!g_bTabSwitchOnce && g_bLowerPaneOpen && !IsInsideDrawer()) {
    // Nothing is touched after the box: its loop may have torn the window down.
    CString title;
    CWnd* top = GetTopLevelParent();
    if (top != NULL) top->GetWindowText(title);
    ::MessageBoxA(top != NULL ? top->GetSafeHwnd() : m_hWnd, kSwitchWarning, title,
                  MB_OK | MB_ICONWARNING);
    return TRUE;
  }
  g_bTabSwitchOnce = FALSE;
  // The timer belongs to the page's window, which gets the WM_TIMER; setting it again under the
  // same id restarts it instead of adding a second one.
  if (strcmp(caption, kNetworkCaption) == 0) {
    ::SetTimer(page->GetSafeHwnd(), IDT_TAB_RESCAN, kTabRescanMs, NULL);
  }
  // Clearing comes first, as it would unselect the new tab too. Its repaint is only queued (no
  // RDW_UPDATENOW), so the new selection is set before the tabs are drawn.
  ClearTabSelection();
  tab->m_bSelected = TRUE;
  HideAllPages();
  page->ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CTabDialog::ForwardClick(int index) {
  CShadeButtonST* button = GetForwardButton(index);
  // Handles are taken before the click, because afterwards neither this object nor the button may
  // be read.
  const HWND host = m_hWnd;
  const HWND target = ::GetParent(host);
  const HWND hwnd = button->GetSafeHwnd();
  // Lent to the host's parent for one click, so its notification reaches that window.
  ::SetParent(hwnd, target);
  ::SendMessageA(hwnd, BM_CLICK, 0, 0);
  // The click may have run a nested loop that destroyed the button or the host.
  if (::IsWindow(hwnd) && ::IsWindow(host)) ::SetParent(hwnd, host);
  return TRUE;
}
