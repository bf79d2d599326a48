// The main window of the running program on the default machine: the page bar's layouts and
// scrolling, the drawer, the radio switch, and the page host's rules for switching pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "mainwnd/BarCommandIds.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/CTabDialog.h"
#include "platform/gdi/IconQueries.h"
#include "platform/shell/ShellSeams.h"
#include "platform/user/UserSeams.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/screenshots/ShotScreen.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/RegistryValues.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

// Each test runs its body in a fresh process, where a ProgramHarness built from a scenario starts
// the program, posts clicks and commands to its windows and lets the test read back window states
// and globals. Main reaches the main dialog through g_pHideDlg, and Bar finds a button among the
// page host's children by its command id. Registry values, INI text and the user token that shape
// a run have to be in place before Start, since the first checks follow it directly. Parameterised
// tests copy their case into the lambda that runs in the process.
constexpr UINT kIdMoreLess = 1329;
constexpr char kSsoKey[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\Quessa";

// Gives null until g_pHideDlg exists, so a test can assert on it. Host and Bar dereference the
// result without a check and may only be called once it is non-null.
CSkylet2007Dlg* Main() { return g_pHideDlg != nullptr ? g_pHideDlg->m_pMainDlg : nullptr; }
HWND Host() { return Main()->m_pTabHost->GetSafeHwnd(); }
// GetDlgItem searches direct children only, so a button that has been moved to another parent is
// not found here.
HWND Bar(UINT id) { return GetDlgItem(Host(), static_cast<int>(id)); }

// The command ids of the bar buttons that show between the arrows, left to right.
std::vector<UINT> VisibleSlots() {
  // The left edge comes first in the pair, so sorting orders the buttons by their place on the
  // screen and not by the order of the id list below: a button at 40 comes before one at 90
  // whatever their ids.
  std::vector<std::pair<LONG, UINT>> shown;
  for (UINT id : {kIdStatus, kIdNetwork, kIdProfile, kIdAdvanced, kIdWmm, kIdWps, kIdSso, kId80211n,
                  kIdRadio, kIdAbout, kIdHelp}) {
    HWND b = Bar(id);
    // IsWindowVisible also needs every ancestor to be visible, so a hidden main window gives an
    // empty result, not the bar's own layout.
    if (b != nullptr && IsWindowVisible(b)) {
      RECT r;
      GetWindowRect(b, &r);
      shown.push_back({r.left, id});
    }
  }
  std::sort(shown.begin(), shown.end());
  std::vector<UINT> ids;
  for (auto& s : shown) ids.push_back(s.second);
  return ids;
}

void InstallSso() {
  HKEY key = nullptr;
  // A failed ASSERT returns from this helper only; the calling test body carries on to Start.
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSsoKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  // The size 2 counts the digit and its terminating NUL, as REG_SZ data should.
  ASSERT_EQ(RegSetValueExA(key, "SSOInstall", 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// The two flags are the input, applied before Start; the rest is the expected bar, first as laid
// out at start and then after a single click on the right arrow.
struct BarCase {
  const char* name;
  bool sso;
  bool htSetting;
  std::vector<UINT> slots;
  bool leftEnabled;
  bool rightEnabled;
  std::vector<UINT> slotsAfterScrollRight;
  bool rightEnabledAfterScroll;
};

class BarLayout : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarLayout, SlotsArrowsAndOneScrollRight) {
  const BarCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    if (c.sso) InstallSso();
    if (c.htSetting) h.WriteFile(ProgramHarness::ProgramIniPath(), "[Page]\r\n11n Setting=1\r\n");
    h.Start();
    ASSERT_TRUE(h.Running());
    ASSERT_NE(Main(), nullptr);
    EXPECT_EQ(VisibleSlots(), c.slots);
    // Comparing with FALSE turns the BOOL into a bool, so any nonzero value counts as enabled.
    EXPECT_EQ(IsWindowEnabled(Bar(kIdScrollLeft)) != FALSE, c.leftEnabled);
    EXPECT_EQ(IsWindowEnabled(Bar(kIdScrollRight)) != FALSE, c.rightEnabled);

    // The next line reads the new layout at once, so the test relies on Post having the click
    // handled before it returns.
    h.Post(Bar(kIdScrollRight), BM_CLICK);
    EXPECT_EQ(VisibleSlots(), c.slotsAfterScrollRight);
    EXPECT_EQ(IsWindowEnabled(Bar(kIdScrollRight)) != FALSE, c.rightEnabledAfterScroll);
    // One step to the right pushes Status off the left end in every case, so there is always
    // something to scroll back to.
    EXPECT_TRUE(IsWindowEnabled(Bar(kIdScrollLeft)));
    // The forwarded button is the host's again.
    EXPECT_EQ(GetParent(Bar(kIdScrollRight)), Host());

    h.Post(Bar(kIdScrollLeft), BM_CLICK);
    EXPECT_EQ(VisibleSlots(), c.slots);
    h.Stop();
  });
}

// The bar shows eight buttons at a time and a scroll moves it by one. Without SSO and 11n there
// are nine buttons, so one step reaches Help and the right arrow goes off. With both there are
// eleven and with SSO alone ten, so after one step two or one are still hidden and the arrow stays
// on.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarLayout,
    ::testing::Values(
        BarCase{"NoSsoNo11n", false, false,
                {kIdStatus, kIdNetwork, kIdProfile, kIdAdvanced, kIdWmm, kIdWps, kIdRadio, kIdAbout},
                false, true,
                {kIdNetwork, kIdProfile, kIdAdvanced, kIdWmm, kIdWps, kIdRadio, kIdAbout, kIdHelp},
                false},
        BarCase{"SsoAnd11n", true, true,
                {kIdStatus, kIdNetwork, kIdProfile, kIdAdvanced, kIdWmm, kIdWps, kIdSso, kId80211n},
                false, true,
                {kIdNetwork, kIdProfile, kIdAdvanced, kIdWmm, kIdWps, kIdSso, kId80211n, kIdRadio},
                true},
        BarCase{"SsoOnly", true, false,
                {kIdStatus, kIdNetwork, kIdProfile, kIdAdvanced, kIdWmm, kIdWps, kIdSso, kIdRadio},
                false, true,
                {kIdNetwork, kIdProfile, kIdAdvanced, kIdWmm, kIdWps, kIdSso, kIdRadio, kIdAbout},
                true}),
    [](const ::testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

// Measures the whole window with its frame, in screen coordinates, so the result does not depend
// on where the window stands.
int WindowHeight(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return r.bottom - r.top;
}

TEST(MainWindow, TheDrawerOpensDownToTheLowerFrameAndClosingRestoresTheHeight) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    HWND main = Main()->GetSafeHwnd();
    ASSERT_TRUE(IsWindowVisible(main));
    EXPECT_FALSE(g_bLowerPaneOpen);
    // The height is taken before the first toggle because the same command both opens and closes
    // the drawer, and the last check compares against this value.
    const int closed = WindowHeight(main);
    h.Post(main, WM_COMMAND, kIdMoreLess);
    EXPECT_TRUE(g_bLowerPaneOpen);
    const int open = WindowHeight(main);
    // The margin of 100 pixels tells a real drawer from a small change of the frame without fixing
    // the exact height.
    EXPECT_GT(open, closed + 100);
    // Pane 0 is the one shown in the drawer.
    EXPECT_TRUE(IsWindowVisible(Main()->GetLowerPane(kPaneLinkStatus)->GetSafeHwnd()));
    h.Post(main, WM_COMMAND, kIdMoreLess);
    EXPECT_EQ(WindowHeight(main), closed);
    h.Stop();
  });
}

