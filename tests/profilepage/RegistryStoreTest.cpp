// The Profile page over the registry profile store: the driver key's "Profile\Station"
// subkeys listed in their order, a row's details, and the activation that copies the
// profile into the driver key and keeps the single sign-on state in line.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "controller/CoreGlobals.h"
#include "controller/SingleSignOnCheck.h"
#include "profiles/CPageProfileDlg.h"
#include "tests/profilepage/ProfilePageDriver.h"
#include "mainwnd/CMessageBoxDlg.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/RefusedRegistryWrites.h"
#include "tests/support/RegistryValues.h"
#include "tests/support/RunOnUi.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using testsupport::RunOnUi;
using testsupport::TextValue;

namespace profilepage_test {
namespace {

// Creates the key with any missing parents, or opens it if it exists, so values can be added to a
// key written earlier. The length passed for each string includes its terminating zero, as REG_SZ
// data should: "1" is stored as two bytes.
void SetValues(const std::string& path, const Keys& values) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (const auto& [name, value] : values) {
    ASSERT_EQ(RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>(value.size() + 1)),
              ERROR_SUCCESS);
  }
  RegCloseKey(key);
}

// Ends in a backslash, so that a profile's name can be appended directly to give its subkey.
const std::string kStation = std::string(testsupport::kAdapterDriverKey) + "\\Profile\\Station\\";

TEST(RegistryStore, ListsTheSubkeysAndActivationCopiesTheProfileIntoTheDriverKey) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    OpenWindow(h);
    // The window is already open, so these subkeys appear in the list only through the explicit
    // refresh below.
    SetValues(kStation + "Office", {{"SSID", "Meridian-Corp"}, {"NetworkType", "1"}, {"AuthMode", "6"},
                                    {"CipherMode", "6"}, {"AuthenProtocol", "3"}, {"Channel", "1"}});
    SetValues(kStation + "Cafe", {{"SSID", "Bramble Cafe"}, {"NetworkType", "1"}, {"AuthMode", "0"},
                                  {"CipherMode", "1"}});
    SetValues(kSsoWinlogonKey, {{"SSOInstall", "1"}, {"SSOEnable", "1"}});
    SetValues(std::string(kSsoWinlogonKey) + "\\Old", {{"x", "1"}});

    // The page's methods work on its windows, so they run on the program's UI thread and not on
    // the test's.
    RunOnUi(h, [] { Page()->RefreshProfileListFromRegistry(); });
    ASSERT_EQ(Names().size(), 2u);
    // The row is looked up by name, so the test does not depend on the order in which the registry
    // lists the subkeys.
    const int office = Row("Office");
    RunOnUi(h, [office] { Page()->ShowProfileDetailsFromRegistry(office); });
    EXPECT_EQ(Details()[1], "Meridian-Corp");
    EXPECT_EQ(Details()[3], "WPA2 ");
    EXPECT_TRUE(Page()->Rows()[static_cast<std::size_t>(Row("Office"))].bSecured);
    EXPECT_FALSE(Page()->Rows()[static_cast<std::size_t>(Row("Cafe"))].bSecured);

    RunOnUi(h, [office] { Page()->ActivateProfileFromRegistry(office); });
    EXPECT_EQ(TextValue(testsupport::kAdapterDriverKey, "CurProfile"), "Office");
    // "Office" stores no WSC value, so this 0 is written by the activation itself and not copied
    // from the profile.
    EXPECT_EQ(TextValue(testsupport::kAdapterDriverKey, "WSC"), "0");
    EXPECT_EQ(TextValue(testsupport::kAdapterDriverKey, "SSID"), "Meridian-Corp") << "the values were copied";
    EXPECT_EQ(TextValue(testsupport::kAdapterDriverKey, "AuthenProtocol"), "3");
    // A PEAP profile suits single sign-on: it becomes the sign-on profile.
    EXPECT_EQ(TextValue(kSsoWinlogonKey, "CurProfile"), "Office");
    EXPECT_EQ(TextValue(kSsoWinlogonKey, "ProfileName"), "Profile Name: Office");
    EXPECT_EQ(TextValue(kSsoWinlogonKey, "SSOEnable"), "1");
    // TextValue gives no value when the key or the value is absent, so this holds once the "Old"
    // subkey is gone.
    EXPECT_FALSE(TextValue((std::string(kSsoWinlogonKey) + "\\Old").c_str(), "x").has_value())
        << "the old sign-on profiles are gone";
    h.Stop();
  });
}

