/*
 * Drives the Advanced page through window messages and reads back what the program left in the
 * registry and in the simulated driver's log. The page is looked up from the main dialog on each
 * use, so the helpers need a started program and an opened page. Sent messages have been handled
 * by the time a helper returns. The request log is shared by the whole process, so a test clears
 * it just before the action it wants to observe.
 */
#include "tests/advanced/AdvancedMachine.h"

#include "controller/CHideDlg.h"
#include "mainwnd/BarCommandIds.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/CTabDialog.h"
#include "sim/driver/Drivers.h"

namespace advanced_test {

CPageAdvanceDlg* Page() {
  CSkylet2007Dlg* main = g_pHideDlg != nullptr ? g_pHideDlg->m_pMainDlg : nullptr;
  return main != nullptr ? main->m_pAdvancedPage : nullptr;
}

HWND PageWnd() { return Page() != nullptr ? Page()->GetSafeHwnd() : nullptr; }

void OpenAdvancedPage(testsupport::ProgramHarness& h) {
  CSkylet2007Dlg* main = g_pHideDlg->m_pMainDlg;
  h.Post(GetDlgItem(main->m_pTabHost->GetSafeHwnd(), static_cast<int>(kIdAdvanced)), BM_CLICK);
}

// CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand; without it the page
// would keep its old choice. An unknown text returns false and changes nothing.
bool Pick(testsupport::ProgramHarness& h, int comboId, const std::string& text) {
  HWND combo = GetDlgItem(PageWnd(), comboId);
  const LRESULT index = h.Send(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  if (index == CB_ERR) return false;
  h.Send(combo, CB_SETCURSEL, static_cast<WPARAM>(index));
  h.Send(PageWnd(), WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  return true;
}

std::vector<std::string> Items(testsupport::ProgramHarness& h, int comboId) {
  HWND combo = GetDlgItem(PageWnd(), comboId);
  std::vector<std::string> items;
  const LRESULT count = h.Send(combo, CB_GETCOUNT);
  for (LRESULT i = 0; i < count; ++i) {
    // CB_GETLBTEXT is not told the buffer's size, so item texts must stay under 256 characters.
    char text[256] = {};
    h.Send(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.emplace_back(text);
  }
  return items;
}

void Click(testsupport::ProgramHarness& h, int id) { h.Send(GetDlgItem(PageWnd(), id), BM_CLICK); }

bool Checked(testsupport::ProgramHarness& h, int id) {
  return h.Send(GetDlgItem(PageWnd(), id), BM_GETCHECK) == BST_CHECKED;
}

// False also for a shown control whose page is hidden, since IsWindowVisible looks at the parents
// too.
bool Visible(int id) { return IsWindowVisible(GetDlgItem(PageWnd(), id)) != FALSE; }

// Has to be applied before the harness is built from the scenario; it replaces the whole interface
// list.
void WithoutABand(nlohmann::json& scenario) {
  // HR/DSSS, ERP and HT: no OFDM PHY, so no 5 GHz.
  scenario["world"]["interfaces"] = nlohmann::json::array({{{"device", "usb-wlan"}, {"phyTypes", {5u, 6u, 7u}}}});
}

// A missing key, a missing value and a value of another type all give nullopt.
std::optional<DWORD> DwordValue(const char* path, const char* name) {
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  const LONG rc = RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
  return value;
}

std::vector<std::string> ValueNames(const char* path) {
  std::vector<std::string> names;
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  for (DWORD i = 0;; ++i) {
    char name[256] = {};
    // Reset in each round, because RegEnumValueA overwrites it with the length of the name it
    // found.
    DWORD length = sizeof name;
    if (RegEnumValueA(key, i, name, &length, NULL, NULL, NULL, NULL) != ERROR_SUCCESS) break;
    names.emplace_back(name);
  }
  RegCloseKey(key);
  return names;
}

void DeleteValues(const char* path, const std::vector<std::string>& names) {
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  // Names that do not exist are passed over, so a caller may list more than the key holds.
  for (const std::string& name : names) RegDeleteValueA(key, name.c_str());
  RegCloseKey(key);
}

// Opens the key without creating it: if the path is missing, nothing is written and no error is
// reported.
void WriteDword(const char* path, const char* name, DWORD value) {
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

// Returns copies without the queries, so a result stays usable after ClearLog.
std::vector<sim::RequestRecord> Sets() {
  std::vector<sim::RequestRecord> sets;
  for (const sim::RequestRecord& r : sim::Drivers::get().log().entries()) {
    if (r.set) sets.push_back(r);
  }
  return sets;
}

void ClearLog() { sim::Drivers::get().log().clear(); }

}  // namespace advanced_test
