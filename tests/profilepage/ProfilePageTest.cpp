// The Profile page in the running program on the default machine: the list's order, its
// details, the name offered for a new profile, Activate and Delete as the user clicks them,
// and what the simulated service connects to afterwards.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "controller/CHideDlg.h"
#include "controller/ControllerIds.h"
#include "controller/CoreGlobals.h"
#include "mainwnd/CLinkStatusDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "nativewifi/CWlanProfileStore.h"
#include "platform/kits/QuickListCell.h"
#include "profiles/ApplyCurrentConfig.h"
#include "profiles/CPageProfileDlg.h"
#include "profiles/store/ProfileIniStore.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/profilepage/ProfilePageDriver.h"
#include "platform/gdi/Screenshot.h"
#include "platform/user/UserSeams.h"
#include "res/resource.h"
#include "sim/wlan/WlanService.h"
#include "tests/screenshots/ShotFiles.h"
#include "tests/screenshots/ShotScreen.h"
#include "tests/support/CaseName.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/Scenarios.h"

using applyconfig_test::ServiceWatch;
using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace profilepage_test {
namespace {

// The profiles are written in an order that differs from the expected one, so a list left in file
// order would fail. Both stamped rows must come first, the 2025 one on top, and the two without a
// stamp keep their order in the file.
TEST(ProfilePage, ListsNewestActivationFirstAndNeverActivatedInFileOrder) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    WriteProfile("Never1", kCafe, "");
    WriteProfile("Old", kHome, "2024, 3, 9, 8, 0, 0");
    WriteProfile("Never2", kCafe, "");
    WriteProfile("Newest", kHome, "2025, 11, 2, 17, 30, 5");
    OpenWindow(h);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Newest", "Old", "Never1", "Never2"}));

    // What the list draws: the name, the network, the key for a secured one, the kind.
    EXPECT_EQ(Cell(h, 0, 1).strText, "Newest");
    // Rows are counted from the sorted list: row 0 is "Newest", a WPA2-PSK profile, and row 2 is
    // "Never1", an open one.
    EXPECT_EQ(Cell(h, 0, 2).strText, "Lindqvist-Home");
    EXPECT_EQ(Cell(h, 0, 3).nImage, 5) << "a WPA2-PSK profile is secured";
    EXPECT_EQ(Cell(h, 2, 3).nImage, -1) << "an open profile shows no key";
    EXPECT_EQ(Cell(h, 0, 4).nImage, 1) << "infrastructure";

    // Activating the oldest one stamps it and moves it to the top.
    SelectAndClick(h, 3, IDC_PROFILE_ACTIVATE);
    // "Never2" stood in row 3. Its new stamp has to rank above the one from November 2025 for it
    // to reach the top, while the other three rows keep their order.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Never2", "Newest", "Old", "Never1"}));
    EXPECT_EQ(StationKey("CurProfile"), "Never2");
    EXPECT_FALSE(ProfileKey("Never2", "ActiveTime").empty());
    EXPECT_EQ(Page()->m_strAppliedSsid, "Bramble Cafe");
    h.Stop();
  });
}

// One row of the table: the profile names already stored and the name the page should then offer.
// The name field also becomes the suffix of the test's name.
struct NameCase {
  const char* name;
  std::vector<std::string> rows;
  std::string offered;
};
// Makes googletest print the case's short name in place of the struct's raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class NewProfileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(NewProfileName, FollowsTheLargestProfNumber) {
  const NameCase c = GetParam();
  // The case is captured by value, so the body has its own copy and does not depend on GetParam
  // when it runs.
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    for (const std::string& name : c.rows) WriteProfile(name, kCafe, "");
    OpenWindow(h);
    CString offered;
    Page()->MakeNewProfileName(offered);
    EXPECT_EQ(std::string(offered), c.offered);
    h.Stop();
  });
}