struct RadioCase {
  const char* name;
  const char* token;
  bool writesRegistry;
};

class RadioSwitch : public ::testing::TestWithParam<RadioCase> {};

TEST_P(RadioSwitch, TheIconChangesAndOnlyAnAdministratorWritesTheDriverKey) {
  const RadioCase c = GetParam();
  RunInFreshProcess([c] {
    // The token goes into the scenario before the harness is built from it.
    nlohmann::json scenario = testsupport::DefaultScenario();
    testsupport::SetUserToken(scenario, c.token);
    ProgramHarness h(scenario);
    h.Start();
    // A standard user is warned once at start; the box is closed.
    if (HWND box = FindWindowA(nullptr, "Skylet")) h.Post(box, WM_COMMAND, IDOK);
    ASSERT_NE(Main(), nullptr);
    // The button toggles, so the expectations below hold only if the radio starts switched on.
    ASSERT_TRUE(g_bRadioOn);
    HWND radio = Bar(kIdRadio);
    EXPECT_EQ(plat::IconResourceId(Main()->m_pBtnRadio->GetIconIn()), 272);
    h.Post(radio, BM_CLICK);
    EXPECT_FALSE(g_bRadioOn);
    EXPECT_EQ(plat::IconResourceId(Main()->m_pBtnRadio->GetIconIn()), 273);
    // The stored text is the inverse of g_bRadioOn: "1" after the click that switches the radio
    // off, "0" after the one that switches it on again.
    const auto value = testsupport::TextValue(testsupport::kAdapterDriverKey, "Radio");
    if (c.writesRegistry) {
      EXPECT_EQ(value, std::optional<std::string>("1"));
    } else {
      // Only the value "1" is ruled out, so an absent value and any other text both pass for a
      // standard user.
      EXPECT_NE(value, std::optional<std::string>("1"));
    }
    h.Post(radio, BM_CLICK);
    EXPECT_TRUE(g_bRadioOn);
    EXPECT_EQ(plat::IconResourceId(Main()->m_pBtnRadio->GetIconIn()), 272);
    if (c.writesRegistry) {
      EXPECT_EQ(testsupport::TextValue(testsupport::kAdapterDriverKey, "Radio"),
                std::optional<std::string>("0"));
    }
    h.Stop();
  });
}

