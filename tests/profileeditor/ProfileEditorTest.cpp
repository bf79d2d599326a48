// The profile editor in the running program: the order and texts of its checks on OK, the
// layout of the profile it saves, and a saved profile loaded back into the tabs.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "controller/CoreGlobals.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/CTabDialog.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CPageSystemConfigDlg.h"
#include "profiles/CProfileEditorDlg.h"
#include "profiles/store/ProfileKeyTable.h"
#include "tests/profileeditor/EditorDriver.h"
#include "tests/support/CaseName.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/RunOnUi.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using namespace editor_test;

namespace {

// A new profile with a name, an SSID and WPA2-PSK with its key, as the user enters it.
void EnterWpa2Psk(ProgramHarness& h, const std::string& ssid, const std::string& key) {
  // The SSID is entered while the General page is shown, then the Security tab is opened. The
  // authentication is chosen before the cipher and the key, since both belong to that choice. The
  // key is typed as given, so a case can pass one that is too short or malformed.
  SetComboText(h, General(), IDC_SYS_SSID, ssid);
  Click(h, Editor()->m_pBtnSecurity);
  Command(h, Security(), IDM_AUTH_WPA2_PSK);
  Command(h, Security(), IDM_CIPHER_AES);
  Type(h, Security(), IDC_SEC_PSK, key);
}

// One way to fill the editor wrongly and the answer expected from OK. The value of hintEdit
// selects how the message is looked up: 0 reads it from a message box, another value names the
// edit on the Security page whose hint must hold it, and then no box may appear.
struct CheckCase {
  const char* name;
  std::function<void(ProgramHarness&)> enter;
  std::string message;  // the box's text, or the hint beside the edit
  int hintEdit;         // 0: a box tells it
  int tabShown;         // the tab button that is selected afterwards
};

// gtest finds this overload by argument lookup and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class EditorChecks : public ::testing::TestWithParam<CheckCase> {};

// Each case starts from a new profile in its own process, breaks one or more entries and presses
// OK. The test then looks at four things: the message, the selected tab, the absence of a saved
// section and the drawer still being open.
TEST_P(EditorChecks, TheFirstFailingCheckTellsAndNothingIsSaved) {
  const CheckCase c = GetParam();
  RunInFreshProcess([&c] {
    ProgramHarness h(Machine());
    h.Start();
    OpenNew(h);
    // The proposed name is kept before the case runs, because a case may change or clear it. Both
    // this name and the one in the editor afterwards are checked for a section.
    const std::string name(General()->ProfileName);
    ASSERT_EQ(name, "PROF1");
    c.enter(h);
    // Cleared before OK, so that a 0 afterwards shows that OK did not report a save.
    g_nEditorResult = 0;
    PressOk(h, Editor());
    if (c.hintEdit == 0) {
      // The substitute text turns a missing box into a readable mismatch instead of an exception
      // from an empty optional.
      EXPECT_EQ(TakeMessage(h).value_or("(no box)"), c.message);
    } else {
      EXPECT_EQ(HintOf(Security(), c.hintEdit), c.message);
      EXPECT_EQ(TakeMessage(h), std::nullopt);
    }
    EXPECT_TRUE(General()->GetParent()->GetDlgItem(c.tabShown) != nullptr);
    EXPECT_TRUE(dynamic_cast<CShadeButtonST*>(General()->GetParent()->GetDlgItem(c.tabShown))->m_bSelected)
        << "the tab of the failed check is shown";
    EXPECT_FALSE(SectionExists(name)) << "nothing is saved";
    EXPECT_FALSE(SectionExists(std::string(General()->ProfileName)));
    EXPECT_EQ(g_nEditorResult, 0);
    EXPECT_TRUE(g_bLowerPaneOpen) << "the editor stays open with every entry";
    h.Stop();
  });
}

// Several cases leave more than one entry wrong to pin the order of the checks. A new profile has
// no SSID, so clearing the name shows that the name is checked before the SSID, and a threshold of
// 255 without an SSID shows that the thresholds come before it too.
const CheckCase kChecks[] = {
    {"EmptyNameComesBeforeEmptySsid", [](ProgramHarness& h) { Type(h, General(), IDC_SYS_NAME, ""); },
     "Please enter profile's name", 0, 1163},
    {"EmptySsid", [](ProgramHarness&) {}, "Please enter SSID", 0, 1163},
    {"FragmentThresholdBelow256",
     [](ProgramHarness& h) {
       // With the SSID filled in, the threshold of 255, one below the lowest allowed value, is
       // what the check stops at.
       SetComboText(h, General(), IDC_SYS_SSID, "Lindqvist-Home");
       Type(h, General(), IDC_SYS_FRAG, "255");
     },
     "The Fragment Threshold Range is 256 to 2346", 0, 1163},
    {"ThresholdsComeBeforeTheSsid", [](ProgramHarness& h) { Type(h, General(), IDC_SYS_FRAG, "255"); },
     "The Fragment Threshold Range is 256 to 2346", 0, 1163},
    {"ShortPreSharedKey", [](ProgramHarness& h) { EnterWpa2Psk(h, "Lindqvist-Home", "seven77"); },
     "Invalid WPA Pre-Shared key. WPA-PSK used field should use more than 8 characters.", IDC_SEC_PSK, 1129},
    {"SixtyFourCharactersThatAreNotHex",
     [](ProgramHarness& h) { EnterWpa2Psk(h, "Lindqvist-Home", std::string(63, 'a') + "g"); },
     "Invalid WPA Pre-Shared key. WPA-PSK use field should be 64 hex digits.", IDC_SEC_PSK, 1129},
    {"SharedKeyOfTheWrongLength",
     [](ProgramHarness& h) {
       // Eight hex digits, where a WEP key needs 10 or 26.
       SetComboText(h, General(), IDC_SYS_SSID, "Oak Street");
       Click(h, Editor()->m_pBtnSecurity);
       Command(h, Security(), IDM_AUTH_SHARED);
       Type(h, Security(), IDC_SEC_KEY1, "0a1b2c3d");
     },
     "Invalid WEP Key 1 length. WEP Key should be 10 or 26 hex digits", IDC_SEC_KEY1, 1129},
    {"LeapWithoutPassword",
     [](ProgramHarness& h) {
       // The identity holds text between its blanks, so the missing password is what makes the
       // pair incomplete.
       SetComboText(h, General(), IDC_SYS_SSID, "Corp");
       Click(h, Editor()->m_pBtnSecurity);
       Command(h, Security(), IDM_AUTH_LEAP);
       Type(h, Security(), IDC_SEC_LEAP_ID, "  bob  ");
     },
     "ID and Password required for LEAP!", 0, 1129},
    {"Wpa2WithoutIdentity",
     [](ProgramHarness& h) {
       // The 8021X tab is never opened here, yet OK still asks for the identity that WPA2 needs.
       SetComboText(h, General(), IDC_SYS_SSID, "Corp");
       Click(h, Editor()->m_pBtnSecurity);
       Command(h, Security(), IDM_AUTH_WPA2);
     },
     "Identity required in authentication setting!", 0, 1129},
};

INSTANTIATE_TEST_SUITE_P(Checks, EditorChecks, ::testing::ValuesIn(kChecks), testsupport::PrintedCaseName());

TEST(EditorSave, AWpa2PskProfileIsOneSectionInKeyOrderWithItsKeyProtected) {
  RunInFreshProcess([] {
    ProgramHarness h(Machine());
    h.Start();
    OpenNew(h);
    EnterWpa2Psk(h, "Lindqvist-Home", "amber-lantern-42");
    // Opposite to the failing cases: the 1 expected below must come from this OK, not from an
    // earlier value.
    g_nEditorResult = 0;
    PressOk(h, Editor());
    EXPECT_EQ(TakeMessage(h), std::nullopt);
    EXPECT_EQ(g_nEditorResult, 1);
    EXPECT_FALSE(g_bLowerPaneOpen) << "OK closes the drawer";

    // Blanked first, so the keys stand in the table's order; the store keeps the hex marker
    // right behind the SSID.
    std::vector<std::string> order;
    for (const char* key : ProfileKeyTable) {
      // Skipped at its own place in the table, since the line below adds it behind the SSID.
      // Without the skip the expected list would hold it twice.
      if (std::string(key) == "SSID_inHex") continue;
      order.push_back(key);
      if (std::string(key) == "SSID") order.push_back("SSID_inHex");
    }
    EXPECT_EQ(SectionKeys("PROF1"), order);
    // RawValue gives the text as it stands in the file: the 14 characters of the SSID become 28
    // hex digits, beginning with 4c for "L" and 69 for "i". Value, used below, gives the decoded
    // form.
    EXPECT_EQ(RawValue("PROF1", "SSID"), "4c696e6471766973742d486f6d65");
    EXPECT_EQ(RawValue("PROF1", "SSID_inHex"), "1");
    EXPECT_EQ(Value("PROF1", "SSID"), "Lindqvist-Home");
    // WPA2-PSK is stored as AuthMode 7 and AES as CipherMode 6. Apart from these and the key, the
    // values are what a new profile gets when the user leaves the other choices alone.
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"NetworkType", "1"}, {"AuthMode", "7"}, {"CipherMode", "6"}, {"PreambleType", "2"},
             {"PSMode", "0"}, {"TXPower", "0"}, {"RtsThresh", "2347"}, {"FragThresh", "2346"},
             {"UseRts", "0"}, {"LeapEnabled", "0"}, {"WEPKeyUse", "1"}, {"Use8021X", "0"},
             {"AuthenProtocol", "0"}, {"TunnelProtocol", "26"}, {"ProvisioningTunnel", "26"},
             {"PasswordMode", "1"}, {"ProvisionMode", "1"}, {"ClientCertLen", "0"},
             {"ActiveTime", ""}, {"WPAPSK", "amber-lantern-42"}}) {
      EXPECT_EQ(Value("PROF1", key), value) << key;
    }
    // The test for emptiness is needed, because an empty string would also pass the search for
    // "amber".
    const std::string stored = RawValue("PROF1", "WPAPSK");
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find("amber"), std::string::npos) << "the key is never stored in clear";
    h.Stop();
  });
}

}  // namespace
