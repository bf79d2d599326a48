// A profile picked in the tray becomes the current one through the profile store when the
// Profile page cannot do it itself.
#include <gtest/gtest.h>

#include <string>

#include "controller/CHideDlg.h"
#include "controller/CTrayProfileList.h"
#include "controller/CoreGlobals.h"
#include "controller/WpsCredential.h"
#include "profiles/store/ProfileIniStore.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

namespace {

constexpr const char* kAdapter = "{6F3A9C12-4B7E-4D21-9A35-2C8E1F0B7D64}";

std::string Read(int kind, const char* section, const char* key) {
  char value[256] = {0};
  ReadProfileIni(kAdapter, kind, section, key, value, sizeof value);
  return value;
}

TEST(TrayActivation, ThePickedProfileIsCopiedToTheActiveConfiguration) {
  testsupport::RunInFreshProcess([] {
    testsupport::ProgramHarness h(testsupport::DefaultScenario());
    static const CString folder = "C:\\Settings\\";
    static const int family = 8;
    BindProfileStore({&folder, &folder, &family});
    g_strNetCfgInstanceId = kAdapter;
    ASSERT_EQ(g_pHideDlg, nullptr);  // nothing is queued without the controller

    h.WriteFile("C:\\Settings\\placeholder", "");  // the folder exists, as the program's does
    WriteProfileIni(kAdapter, kProfileFileProfiles, "Work", "SSID", "Office 5");
    WriteProfileIni(kAdapter, kProfileFileProfiles, "Work", "AuthMode", "0");
    WriteProfileIni(kAdapter, kProfileFileProfiles, "Cafe", "SSID", "Bramble Cafe");
    g_bWscActive = TRUE;
    ASSERT_TRUE(ProfileIniExists(kAdapter, "Cafe"));

    CTrayProfileList::Activate(static_cast<CWnd*>(nullptr), 1, "Cafe");
    EXPECT_EQ(Read(kProfileFileStation, "Config", "CurProfile"), "Cafe");
    EXPECT_EQ(Read(kProfileFileStation, "Config", "WSC"), "0");
    EXPECT_EQ(Read(kProfileFileStation, "Config", "SSID"), "Bramble Cafe");
    EXPECT_FALSE(g_bWscActive);

    // A name the store does not hold changes nothing.
    CTrayProfileList::Activate(static_cast<CWnd*>(nullptr), 0, "Gone");
    EXPECT_EQ(Read(kProfileFileStation, "Config", "CurProfile"), "Cafe");
    EXPECT_EQ(Read(kProfileFileStation, "Config", "SSID"), "Bramble Cafe");
  });
}

// A page that activates rows itself is asked to, with the row the tray found.
struct PageThatActivates {
  int activated = -1;
  void ActivateProfileAndShowStatus(int row) { activated = row; }
};

TEST(TrayActivation, APageThatActivatesRowsIsUsed) {
  PageThatActivates page;
  CTrayProfileList::Activate(&page, 3, "Anything");
  EXPECT_EQ(page.activated, 3);
}

TEST(TrayActivation, NoPageMeansNoRows) {
  EXPECT_TRUE(CTrayProfileList::ReadRows(nullptr).empty());
}

}  // namespace
