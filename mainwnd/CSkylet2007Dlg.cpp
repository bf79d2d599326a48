/*
 * Builds the main window from two tables and runs its button bar. OnInitDialog makes the page host
 * first, because the bar buttons and pages are its children, then the buttons with their pages,
 * then the drawer's panes, which are children of the main window itself. Where a bar button stands
 * is kept in its m_nBarPos; scrolling shifts these numbers and LayoutButtonBar turns them into
 * places on the screen. Handlers that may run nested message loops check afterwards that the
 * window still exists.
 */
#include "mainwnd/CSkylet2007Dlg.h"

#include "app/ProgramIni.h"
#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "mainwnd/CAPDetailInfoDlg.h"
#include "mainwnd/BarCommandIds.h"
#include "mainwnd/CHiddenSsidDlg.h"
#include "mainwnd/CLinkStatusDlg.h"
#include "mainwnd/CPageAboutDlg.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CTabDialog.h"
#include "advanced/CAddBlockAckDlg.h"
#include "advanced/CDeleteBlockAckDlg.h"
#include "advanced/CPage80211nSettingDlg.h"
#include "advanced/CPageAdvanceDlg.h"
#include "advanced/CPageSSODlg.h"
#include "advanced/CPageWMMDlg.h"
#include "advanced/CPageWPSDlg.h"
#include "advanced/CPageWPSProfile.h"
#include "profiles/CAuthenStatusDlg.h"
#include "profiles/CInvalidIDPW.h"
#include "profiles/CPageProfileDlg.h"
#include "profiles/CPeapSettingDlg.h"
#include "profiles/CProfileEditorDlg.h"
#include "profiles/CSecurityEditorDlg.h"

// Cleared by the constructor and set by the destructor; StillOpen reads it to tell a live window
// from one being torn down.
BOOL g_bMainDlgClosing = FALSE;
BOOL g_bLowerPaneOpen = FALSE;
BOOL g_bTabSwitchOnce = FALSE;
BOOL g_bShowDbm = FALSE;