TEST(RegistryStore, WithoutTheLogonComponentActivationRemovesItsRegistration) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    OpenWindow(h);
    // Nothing is written under the sign-on key here, so SSOInstall is absent, and that is what
    // makes the activation take the registration out.
    SetValues(kStation + "Cafe", {{"SSID", "Bramble Cafe"}, {"AuthMode", "0"}});
    SetValues("Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", {{"GinaDLL", "QuessaGina.dll"}});
    RunOnUi(h, [] {
      Page()->RefreshProfileListFromRegistry();
      Page()->ActivateProfileFromRegistry(0);
    });
    EXPECT_EQ(TextValue(testsupport::kAdapterDriverKey, "CurProfile"), "Cafe");
    EXPECT_FALSE(TextValue("Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", "GinaDLL").has_value());
    h.Stop();
  });
}

constexpr const char* kWinlogonKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
// Compared with the dialog's text as a whole, so it has to match the program's message exactly,
// line breaks included.
constexpr const char* kSsoRemoved = "Selected profile is removed in SSO page.\n\nPlease re-select profile in SSO page";

// A profile that cannot be copied into the driver key is not activated: the driver key and the
// sign-on key both keep the profile they named, and the page keeps its current one.
TEST(RegistryStore, AProfileThatCannotBeCopiedLeavesBothKeysOnTheOldProfile) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    OpenWindow(h);
    // Both profiles have AuthenProtocol 3, which suits single sign-on, so only the failed copy can
    // explain why the sign-on key does not move to "Fast".
    SetValues(kStation + "Office", {{"SSID", "Meridian-Corp"}, {"AuthenProtocol", "3"}});
    SetValues(kStation + "Fast", {{"SSID", "Meridian-Legacy"}, {"AuthenProtocol", "3"}});
    SetValues(kSsoWinlogonKey, {{"SSOInstall", "1"}, {"SSOEnable", "1"}});
    RunOnUi(h, [] {
      Page()->RefreshProfileListFromRegistry();
      Page()->ActivateProfileFromRegistry(Row("Office"));
    });
    ASSERT_EQ(TextValue(testsupport::kAdapterDriverKey, "CurProfile"), "Office");
    ASSERT_EQ(TextValue(kSsoWinlogonKey, "CurProfile"), "Office");
    // Added after the first activation, because a successful one clears the sign-on subkeys. If
    // the refused activation got as far as the sign-on state, this subkey would be gone.
    SetValues(std::string(kSsoWinlogonKey) + "\\Kept", {{"x", "1"}});

    // Starts as TRUE, so the FALSE expected below has to come from the activation.
    BOOL activated = TRUE;
    {
      // The refusal lasts as long as this object, so the braces limit it to the one activation and
      // it is over before the results are read.
      testsupport::RefusedRegistryWrites refused("DriverDesc");
      RunOnUi(h, [&activated] { activated = Page()->ActivateProfileFromRegistry(Row("Fast")); });
    }
    EXPECT_FALSE(activated);
    EXPECT_EQ(TextValue(testsupport::kAdapterDriverKey, "CurProfile"), "Office");
    // The two profiles have different SSIDs, so this also shows that no part of "Fast" stayed
    // behind in the driver key under the old name.
    EXPECT_EQ(TextValue(testsupport::kAdapterDriverKey, "SSID"), "Meridian-Corp");
    EXPECT_EQ(TextValue(kSsoWinlogonKey, "CurProfile"), "Office");
    EXPECT_EQ(TextValue(kSsoWinlogonKey, "ProfileName"), "Profile Name: Office");
    EXPECT_TRUE(TextValue((std::string(kSsoWinlogonKey) + "\\Kept").c_str(), "x").has_value())
        << "the sign-on state is left alone";
    EXPECT_EQ(std::string(Page()->m_strCurrentName), "Office");
    h.Stop();
  });
}

