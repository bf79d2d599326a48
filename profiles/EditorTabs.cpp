#include "profiles/EditorTabs.h"

#include <cstring>

#include "controller/DialogHelpers.h"
#include "mainwnd/CTabDialog.h"

namespace {
constexpr UINT kOkCaption = 2132;
constexpr UINT kCancelCaption = 2133;
}  // namespace

void CreateEditorTabFont(CFont& font) {
  if (font.GetSafeHandle() != NULL) return;
  LOGFONTA logical = {};
  logical.lfHeight = kEditorTabFontHeight;
  strcpy(logical.lfFaceName, "Trebuchet MS");
  font.CreateFontIndirect(&logical);
}

RECT PlaceInHost(CWnd* dialog, int placeholderId, CWnd* host) {
  RECT rect = GetCtrlClientRect(dialog, placeholderId);
  ::MapWindowPoints(dialog->GetSafeHwnd(), host->GetSafeHwnd(), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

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
