/*
 * Builds the parts both editors share: the tab font, the page host, the tab buttons with their
 * pages, and the OK and Cancel buttons. An editor calls CreateEditorHost first, then AddEditorTab
 * for each tab, and ValidateSecurityTabs when the user presses OK.
 */
#include "profiles/EditorTabs.h"

#include <cstring>

#include "controller/DialogHelpers.h"
#include "mainwnd/CTabDialog.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "res/resource.h"

namespace {
constexpr UINT kOkCaption = 2132;
constexpr UINT kCancelCaption = 2133;
constexpr UINT kLeapNeedsIdAndPassword = 309;
}  // namespace

void CreateEditorTabFont(CFont& font) {
  // A font that exists is kept, so a repeated call does no harm to buttons already using it.
  if (font.GetSafeHandle() != NULL) return;
  LOGFONTA logical = {};
  logical.lfHeight = kEditorTabFontHeight;
  strcpy(logical.lfFaceName, "Trebuchet MS");
  font.CreateFontIndirect(&logical);
}

RECT PlaceInHost(CWnd* dialog, int placeholderId, CWnd* host) {
  // The mapping below treats the rectangle as two points, hence its count of 2. With a borderless
  // host 2 pixels down, a top of 10 becomes 8.
  RECT rect = GetCtrlClientRect(dialog, placeholderId);
  ::MapWindowPoints(dialog->GetSafeHwnd(), host->GetSafeHwnd(), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Takes over the page: it is deleted on either failure. If only the page fails, the button stays
// in *button for the caller to delete.
BOOL AddEditorTab(CTabDialog* host, CWnd* dialog, int placeholderId, const CString& caption,
                  UINT buttonId, CFont& font, COLORREF selectedColor, CShadeButtonST** button,
                  CDialog* page, UINT pageTemplate) {
  auto* tab = new CShadeButtonST;
  const CRect place(PlaceInHost(dialog, placeholderId, host));
  if (!tab->Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP, place, host, buttonId)) {
    delete tab;
    delete page;
    *button = NULL;
    return FALSE;
  }
  *button = tab;
  tab->SetFont(&font);
  tab->BuildShadeBitmaps(4, 8, 40, 5, 0, kEditorTabShadeColor, selectedColor);
  if (!page->Create(pageTemplate, host)) {
    delete page;
    return FALSE;
  }
  host->AddPage(page, tab);
  return TRUE;
}

void SetUpPaneButtons(CWnd* pane, CShadeButtonST& ok, CShadeButtonST& cancel) {
  ShowControlWithCaption(pane, &ok, kOkCaption);
  ShowControlWithCaption(pane, &cancel, kCancelCaption);
  for (CShadeButtonST* button : {&ok, &cancel}) {
    button->BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
    button->ModifyStyle(0, BS_CENTER);
  }
}

CTabDialog* CreateEditorHost(CWnd* editor) {
  auto* host = new CTabDialog(editor);
  if (!host->Create(CTabDialog::IDD, editor)) {
    delete host;
    return NULL;
  }
  CRect client;
  editor->GetClientRect(&client);
  const RECT pages = GetCtrlClientRect(editor, IDC_TAB_AREA);
  // The height is reduced by the top offset, so a placeholder bottom of 300 gives 298 and the host
  // still ends at 300.
  host->SetWindowPos(NULL, 0, 2, client.Width(), pages.bottom - 2, SWP_NOZORDER | SWP_SHOWWINDOW);
  return host;
}

BOOL ValidateSecurityTabs(CPageAuthEncryDlg& s, CPage8021XDlg& x) {
  // Choices 0 and 1 use 802.1X only when it is switched on. Choices 3 and 5, stored as NDIS modes
  // 3 (WPA) and 6 (WPA2), need it on infrastructure networks.
  const bool eap = ((s.AuthIndex == 0 || s.AuthIndex == 1) && s.Use8021X) ||
                   ((s.AuthIndex == 3 || s.AuthIndex == 5) && s.Infrastructure);
  if (eap && !x.ValidateSettings()) return FALSE;
  if (!s.ValidateKeys()) return FALSE;
  if (s.Infrastructure && s.AuthIndex == 2) {
    // Trims the tab's own member, so the record filled afterwards gets the trimmed identity; the
    // password is left as typed.
    s.LeapIdentity.Trim();
    if (s.LeapIdentity.IsEmpty() || s.LeapPassword.IsEmpty()) {
      CString text;
      text.LoadString(kLeapNeedsIdAndPassword);
      ShowMessageBox(text);
      return FALSE;
    }
  }
  return TRUE;
}