INSTANTIATE_TEST_SUITE_P(Users, RadioSwitch,
                         ::testing::Values(RadioCase{"Administrator", "administrator", true},
                                           RadioCase{"StandardUser", "standard", false}),
                         [](const ::testing::TestParamInfo<RadioCase>& info) {
                           return std::string(info.param.name);
                         });

// A null page counts as not shown. HasRescanTimer has no such check and needs a real page.
bool PageShown(CWnd* page) { return page != nullptr && IsWindowVisible(page->GetSafeHwnd()); }

bool HasRescanTimer(CWnd* page) {
  for (const plat::TimerInfo& t : plat::ListTimers(page->GetSafeHwnd())) {
    // The first timer with the rescan id decides the answer; one with a different period counts as
    // not armed.
    if (t.id == IDT_TAB_RESCAN) return t.periodMs == kTabRescanMs;
  }
  return false;
}

TEST(PageHost, WithTheDrawerClosedEveryTabSwitchesAndNetworkArmsTheRescanTimer) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    shots::ShotScreen screen("");
    // The hooks are registered before Start so that they can surround the run. They hold screen by
    // reference, and screen is destroyed before h, so Stop has to come while it is still in scope.
    h.AroundProgram([&] { screen.openOnUiThread(); }, [&] { screen.closeOnUiThread(); });
    h.Start();
    CSkylet2007Dlg* main = Main();
    // reinterpret_cast does not adjust the address, so this relies on the CWnd part lying at the
    // start of the page object.
    CWnd* survey = reinterpret_cast<CWnd*>(main->m_pNetworkPage);
    ASSERT_TRUE(PageShown(survey));
    EXPECT_FALSE(HasRescanTimer(survey)) << "placing the pages arms nothing";
    // Network is already the page on show after start, with no timer. Leaving it and coming back
    // makes the later click a real switch, and that is what arms the timer.
    h.Post(Bar(kIdStatus), BM_CLICK);
    EXPECT_TRUE(PageShown(reinterpret_cast<CWnd*>(main->m_pStatusPage)));
    EXPECT_FALSE(PageShown(survey));
    EXPECT_TRUE(main->m_pBtnStatus->m_bSelected);
    EXPECT_FALSE(main->m_pBtnNetwork->m_bSelected);
    EXPECT_FALSE(g_bTabSwitchOnce) << "the bar's one-shot permission is used up";
    h.Post(Bar(kIdNetwork), BM_CLICK);
    EXPECT_TRUE(PageShown(survey));
    EXPECT_TRUE(HasRescanTimer(survey));
    h.Post(Bar(kIdAbout), BM_CLICK);
    EXPECT_TRUE(PageShown(reinterpret_cast<CWnd*>(main->m_pAboutPage)));
    EXPECT_FALSE(PageShown(survey));
    h.Stop();
  });
}