// The offer is the largest number found plus one, and gaps are not filled: PROF1 and PROF3 give
// PROF4, not PROF2. The prefix matches in either case, and reading the number stops at the first
// character that is no digit, so PROF12x counts as 12 and PROFILE adds nothing.
INSTANTIATE_TEST_SUITE_P(Table, NewProfileName,
                         ::testing::Values(NameCase{"NoProfiles", {}, "PROF1"},
                                           NameCase{"OtherNamesCountNothing", {"PROF1", "PROF3", "Home"}, "PROF4"},
                                           NameCase{"LowerCaseCounts", {"prof7", "PROF2"}, "PROF8"},
                                           NameCase{"LeadingDigitsOnly", {"PROFILE", "PROF12x"}, "PROF13"}),
                         testsupport::PrintedCaseName());

TEST(ProfilePage, DetailsShowTheStoredCodesAsTexts) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    WriteProfile("Home", kHome, "2025, 1, 1, 0, 0, 0");
    // These keys join the ones from kHome in the same section. The stored codes are expected back
    // as texts, for example power save mode 2 as "PSM" and transmit power 2 as "75 %", while the
    // two thresholds are shown as they are stored.
    WriteKeys("Home", {{"Channel", "6"}, {"Use8021X", "0"}, {"PSMode", "2"}, {"TXPower", "2"},
                       {"RtsThresh", "2000"}, {"FragThresh", "1500"}});
    WriteProfile("Party", kAdhoc, "");
    // An ad hoc channel above the Japan base is shown relative to it, so base + 12 must read
    // "J12".
    WriteKeys("Party", {{"Channel", std::to_string(g_nJapanChannelBase + 12)}});
    WriteProfile("Leap", kHome, "");
    // Overrides the AuthMode 7 that kHome stored, so the profile would read as open if LEAP were
    // not enabled. CipherMode 6 stays in the section, yet the LEAP encryption type has to decide
    // the cipher text.
    WriteKeys("Leap", {{"AuthMode", "0"}, {"LeapEnabled", "1"}, {"LeapEncryType", "2"}});
    OpenWindow(h);

    SelectAndClickList(h, 0);
    // Only "Home" has a stamp, so it is row 0, followed by "Party" and "Leap" in file order.
    // Channel 6 is expected as "Auto" here because the profile is for an infrastructure network.
    EXPECT_EQ(Details(), (std::vector<std::string>{"Home", "Lindqvist-Home", "Infrastructure", "WPA2-PSK ",
                                                   "AES", "NO", "Auto", "PSM", "75 %", "2000", "1500"}));
    EXPECT_EQ(std::string(g_strDetailRts), "2000");
    EXPECT_EQ(h.DlgItemText(Page()->GetSafeHwnd(), IDC_PROFILE_AUTH), "WPA2-PSK ");
    SelectAndClickList(h, 1);
    // Keys that the profile does not store leave their detail empty, with no default text in their
    // place.
    EXPECT_EQ(Details(), (std::vector<std::string>{"Party", "LAN-Party", "Ad hoc", "Open ", "None", "", "J12",
                                                   "", "", "", ""}));
    EXPECT_EQ(Cell(h, 1, 4).nImage, 0) << "ad hoc";
    SelectAndClickList(h, 2);
    EXPECT_EQ(Details()[3], "LEAP ");
    EXPECT_EQ(Details()[4], "WPA2-AES");
    h.Stop();
  });
}

TEST(ProfilePage, ActivateWithOneRowAndNoSelectionUsesThatRowAndConnects) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    // Six simulated seconds pass before any profile is stored, so the program's start has run its
    // course and the later connection comes from the activation.
    h.Advance(6000);
    WriteProfile("Home", kHome, "");
    OpenWindow(h);
    ServiceWatch service;
    // Uses Click and not SelectAndClick, because the case needs a list without a selection. With a
    // single row the page takes that row and does not complain.
    Click(h, Page(), IDC_PROFILE_ACTIVATE);
    h.Advance(4000);
    EXPECT_EQ(service.ConnectedSsid(), "Lindqvist-Home");
    EXPECT_EQ(StationKey("CurProfile"), "Home");
    EXPECT_TRUE(IsWindowVisible(Main()->m_pStatusPage->GetSafeHwnd())) << "the Status view is shown";
    h.Stop();
  });
}

