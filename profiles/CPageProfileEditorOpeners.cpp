// Create New and Edit: the profile editor in the drawer, prepared for a new profile or for
// the selected one.
#include <algorithm>
#include <cstdlib>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CPageProfileDlg.h"
#include "profiles/CPageSystemConfigDlg.h"
#include "profiles/CProfileEditorDlg.h"
#include "profiles/store/ProfileIniStore.h"

namespace {

void OpenEditorPane() {
  if (g_pHideDlg == NULL || g_pHideDlg->m_pMainDlg == NULL) return;
  g_pHideDlg->ShowLowerPane(kPaneProfileEditor);
  g_bLowerPaneOpen = 0;
  g_pHideDlg->m_pMainDlg->ToggleLowerPane();
}

CProfileEditorDlg* Editor() {
  if (g_pHideDlg == NULL || g_pHideDlg->m_pMainDlg == NULL) return NULL;
  CProfileEditorDlg* editor = g_pHideDlg->m_pMainDlg->m_pProfileEditorPane;
  if (editor == NULL || editor->m_pSystemConfigTab == NULL || editor->m_pSecurityTab == NULL ||
      editor->m_p8021XTab == NULL) {
    return NULL;
  }
  return editor;
}

// A threshold of the profile being edited, when it stores one, brought into its range as the
// load brings it: a stored value the tab would refuse must not stop the OK of an unchanged
// profile.
void PresetThreshold(LPCSTR name, LPCSTR key, int low, int high, int* value, int* editValue) {
  char text[32] = {0};
  ReadProfileIni(g_strNetCfgInstanceId, kProfileFileProfiles, name, key, text, sizeof text);
  if (text[0] == '\0') return;
  *value = std::clamp(std::atoi(text), low, high);
  *editValue = *value;
}

}  // namespace

void CPageProfileDlg::OnCreateNew() {
  if (!CommandsAllowed()) return;
  CProfileEditorDlg* editor = Editor();
  if (editor == NULL) return;
  editor->m_pSecurityTab->InProfileEditor = 1;
  // As every opener of the profile editor: its 802.1X tab starts out allowing MD5-Challenge
  // until showing the tab works it out from the Security tab.
  editor->m_p8021XTab->AllowMd5 = 1;
  editor->m_pSystemConfigTab->InitForNewProfile();
  editor->m_pSecurityTab->ResetToDefaults();
  editor->m_p8021XTab->ResetToDefaults();
  editor->m_pSystemConfigTab->m_comboSsid.SetCurSel(0);
  OpenEditorPane();
}

// Every edit starts from a reset editor, so nothing of the profile edited before (its keys,
// its passwords) stays in a field the edited profile leaves empty; the thresholds are the
// edited profile's own, not those of the row the details panel showed last.
void CPageProfileDlg::OnEdit() {
  if (!CommandsAllowed()) return;
  const int row = CommandRow();
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
  CProfileEditorDlg* editor = Editor();
  if (editor == NULL) return;
  const CString name = m_rows[static_cast<std::size_t>(row)].strName;
  CPageSystemConfigDlg* general = editor->m_pSystemConfigTab;
  editor->ResetProfile();
  general->SetDefaults();
  editor->m_pSecurityTab->ResetToDefaults();
  editor->m_p8021XTab->ResetToDefaults();
  general->ProfileName = name;
  editor->m_pSecurityTab->InProfileEditor = 1;
  editor->m_p8021XTab->AllowMd5 = 1;
  editor->LoadProfile();
  PresetThreshold(name, "FragThresh", kFragThresholdMin, kFragThresholdMax, &general->FragThreshold,
                  &general->m_nFragEditValue);
  PresetThreshold(name, "RtsThresh", 0, kRtsThresholdMax, &general->RtsThreshold, &general->m_nRtsEditValue);
  general->InitForEditProfile();
  editor->m_pSecurityTab->LoadFromProfile();
  editor->m_p8021XTab->LoadFromProfile(editor->m_ProfileSecurity);
  OpenEditorPane();
}
