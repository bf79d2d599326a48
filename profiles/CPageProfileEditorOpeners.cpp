// Create New and Edit: the profile editor in the drawer, prepared for a new profile or for
// the selected one.
#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "profiles/CPageProfileDlg.h"
#include "profiles/CProfileEditorDlg.h"

namespace {

void OpenEditorPane() {
  if (g_pHideDlg == NULL || g_pHideDlg->m_pMainDlg == NULL) return;
  g_pHideDlg->ShowLowerPane(kPaneProfileEditor);
  g_bLowerPaneOpen = 0;
  g_pHideDlg->m_pMainDlg->ToggleLowerPane();
}

CProfileEditorDlg* Editor() {
  if (g_pHideDlg == NULL || g_pHideDlg->m_pMainDlg == NULL) return NULL;
  return g_pHideDlg->m_pMainDlg->m_pProfileEditorPane;
}

}  // namespace

void CPageProfileDlg::OnCreateNew() {
  if (!CommandsAllowed()) return;
  CProfileEditorDlg* editor = Editor();
  if (editor == NULL) return;
  OpenEditorPane();
}

void CPageProfileDlg::OnEdit() {
  if (!CommandsAllowed()) return;
  const int row = CommandRow();
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
  CProfileEditorDlg* editor = Editor();
  if (editor == NULL) return;
  OpenEditorPane();
}
