// The editor's profile in the registry store: the same values under the driver key's
// "Profile\Station\<name>" as text, the SSID in clear and the secrets protected, and loaded back
// into the tabs.
#include <gtest/gtest.h>

#include <string>

#include "controller/CoreGlobals.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CPageSystemConfigDlg.h"
#include "profiles/CProfileEditorDlg.h"
#include "tests/profileeditor/EditorDriver.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/RunOnUi.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using namespace editor_test;

namespace {

// Reads one value of a saved profile and answers with text in every case, so a failed comparison
// tells what went wrong: "(no key)" when the profile's key cannot be opened, "(none)" when the
// value cannot be read, "(not text)" when it is not REG_SZ.
std::string RegistryText(const std::string& name, const char* value) {
  const std::string path = std::string(g_strDriverKeyPath) + "\\Profile\\Station\\" + name;
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "(no key)";
  char text[512] = {0};
  // One byte less than the zeroed buffer is offered, so the text stays terminated even if the
  // stored data has no terminator. Data over 511 bytes does not fit and reads as "(none)".
  DWORD size = sizeof text - 1;
  DWORD type = 0;
  const LSTATUS status = RegQueryValueExA(key, value, NULL, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return "(none)";
  return type == REG_SZ ? std::string(text) : "(not text)";
}

TEST(RegistryStore, TheProfileGoesUnderTheDriverKeyAndLoadsBack) {
  RunInFreshProcess([] {
    ProgramHarness h(Machine());
    h.Start();
    OpenNew(h);
    Type(h, General(), IDC_SYS_NAME, "Attic");
    SetComboText(h, General(), IDC_SYS_SSID, "Lindqvist-Home");
    Click(h, Editor()->m_pBtnSecurity);
    Command(h, Security(), IDM_AUTH_WPA2_PSK);
    Command(h, Security(), IDM_CIPHER_AES);
    Type(h, Security(), IDC_SEC_PSK, "amber-lantern-42");
    // The pages' controls are read into their members first, because the save works from members.
    // All of it runs on the UI thread, which owns the windows.
    testsupport::RunOnUi(h, [] {
      General()->UpdateData(TRUE);
      Security()->UpdateData(TRUE);
      Editor()->SaveProfileToRegistry();
    });
    EXPECT_EQ(RegistryText("Attic", "SSID"), "Lindqvist-Home");
    EXPECT_EQ(RegistryText("Attic", "AuthMode"), "7");
    EXPECT_EQ(RegistryText("Attic", "CipherMode"), "6");
    EXPECT_EQ(RegistryText("Attic", "UseSmartCard"), "(none)");
    const std::string psk = RegistryText("Attic", "WPAPSK");
    EXPECT_FALSE(psk.empty());
    EXPECT_EQ(psk.find("amber"), std::string::npos) << "the key is stored protected";

    // The members are reset so that what is checked below must come from the registry. The name is
    // set again before loading, as it tells which profile to load.
    testsupport::RunOnUi(h, [] {
      General()->SetDefaults();
      General()->ProfileName = "Attic";
      Security()->ResetMembers();
      Editor()->LoadProfileFromRegistry();
    });
    EXPECT_EQ(std::string(General()->Ssid), "Lindqvist-Home");
    // The tabs hold list positions, not stored codes: AuthMode 7 comes back as index 6 and
    // CipherMode 6 as index 3.
    EXPECT_EQ(Security()->AuthIndex, 6);
    EXPECT_EQ(Security()->CipherIndex, 3);
    EXPECT_EQ(std::string(Security()->Psk), "amber-lantern-42");
    h.Stop();
  });
}

}  // namespace
