// The tab bars of the editors and of the 802.1X tab: each tab is a shaded button on a hidden
// placeholder of the dialog, with its page registered in the dialog's page host.
#pragma once

#include "controls/CShadeButtonST.h"
#include "platform/Platform.h"

class CTabDialog;

inline constexpr int kEditorTabFontHeight = 20;
inline constexpr COLORREF kEditorTabShadeColor = 0xB4B4B4;

// The tab font: "Trebuchet MS", height 20.
void CreateEditorTabFont(CFont& font);

// The placeholder's rectangle in the host's client co-ordinates.
RECT PlaceInHost(CWnd* dialog, int placeholderId, CWnd* host);

// Makes the tab button on the placeholder and the page as a child of the host, and registers
// both. The button is kept in *button (NULL when it could not be made); FALSE when either the
// button or the page could not be made (the page is then deleted).
BOOL AddEditorTab(CTabDialog* host, CWnd* dialog, int placeholderId, const CString& caption,
                  UINT buttonId, CFont& font, COLORREF selectedColor, CShadeButtonST** button,
                  CDialog* page, UINT pageTemplate);

// The OK and Cancel buttons of a drawer pane, on their template places, captioned and shaded.
void SetUpPaneButtons(CWnd* pane, CShadeButtonST& ok, CShadeButtonST& cancel);
