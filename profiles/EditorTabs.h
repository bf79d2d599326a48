// The tab bars of the editors and of the 802.1X tab: each tab is a shaded button on a hidden
// placeholder of the dialog, with its page registered in the dialog's page host.
#pragma once

#include "controls/CShadeButtonST.h"
#include "platform/Platform.h"

class CTabDialog;
class CPageAuthEncryDlg;
class CPage8021XDlg;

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

// The editor's page host as a child across the editor's width, from 2 pixels below its top
// edge down to the bottom of the page placeholder; NULL when it cannot be made.
CTabDialog* CreateEditorHost(CWnd* editor);

// The checks both editors run on the Security and 8021X tabs once the tabs are committed, in
// their order: the 802.1X settings where 802.1X applies, the keys, the LEAP credentials (the
// identity trimmed). Each failure tells the user itself; FALSE then.
BOOL ValidateSecurityTabs(CPageAuthEncryDlg& security, CPage8021XDlg& eap);
