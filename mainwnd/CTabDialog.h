// The page host: a blank child dialog holding pages laid on top of each other, one shaded tab
// button per page, and extra buttons whose clicks it passes on to its own parent. A tab click
// shows its page, unless the main window's drawer is open (an editor is running there): then a
// warning keeps the page, except for the tabs the editors' own flow has to use.
#pragma once

#include "controls/CShadeButtonST.h"
#include "platform/Platform.h"
#include "res/resource.h"

extern BOOL g_bTabSwitchOnce;
extern BOOL g_bLowerPaneOpen;

// The site survey rescans once when it is switched to through its tab.
inline constexpr UINT_PTR IDT_TAB_RESCAN = 200;
inline constexpr UINT kTabRescanMs = 100;

class CTabDialog : public CDialog {
 public:
  enum { IDD = IDD_PAGE_HOST };

  explicit CTabDialog(CWnd* pParent = NULL);

  // Registers a page with its tab; the tab's bar position follows the extra buttons.
  BOOL AddPage(CDialog* page, CShadeButtonST* tab);
  // Registers a button whose clicks go to the host's parent.
  BOOL AddForwardButton(CShadeButtonST* button);
  // Moves every page onto rect; the page at index selected is shown with its tab selected.
  void PlacePages(RECT rect, int unused1, int unused2, int selected);
  void HideAllPages();
  void ClearTabSelection();
  int GetPageCount() const { return m_nPageCount; }
  int GetForwardButtonCount() const { return m_nForwardCount; }
  void SizeAllPages(int width, int height);

  CDialog* GetPage(int index) const;
  CShadeButtonST* GetTab(int index) const;
  CShadeButtonST* GetForwardButton(int index) const;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  BOOL SwitchToTab(int index);
  BOOL ForwardClick(int index);
  // A host inside one of the drawer's panes serves the dialog running there.
  BOOL IsInsideDrawer() const;

  CMap<int, int, CDialog*, CDialog*> m_pages;
  CMap<int, int, CShadeButtonST*, CShadeButtonST*> m_tabs;
  CMap<int, int, CShadeButtonST*, CShadeButtonST*> m_forwardButtons;
  int m_nPageCount = 0;
  int m_nForwardCount = 0;
};
