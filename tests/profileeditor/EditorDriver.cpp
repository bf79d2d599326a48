/*
 * Drives the profile and security editors through window messages and reads back the profile file
 * they write. The accessors walk from the global main dialog to the panes and tabs; the openers
 * bring up an editor, after which the input helpers post or send what a user's typing, choosing
 * and clicking would produce. Preparation that sets dialog members directly runs through RunOnUi.
 * For checking results, SectionLines parses the file's raw text, while Value asks the profile
 * store.
 */
#include "tests/profileeditor/EditorDriver.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/SurveyRows.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CPageProfileDlg.h"
#include "profiles/CPageSystemConfigDlg.h"
#include "profiles/CProfileEditorDlg.h"
#include "profiles/CSecurityEditorDlg.h"
#include "profiles/store/ProfileIniStore.h"
#include "platform/kits/CQuickList.h"
#include "platform/user/UserSeams.h"
#include "controls/CSmartEdit.h"
#include "tests/support/RunOnUi.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunOnUi;

namespace editor_test {

// Null until the hidden dialog exists. Editor() and SecurityEditor() pass that null on, but
// General(), Security() and Eap() dereference the editor, so they need a started program.
CSkylet2007Dlg* Main() { return g_pHideDlg != nullptr ? g_pHideDlg->m_pMainDlg : nullptr; }
CProfileEditorDlg* Editor() { return Main() != nullptr ? Main()->m_pProfileEditorPane : nullptr; }
CSecurityEditorDlg* SecurityEditor() { return Main() != nullptr ? Main()->m_pSecurityEditorPane : nullptr; }
CPageSystemConfigDlg* General() { return Editor()->m_pSystemConfigTab; }
CPageAuthEncryDlg* Security() { return Editor()->m_pSecurityTab; }
CPage8021XDlg* Eap() { return Editor()->m_p8021XTab; }

nlohmann::json Machine() { return testsupport::DefaultScenario(); }

namespace {

// The user goes to the Profile page first, by its bar button.
void ShowProfilePage(ProgramHarness& h) {
  if (!IsWindowVisible(Main()->GetProfilePage()->GetSafeHwnd())) {
    h.Post(Main()->GetProfileBarButton()->GetSafeHwnd(), BM_CLICK);
  }
  h.Idle();
}

}  // namespace

void OpenNew(ProgramHarness& h) {
  ShowProfilePage(h);
  Click(h, Main()->GetProfilePage(), IDC_PROFILE_NEW);
}

// ASSERT macros return from this function alone, so a test goes on after a failed opening unless
// it checks g_bLowerPaneOpen itself.
void OpenEdit(ProgramHarness& h, const std::string& name) {
  // The page lists what the file holds now: profiles a test stored since it last looked.
  RunOnUi(h, [] { Main()->GetProfilePage()->RefreshProfileList(); });
  ShowProfilePage(h);
  CPageProfileDlg* page = Main()->GetProfilePage();
  int row = -1;
  for (std::size_t i = 0; i < page->Rows().size(); ++i) {
    if (std::string(page->Rows()[i].strName) == name) row = static_cast<int>(i);
  }
  ASSERT_GE(row, 0) << "the Profile page lists no " << name;
  HWND list = page->GetDlgItem(IDC_PROFILE_LIST)->GetSafeHwnd();
  // Aims at the middle of the row: for row 2 that is the header height plus two and a half row
  // heights. No scroll offset is added, so the row must be in view at that place.
  plat::ClickAt(list, 40, CQuickList::kHeaderHeight + row * CQuickList::kRowHeight + CQuickList::kRowHeight / 2);
  h.Idle();
  Click(h, page, IDC_PROFILE_EDIT);
  ASSERT_TRUE(g_bLowerPaneOpen) << "Edit opens the editor on " << name;
  ASSERT_EQ(std::string(General()->ProfileName), name);
}

void OpenFromScan(ProgramHarness& h, const std::string& ssid, int securityKind, const std::string& cipher) {
  RunOnUi(h, [&] {
    CPageSiteSurveyDlg* survey = Main()->GetSiteSurveyPage();
    // Cleared first, so a name that the survey does not list leaves no earlier selection behind.
    survey->m_pSelectedBss = NULL;
    for (const SurveyRow& row : survey->Rows()) {
      if (std::string(row.Ssid) == ssid) survey->m_pSelectedBss = survey->EntryOf(row);
    }
    // A kind of -1 stands for an open network; other values mark it as secured.
    survey->m_bSecured = securityKind != -1;
    survey->m_nSecurityKind = securityKind;
    survey->m_strCipherText = cipher.c_str();
    survey->OpenProfileEditorForBss();
  });
}

void AddToProfile(ProgramHarness& h, const std::string& ssid) {
  CPageSiteSurveyDlg* survey = Main()->GetSiteSurveyPage();
  if (!IsWindowVisible(survey->GetSafeHwnd())) h.Post(Main()->m_pBtnNetwork->GetSafeHwnd(), BM_CLICK);
  h.Idle();
  int row = -1;
  for (std::size_t i = 0; i < survey->Rows().size(); ++i) {
    if (std::string(survey->Rows()[i].Ssid) == ssid) row = static_cast<int>(i);
  }
  ASSERT_GE(row, 0) << "the survey lists no " << ssid;
  HWND list = survey->GetDlgItem(IDC_SURVEY_LIST)->GetSafeHwnd();
  plat::ClickAt(list, 60, CQuickList::kHeaderHeight + row * CQuickList::kRowHeight + CQuickList::kRowHeight / 2);
  h.Idle();
  Click(h, survey, IDC_SURVEY_ADD_PROFILE);
}

void OpenSecurityEditor(ProgramHarness& h, const std::string& ssid, int securityKind, const std::string& cipher) {
  RunOnUi(h, [&] {
    CPageSiteSurveyDlg* survey = Main()->GetSiteSurveyPage();
    survey->m_bSecured = TRUE;
    survey->m_nSecurityKind = securityKind;
    survey->m_strCipherText = cipher.c_str();
    survey->m_bHiddenSsidConnect = TRUE;
    survey->m_HiddenSsid = {};
    // The name is stored as counted bytes without a terminator, so the length must be set along
    // with the copy, and the name must fit the Ssid array.
    survey->m_HiddenSsid.SsidLength = static_cast<ULONG>(ssid.size());
    memcpy(survey->m_HiddenSsid.Ssid, ssid.data(), ssid.size());
    survey->OpenSecurityEditor();
  });
}

void Type(ProgramHarness& h, CWnd* page, int id, const std::string& text) {
  const HWND edit = page->GetDlgItem(id)->GetSafeHwnd();
  // Selects the whole text, so that the one backspace after it empties the field before the new
  // characters arrive. An empty text therefore just clears the edit.
  h.Post(edit, EM_SETSEL, 0, -1);
  h.Post(edit, WM_CHAR, VK_BACK, 0);
  // The cast to unsigned char keeps bytes above 0x7F from being sign-extended: where char is
  // signed, 0xE9 would otherwise arrive as a huge WPARAM.
  for (char c : text) h.Post(edit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
}

void SetComboText(ProgramHarness& h, CWnd* page, int id, const std::string& text) {
  // Sent and not posted, because the message carries a pointer into text that must stay valid
  // until the control has read it.
  h.Send(page->GetDlgItem(id)->GetSafeHwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Choose(ProgramHarness& h, CWnd* page, int id, int item) {
  const HWND combo = page->GetDlgItem(id)->GetSafeHwnd();
  h.Send(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would cause
  // is posted by hand, with the control id in the low word and the code in the high word.
  h.Post(page->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void Command(ProgramHarness& h, CWnd* page, UINT id) { h.Post(page->GetSafeHwnd(), WM_COMMAND, id, 0); }

void Click(ProgramHarness& h, CWnd* window) { h.Post(window->GetSafeHwnd(), BM_CLICK); }

void Click(ProgramHarness& h, CWnd* page, int id) { Click(h, page->GetDlgItem(id)); }

void PressOk(ProgramHarness& h, CWnd* pane) { Click(h, pane, IDC_PANE_OK); }

// Looks for a system message box first and then for the program's own dialog, found by its title
// and counted only when visible. The text is read before OK is posted, since the answer closes the
// box.
std::optional<std::string> TakeMessage(ProgramHarness& h) {
  HWND box = plat::ActiveMessageBox();
  int textId = plat::kMessageBoxTextId;
  if (box == NULL) {
    box = FindWindowA(NULL, "Skylet");
    textId = IDC_MESSAGE_TEXT;
    if (box == NULL || !IsWindowVisible(box)) return std::nullopt;
  }
  const std::string text = h.DlgItemText(box, textId);
  h.Post(box, WM_COMMAND, IDOK, 0);
  return text;
}

std::string HintOf(CWnd* page, int id) {
  auto* edit = dynamic_cast<CSmartEdit*>(page->GetDlgItem(id));
  if (edit == nullptr || edit->GetInfoWnd() == nullptr || !edit->GetInfoWnd()->IsWindowVisible()) return "";
  // The window pads its text with a blank at each end.
  CString text = edit->GetInfoWnd()->GetText();
  text.Trim();
  return std::string(text);
}

namespace {

// A file that cannot be opened gives an empty string, so to the section helpers it looks the same
// as a file without sections.
std::string FileText() {
  const CString path = ProfileFilePath(g_strNetCfgInstanceId, kProfileFileProfiles);
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
  if (file == INVALID_HANDLE_VALUE) return "";
  std::string text;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, NULL) && read > 0) text.append(buffer, read);
  CloseHandle(file);
  return text;
}

}  // namespace

// Stricter than the profile API: the header must match exactly, case included, and nothing is
// trimmed. A line is split at its first '=', so k=a=b gives k and a=b. A comment line containing
// '=' is returned as an entry too, and sections of the same name are joined.
std::vector<std::pair<std::string, std::string>> SectionLines(const std::string& section) {
  std::istringstream lines(FileText());
  std::vector<std::pair<std::string, std::string>> entries;
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    // getline leaves the CR of a CRLF end in place, and with it no header would equal "[section]".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      inside = line == "[" + section + "]";
      continue;
    }
    const auto equals = line.find('=');
    if (inside && equals != std::string::npos) entries.emplace_back(line.substr(0, equals), line.substr(equals + 1));
  }
  return entries;
}

std::vector<std::string> SectionKeys(const std::string& section) {
  std::vector<std::string> keys;
  for (const auto& entry : SectionLines(section)) keys.push_back(entry.first);
  return keys;
}

// Gives the value as stored, still protected if it is a secret; a missing key and an empty value
// both give "".
std::string RawValue(const std::string& section, const std::string& key) {
  for (const auto& [name, value] : SectionLines(section)) {
    if (name == key) return value;
  }
  return "";
}

// Reads through the store's own function, then unprotects the value if the key is one the store
// treats as secret.
std::string Value(const std::string& section, const std::string& key) {
  const std::string value(
      ReadProfileIniValue(g_strNetCfgInstanceId, kProfileFileProfiles, section.c_str(), key.c_str()));
  return IsProfileSecretKey(key.c_str()) ? std::string(UnprotectProfileValue(value.c_str())) : value;
}

bool SectionExists(const std::string& section) {
  return ProfileIniExists(g_strNetCfgInstanceId, section.c_str()) != FALSE;
}

}  // namespace editor_test
