// The single sign-on page in the running program: which controls it offers in which state,
// the registry values it writes (their exact byte forms) and switching single sign-on off.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "advanced/CPageSSODlg.h"
#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "mainwnd/BarCommandIds.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/CTabDialog.h"
#include "profiles/ApplyCurrentConfig.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/RefusedRegistryWrites.h"
#include "tests/support/RegistryValues.h"
#include "tests/support/Scenarios.h"
#include "tests/wps/WpsPageMachine.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

// Taken from the page's own constants, so the tests look under the same keys as the page does.
// Both are opened below HKEY_LOCAL_MACHINE.
constexpr const char* kWinlogon = CPageSSODlg::kWinlogonKey;
constexpr const char* kMaker = CPageSSODlg::kMakerKey;

// Profiles are subkeys of this key, named after the profile; it lies below the adapter's driver
// key.
std::string StationKey() { return std::string(testsupport::kAdapterDriverKey) + "\\Profile\\Station"; }

// Creates the key if needed and stores exactly the given bytes as REG_SZ. No terminator is added:
// callers append '\0' when the stored form should have one, because the tests compare raw bytes. A
// failed assertion leaves only this helper, not the calling test.
void SetValue(const std::string& path, const char* name, const std::string& bytes) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(bytes.data()),
                           static_cast<DWORD>(bytes.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// The flags are stored as text with a terminator. LeapEnabled "1" makes the page show LEAP
// whatever the protocol says; "0" with protocol "3" shows EAP-FAST; "0" with "0" keeps the profile
// out of the list.
void AddProfile(const std::string& name, const char* leap, const char* protocol, const char* ssid) {
  const std::string path = StationKey() + "\\" + name;
  SetValue(path, "LeapEnabled", std::string(leap) + '\0');
  SetValue(path, "AuthenProtocol", std::string(protocol) + '\0');
  SetValue(path, "SSID", std::string(ssid) + '\0');
}

// The raw bytes of a value; nothing when the key or value is missing.
std::optional<std::string> Raw(const std::string& path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  char data[512] = {};
  // In: the buffer's room. Out: the stored byte count, including any terminator or padding. A
  // value above 512 bytes makes the query fail and so reads as missing.
  DWORD size = sizeof data;
  DWORD type = 0;
  const LSTATUS rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return std::nullopt;
  // Built with the length, so zero bytes survive and "0" differs from "0" followed by zeros. An
  // existing empty value gives an empty string, not nullopt.
  return std::string(data, size);
}

// The fixed 128-byte form of some values: Padded("0") is the digit followed by 127 zero bytes.
// Longer text would be cut to 128.
std::string Padded(const std::string& text) {
  std::string out = text;
  out.resize(128, '\0');
  return out;
}

// Any failure to open counts as absent, not only a missing key.
bool KeyExists(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Marks the component installed but says nothing about it being enabled; tests that need the page
// to start switched on add "enabled" themselves.
nlohmann::json SsoMachine() {
  nlohmann::json scenario = testsupport::DefaultScenario();
  scenario["os"]["singleSignOn"] = {{"installed", true}};
  return scenario;
}

// Three profiles: two that suit single sign-on (listed sorted), one that does not.
void AddProfiles() {
  // Added out of alphabetical order so that the sorting shows. In the combo box Lab-Fast is row 0
  // and Office-Leap row 1, the indexes the tests choose by.
  AddProfile("Office-Leap", "1", "3", "Meridian-Legacy");
  AddProfile("Lab-Fast", "0", "3", "Meridian-Corp");
  AddProfile("Home-Psk", "0", "0", "Lindqvist-Home");
}

// Follows the program's live window pointers on each call, so it may be used only once the main
// dialog exists.
CPageSSODlg* Page() { return g_pHideDlg->m_pMainDlg->m_pSsoPage; }

// Starts the program and clicks the bar's single sign-on button. The harness must already exist,
// and registry values that the program should find have to be written before this call.
void OpenSsoPage(ProgramHarness& h) {
  h.Start();
  ASSERT_TRUE(h.Running());
  h.Post(GetDlgItem(g_pHideDlg->m_pMainDlg->m_pTabHost->GetSafeHwnd(), kIdSso), BM_CLICK);
  ASSERT_NE(Page(), nullptr);
  ASSERT_TRUE(Page()->IsWindowVisible());
}

bool Enabled(int id) { return Page()->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

// Messages to the page's controls go through the harness: the test's own thread keeps no
// message queue.
std::vector<std::string> ListedProfiles(ProgramHarness& h) {
  const HWND combo = Page()->GetDlgItem(IDC_SSO_PROFILE)->GetSafeHwnd();
  std::vector<std::string> out;
  // On failure CB_GETCOUNT answers CB_ERR, which is -1, so the loop does not run and the list
  // comes back empty.
  const LRESULT count = h.Send(combo, CB_GETCOUNT);
  for (LRESULT i = 0; i < count; ++i) {
    char text[256] = {};
    h.Send(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    out.emplace_back(text);
  }
  return out;
}

TEST(SsoPage, StartsSwitchedOffWithAMissingSwitchAndOffersNothingButTheBox) {
  // The program keeps its state in globals such as g_pHideDlg and g_bProfileApplied, so each test
  // body runs in a process of its own.
  RunInFreshProcess([] {
    ProgramHarness h(SsoMachine());
    AddProfiles();
    OpenSsoPage(h);
    EXPECT_EQ(Raw(kMaker, "SSOEnable"), Padded("0")) << "a missing switch is created off";
    // Home-Psk is missing because it uses neither LEAP nor EAP-FAST.
    EXPECT_EQ(ListedProfiles(h), (std::vector<std::string>{"Lab-Fast", "Office-Leap"}));
    EXPECT_TRUE(Enabled(IDC_SSO_ENABLE));
    for (int id : {IDC_SSO_SOURCE_WINLOGON, IDC_SSO_SOURCE_PROFILE, IDC_SSO_SOURCE_PROMPT, IDC_SSO_PROFILE,
                   IDC_SSO_APPLY}) {
      EXPECT_FALSE(Enabled(id)) << id;
    }

    // Switched on: the choices, and Apply with the chosen profile's facts.
    wps_test::Click(h, Page(), IDC_SSO_ENABLE);
    for (int id : {IDC_SSO_SOURCE_WINLOGON, IDC_SSO_SOURCE_PROFILE, IDC_SSO_SOURCE_PROMPT, IDC_SSO_PROFILE,
                   IDC_SSO_APPLY}) {
      EXPECT_TRUE(Enabled(id)) << id;
    }
    // This test stores no profile name itself, and row 0 is the one shown after switching on.
    EXPECT_EQ(h.DlgItemText(Page()->GetSafeHwnd(), IDC_SSO_INFO_NAME), "Lab-Fast");
    EXPECT_EQ(h.DlgItemText(Page()->GetSafeHwnd(), IDC_SSO_INFO_AUTH), "EAP-FAST");
    wps_test::ChooseComboItem(h, Page(), IDC_SSO_PROFILE, 1);
    EXPECT_EQ(h.DlgItemText(Page()->GetSafeHwnd(), IDC_SSO_INFO_NAME), "Office-Leap");
    EXPECT_EQ(h.DlgItemText(Page()->GetSafeHwnd(), IDC_SSO_INFO_AUTH), "LEAP") << "LEAP wins over EAP-FAST";
    EXPECT_EQ(h.DlgItemText(Page()->GetSafeHwnd(), IDC_SSO_INFO_SSID), "Meridian-Legacy");
    h.Stop();
  });
}

TEST(SsoPage, ApplyWritesTheLogonValuesInTheirFormsAndCopiesTheProfile) {
  RunInFreshProcess([] {
    ProgramHarness h(SsoMachine());
    AddProfiles();
    // Another logon DLL is registered first, so that switching off later has something to bring
    // back.
    SetValue(kWinlogon, "GinaDLL", std::string("OtherGina.dll") + '\0');
    OpenSsoPage(h);
    wps_test::Click(h, Page(), IDC_SSO_ENABLE);
    wps_test::ChooseComboItem(h, Page(), IDC_SSO_PROFILE, 1);
    wps_test::Click(h, Page(), IDC_SSO_SOURCE_PROMPT);
    // The chosen source is stored by the click itself; Apply has not been pressed yet.
    EXPECT_EQ(Raw(kMaker, "SavedPassword"), Padded("2"));
    // A planted subkey, there only to show that Apply clears what lies below the maker key.
    SetValue(std::string(kMaker) + "\\Left", "x", "1");
    wps_test::Click(h, Page(), IDC_SSO_APPLY);

    const std::string driverKey = testsupport::kAdapterDriverKey;
    // The forms differ from value to value: the DLL name and the switch are padded to 128 bytes,
    // while the names and paths below end with their last character. Comparing raw bytes is what
    // tells these apart.
    EXPECT_EQ(Raw(kWinlogon, "GinaDLL"), Padded("QuessaGina.DLL"));
    EXPECT_EQ(Raw(kMaker, "SSOEnable"), Padded("1"));
    EXPECT_FALSE(KeyExists(std::string(kMaker) + "\\Left")) << "the maker key's subkeys go";
    EXPECT_EQ(Raw(kMaker, "CurProfile"), "Office-Leap") << "its own length, no terminator";
    EXPECT_EQ(Raw(kMaker, "DeviceRegistryPath"), std::string(g_strDriverKeyPath));
    EXPECT_EQ(Raw(kMaker, "SSOProfilePath"), std::string(g_strDriverKeyPath) + "\\Profile\\Station\\Office-Leap");
    EXPECT_EQ(Raw(kMaker, "ProfileName"), "Profile Name: Office-Leap");
    // The card name is built from the driver key's own description, so the expectation follows
    // whatever adapter the scenario has. It is asserted present before being dereferenced.
    const std::optional<std::string> description = testsupport::TextValue(driverKey.c_str(), "DriverDesc");
    ASSERT_TRUE(description.has_value());
    EXPECT_EQ(Raw(kMaker, "CardName"), "Card Name: " + *description);
    // CurProfile is written without a terminator, whereas the values copied from the profile keep
    // the one AddProfile gave them.
    EXPECT_EQ(Raw(driverKey, "CurProfile"), "Office-Leap");
    EXPECT_EQ(Raw(driverKey, "SSID"), std::string("Meridian-Legacy") + '\0') << "the profile's values are copied";
    EXPECT_EQ(Raw(driverKey, "LeapEnabled"), std::string("1") + '\0');
    EXPECT_TRUE(g_bProfileApplied);

    // Switching off: the single byte "0", an empty current profile, and the logon DLL that
    // was registered before is back.
    SetValue(std::string(kMaker) + "\\One", "x", "1");
    // Several siblings, one with a child of its own: a deletion that skips entries while
    // enumerating, or that cannot remove a key with subkeys, would leave one of them behind.
    SetValue(std::string(kMaker) + "\\Two\\Deeper", "x", "1");
    SetValue(std::string(kMaker) + "\\Three", "x", "1");
    // The box is a toggle, so this second click switches single sign-on off.
    wps_test::Click(h, Page(), IDC_SSO_ENABLE);
    EXPECT_EQ(Raw(kMaker, "SSOEnable"), "0");
    EXPECT_EQ(Raw(kMaker, "CurProfile"), "");
    for (const char* sub : {"One", "Two", "Three"}) EXPECT_FALSE(KeyExists(std::string(kMaker) + "\\" + sub)) << sub;
    EXPECT_EQ(Raw(kWinlogon, "GinaDLL"), std::string("OtherGina.dll") + '\0') << "as it was stored";
    EXPECT_FALSE(Enabled(IDC_SSO_APPLY)) << "no Apply while switched off";
    h.Stop();
  });
}

TEST(SsoPage, SwitchingOffWithoutAnEarlierLogonDllRemovesOurs) {
  RunInFreshProcess([] {
    nlohmann::json scenario = SsoMachine();
    // The page starts switched on, so the one click further down switches it off.
    scenario["os"]["singleSignOn"]["enabled"] = true;
    ProgramHarness h(scenario);
    AddProfiles();
    // Our DLL is already registered and no Apply happens in this run, so there is no earlier DLL
    // to return to.
    SetValue(kWinlogon, "GinaDLL", Padded("QuessaGina.DLL"));
    OpenSsoPage(h);
    EXPECT_TRUE(Enabled(IDC_SSO_PROFILE));
    wps_test::Click(h, Page(), IDC_SSO_ENABLE);
    // nullopt means that the value itself is gone; an emptied value would read as "".
    EXPECT_EQ(Raw(kWinlogon, "GinaDLL"), std::nullopt);
    EXPECT_EQ(Raw(kWinlogon, "Shell"), std::string("explorer.exe") + '\0') << "the other Winlogon values stay";
    h.Stop();
  });
}

// The stored profile is found as the combo box finds a text: the first row after row 0
// (wrapping round) that begins with it, in any case, as registry key names are.
struct StoredProfileCase {
  const char* name;
  // Written without a terminator, the same form in which Apply stores the name.
  const char* stored;
  const char* selected;  // "" for none
};
void PrintTo(const StoredProfileCase& c, std::ostream* os) { *os << c.name; }

class SsoStoredProfile : public ::testing::TestWithParam<StoredProfileCase> {};

TEST_P(SsoStoredProfile, IsSelectedByTheComboBoxsSearch) {
  const StoredProfileCase c = GetParam();
  RunInFreshProcess([c] {
    nlohmann::json scenario = SsoMachine();
    scenario["os"]["singleSignOn"]["enabled"] = true;
    ProgramHarness h(scenario);
    AddProfiles();
    SetValue(kMaker, "CurProfile", c.stored);
    // "7" is none of the sources offered, and the page must fall back to 2, the number that
    // choosing the prompt stores.
    SetValue(kMaker, "SavedPassword", Padded("7"));
    OpenSsoPage(h);
    const LRESULT selection = h.Send(Page()->GetDlgItem(IDC_SSO_PROFILE)->GetSafeHwnd(), CB_GETCURSEL);
    const std::vector<std::string> rows = ListedProfiles(h);
    // Without a selection the combo box answers CB_ERR, a negative number that must not be used as
    // an index.
    EXPECT_EQ(selection >= 0 ? rows[static_cast<std::size_t>(selection)] : "", c.selected);
    EXPECT_EQ(h.DlgItemText(Page()->GetSafeHwnd(), IDC_SSO_INFO_NAME), c.selected);
    // Apply depends on a selected profile as well as on the switch, which is on in all these
    // cases.
    EXPECT_EQ(Enabled(IDC_SSO_APPLY), std::string(c.selected) != "");
    EXPECT_EQ(Page()->m_nCredentialSource, 2) << "any other text is the prompt";
    h.Stop();
  });
}

// Traced for "lab": the search begins at row 1, Office-Leap does not match, it wraps to row 0 and
// finds Lab-Fast regardless of case. "Office-Leap-2" is longer than the row it resembles, so no
// row begins with it and nothing is selected.
INSTANTIATE_TEST_SUITE_P(
    Cases, SsoStoredProfile,
    ::testing::Values(StoredProfileCase{"TheWholeName", "Office-Leap", "Office-Leap"},
                      StoredProfileCase{"AnotherCase", "oFFICE-lEAP", "Office-Leap"},
                      StoredProfileCase{"TheBeginningOfAName", "lab", "Lab-Fast"},
                      StoredProfileCase{"NoRowBeginsWithIt", "Office-Leap-2", ""},
                      // Searching starts after row 0: the empty name finds row 1 first.
                      StoredProfileCase{"Empty", "", "Office-Leap"}),
    [](const auto& info) { return std::string(info.param.name); });

// Switching off empties the stored name; when the page is shown again and switched on, a
// profile is selected and Apply is offered.
TEST(SsoPage, SwitchedOffAndOnAgainTheProfileIsSelectedAndApplyOffered) {
  RunInFreshProcess([] {
    ProgramHarness h(SsoMachine());
    AddProfiles();
    OpenSsoPage(h);
    wps_test::Click(h, Page(), IDC_SSO_ENABLE);
    wps_test::ChooseComboItem(h, Page(), IDC_SSO_PROFILE, 1);
    wps_test::Click(h, Page(), IDC_SSO_APPLY);
    wps_test::Click(h, Page(), IDC_SSO_ENABLE);
    // The rest of the test rests on an empty stored name, so it stops here if the name is still
    // there.
    ASSERT_EQ(Raw(kMaker, "CurProfile"), "");
    const HWND bar = g_pHideDlg->m_pMainDlg->m_pTabHost->GetSafeHwnd();
    // Going to the status page and back shows the single sign-on page anew with the emptied name
    // in the registry.
    h.Post(GetDlgItem(bar, kIdStatus), BM_CLICK);
    h.Post(GetDlgItem(bar, kIdSso), BM_CLICK);
    ASSERT_TRUE(Page()->IsWindowVisible());
    wps_test::Click(h, Page(), IDC_SSO_ENABLE);
    // Every row begins with an empty text, and a search starting after row 0 meets row 1 first,
    // which is Office-Leap.
    EXPECT_EQ(h.DlgItemText(Page()->GetSafeHwnd(), IDC_SSO_INFO_NAME), "Office-Leap");
    EXPECT_TRUE(Enabled(IDC_SSO_APPLY));
    h.Stop();
  });
}

// The logon DLL registered before ours comes back as it was stored, type and bytes.
struct EarlierGinaCase {
  const char* name;
  DWORD type;
  // A std::string rather than a plain pointer, because trailing zero bytes are part of what must
  // come back.
  std::string bytes;
};
void PrintTo(const EarlierGinaCase& c, std::ostream* os) { *os << c.name; }

class SsoEarlierGina : public ::testing::TestWithParam<EarlierGinaCase> {};

TEST_P(SsoEarlierGina, ComesBackUnchangedWhenSwitchedOff) {
  const EarlierGinaCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(SsoMachine());
    AddProfiles();
    // Written directly instead of through SetValue, which stores REG_SZ only; here the type
    // belongs to the case.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kWinlogon, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "GinaDLL", 0, c.type, reinterpret_cast<const BYTE*>(c.bytes.data()),
                             static_cast<DWORD>(c.bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
    OpenSsoPage(h);
    wps_test::Click(h, Page(), IDC_SSO_ENABLE);
    wps_test::Click(h, Page(), IDC_SSO_APPLY);
    // Confirms that our DLL really replaced the earlier one; otherwise the comparison after
    // switching off would hold without anything having been restored.
    ASSERT_EQ(Raw(kWinlogon, "GinaDLL"), Padded("QuessaGina.DLL"));
    wps_test::Click(h, Page(), IDC_SSO_ENABLE);
    EXPECT_EQ(Raw(kWinlogon, "GinaDLL"), c.bytes);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kWinlogon, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0;
    // With no data buffer the query reports the type alone, which Raw does not return.
    EXPECT_EQ(RegQueryValueExA(key, "GinaDLL", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, c.type);
    h.Stop();
  });
}

// Restoring as plain text would fail these cases: the padding would shrink to one terminator, and
// the expandable path would lose its type or have its variable replaced.
INSTANTIATE_TEST_SUITE_P(
    Cases, SsoEarlierGina,
    ::testing::Values(EarlierGinaCase{"WithItsTerminator", REG_SZ, std::string("OtherGina.dll") + '\0'},
                      EarlierGinaCase{"PaddedWithZeros", REG_SZ, Padded("OtherGina.dll")},
                      EarlierGinaCase{"AnExpandableText", REG_EXPAND_SZ,
                                      std::string("%SystemRoot%\\system32\\OtherGina.dll") + '\0'}),
    [](const auto& info) { return std::string(info.param.name); });

// A profile that cannot be copied into the driver key is not made the sign-on profile either:
// both keys keep naming the profile the driver key holds.
TEST(SsoPage, AProfileThatCannotBeCopiedLeavesBothKeysOnTheOldProfile) {
  RunInFreshProcess([] {
    ProgramHarness h(SsoMachine());
    AddProfiles();
    OpenSsoPage(h);
    wps_test::Click(h, Page(), IDC_SSO_ENABLE);
    wps_test::ChooseComboItem(h, Page(), IDC_SSO_PROFILE, 0);
    wps_test::Click(h, Page(), IDC_SSO_APPLY);
    const std::string driverKey = testsupport::kAdapterDriverKey;
    // Both keys must name Lab-Fast before the refused Apply, or the later checks could not show
    // that the old profile was kept.
    ASSERT_EQ(Raw(driverKey, "CurProfile"), "Lab-Fast");
    ASSERT_EQ(Raw(kMaker, "CurProfile"), "Lab-Fast");
    // The successful Apply above set this flag; clearing it makes visible whether the refused one
    // sets it again.
    g_bProfileApplied = FALSE;

    wps_test::ChooseComboItem(h, Page(), IDC_SSO_PROFILE, 1);
    {
      // Lives only for this one click. The end of the block lifts the refusal, which the second
      // Apply below needs.
      testsupport::RefusedRegistryWrites refused("DriverDesc");
      wps_test::Click(h, Page(), IDC_SSO_APPLY);
    }
    EXPECT_EQ(Raw(driverKey, "CurProfile"), "Lab-Fast");
    // The name alone would not reveal a half-finished copy; the SSID shows that the old profile's
    // values are in place too.
    EXPECT_EQ(Raw(driverKey, "SSID"), std::string("Meridian-Corp") + '\0') << "the old profile's values";
    EXPECT_EQ(Raw(kMaker, "CurProfile"), "Lab-Fast");
    EXPECT_EQ(Raw(kMaker, "ProfileName"), "Profile Name: Lab-Fast");
    EXPECT_FALSE(g_bProfileApplied);

    // Once the driver key takes writes again, the same Apply lands in both.
    wps_test::Click(h, Page(), IDC_SSO_APPLY);
    // The combo box was not touched after the refusal, so Office-Leap is still the chosen row.
    EXPECT_EQ(Raw(driverKey, "CurProfile"), "Office-Leap");
    EXPECT_EQ(Raw(kMaker, "CurProfile"), "Office-Leap");
    h.Stop();
  });
}

TEST(SsoPage, AnUninstalledComponentLeavesTheSwitchesAlone) {
  RunInFreshProcess([] {
    ProgramHarness h(SsoMachine());
    AddProfiles();
    // Overrides the installed mark from SsoMachine before the program starts.
    SetValue(kMaker, "SSOInstall", std::string("0") + '\0');
    h.Start();
    ASSERT_TRUE(h.Running());
    // In the first test a missing switch is created as a padded "0"; without the component it has
    // to stay missing.
    EXPECT_EQ(Raw(kMaker, "SSOEnable"), std::nullopt);
    h.Stop();
  });
}

}  // namespace
