/*
 * Turns test steps into window messages, tray clicks and pointer clicks on the running program,
 * and reads results back from its page, its ini files and the simulated service. The program must
 * be started first, since the globals give the adapter id for the files and the way to the main
 * window. Profiles are normally stored before OpenWindow, which makes the page that lists them.
 * After that, rows are found by name, clicked by position, and buttons are pressed by control id.
 */
#include "tests/profilepage/ProfilePageDriver.h"

#include <gtest/gtest.h>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "platform/user/UserSeams.h"
#include "profiles/store/ProfileIniStore.h"
#include "tests/applyconfig/ApplyMachine.h"

namespace profilepage_test {

// The passphrase is plain text here; WriteKeys protects it on the way to the file if its key
// counts as secret.
const Keys kHome = {{"SSID", "Lindqvist-Home"}, {"NetworkType", "1"}, {"AuthMode", "7"},
                    {"CipherMode", "6"}, {"WPAPSK", "amber-lantern-42"}};
const Keys kCafe = {{"SSID", "Bramble Cafe"}, {"NetworkType", "1"}, {"AuthMode", "0"}, {"CipherMode", "1"}};
const Keys kAdhoc = {{"SSID", "LAN-Party"}, {"NetworkType", "0"}, {"AuthMode", "0"}, {"CipherMode", "1"}};

namespace {
constexpr UINT kTrayUid = 131;
}

// Null until the main window has been made, which OpenWindow relies on to catch a window opened
// too early.
CSkylet2007Dlg* Main() { return g_pHideDlg != nullptr ? g_pHideDlg->m_pMainDlg : nullptr; }
CPageProfileDlg* Page() { return Main() != nullptr ? Main()->GetProfilePage() : nullptr; }

// Writes key by key and stops at the first refused write, leaving the earlier keys stored. Keys
// not named here keep their values, so a second call can extend or override a profile.
void WriteKeys(const std::string& name, const Keys& keys) {
  for (const auto& [key, value] : keys) {
    const CString stored = IsProfileSecretKey(key.c_str()) ? ProtectProfileValue(value.c_str())
                                                           : CString(value.c_str());
    ASSERT_TRUE(WriteProfileIni(g_strNetCfgInstanceId, kProfileFileProfiles, name.c_str(), key.c_str(), stored));
  }
}

void WriteProfile(const std::string& name, const Keys& keys, const std::string& activeTime) {
  WriteKeys(name, keys);
  if (!activeTime.empty()) WriteKeys(name, {{"ActiveTime", activeTime}});
}

std::string StationKey(const char* key) {
  return ReadProfileIniValue(g_strNetCfgInstanceId, kProfileFileStation, "Config", key).str();
}

std::string ProfileKey(const std::string& name, const char* key) {
  return ReadProfileIniValue(g_strNetCfgInstanceId, kProfileFileProfiles, name.c_str(), key).str();
}

void OpenWindow(testsupport::ProgramHarness& h) {
  ASSERT_EQ(Main(), nullptr) << "start the program with -s, store the profiles, then open it";
  ASSERT_TRUE(plat::ClickTrayIcon(h.Controller(), kTrayUid, WM_LBUTTONDBLCLK));
  h.Idle();
  ASSERT_NE(Page(), nullptr);
  h.Post(Main()->GetProfileBarButton()->GetSafeHwnd(), BM_CLICK);
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const ProfileListRow& row : Page()->Rows()) names.push_back(row.strName.str());
  return names;
}

// Returns the first row with that exact name. A missing name fails the test and gives -1, which is
// no usable row.
int Row(const std::string& name) {
  const std::vector<std::string> names = Names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  ADD_FAILURE() << "no row " << name;
  return -1;
}

std::vector<std::string> Details() {
  std::vector<std::string> texts;
  for (int i = 0; i < CPageProfileDlg::kDetailCount; ++i) texts.push_back(Page()->DetailText(i).str());
  return texts;
}

QuickListCell Cell(testsupport::ProgramHarness& h, int item, int column) {
  QuickListCell cell;
  cell.nItem = item;
  cell.nSubItem = column;
  // The page fills in the cell through this pointer to a local, so the message has to be sent and
  // not posted.
  h.Send(Page()->GetSafeHwnd(), WMU_LIST_CELL_REQUEST, IDC_PROFILE_LIST, reinterpret_cast<LPARAM>(&cell));
  return cell;
}

void SelectAndClickList(testsupport::ProgramHarness& h, int row) {
  // Activation shows the Status view: the user goes back to the Profile page first.
  if (!IsWindowVisible(Page()->GetSafeHwnd())) h.Post(Main()->GetProfileBarButton()->GetSafeHwnd(), BM_CLICK);
  HWND list = Page()->GetDlgItem(IDC_PROFILE_LIST)->GetSafeHwnd();
  // Aims at the vertical middle of the row: with a header of 20 and rows of 16 pixels, row 2 would
  // be clicked at 20 + 32 + 8 = 60. The row has to be in view.
  plat::ClickAt(list, 40, CQuickList::kHeaderHeight + row * CQuickList::kRowHeight + CQuickList::kRowHeight / 2);
  h.Idle();
}

void Click(testsupport::ProgramHarness& h, CWnd* parent, int id) {
  h.Post(parent->GetDlgItem(id)->GetSafeHwnd(), BM_CLICK);
}

void SelectAndClick(testsupport::ProgramHarness& h, int row, int id) {
  SelectAndClickList(h, row);
  Click(h, Page(), id);
}

void ActivateAndWait(testsupport::ProgramHarness& h, const std::string& name, sim::Millis ms) {
  SelectAndClick(h, Row(name), IDC_PROFILE_ACTIVATE);
  h.Advance(ms);
}

// A message box is recognised by a change of foreground window, so that window is noted before the
// click. Without a change the fixed text "(no message)" comes back, which fails a comparison with
// an expected message.
std::string ClickAndAnswerMessage(testsupport::ProgramHarness& h, int id) {
  const HWND before = GetForegroundWindow();
  Click(h, Page(), id);
  const HWND box = GetForegroundWindow();
  if (box == nullptr || box == before) return "(no message)";
  const std::string text = h.DlgItemText(box, IDC_MESSAGE_TEXT);
  h.Post(box, WM_COMMAND, IDOK, 0);
  return text;
}

bool ServiceHasProfile(const std::string& name) {
  applyconfig_test::ServiceWatch service;
  for (const std::wstring& profile : service.ProfileNames()) {
    // Widens the name character by character, which matches for plain ASCII names such as the ones
    // used in these tests.
    if (profile == std::wstring(name.begin(), name.end())) return true;
  }
  return false;
}

}  // namespace profilepage_test