namespace {

// Bar positions 1 to 8 are on the screen; a button with a position outside that range is hidden
// and disabled.
constexpr int kVisibleSlots = 8;
// The profile button's index in kBar, and so its position while the bar is not scrolled.
// LayoutButtonBar compares with it to switch off the left arrow, so the two must change together.
constexpr int kProfileHomePosition = 3;
constexpr int kBarFontHeight = 20;
// COLORREF holds blue in the high byte and red in the low one: 0xE68CA0 is red 160, green 140,
// blue 230.
constexpr COLORREF kBarHoverColor = 0xE68CA0;
constexpr COLORREF kBarSelectedColor = 0xA01E3C;
constexpr UINT kStringMore = 408;
constexpr UINT kStringLess = 409;
constexpr char kHelpFile[] = "Velmora.CHM";
constexpr char kSsoKey[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\Quessa";

// Makes a page or pane of class Page as a child of parent and keeps it in the member; a page
// that cannot be made leaves the member NULL, so nothing can reach a half-made page.
template <class Page, Page* CSkylet2007Dlg::*Member>
CDialog* MakeChild(CSkylet2007Dlg* self, CWnd* parent) {
  auto* page = new Page(parent);
  if (!page->Create(Page::IDD, parent)) {
    delete page;
    return NULL;
  }
  // The member is set after Create returns, so while the page runs its own OnInitDialog the main
  // window's pointer to it is still NULL.
  self->*Member = page;
  return page;
}

using ChildMaker = CDialog* (*)(CSkylet2007Dlg*, CWnd*);

BOOL Is11nSettingOn() {
  // Zeroed first and compared with the exact text "1", so an empty or different value counts as
  // off.
  char value[256] = {0};
  ReadProgramIni("Page", "11n Setting", "0", value);
  return strcmp(value, "1") == 0;
}

}  // namespace

// One button of the page bar: its command id, caption (a string id, or a fixed text), icons,
// and either the page it shows or nothing (its clicks go to the main window).
struct CSkylet2007Dlg::BarEntry {
  UINT id;
  UINT captionId;
  const char* caption;
  int iconIn;
  int iconOut;
  // The main window's member that holds the button, so the bar code can fill, read and drop it
  // through the table.
  CShadeButtonST* CSkylet2007Dlg::*button;
  ChildMaker page;
};

// The order sets the initial bar positions, counted from 0: left arrow 0, Status 1, Network 2,
// Profile 3, up to Help 11 and right arrow 12. The arrows have to stay at the ends, outside the
// visible positions. The radio entry has no icon here because CreateButtonBar picks one by the
// radio state.
const CSkylet2007Dlg::BarEntry CSkylet2007Dlg::kBar[13] = {
    {kIdScrollLeft, 0, NULL, IDI_BAR_SCROLL_LEFT, 0, &CSkylet2007Dlg::m_pBtnScrollLeft, NULL},
    {kIdStatus, 183, NULL, IDI_BAR_STATUS, CButtonST::BTNST_AUTO_GRAY, &CSkylet2007Dlg::m_pBtnStatus,
     &MakeChild<CLinkStatusDlg, &CSkylet2007Dlg::m_pStatusPage>},
    {kIdNetwork, 182, NULL, IDI_BAR_NETWORK, CButtonST::BTNST_AUTO_GRAY, &CSkylet2007Dlg::m_pBtnNetwork,
     &MakeChild<CPageSiteSurveyDlg, &CSkylet2007Dlg::m_pNetworkPage>},
    {kIdProfile, 2180, NULL, IDI_BAR_PROFILE, CButtonST::BTNST_AUTO_GRAY, &CSkylet2007Dlg::m_pBtnProfile,
     &MakeChild<CPageProfileDlg, &CSkylet2007Dlg::m_pProfilePage>},
    {kIdAdvanced, 2188, NULL, IDI_BAR_ADVANCED, CButtonST::BTNST_AUTO_GRAY, &CSkylet2007Dlg::m_pBtnAdvanced,
     &MakeChild<CPageAdvanceDlg, &CSkylet2007Dlg::m_pAdvancedPage>},
    {kIdWmm, 337, NULL, IDI_BAR_WMM, CButtonST::BTNST_AUTO_GRAY, &CSkylet2007Dlg::m_pBtnWmm,
     &MakeChild<CPageWMMDlg, &CSkylet2007Dlg::m_pWmmPage>},
    {kIdWps, 6278, NULL, IDI_BAR_WPS, CButtonST::BTNST_AUTO_GRAY, &CSkylet2007Dlg::m_pBtnWps,
     &MakeChild<CPageWPSDlg, &CSkylet2007Dlg::m_pWpsPage>},
    {kIdSso, 383, NULL, IDI_BAR_SSO, CButtonST::BTNST_AUTO_GRAY, &CSkylet2007Dlg::m_pBtnSso,
     &MakeChild<CPageSSODlg, &CSkylet2007Dlg::m_pSsoPage>},
    {kId80211n, 6285, NULL, IDI_BAR_11N, CButtonST::BTNST_AUTO_GRAY, &CSkylet2007Dlg::m_pBtn80211n,
     &MakeChild<CPage80211nSettingDlg, &CSkylet2007Dlg::m_p80211nPage>},
    {kIdRadio, 0, "Radio On/Off", 0, 0, &CSkylet2007Dlg::m_pBtnRadio, NULL},
    {kIdAbout, 184, NULL, IDI_BAR_ABOUT, CButtonST::BTNST_AUTO_GRAY, &CSkylet2007Dlg::m_pBtnAbout,
     &MakeChild<CPageAboutDlg, &CSkylet2007Dlg::m_pAboutPage>},
    {kIdHelp, 396, NULL, IDI_BAR_HELP, 0, &CSkylet2007Dlg::m_pBtnHelp, NULL},
    {kIdScrollRight, 0, NULL, IDI_BAR_SCROLL_RIGHT, 0, &CSkylet2007Dlg::m_pBtnScrollRight, NULL},
};

// The drawer's panes in index order.
struct CSkylet2007Dlg::PaneEntry {
  ChildMaker make;
  CDialog* (*get)(const CSkylet2007Dlg*);
};

#define PANE(Class, member)                                        \
  {&MakeChild<Class, &CSkylet2007Dlg::member>,                     \
   [](const CSkylet2007Dlg* d) -> CDialog* { return d->member; }}

// The order must match enum LowerPane, since panes are made and looked up by that index.
// CLinkStatusDlg is used twice in the window, as a page and as a pane, which is why MakeChild
// takes the member as well as the class.
const CSkylet2007Dlg::PaneEntry CSkylet2007Dlg::kPanes[kLowerPaneCount] = {
    PANE(CLinkStatusDlg, m_pLinkStatusPane),       PANE(CHiddenSsidDlg, m_pHiddenSsidPane),
    PANE(CProfileEditorDlg, m_pProfileEditorPane), PANE(CSecurityEditorDlg, m_pSecurityEditorPane),
    PANE(CAPDetailInfoDlg, m_pApDetailPane),       PANE(CAuthenStatusDlg, m_pAuthenStatusPane),
    PANE(CPageWPSProfile, m_pWpsProfilePane),      PANE(CInvalidIDPW, m_pInvalidIdPwPane),
    PANE(CPeapSettingDlg, m_pPeapSettingPane),     PANE(CAddBlockAckDlg, m_pAddBlockAckPane),
    PANE(CDeleteBlockAckDlg, m_pDeleteBlockAckPane),
};
#undef PANE

BEGIN_MESSAGE_MAP(CSkylet2007Dlg, CDialog)
  ON_COMMAND(IDC_MORE_LESS, &CSkylet2007Dlg::OnMoreLess)
  ON_COMMAND(kIdScrollLeft, &CSkylet2007Dlg::OnBnClickedScrollLeft)
  ON_COMMAND(kIdScrollRight, &CSkylet2007Dlg::OnBnClickedScrollRight)
  ON_COMMAND(kIdRadio, &CSkylet2007Dlg::OnBnClickedRadio)
  ON_COMMAND(kIdHelp, &CSkylet2007Dlg::OnBnClickedHelp)
  ON_WM_PAINT()
  ON_WM_CLOSE()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CSkylet2007Dlg::CSkylet2007Dlg(CWnd* pParent) : CDialog(IDD, pParent) {
  g_bMainDlgClosing = FALSE;
}

CSkylet2007Dlg::~CSkylet2007Dlg() {
  g_bShowDbm = FALSE;
  // Set before the children are deleted, so code that runs during their deletion already sees the
  // window as closing.
  g_bMainDlgClosing = TRUE;
  DeleteChildren();
}

void CSkylet2007Dlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Binds the button during the exchange that CDialog::OnInitDialog runs, so CreateChildDialogs
  // can use it afterwards.
  DDX_Control(pDX, IDC_MORE_LESS, m_btnMoreLess);
}