TEST(ProfilePage, CommandsWithoutASelectionAmongSeveralRowsSayNothingIsSelected) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    WriteProfile("A", kCafe, "");
    WriteProfile("B", kHome, "");
    OpenWindow(h);
    // Each button must raise the same message. ClickAndAnswerMessage closes the box every time, so
    // the next button is pressed with no dialog open and still without a selection.
    for (int id : {IDC_PROFILE_ACTIVATE, IDC_PROFILE_DELETE, IDC_PROFILE_EDIT}) {
      EXPECT_EQ(ClickAndAnswerMessage(h, id), "No selected item") << id;
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"})) << "nothing was deleted";
    EXPECT_EQ(StationKey("CurProfile"), "") << "nothing was activated";
    h.Stop();
  });
}

// Deleting the profile in use hands over to the next profile of the same network that was
// in use before; the service's profile of that network stays for it.
TEST(ProfilePage, DeletingTheActiveProfileActivatesItsSameNetworkNeighbour) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    h.Advance(6000);
    // "HomeOld" shares the network with "HomeNew" and carries a stamp, so it qualifies as the
    // successor. "Cafe" is on another network and was never activated, so it must be passed over.
    WriteProfile("HomeOld", kHome, "2024, 1, 1, 0, 0, 0");
    WriteProfile("Cafe", kCafe, "");
    WriteProfile("HomeNew", kHome, "");
    OpenWindow(h);
    ServiceWatch service;
    ActivateAndWait(h, "HomeNew", 4000);
    ASSERT_EQ(service.ConnectedSsid(), "Lindqvist-Home");
    // Checked before the delete, because the next step addresses the active profile by its
    // position, row 0.
    ASSERT_EQ(Names(), (std::vector<std::string>{"HomeNew", "HomeOld", "Cafe"}));

    // The activation switched to the Status view; the helper goes back to the Profile page before
    // it clicks the row.
    SelectAndClick(h, 0, IDC_PROFILE_DELETE);
    // Time passes so that the handover's own connect can finish; otherwise the SSID read below
    // could still be the one from before the delete.
    h.Advance(4000);
    EXPECT_EQ(Names(), (std::vector<std::string>{"HomeOld", "Cafe"}));
    EXPECT_EQ(std::string(Page()->m_strCurrentName), "HomeOld");
    EXPECT_EQ(StationKey("CurProfile"), "HomeOld");
    EXPECT_EQ(service.ConnectedSsid(), "Lindqvist-Home");
    EXPECT_EQ(Details()[0], "HomeOld") << "the row in the deleted one's place is selected";
    h.Stop();
  });
}

TEST(ProfilePage, DeletingTheActiveProfileWithoutNeighbourClearsTheCurrentOne) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    h.Advance(6000);
    WriteProfile("Home", kHome, "");
    WriteProfile("Cafe", kCafe, "");
    OpenWindow(h);
    ActivateAndWait(h, "Home", 4000);
    ASSERT_TRUE(ServiceHasProfile("Lindqvist-Home"));

    // "Cafe" is the only profile left and uses another network, so there is nothing to hand over
    // to. No time is advanced before the checks, so the delete itself has to clear the station
    // file and remove the service's profile.
    SelectAndClick(h, Row("Home"), IDC_PROFILE_DELETE);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Cafe"}));
    EXPECT_EQ(StationKey("CurProfile"), "");
    EXPECT_EQ(StationKey("SSID"), "") << "Config describes an open network without SSID";
    EXPECT_EQ(StationKey("AuthMode"), "0");
    EXPECT_EQ(std::string(Page()->m_strCurrentName), "");
    EXPECT_FALSE(ServiceHasProfile("Lindqvist-Home")) << "the service's profile went with it";

    // This time the deleted profile is not in use, and it is the last one. An empty list must
    // disable the three buttons that need a row and blank all eleven details.
    SelectAndClick(h, 0, IDC_PROFILE_DELETE);
    EXPECT_TRUE(Names().empty());
    for (int id : {IDC_PROFILE_EDIT, IDC_PROFILE_DELETE, IDC_PROFILE_ACTIVATE}) {
      EXPECT_FALSE(Page()->GetDlgItem(id)->IsWindowEnabled()) << id;
    }
    EXPECT_EQ(Details(), std::vector<std::string>(11, ""));
    h.Stop();
  });
}