// A profile that does not suit single sign-on switches it off: the user is told while it was
// on, the sign-on profiles and the logon registration go, and no profile is named.
struct NotSuitingCase {
  const char* name;
  const char* ssoEnable;
  bool told;
};
void PrintTo(const NotSuitingCase& c, std::ostream* os) { *os << c.name; }

class RegistryStoreNotSuiting : public ::testing::TestWithParam<NotSuitingCase> {};

TEST_P(RegistryStoreNotSuiting, SwitchesSingleSignOnOff) {
  const NotSuitingCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    OpenWindow(h);
    // With authentication protocol 0 and LEAP off, this profile does not suit single sign-on,
    // although the component is installed in both cases.
    SetValues(kStation + "Cafe", {{"SSID", "Bramble Cafe"}, {"AuthenProtocol", "0"}, {"LeapEnabled", "0"}});
    SetValues(kSsoWinlogonKey, {{"SSOInstall", "1"}, {"SSOEnable", c.ssoEnable}, {"CurProfile", "Office"}});
    SetValues(std::string(kSsoWinlogonKey) + "\\Office", {{"x", "1"}});
    // The file name's ending is in capitals here and in small letters in the earlier test; the
    // registration must go in both.
    SetValues(kWinlogonKey, {{"GinaDLL", "QuessaGina.DLL"}});
    RunOnUi(h, [] { Page()->RefreshProfileListFromRegistry(); });

    // The message dialog is modal: the activation runs on until it is answered, so the work
    // outlives the call that posted it.
    const std::function<void()> activate = [] { Page()->ActivateProfileFromRegistry(Row("Cafe")); };
    const HWND before = GetForegroundWindow();
    RunOnUi(h, activate);
    const HWND box = GetForegroundWindow();
    // The activation counts as announced only if a new window came to the front and shows exactly
    // the expected text, so some other dialog would not pass for it.
    const bool told = box != nullptr && box != before && h.DlgItemText(box, IDC_MESSAGE_TEXT) == kSsoRemoved;
    EXPECT_EQ(told, c.told);
    // The box must be answered before the values are read, since the activation waits in it. When
    // single sign-on was already off there is no box to answer.
    if (told) h.Post(box, WM_COMMAND, IDOK, 0);

    EXPECT_EQ(TextValue(kSsoWinlogonKey, "SSOEnable"), "0");
    // An empty string is expected and not a missing value: the entry stays in the key but names no
    // profile.
    EXPECT_EQ(TextValue(kSsoWinlogonKey, "CurProfile"), "");
    EXPECT_EQ(TextValue(kSsoWinlogonKey, "ProfileName"), "Profile Name: ");
    EXPECT_FALSE(TextValue((std::string(kSsoWinlogonKey) + "\\Office").c_str(), "x").has_value());
    EXPECT_FALSE(TextValue(kWinlogonKey, "GinaDLL").has_value());
    // Switching single sign-on off does not stop the activation; the driver key must still move to
    // the new profile.
    EXPECT_EQ(TextValue(testsupport::kAdapterDriverKey, "CurProfile"), "Cafe");
    h.Stop();
  });
}

// Both cases end in the same registry state and differ only in the message, which is due when
// SSOEnable was "1" beforehand.
INSTANTIATE_TEST_SUITE_P(Cases, RegistryStoreNotSuiting,
                         ::testing::Values(NotSuitingCase{"WhileOn", "1", true},
                                           NotSuitingCase{"WhileOff", "0", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace profilepage_test