std::array<CShadeButtonST*, 13> CSkylet2007Dlg::BarButtons() const {
  std::array<CShadeButtonST*, 13> buttons{};
  // An entry is NULL when its button was not made; callers check for that before using the array.
  for (size_t i = 0; i < buttons.size(); ++i) buttons[i] = this->*kBar[i].button;
  return buttons;
}

namespace {

// Deletes the object and nulls its pointer.
template <class T>
void Drop(T*& p) {
  delete p;
  // Nulling the pointer lets a second Drop of the same member do nothing, as deleting NULL has no
  // effect.
  p = NULL;
}

template <class T>
void DestroyOf(T* p) {
  // Destroys the window and leaves the object and the pointer in place. After DestroyPages a
  // member can therefore be non-NULL without a window, which the Get methods test for.
  if (p != NULL && ::IsWindow(p->GetSafeHwnd())) p->DestroyWindow();
}

}  // namespace

// The destructor's order: bar buttons, the pages, the panes, the SSO page and the host last.
#define CHILDREN_IN_ORDER(F)                                                                  \
  F(m_pBtnProfile) F(m_pBtnNetwork) F(m_pBtnAdvanced) F(m_pBtnStatus) F(m_pBtnWmm)            \
  F(m_pBtnWps) F(m_pBtn80211n) F(m_pBtnAbout) F(m_pBtnRadio) F(m_pBtnHelp) F(m_pBtnSso)       \
  F(m_pBtnScrollLeft) F(m_pBtnScrollRight) F(m_pProfilePage) F(m_pNetworkPage)                \
  F(m_pAdvancedPage) F(m_pWmmPage) F(m_pWpsPage) F(m_pStatusPage) F(m_pLinkStatusPane)        \
  F(m_pHiddenSsidPane) F(m_pProfileEditorPane) F(m_pSecurityEditorPane) F(m_pApDetailPane)    \
  F(m_pAuthenStatusPane) F(m_pPeapSettingPane) F(m_pAddBlockAckPane)                          \
  F(m_pDeleteBlockAckPane) F(m_p80211nPage) F(m_pWpsProfilePane) F(m_pInvalidIdPwPane)        \
  F(m_pAboutPage) F(m_pSsoPage) F(m_pTabHost)