TEST(ProfilePage, DeletingAnotherProfileOfTheCurrentNetworkKeepsTheServicesProfile) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    h.Advance(6000);
    WriteProfile("Home", kHome, "");
    // Both profiles hold the same SSID, and the service is asked by network name. Deleting
    // "HomeToo" must therefore not take away the service profile that the active "Home" still
    // depends on.
    WriteProfile("HomeToo", kHome, "");
    OpenWindow(h);
    ServiceWatch service;
    ActivateAndWait(h, "Home", 4000);
    ASSERT_TRUE(ServiceHasProfile("Lindqvist-Home"));

    SelectAndClick(h, Row("HomeToo"), IDC_PROFILE_DELETE);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Home"}));
    EXPECT_TRUE(ServiceHasProfile("Lindqvist-Home"));
    EXPECT_EQ(StationKey("CurProfile"), "Home");
    // Four more seconds give a dropped connection time to show, which a check straight after the
    // delete could miss.
    h.Advance(4000);
    EXPECT_EQ(service.ConnectedSsid(), "Lindqvist-Home");
    h.Stop();
  });
}

TEST(ProfilePage, TheRowInUseCarriesTheConnectedMark) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    h.Advance(6000);
    WriteProfile("Home", kHome, "");
    WriteProfile("Cafe", kCafe, "");
    OpenWindow(h);
    ActivateAndWait(h, "Home", 6000);
    // Column 0 holds the mark: image 6 for the row in use and -1, no image, for the other.
    EXPECT_EQ(Cell(h, Row("Home"), 0).nImage, 6);
    EXPECT_EQ(Cell(h, Row("Cafe"), 0).nImage, -1);
    h.Stop();
  });
}

// One tick of the link check asks the service for the interface state and reads the connection
// once: its BSSID, SSID, security and network type all come from that read.
TEST(ProfilePage, ItsLinkCheckReadsTheConnectionOnceATick) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    h.Advance(6000);
    WriteProfile("Home", kHome, "");
    OpenWindow(h);
    ActivateAndWait(h, "Home", 6000);
    // The mark shows that the page already sees the connection, so the tick measured below is one
    // on an established link.
    ASSERT_EQ(Cell(h, Row("Home"), 0).nImage, 6);
    // Empties the service's record of queries, so that only those made by the single tick below
    // are compared.
    sim::WlanService::get().queries().clear();
    // The timer's own message, with no time passing, so no other timer ticks meanwhile.
    h.Post(Page()->GetSafeHwnd(), WM_TIMER, IDT_PROFILE_LINK_CHECK, 0);
    std::vector<std::string> queries;
    for (const sim::QueryRecord& q : sim::WlanService::get().queries().entries()) queries.push_back(q.query);
    // Comparing the whole list fixes both order and number: a second read of the connection, or
    // any other query in between, fails the test.
    EXPECT_EQ(queries, (std::vector<std::string>{"interfaceState", "currentConnection"}));
    EXPECT_EQ(Cell(h, Row("Home"), 0).nImage, 6) << "still marked as the row in use";
    h.Stop();
  });
}

}  // namespace
}  // namespace profilepage_test