// With the editor open in the drawer a page of the bar asks the user to finish first and
// stays where it is; the Profile page and the editor's own tabs may always be shown.
TEST(PageHost, WithTheDrawerOpenABarPageWarnsAndStaysUntilTheEditorIsDone) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    CSkylet2007Dlg* main = Main();
    CWnd* profile = reinterpret_cast<CWnd*>(main->m_pProfilePage);
    h.Post(Bar(kIdStatus), BM_CLICK);
    h.Post(Bar(kIdProfile), BM_CLICK);
    ASSERT_TRUE(PageShown(profile));
    h.Post(GetDlgItem(profile->GetSafeHwnd(), IDC_PROFILE_NEW), BM_CLICK);
    ASSERT_TRUE(g_bLowerPaneOpen) << "Create New opens the editor in the drawer";

    h.Post(Bar(kIdNetwork), BM_CLICK);
    // The click returns with the box still open, so the test can read its text and has to close it
    // with IDOK before going on.
    const HWND box = plat::ActiveMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(h.DlgItemText(box, plat::kMessageBoxTextId),
              "Please remember click OK or Cancel Button to save your Action or Not if you want to Switch the Page");
    h.Post(box, WM_COMMAND, IDOK);
    EXPECT_EQ(plat::ActiveMessageBox(), nullptr);
    EXPECT_TRUE(PageShown(profile)) << "the page did not change";
    EXPECT_FALSE(PageShown(reinterpret_cast<CWnd*>(main->m_pNetworkPage)));
    EXPECT_FALSE(HasRescanTimer(reinterpret_cast<CWnd*>(main->m_pNetworkPage))) << "a refused click rescans nothing";

    // Profile is already showing, so this click changes no page; it is made for the permission it
    // grants. Were g_bTabSwitchOnce left set, the following click on Status would pass without a
    // warning.
    h.Post(Bar(kIdProfile), BM_CLICK);
    EXPECT_EQ(plat::ActiveMessageBox(), nullptr) << "the Profile page is always allowed";
    EXPECT_TRUE(PageShown(profile));
    EXPECT_FALSE(g_bTabSwitchOnce) << "the permission the Profile tab gave is used up";

    // So the next page of the bar is refused again.
    h.Post(Bar(kIdStatus), BM_CLICK);
    const HWND again = plat::ActiveMessageBox();
    ASSERT_NE(again, nullptr) << "the permission outlived the click it was given for";
    h.Post(again, WM_COMMAND, IDOK);
    EXPECT_TRUE(PageShown(profile));
    EXPECT_FALSE(PageShown(reinterpret_cast<CWnd*>(main->m_pStatusPage)));
    h.Stop();
  });
}

// SSID has to stay the first entry in both profiles, because the WMM test prints the front value
// as its failure label.
const applyconfig_test::KeyValues kHomeProfile = {{"SSID", "Lindqvist-Home"}, {"NetworkType", "1"}, {"AuthMode", "7"},
                                                  {"CipherMode", "6"}, {"WPAPSK", "amber-lantern-42"}};
const applyconfig_test::KeyValues kAdhocProfile = {
    {"SSID", "LAN-Party"}, {"NetworkType", "0"}, {"AuthMode", "0"}, {"CipherMode", "1"}};

// The WMM page is for an access point's link: the status tick greys its button while the
// adapter is in an ad hoc cell and brings it back on an infrastructure link.
TEST(MainWindow, TheWmmButtonIsOffOnAnAdhocLink) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    EXPECT_TRUE(IsWindowEnabled(Bar(kIdWmm))) << "not connected: the service reports no ad hoc link";
    // The ad hoc profile comes first on purpose: the button is enabled at the start, so only after
    // it has been greyed does the infrastructure step prove that it comes back.
    for (const auto& [profile, enabled] : {std::pair{&kAdhocProfile, false}, std::pair{&kHomeProfile, true}}) {
      applyconfig_test::WriteConfig(*profile);
      applyconfig_test::Reapply(h);
      // The status tick changes the button, so program time has to pass after the profile is
      // applied before the state is read.
      h.Advance(6000);
      EXPECT_EQ(IsWindowEnabled(Bar(kIdWmm)) != FALSE, enabled) << profile->front().second;
    }
    h.Stop();
  });
}