// The font goes after the buttons that were given it. The host comes last among the children
// because destroying its window would take the windows of its buttons and pages with it.
void CSkylet2007Dlg::DeleteChildren() {
#define DROP(member) Drop(member);
  CHILDREN_IN_ORDER(DROP)
#undef DROP
  m_barFont.DeleteObject();
}

void CSkylet2007Dlg::DestroyPages() {
#define DESTROY(member) DestroyOf(member);
  CHILDREN_IN_ORDER(DESTROY)
#undef DESTROY
}

BOOL CSkylet2007Dlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Copied to the stack because the object may be gone by the time the children have been created.
  const HWND self = m_hWnd;
  CreateChildDialogs();
  // The bar layout may have switched pages (a nested warning box can run there).
  if (!StillOpen(self)) return TRUE;
  if (g_pHideDlg != NULL) g_pHideDlg->ShowLowerPane(kPaneLinkStatus);
  return TRUE;
}

// Works from the saved handle and the address of this, without reading a member, because it is
// asked when the object may already have been deleted. Keep it so. A live handle alone is not
// enough: the controller must also still name this object as its main window.
BOOL CSkylet2007Dlg::StillOpen(HWND self) const {
  return ::IsWindow(self) && g_pHideDlg != NULL && g_pHideDlg->m_pMainDlg == this &&
         !g_bMainDlgClosing;
}