namespace profilepage_test {
namespace {

// Looks the item up by position and not by command id. The buffer starts zeroed, so an item
// without text gives an empty string, and text beyond 255 characters is cut.
std::string MenuText(HMENU menu, int position) {
  char text[256] = {0};
  GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

// The tray menu offers the page's rows in the page's order; a pick goes through the page's
// activation and the service connects to that profile's network.
TEST(ProfilePage, APickInTheTrayMenuActivatesThroughThePageAndConnects) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    h.Advance(6000);
    WriteProfile("Cafe", kCafe, "2024, 6, 1, 12, 0, 0");
    WriteProfile("Home", kHome, "");
    OpenWindow(h);
    ServiceWatch service;

    ASSERT_TRUE(plat::ClickTrayIcon(h.Controller(), 131, WM_RBUTTONDOWN));
    h.Idle();
    HMENU menu = plat::ActivePopupMenuHandle();
    ASSERT_NE(menu, nullptr);
    HMENU profiles = GetSubMenu(menu, 0);
    // Two items come before the profiles in this submenu, so two profiles make four items and
    // profile row n sits at position n + 2.
    ASSERT_EQ(GetMenuItemCount(profiles), 4);
    EXPECT_EQ(MenuText(profiles, 2), "Cafe     Bramble Cafe");
    EXPECT_EQ(MenuText(profiles, 3), "Home     Lindqvist-Home");
    // Command ids count from the first profile, so + 1 picks the second row, "Home". Its stamp
    // must then lift it above "Cafe".
    ASSERT_TRUE(plat::ChooseMenuItem(ID_TRAY_PROFILE_FIRST + 1));
    h.Idle();
    h.Advance(4000);

    EXPECT_EQ(service.ConnectedSsid(), "Lindqvist-Home");
    EXPECT_EQ(StationKey("CurProfile"), "Home");
    EXPECT_FALSE(ProfileKey("Home", "ActiveTime").empty()) << "the picked row is stamped";
    EXPECT_EQ(Names(), (std::vector<std::string>{"Home", "Cafe"}));
    EXPECT_TRUE(IsWindowVisible(Main()->m_pStatusPage->GetSafeHwnd())) << "the Status view is shown";

    // The next menu marks the profile in use.
    h.Advance(4000);
    ASSERT_TRUE(plat::ClickTrayIcon(h.Controller(), 131, WM_RBUTTONDOWN));
    h.Idle();
    // The submenu is fetched anew, since the pick ended the menu that the earlier handle belonged
    // to. "Home" is now the first row and so stands at position 2.
    profiles = GetSubMenu(plat::ActivePopupMenuHandle(), 0);
    EXPECT_EQ(MenuText(profiles, 2), "Home     Lindqvist-Home");
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    // Asks for the check mark bitmaps alone. Windows needs cbSize set before the call to know
    // which layout of the structure it gets.
    info.fMask = MIIM_CHECKMARKS;
    ASSERT_TRUE(GetMenuItemInfoA(profiles, 2, TRUE, &info));
    EXPECT_NE(info.hbmpChecked, nullptr);
    // Closes the open menu before the program is stopped.
    plat::CancelMenu();
    h.Idle();
    h.Stop();
  });
}

// The page as it looks with profiles listed and one shown in the details panel.
TEST(ProfilePage, Screenshot) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    shots::ShotScreen screen("");
    // Registered before Start, so that the screen is opened and closed around the program's run,
    // on its UI thread.
    h.AroundProgram([&] { screen.openOnUiThread(); }, [&] { screen.closeOnUiThread(); });
    h.Start("-s");
    h.Advance(6000);
    WriteProfile("Home", kHome, "2025, 11, 2, 17, 30, 5");
    WriteKeys("Home", {{"Channel", "6"}, {"Use8021X", "0"}});
    WriteProfile("Cafe", kCafe, "2025, 10, 1, 8, 0, 0");
    WriteProfile("PROF1", kAdhoc, "");
    WriteKeys("PROF1", {{"Channel", "10"}});
    OpenWindow(h);
    SelectAndClickList(h, 0);
    h.Advance(500);
    const plat::RgbaImage shot = screen.capture(h, Main()->GetSafeHwnd(), {});
    ASSERT_FALSE(shot.empty());
    ASSERT_TRUE(plat::SavePng(shot, shots::ShotPath("profile_page")));
    const HWND page = Page()->GetSafeHwnd();
    for (int id : {IDC_PROFILE_LIST, IDC_PROFILE_NAME, IDC_PROFILE_ACTIVATE}) {
      RECT r = shots::ItemRect(page, id);
      POINT origin{0, 0};
      // Finds where the page's origin lies inside the main window and shifts the control's
      // rectangle by it, as the shot covers the whole main window. With the page at 120, 40, a
      // control at 10, 10 is looked for at 130, 50.
      MapWindowPoints(page, Main()->GetSafeHwnd(), &origin, 1);
      OffsetRect(&r, origin.x, origin.y);
      // Checks only that something is drawn in the control's area; it does not compare the picture
      // with a stored one.
      EXPECT_TRUE(shots::HasInk(shot, r)) << "control " << id;
    }
    h.Stop();
  });
}

}  // namespace
}  // namespace profilepage_test