struct FamilyCase {
  const char* name;
  const char* familySection;  // the program INI's hardware id section that gives the family
  int family;
  const char* htSettingAfter;  // [Page] "11n Setting" when the bar is laid out again
  bool switchesToNetwork;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.name; }

class HtPageOffTheBar : public ::testing::TestWithParam<FamilyCase> {};

// The 802.11n page is shown, then the program INI takes it off the bar: the next layout (a
// scroll) leaves it for the Network page on the two 802.11n families.
TEST_P(HtPageOffTheBar, TheNextLayoutSwitchesToNetwork) {
  const FamilyCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    // The id section is kept in its own string so that the second write can repeat it and change
    // nothing but the 11n setting.
    const std::string ids = std::string("[") + c.familySection + "]\r\nDeviceID_1=USB\\VID_2F5A&PID_6B01\r\n";
    h.WriteFile(ProgramHarness::ProgramIniPath(), ids + "[Page]\r\n11n Setting=1\r\n");
    h.Start();
    ASSERT_NE(Main(), nullptr);
    ASSERT_EQ(g_nChipFamily, c.family);
    h.Post(Bar(kId80211n), BM_CLICK);
    CWnd* htPage = reinterpret_cast<CWnd*>(Main()->m_p80211nPage);
    CWnd* survey = reinterpret_cast<CWnd*>(Main()->m_pNetworkPage);
    ASSERT_TRUE(PageShown(htPage));

    h.WriteFile(ProgramHarness::ProgramIniPath(), ids + "[Page]\r\n11n Setting=" + c.htSettingAfter + "\r\n");
    h.Post(Bar(kIdScrollRight), BM_CLICK);
    // With "0" the Network page replaces the 802.11n page and its button becomes selected; with
    // "1" the same scroll leaves the 802.11n page up and the Network button unselected.
    EXPECT_EQ(PageShown(survey), c.switchesToNetwork);
    EXPECT_EQ(PageShown(htPage), !c.switchesToNetwork);
    EXPECT_EQ(Main()->m_pBtnNetwork->m_bSelected != FALSE, c.switchesToNetwork);
    h.Stop();
  });
}

// The last case shares section and family with the one before it and differs only in the setting,
// which shows that the switch comes from the setting and not from the scroll itself.
INSTANTIATE_TEST_SUITE_P(
    Families, HtPageOffTheBar,
    ::testing::Values(FamilyCase{"Family7", "KEVA5", 7, "0", true}, FamilyCase{"Family8", "KEVA6", 8, "0", true},
                      FamilyCase{"StillOnTheBar", "KEVA6", 8, "1", false}),
    [](const ::testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.name); });

// Help asks the shell to open the help file from the program's own folder.
TEST(MainWindow, HelpOpensTheHelpFileInTheProgramsFolder) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    ASSERT_NE(Main(), nullptr);
    // Help is the ninth button of the default bar and lies beyond the eight visible ones until the
    // bar is scrolled once.
    h.Post(Bar(kIdScrollRight), BM_CLICK);
    ASSERT_TRUE(IsWindowVisible(Bar(kIdHelp)));
    // Emptied just before the click, so the single record expected below can only come from Help.
    plat::ClearShellExecuteLog();
    h.Post(Bar(kIdHelp), BM_CLICK);
    const std::vector<plat::ShellExecuteRecord> log = plat::ShellExecuteLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].verb, "open");
    EXPECT_EQ(log[0].file, "Velmora.CHM");
    EXPECT_EQ(log[0].parameters, "");
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(NULL, exe, MAX_PATH);
    std::string folder(exe);
    // Cuts at the last backslash and drops it too: "C:\A\b.exe" becomes "C:\A". The path must
    // contain a backslash, or resize would be given npos.
    folder.resize(folder.rfind('\\'));
    EXPECT_EQ(log[0].directory, folder);
    // The line above ties the directory to the running module's path; this one also pins that path
    // to the expected install folder.
    EXPECT_EQ(log[0].directory, "C:\\Program Files\\Velmora\\Skylet");
    EXPECT_EQ(log[0].showCommand, SW_SHOWNORMAL);
    h.Stop();
  });
}

}  // namespace