// Stops at the first child that cannot be made. OnInitDialog does not look at the result, so the
// window can stay open partly built; this is why the other methods test members for NULL.
BOOL CSkylet2007Dlg::CreateChildDialogs() {
  m_pTabHost = new CTabDialog(this);
  if (!m_pTabHost->Create(CTabDialog::IDD, this)) {
    Drop(m_pTabHost);
    return FALSE;
  }
  if (!CreateButtonBar()) return FALSE;

  CRect window;
  GetWindowRect(&window);
  const RECT upper = GetCtrlClientRect(this, IDC_UPPER_FRAME);
  // The host reaches from the top of the client area down to the bottom of the upper frame. With
  // SWP_NOMOVE the two zeros for the position are ignored.
  m_pTabHost->SetWindowPos(NULL, 0, 0, window.Width(), upper.bottom,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
  m_pTabHost->PlacePages(upper, 0, 0, 1);

  ShowControlWithCaption(this, &m_btnMoreLess, 0);
  m_btnMoreLess.BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
  ShowMoreLessState(g_bLowerPaneOpen);
  m_btnMoreLess.EnableWindow(FALSE);
  m_btnMoreLess.ShowWindow(SW_HIDE);
  m_btnMoreLess.EnableFlatBorder(FALSE);

  const RECT lower = GetCtrlClientRect(this, IDC_LOWER_FRAME);
  for (int index = 0; index < kLowerPaneCount; ++index) {
    CDialog* pane = kPanes[index].make(this, this);
    if (pane == NULL) return FALSE;
    // The panes all get the same rectangle, the lower frame's, so they lie over one another and
    // one is shown at the start.
    pane->SetWindowPos(NULL, 0, lower.top, lower.right - lower.left, lower.bottom - lower.top,
                       SWP_NOZORDER | (index == kPaneLinkStatus ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
  return TRUE;
}

BOOL CSkylet2007Dlg::CreateButtonBar() {
  LOGFONTA font = {};
  // A positive lfHeight asks for the height of the character cell, not of the characters alone.
  font.lfHeight = kBarFontHeight;
  strcpy(font.lfFaceName, "Trebuchet MS");
  m_barFont.CreateFontIndirect(&font);

  const CtrlPlacement left = GetCtrlPlacement(this, IDC_LEFT_ARROW_PLACE);
  const CtrlPlacement right = GetCtrlPlacement(this, IDC_RIGHT_ARROW_PLACE);
  const CtrlPlacement first = GetCtrlPlacement(this, IDC_FIRST_BUTTON_PLACE);
  const int w0 = left.width;
  const int w = first.width;
  const int h = first.height;

  int registered = 0;
  for (const BarEntry& entry : kBar) {
    // The entry's index gives its slot, the same as in LayoutButtonBar. With w0 = 20 and w = 60,
    // Network has index 2 and runs from 20 + 1 * 60 = 80 to 20 + 2 * 60 = 140. The arrows take
    // their own placeholders instead.
    CRect place(w0 + (registered - 1) * w, 0, w0 + registered * w, h);
    if (entry.id == kIdScrollLeft) place = CRect(left.x, left.y, left.x + left.width, left.y + left.height);
    if (entry.id == kIdScrollRight) {
      place = CRect(right.x, right.y, right.x + right.width, right.y + right.height);
    }
    CString caption;
    if (entry.caption != NULL) caption = entry.caption;
    else if (entry.captionId != 0) caption.LoadString(entry.captionId);

    auto* button = new CShadeButtonST;
    this->*entry.button = button;
    if (!button->Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP, place, m_pTabHost, entry.id)) {
      // The member was set before Create, so it has to be dropped again here, or it would point to
      // a button without a window.
      Drop(this->*entry.button);
      return FALSE;
    }
    if (entry.id != kIdScrollLeft) button->SetFont(&m_barFont);
    button->BuildShadeBitmaps(0, 33, 10, 0, 0, kBarHoverColor, kBarSelectedColor);
    const int iconIn =
        entry.id == kIdRadio ? (g_bRadioOn ? IDI_BAR_RADIO_ON : IDI_BAR_RADIO_OFF) : entry.iconIn;
    button->SetIconResources(iconIn, entry.iconOut);
    button->SetImageAlignment(1);
    ++registered;

    if (entry.page != NULL) {
      CDialog* page = entry.page(this, m_pTabHost);
      if (page == NULL) return FALSE;
      m_pTabHost->AddPage(page, button);
    } else {
      m_pTabHost->AddForwardButton(button);
    }
    // Hidden while the bar is being built; LayoutButtonBar, called after the loop, decides whether
    // it takes a slot.
    if (entry.id == kId80211n) {
      button->EnableWindow(FALSE);
      button->ShowWindow(SW_HIDE);
    }
  }
  if (m_pProfilePage != NULL) g_bTabSwitchOnce = TRUE;
  LayoutButtonBar();
  return TRUE;
}

// Places the buttons by their positions. Buttons that do not belong on the bar now are taken out
// of the numbering for the length of the call, the rest are laid out and the arrows set, and then
// the numbering is put back. Between calls the positions therefore keep the full order of kBar,
// moved only by scrolling, and a button left out once can return at its old place.
void CSkylet2007Dlg::LayoutButtonBar() {
  if (m_pTabHost == NULL) return;
  const std::array<CShadeButtonST*, 13> buttons = BarButtons();
  for (CShadeButtonST* b : buttons) {
    if (b == NULL) return;  // a bar that was not completed is left as it is
  }
  const BOOL family78 = g_nChipFamily == 7 || g_nChipFamily == 8;
  for (CShadeButtonST* b : buttons) {
    // The arrows are handled further down by the button count.
    if (b == m_pBtnScrollLeft || b == m_pBtnScrollRight) continue;
    b->EnableWindow(TRUE);
    b->ShowWindow(SW_SHOW);
  }
  // The two arrows are forward buttons but take no slot: a complete bar has 9 pages and 4 forward
  // buttons, so 9 + 4 - 2 = 11.
  int count = m_pTabHost->GetPageCount() + m_pTabHost->GetForwardButtonCount() - 2;

  // Buttons left out of the bar have position -1 for the layout; the others close up.
  auto remove = [&buttons](CShadeButtonST* removed) {
    const int p = removed->m_nBarPos;
    removed->m_nBarPos = -1;
    for (CShadeButtonST* b : buttons) {
      if (b->m_nBarPos > p) --b->m_nBarPos;
    }
    return p;
  };
  auto restore = [&buttons](CShadeButtonST* removed, int p) {
    for (CShadeButtonST* b : buttons) {
      if (b->m_nBarPos >= p) ++b->m_nBarPos;
    }
    // Set after the loop, so that the restored button is not shifted along with those behind it.
    removed->m_nBarPos = p;
  };

  const BOOL ssoOff = !IsSsoInstalled();
  int ssoPos = 0;
  if (ssoOff) {
    // With the bar unscrolled, SSO stands at 7: taking it out moves 802.11n from 8 to 7 and Help
    // from 11 to 10. If 802.11n goes too, it is taken from 7, Radio moves up to 7, About to 8 and
    // Help to 9.
    ssoPos = remove(m_pBtnSso);
    --count;
  }
  const BOOL htOff = !Is11nSettingOn();
  int htPos = 0;
  if (htOff) {
    htPos = remove(m_pBtn80211n);
    --count;
  }

  const CtrlPlacement left = GetCtrlPlacement(this, IDC_LEFT_ARROW_PLACE);
  const CtrlPlacement right = GetCtrlPlacement(this, IDC_RIGHT_ARROW_PLACE);
  const CtrlPlacement first = GetCtrlPlacement(this, IDC_FIRST_BUTTON_PLACE);
  const int w0 = left.width;
  const int w = first.width;
  const int h = first.height;
  const int pageCount = m_pTabHost->GetPageCount();
  // The host keeps page tabs and forward buttons in two lists, so each slot is looked up in both.
  // A slot whose number no button holds stays empty.
  for (int slot = 1; slot <= kVisibleSlots; ++slot) {
    const int x = w0 + (slot - 1) * w;
    for (int i = 0; i < pageCount; ++i) {
      CShadeButtonST* tab = m_pTabHost->GetTab(i);
      if (tab->m_nBarPos == slot) {
        MoveShowCtrl(tab, x, 0, w, h, 0);
        break;
      }
    }
    for (int i = 0; i < m_pTabHost->GetForwardButtonCount(); ++i) {
      CShadeButtonST* extra = m_pTabHost->GetForwardButton(i);
      if (extra->m_nBarPos == slot) {
        MoveShowCtrl(extra, x, 0, w, h, 0);
        break;
      }
    }
  }
  for (CShadeButtonST* b : buttons) {
    // The arrows' positions lie outside the slots too, so this loop also hides and disables them.
    // The block below places them again, and their enabling follows near the end.
    if (b->m_nBarPos < 1 || b->m_nBarPos > kVisibleSlots) {
      b->EnableWindow(FALSE);
      b->ShowWindow(SW_HIDE);
    }
  }
  if (count > 0) {
    MoveShowCtrl(m_pBtnScrollLeft, left.x, left.y, left.width, left.height, 0);
    MoveShowCtrl(m_pBtnScrollRight, right.x, right.y, right.width, right.height, 0);
  } else {
    m_pBtnScrollLeft->ShowWindow(SW_HIDE);
    m_pBtnScrollRight->ShowWindow(SW_HIDE);
  }
  // The visible page is losing its button, so the Network button is clicked to bring up a page
  // that can still be reached from the bar.
  if (family78 && htOff && m_p80211nPage != NULL && m_p80211nPage->IsWindowVisible()) {
    const HWND self = m_hWnd;
    m_pBtnNetwork->SendMessage(BM_CLICK);
    // The click may have shown the page host's warning box and its loop run the controller.
    if (!StillOpen(self)) return;
  }
  if (!g_b11nFamily) m_pBtn80211n->EnableWindow(FALSE);
  if (count > 0) {
    // These tests need the closed-up positions, before the buttons are restored. Left is off while
    // Profile stands at 3, its unscrolled place. Right is on while Help, the last button before
    // the right arrow, lies beyond slot 8: with SSO and 802.11n out, Help is at 9 and Right is on;
    // one step later Help is at 8 and Right is off.
    m_pBtnScrollLeft->EnableWindow(m_pBtnProfile->m_nBarPos != kProfileHomePosition);
    m_pBtnScrollRight->EnableWindow(m_pBtnHelp->m_nBarPos > kVisibleSlots);
  }
  // Put back in the reverse order of removal, because htPos was read after SSO had been taken out.
  // At 7 and 7, 802.11n returns to 7 first, then SSO takes 7 and pushes it to 8.
  if (htOff) restore(m_pBtn80211n, htPos);
  if (ssoOff) restore(m_pBtnSso, ssoPos);
}

void CSkylet2007Dlg::ShiftBar(int delta) {
  // The whole bar is checked before any position changes, so the buttons keep their distances from
  // one another. A delta of +1 moves them one slot to the right and brings back earlier ones.
  for (CShadeButtonST* b : BarButtons()) {
    if (b == NULL) return;
  }
  for (CShadeButtonST* b : BarButtons()) b->m_nBarPos += delta;
  LayoutButtonBar();
}

void CSkylet2007Dlg::OnBnClickedScrollLeft() { ShiftBar(+1); }

void CSkylet2007Dlg::OnBnClickedScrollRight() {
  if (m_pBtnNetwork == NULL) return;
  // Network starts at 2, so position 0 means two steps have been made. With 802.11n off there are
  // at most 10 buttons for 8 slots, and two steps show the last one; a further click just lays the
  // bar out again.
  if (m_pBtnNetwork->m_nBarPos != 0 || Is11nSettingOn()) ShiftBar(-1);
  else LayoutButtonBar();
}

void CSkylet2007Dlg::OnMoreLess() { ToggleLowerPane(); }

void CSkylet2007Dlg::ToggleLowerPane() {
  if (!::IsWindow(m_hWnd)) return;
  // Flipped first: the height and the button's face below are both chosen by the new state.
  g_bLowerPaneOpen = !g_bLowerPaneOpen;
  CRect window;
  GetWindowRect(&window);
  // In client coordinates the window's top is negative by the height of the caption and border, so
  // subtracting it turns a client position into a full window height. With a top of -30 and a
  // lower frame ending at 600, the open window is 630 high.
  ScreenToClient(&window);
  int height = 0;
  if (g_bLowerPaneOpen) {
    height = GetCtrlClientRect(this, IDC_LOWER_FRAME).bottom - window.top;
  } else {
    height = GetCtrlClientRect(this, IDC_MORE_LESS).bottom - window.top + 2;
  }
  ShowMoreLessState(g_bLowerPaneOpen);
  SetWindowPos(NULL, 0, 0, window.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void CSkylet2007Dlg::ShowMoreLessState(BOOL lowerPaneOpen) {
  if (m_btnMoreLess.GetSafeHwnd() == NULL) return;
  m_btnMoreLess.SetIconResources(lowerPaneOpen ? IDI_DRAWER_LESS : IDI_DRAWER_MORE);
  m_btnMoreLess.m_strTooltip.LoadString(lowerPaneOpen ? kStringLess : kStringMore);
}

void CSkylet2007Dlg::OnBnClickedRadio() {
  // Flipped before anything else, so the adapter call, the icon and the stored value all follow
  // the new state.
  g_bRadioOn = !g_bRadioOn;
  if (g_pHideDlg != NULL) g_pHideDlg->m_NativeWifi.SetRadio(g_bRadioOn);
  CPageSiteSurveyDlg* survey = GetSiteSurveyPage();
  if (g_bRadioOn) {
    if (m_pBtnRadio != NULL) m_pBtnRadio->SetIconResources(IDI_BAR_RADIO_ON);
    if (survey != NULL) {
      survey->m_bLastConnectInfra = FALSE;
      survey->m_bLastConnectAdhoc = FALSE;
    }
  } else if (m_pBtnRadio != NULL) {
    m_pBtnRadio->SetIconResources(IDI_BAR_RADIO_OFF);
  }
  if (g_bIsAdmin) {
    // Remembered in the driver key for the driver's next start; failures are reported to
    // nobody.
    HKEY key = NULL;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, KEY_ALL_ACCESS, &key) ==
        ERROR_SUCCESS) {
      char text[16] = {0};
      // The stored value is the reverse of the flag: "0" for radio on, "1" for radio off.
      snprintf(text, sizeof text, "%d", g_bRadioOn ? 0 : 1);
      RegSetValueExA(key, "Radio", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                     static_cast<DWORD>(strlen(text)));
      RegCloseKey(key);
    }
  }
  // Set before the scan is requested, so the survey page is already marked as refreshing when the
  // request goes out.
  if (survey != NULL) survey->m_bRefreshing = TRUE;
  if (g_pHideDlg != NULL) g_pHideDlg->RequestScan();
}

void CSkylet2007Dlg::OnBnClickedHelp() {
  char path[MAX_PATH] = {0};
  GetModuleFileNameA(NULL, path, MAX_PATH);
  // Cuts off the program's file name and leaves its folder, which becomes the working directory
  // for opening the help file, named without a path.
  if (char* slash = strrchr(path, '\\')) *slash = '\0';
  ShellExecuteA(m_hWnd, "open", kHelpFile, NULL, path, SW_SHOWNORMAL);
  if (m_pBtnHelp != NULL && ::IsWindow(m_pBtnHelp->GetSafeHwnd())) {
    m_pBtnHelp->SetIconResources(IDI_BAR_HELP);
  }
}

void CSkylet2007Dlg::UpdateWmmButton() {
  if (m_pBtnWmm == NULL || g_pHideDlg == NULL) return;
  // Starts as a value other than 0, and a failed query is not taken as ad hoc, so an unknown
  // network type does not disable the button.
  int bssType = 1;
  const DWORD rc = g_pHideDlg->m_NativeWifi.GetInterfaceBssType(&bssType);
  const BOOL adhoc = rc == ERROR_SUCCESS && bssType == 0;
  m_pBtnWmm->EnableWindow(!adhoc && g_bLegacyFamily != 1);
}

void CSkylet2007Dlg::OnStatusTick() {}

void CSkylet2007Dlg::Update11nButton() {
  if (m_pBtn80211n != NULL) m_pBtn80211n->EnableWindow(g_b11nFamily == 1);
}

BOOL CSkylet2007Dlg::IsSsoInstalled() {
  // Without administrator rights the answer is FALSE before the registry is touched. A key that
  // cannot be opened, a missing value or any text other than "1" gives FALSE as well.
  if (!g_bIsAdmin) return FALSE;
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSsoKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    return FALSE;
  }
  char value[128] = {0};
  // One byte less than the buffer, so the zero at the end survives even when the stored string has
  // no terminator. A value longer than 127 bytes makes the query fail and counts as not installed.
  DWORD size = sizeof value - 1;
  DWORD type = 0;
  const LONG rc = RegQueryValueExA(key, "SSOInstall", NULL, &type, reinterpret_cast<BYTE*>(value),
                                   &size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS && strcmp(value, "1") == 0;
}

CPageSiteSurveyDlg* CSkylet2007Dlg::GetSiteSurveyPage() const {
  // Both tests are needed: the pointer is NULL when the page was not made, and stays set after
  // DestroyPages has removed the window.
  return m_pNetworkPage != NULL && ::IsWindow(m_pNetworkPage->GetSafeHwnd()) ? m_pNetworkPage : NULL;
}

CPageWPSDlg* CSkylet2007Dlg::GetWpsPage() const {
  return m_pWpsPage != NULL && ::IsWindow(m_pWpsPage->GetSafeHwnd()) ? m_pWpsPage : NULL;
}

CPageProfileDlg* CSkylet2007Dlg::GetProfilePage() const {
  return m_pProfilePage != NULL && ::IsWindow(m_pProfilePage->GetSafeHwnd()) ? m_pProfilePage : NULL;
}

CWnd* CSkylet2007Dlg::GetLowerPane(int index) const {
  // Rejects indexes outside the table, so callers may pass any number and get NULL for an unknown
  // pane.
  if (index < 0 || index >= kLowerPaneCount) return NULL;
  CDialog* pane = kPanes[index].get(this);
  return pane != NULL && ::IsWindow(pane->GetSafeHwnd()) ? pane : NULL;
}

BOOL CSkylet2007Dlg::IsLowerPaneWindow(HWND hwnd) const {
  for (int index = 0; index < kLowerPaneCount; ++index) {
    CWnd* pane = GetLowerPane(index);
    // Matches the pane's own window; the handle of a control inside a pane gives FALSE.
    if (pane != NULL && pane->GetSafeHwnd() == hwnd) return TRUE;
  }
  return FALSE;
}

void CSkylet2007Dlg::OnPaint() {
  // The CPaintDC is needed though nothing is drawn with it: making and releasing it validates the
  // update area, and without that Windows would keep sending WM_PAINT.
  if (::IsIconic(m_hWnd)) {
    // Minimised: only the icon's background.
    CPaintDC dc(this);
    return;
  }
  CDialog::OnPaint();
}

// Closing the main window only hides it; the controller decides when it goes. Enter and
// Escape hide it the same way.
void CSkylet2007Dlg::OnClose() { ShowWindow(SW_HIDE); }
// The base version is not called, as it would end the dialog.
void CSkylet2007Dlg::OnOK() { ShowWindow(SW_HIDE); }
void CSkylet2007Dlg::OnCancel() { ShowWindow(SW_HIDE); }

void CSkylet2007Dlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  // Repaints the window and its children at once instead of waiting for the next paint messages.
  if (bShow) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
