// The WPS page's credential buttons that reach beyond the page: Detail shows one credential
// in the drawer's credential pane; Export Profile stores every credential as a station
// profile through the profile editor.
#include <cstddef>

#include "advanced/CPageWPSDlg.h"
#include "advanced/CPageWPSProfile.h"
#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/StationConfig.h"
#include "controller/WpsCredential.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CPageSystemConfigDlg.h"
#include "profiles/CProfileEditorDlg.h"

namespace {

constexpr int kWepKeySlots = 4;
constexpr int kKeyFormatHex = 0;
constexpr int kKeyFormatAscii = 1;

struct TypeChoice {
  ULONG type;
  int choice;
};
// The credential's WPS authentication and encryption types as the Security tab's choices;
// WPA-PSK and WPA2-PSK together (34) become WPA-PSK, TKIP and AES together (12) TKIP.
constexpr TypeChoice kAuthChoices[] = {{1, 0}, {2, 4}, {4, 1}, {8, 3}, {16, 5}, {32, 6}, {34, 4}};
constexpr TypeChoice kCipherChoices[] = {{1, 0}, {2, 1}, {4, 2}, {8, 3}, {12, 2}};

template <std::size_t N>
int ChoiceOf(const TypeChoice (&table)[N], ULONG type, int fallback) {
  for (const TypeChoice& t : table) {
    if (t.type == type) return t.choice;
  }
  return fallback;
}

// One credential through the profile editor, as a new profile the user filled in with this
// SSID and security: the editor's OK checks it (with its own messages) and stores it.
void ExportCredential(CProfileEditorDlg* editor, const WpsCredential& c) {
  CPageSystemConfigDlg* general = editor->m_pSystemConfigTab;
  CPageAuthEncryDlg* security = editor->m_pSecurityTab;
  CPage8021XDlg* eap = editor->m_p8021XTab;
  if (general == NULL || security == NULL || eap == NULL) return;
  security->InProfileEditor = 1;
  general->InitForNewProfile();
  security->ResetToDefaults();
  eap->ResetToDefaults();

  general->Ssid = CString(reinterpret_cast<const char*>(c.Ssid), static_cast<int>(WpsSsidLength(c)));
  general->UpdateData(FALSE);

  security->AuthIndex = ChoiceOf(kAuthChoices, c.AuthType, security->AuthIndex);
  security->CipherIndex = ChoiceOf(kCipherChoices, c.EncrType, security->CipherIndex);
  const CString key(reinterpret_cast<const char*>(c.Key), static_cast<int>(WpsKeyLength(c)));
  const ULONG slot = c.KeyIndex & 0x7FFFFFFF;
  if ((c.AuthType == 1 || c.AuthType == 4) && c.EncrType == 2 && slot < kWepKeySlots) {
    security->DefaultKeyIndex = static_cast<int>(slot);
    const int length = key.GetLength();
    security->KeyFormat[slot] = length == 10 || length == 26 ? kKeyFormatHex : kKeyFormatAscii;
    security->KeyText[slot] = key;
  } else if (c.AuthType == 2 || c.AuthType == 32 || c.AuthType == 34) {
    security->Psk = key;
  }
  // The controls take the values first: the tab's own cascade reads them back.
  security->UpdateData(FALSE);
  security->LoadFromProfile();
  editor->OnOK();
}

}  // namespace

void CPageWPSDlg::OnShowDetail() {
  CSkylet2007Dlg* main = g_pHideDlg != NULL ? g_pHideDlg->m_pMainDlg : NULL;
  CPageWPSProfile* pane = main != NULL ? main->m_pWpsProfilePane : NULL;
  const int row = FocusedProfileRow();
  if (row < 0 || pane == NULL || !::IsWindow(pane->GetSafeHwnd())) return;
  const int index = g_nWpsConfigMode == 1 ? 0 : row;
  if (static_cast<ULONG>(index) >= WpsCredentialCount(g_WpsCredentials)) return;
  pane->ShowCredential(g_WpsCredentials.Credentials[index]);
  OpenDrawerOnPane(kPaneWpsProfile);
}

void CPageWPSDlg::OnExportProfile() {
  CSkylet2007Dlg* main = g_pHideDlg != NULL ? g_pHideDlg->m_pMainDlg : NULL;
  CProfileEditorDlg* editor = main != NULL ? main->m_pProfileEditorPane : NULL;
  if (editor == NULL || !::IsWindow(editor->GetSafeHwnd())) return;
  const ULONG count = WpsCredentialCount(g_WpsCredentials);
  for (ULONG i = 0; i < count; ++i) ExportCredential(editor, g_WpsCredentials.Credentials[i]);
}
