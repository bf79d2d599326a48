#include "mainwnd/CSkylet2007Dlg.h"

#include "controller/ControllerIds.h"

BOOL g_bMainDlgClosing = FALSE;
BOOL g_bLowerPaneOpen = FALSE;
BOOL g_bTabSwitchOnce = FALSE;

BEGIN_MESSAGE_MAP(CSkylet2007Dlg, CDialog)
  ON_COMMAND(ID_MAIN_MORE_LESS, &CSkylet2007Dlg::OnMoreLess)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

CSkylet2007Dlg::CSkylet2007Dlg(CWnd* pParent) : CDialog(IDD_MAIN_DLG, pParent) {
  g_bMainDlgClosing = FALSE;
}

CSkylet2007Dlg::~CSkylet2007Dlg() = default;

BOOL CSkylet2007Dlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

void CSkylet2007Dlg::OnMoreLess() { ToggleLowerPane(); }

void CSkylet2007Dlg::ToggleLowerPane() {
  g_bLowerPaneOpen = !g_bLowerPaneOpen;
  ShowMoreLessState(g_bLowerPaneOpen);
}

void CSkylet2007Dlg::ShowMoreLessState(BOOL lowerPaneOpen) {
  m_nMoreLessIcon = lowerPaneOpen ? IDI_LESS : IDI_MORE;
  m_strMoreLessText.LoadString(lowerPaneOpen ? IDS_LESS : IDS_MORE);
}

void CSkylet2007Dlg::UpdateWmmButton() {}
void CSkylet2007Dlg::OnStatusTick() {}
void CSkylet2007Dlg::DestroyPages() {}

// Closing the main window only hides it; the controller decides when it goes.
void CSkylet2007Dlg::OnClose() { ShowWindow(SW_HIDE); }
