// The Profile page over the registry profile store: the driver key's "Profile\Station"
// subkeys listed in their order, a row's details, and the activation that copies the
// profile into the driver key and keeps the single sign-on state in line.
#include <gtest/gtest.h>

#include <string>

#include "controller/CoreGlobals.h"
#include "controller/SingleSignOnCheck.h"
#include "profiles/CPageProfileDlg.h"
#include "tests/profilepage/ProfilePageDriver.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/RegistryValues.h"
#include "tests/support/RunOnUi.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using testsupport::RunOnUi;
using testsupport::TextValue;

namespace profilepage_test {
namespace {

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

const std::string kStation = std::string(testsupport::kAdapterDriverKey) + "\\Profile\\Station\\";

TEST(RegistryStore, ListsTheSubkeysAndActivationCopiesTheProfileIntoTheDriverKey) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    OpenWindow(h);
    SetValues(kStation + "Office", {{"SSID", "Meridian-Corp"}, {"NetworkType", "1"}, {"AuthMode", "6"},
                                    {"CipherMode", "6"}, {"AuthenProtocol", "3"}, {"Channel", "1"}});
    SetValues(kStation + "Cafe", {{"SSID", "Bramble Cafe"}, {"NetworkType", "1"}, {"AuthMode", "0"},
                                  {"CipherMode", "1"}});
    SetValues(kSsoWinlogonKey, {{"SSOInstall", "1"}, {"SSOEnable", "1"}});
    SetValues(std::string(kSsoWinlogonKey) + "\\Old", {{"x", "1"}});

    RunOnUi(h, [] { Page()->RefreshProfileListFromRegistry(); });
    ASSERT_EQ(Names().size(), 2u);
    const int office = Row("Office");
    RunOnUi(h, [office] { Page()->ShowProfileDetailsFromRegistry(office); });
    EXPECT_EQ(Details()[1], "Meridian-Corp");
    EXPECT_EQ(Details()[3], "WPA2 ");
    EXPECT_TRUE(Page()->Rows()[static_cast<std::size_t>(Row("Office"))].bSecured);
    EXPECT_FALSE(Page()->Rows()[static_cast<std::size_t>(Row("Cafe"))].bSecured);

    RunOnUi(h, [office] { Page()->ActivateProfileFromRegistry(office); });
    EXPECT_EQ(TextValue(testsupport::kAdapterDriverKey, "CurProfile"), "Office");
    EXPECT_EQ(TextValue(testsupport::kAdapterDriverKey, "WSC"), "0");
    EXPECT_EQ(TextValue(testsupport::kAdapterDriverKey, "SSID"), "Meridian-Corp") << "the values were copied";
    EXPECT_EQ(TextValue(testsupport::kAdapterDriverKey, "AuthenProtocol"), "3");
    // A PEAP profile suits single sign-on: it becomes the sign-on profile.
    EXPECT_EQ(TextValue(kSsoWinlogonKey, "CurProfile"), "Office");
    EXPECT_EQ(TextValue(kSsoWinlogonKey, "ProfileName"), "Profile Name: Office");
    EXPECT_EQ(TextValue(kSsoWinlogonKey, "SSOEnable"), "1");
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

}  // namespace
}  // namespace profilepage_test
