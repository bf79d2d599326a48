// After the user connects to a WEP network and to a WPA2-PSK one through the program, no key
// stands in clear in any file of the machine root (its INI files, the registry database, the
// service's profile store), in any of the forms a key takes: its text, its hex digits in
// either case, and UTF-16. The profile holds the key protected, and it loads back.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "controller/CoreGlobals.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CProfileEditorDlg.h"
#include "profiles/store/ProfileIniStore.h"
#include "profiles/store/ProfileSecret.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/soak/SurveyPick.h"
#include "tests/support/CaseName.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/SecretScan.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;

namespace {

struct KeyCase {
  const char* name;
  const char* ssid;
  int keyEdit;        // the security tab's edit the user types the key into
  const char* typed;  // what the user types
  const char* profileKey;
  const char* clear;  // the key's bytes as text (a WEP key's hex digits decoded)
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

const KeyCase kKeys[] = {
    {"Wep", "OakHill-Library", IDC_SEC_KEY1, "4F616B48696C6C4C6962726172", "WEPKey1", "OakHillLibrar"},
    {"Wpa2Psk", "Lindqvist-Home", IDC_SEC_PSK, "amber-lantern-42", "WPAPSK", "amber-lantern-42"},
};

// The user picks the network on the Network page, presses Connect, types the key into the
// prefilled editor and saves.
void ConnectThroughTheEditor(ProgramHarness& h, const KeyCase& c) {
  soak::PickAndConnect(h, soak::SurveyRowWhere([&](const SurveyRow& r) { return std::string(r.Ssid) == c.ssid; }));
  CProfileEditorDlg* editor = soak::Main()->m_pProfileEditorPane;
  ASSERT_TRUE(IsWindowVisible(editor->GetSafeHwnd())) << "the prefilled editor is open";
  const HWND edit = editor->m_pSecurityTab->GetDlgItem(c.keyEdit)->GetSafeHwnd();
  h.Send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.typed));
  h.Post(editor->GetDlgItem(IDC_PANE_OK)->GetSafeHwnd(), BM_CLICK);
  h.Advance(4000);
}

class KeyAtRest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyAtRest, NoKeyStandsInClearInTheMachineRootAfterAConnect) {
  const KeyCase c = GetParam();
  testsupport::RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    applyconfig_test::ServiceWatch service;
    ConnectThroughTheEditor(h, c);
    ASSERT_EQ(service.ConnectedSsid(), c.ssid);

    const std::string stored = ReadProfileIniValue(g_strNetCfgInstanceId, kProfileFileProfiles, "PROF1",
                                                   c.profileKey).str();
    EXPECT_FALSE(stored.empty());
    EXPECT_NE(stored, c.typed) << "the key is stored protected";
    EXPECT_EQ(std::string(UnprotectProfileValue(stored.c_str()).str()), c.typed) << "and loads back";
    h.Stop();

    for (const testsupport::SecretFound& f : testsupport::FindSecrets(h.root(), {{c.name, c.clear}})) {
      ADD_FAILURE() << f.file << " holds the key in clear (" << f.form << ")";
    }
    const bool profileFileSearched =
        !testsupport::FindSecrets(h.root(), {{"the stored value", stored}}).empty();
    EXPECT_TRUE(profileFileSearched) << "the profile file is among the files searched";
  });
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyAtRest, ::testing::ValuesIn(kKeys), testsupport::PrintedCaseName());

}  // namespace
