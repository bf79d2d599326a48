// A profile saved by the editor is stored with the codes its choices stand for, and loads back
// into the tabs with every value: each case enters a profile as the user would, checks what
// the file holds, opens another profile in between, then edits the saved one again.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "controller/CoreGlobals.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "profiles/CPageClientCertificationDlg.h"
#include "profiles/CPageEAPFastDlg.h"
#include "profiles/CPageNamePasswordDlg.h"
#include "profiles/CPageServerCertificationDlg.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CPageSystemConfigDlg.h"
#include "profiles/CProfileEditorDlg.h"
#include "profiles/store/ProfileIniStore.h"
#include "tests/profileeditor/EditorDriver.h"
#include "tests/support/CaseName.h"
#include "tests/support/FreshProcess.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using namespace editor_test;

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

// Fills the two entries each case here gives a profile. The tests look the profile up again by
// this name, so the cases must use the name their test expects: "Trip" for RoundTrip and "Kind"
// for UnchangedEdit.
void Name(ProgramHarness& h, const std::string& name, const std::string& ssid) {
  Type(h, General(), IDC_SYS_NAME, name);
  SetComboText(h, General(), IDC_SYS_SSID, ssid);
}

void ToSecurity(ProgramHarness& h) { Click(h, Editor()->m_pBtnSecurity); }

// One profile in three views: enter makes the choices, stored lists the codes those choices must
// become in the file, and loaded checks the members of the tabs once the profile is opened again.
// Keys left out of stored are not compared.
struct TripCase {
  const char* name;
  std::function<void(ProgramHarness&)> enter;
  Values stored;  // values as the store reads them, secrets in clear
  std::function<void(ProgramHarness&)> loaded;
};

void PrintTo(const TripCase& c, std::ostream* os) { *os << c.name; }

class RoundTrip : public ::testing::TestWithParam<TripCase> {};

// The stored values are compared twice, after the first save and after a second one made from the
// loaded tabs. A value that loads wrongly but is not looked at by the case's loaded function would
// still show up in the second comparison if it is listed in stored.
TEST_P(RoundTrip, TheSavedProfileLoadsBackIntoTheTabs) {
  const TripCase c = GetParam();
  RunInFreshProcess([&c] {
    ProgramHarness h(Machine());
    h.Start();
    OpenNew(h);
    c.enter(h);
    PressOk(h, Editor());
    ASSERT_EQ(TakeMessage(h), std::nullopt);
    // Fatal, as the rest of the test needs a saved "Trip" section to read and edit.
    ASSERT_EQ(g_nEditorResult, 1);
    for (const auto& [key, value] : c.stored) EXPECT_EQ(Value("Trip", key), value) << key;
    EXPECT_EQ(RawValue("Trip", "ActiveTime"), "");

    // Another profile in the editor first: nothing of it may show in the edited one.
    OpenNew(h);
    // This profile differs in name, SSID, authentication and key, so anything left behind in the
    // pages can be told from the values of "Trip".
    Name(h, "Other", "Bramble Cafe");
    ToSecurity(h);
    Command(h, Security(), IDM_AUTH_WPA_PSK);
    Type(h, Security(), IDC_SEC_PSK, "other-secret-key");
    Click(h, Editor()->m_pBtn8021X);
    PressOk(h, Editor());
    ASSERT_EQ(TakeMessage(h), std::nullopt);

    OpenEdit(h, "Trip");
    EXPECT_EQ(std::string(General()->ProfileName), "Trip");
    c.loaded(h);

    // Saved again untouched, the profile holds the same values.
    PressOk(h, Editor());
    ASSERT_EQ(TakeMessage(h), std::nullopt);
    for (const auto& [key, value] : c.stored) EXPECT_EQ(Value("Trip", key), value) << "again: " << key;
    h.Stop();
  });
}

// The tabs keep list positions while the file keeps codes, and the two often differ, so each case
// spells out both sides.
const TripCase kTrips[] = {
    {"SharedWepWithAsciiTransmitKey",
     [](ProgramHarness& h) {
       Name(h, "Trip", "Oak Street");
       // Item 1 of the power-save list is stored as PSMode 2 and must come back as 1.
       Choose(h, General(), IDC_SYS_POWER_SAVE, 1);
       Type(h, General(), IDC_SYS_RTS, "1000");
       Type(h, General(), IDC_SYS_FRAG, "1500");
       ToSecurity(h);
       Command(h, Security(), IDM_AUTH_SHARED);
       // Key 2 becomes the transmit key, stored as WEPKeyUse 2 and loaded as the zero-based
       // DefaultKeyIndex 1.
       Click(h, Security(), IDC_SEC_KEY2_USE);
       // The format commands come in pairs for each key, hex before ASCII, so the ASCII command of
       // key n is IDM_KEY1_HEX + 2(n - 1) + 1: for key 2 that is + 3.
       Command(h, Security(), IDM_KEY1_HEX + 3);  // key 2 in ASCII
       // The key edits have consecutive ids, so + 1 is key 2. Its 13 characters are an accepted
       // ASCII length and are stored as 26 hex digits, beginning with 54 for "T".
       Type(h, Security(), IDC_SEC_KEY1 + 1, "Thirteen-Char");
     },
     {{"SSID", "Oak Street"}, {"NetworkType", "1"}, {"AuthMode", "1"}, {"CipherMode", "0"}, {"PSMode", "2"},
      {"RtsThresh", "1000"}, {"FragThresh", "1500"}, {"WEPKeyUse", "2"}, {"WEPKey2Type", "1"},
      {"WEPKey2", "546869727465656e2d43686172"}, {"WEPKey1", ""}, {"WPAPSK", ""}},
     [](ProgramHarness& h) {
       const CPageSystemConfigDlg& g = *General();
       const CPageAuthEncryDlg& s = *Security();
       EXPECT_EQ(std::string(g.Ssid), "Oak Street");
       EXPECT_EQ(g.NetworkType, 1);
       EXPECT_EQ(g.PowerSave, 1) << "a stored PSMode 2 is PSM";
       EXPECT_EQ(g.RtsThreshold, 1000) << "thresholds come from the edited profile";
       EXPECT_EQ(g.FragThreshold, 1500);
       EXPECT_EQ(s.AuthIndex, 1);
       // CipherMode 0 in the file is position 1 here; the Wpa2 cases have 6 in the file and
       // position 3.
       EXPECT_EQ(s.CipherIndex, 1);
       EXPECT_EQ(s.DefaultKeyIndex, 1);
       EXPECT_EQ(s.KeyFormat[1], 1);
       EXPECT_EQ(std::string(s.KeyText[1]), "Thirteen-Char");
       EXPECT_TRUE(s.Psk.IsEmpty()) << "the other profile's key stays with it";
       const HWND ssid = General()->m_comboSsid.GetSafeHwnd();
       EXPECT_EQ(h.Send(ssid, CB_GETCURSEL), h.Send(ssid, CB_GETCOUNT) - 1)
           << "an SSID out of range is an extra last item";
     }},
    {"AdhocWpa2PskWithLongPreambleAndChannel",
     [](ProgramHarness& h) {
       Name(h, "Trip", "Campfire");
       // Item 1 is the ad hoc type, stored as NetworkType 0. The preamble list is turned round in
       // the same way: item 1 is stored as PreambleType 0.
       Choose(h, General(), IDC_SYS_NETWORK_TYPE, 1);
       Choose(h, General(), IDC_SYS_PREAMBLE, 1);
       // List positions count from 0, so item 10 is channel 11.
       Choose(h, General(), IDC_SYS_CHANNEL, 10);
       ToSecurity(h);
       Command(h, Security(), IDM_AUTH_WPA2_PSK);
       // 64 hex digits, the other accepted form of the key besides a passphrase. No cipher is
       // chosen in this case, yet CipherMode 6 is expected in the file.
       Type(h, Security(), IDC_SEC_PSK, "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
     },
     {{"NetworkType", "0"}, {"PreambleType", "0"}, {"Channel", "11"}, {"AuthMode", "7"}, {"CipherMode", "6"},
      {"WPAPSK", "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"}},
     [](ProgramHarness& h) {
       const CPageSystemConfigDlg& g = *General();
       const CPageAuthEncryDlg& s = *Security();
       EXPECT_EQ(g.NetworkType, 0);
       EXPECT_EQ(g.Preamble, 1);
       EXPECT_EQ(h.Send(General()->m_comboChannel.GetSafeHwnd(), CB_GETCURSEL), 10);
       EXPECT_EQ(std::string(g.Channel), "11");
       // The Security page keeps its own copy of the network type, which must agree with the
       // General page after loading.
       EXPECT_EQ(s.Infrastructure, 0);
       EXPECT_EQ(s.AuthIndex, 6);
       EXPECT_EQ(s.CipherIndex, 3);
       EXPECT_EQ(s.Psk.GetLength(), 64);
     }},
    {"LeapWithWpa2Aes",
     [](ProgramHarness& h) {
       Name(h, "Trip", "Corp");
       ToSecurity(h);
       Command(h, Security(), IDM_AUTH_LEAP);
       // The blanks around the identity are dropped on the way to the file, which holds "bob".
       Type(h, Security(), IDC_SEC_LEAP_ID, " bob ");
       Type(h, Security(), IDC_SEC_LEAP_PASSWORD, "leap-pw");
       Type(h, Security(), IDC_SEC_LEAP_DOMAIN, "CORP");
       // The LEAP cipher has a code of its own, LeapEncryType 2, and also sets the general pair
       // AuthMode 6 and CipherMode 6.
       Click(h, Security(), IDC_SEC_LEAP_AES);
     },
     {{"AuthMode", "6"}, {"CipherMode", "6"}, {"LeapEnabled", "1"}, {"LeapEncryType", "2"}, {"Use8021X", "0"},
      {"LeapUserName", "bob"}, {"LeapPassword", "leap-pw"}, {"LeapDomainName", "CORP"}},
     [](ProgramHarness&) {
       const CPageAuthEncryDlg& s = *Security();
       // AuthMode 6 alone does not settle the position: with LeapEnabled 1 it loads as 2, while
       // the Wpa2WithPeap case loads the same code as 5.
       EXPECT_EQ(s.AuthIndex, 2);
       EXPECT_EQ(s.LeapView, 1);
       EXPECT_EQ(s.LeapCipher, 2);
       EXPECT_EQ(std::string(s.LeapIdentity), "bob");
       EXPECT_EQ(std::string(s.LeapPassword), "leap-pw");
       EXPECT_EQ(std::string(s.LeapDomain), "CORP");
     }},
    {"Wpa2WithPeap",
     [](ProgramHarness& h) {
       Name(h, "Trip", "Corp");
       ToSecurity(h);
       Command(h, Security(), IDM_AUTH_WPA2);
       Command(h, Security(), IDM_CIPHER_AES);
       Click(h, Editor()->m_pBtn8021X);
       // A single click turns session resumption off, so the file must hold 0 and the tab must
       // show 0 again.
       Click(h, Eap(), IDC_EAP_SESSION);
       // The method is left as it stands in a new profile, which is PEAP: AuthenProtocol 0 with
       // the inner EAP type 26.
       CWnd* page = Eap()->m_pNamePage;
       Type(h, page, IDC_NAME_IDENTITY, "alice");
       Type(h, page, IDC_NAME_DOMAIN, "corp");
       Type(h, page, IDC_NAME_TUNNEL_ID, "alice@corp");
       Type(h, page, IDC_NAME_TUNNEL_PASSWORD, "tunnel-pw");
     },
     {{"AuthMode", "6"}, {"CipherMode", "6"}, {"Use8021X", "1"}, {"AuthenProtocol", "0"}, {"TunnelProtocol", "26"},
      {"ID", "alice"}, {"DomainName", "corp"}, {"TunnelID", "alice@corp"}, {"TunnelPassword", "tunnel-pw"},
      {"SessionResumption", "0"}, {"PasswordMode", "1"}, {"WPAPSK", ""}},
     [](ProgramHarness&) {
       const CPage8021XDlg& x = *Eap();
       EXPECT_EQ(Security()->AuthIndex, 5);
       EXPECT_EQ(Security()->Use8021X, 1);
       EXPECT_EQ(x.Method, 0);
       // Position 0 of the inner methods stands for the stored TunnelProtocol 26.
       EXPECT_EQ(x.TunnelMethod, 0);
       EXPECT_EQ(x.SessionResumption, 0);
       EXPECT_EQ(std::string(x.m_pNamePage->Identity), "alice");
       EXPECT_EQ(std::string(x.m_pNamePage->DomainName), "corp");
       EXPECT_EQ(std::string(x.m_pNamePage->TunnelId), "alice@corp");
       EXPECT_EQ(std::string(x.m_pNamePage->TunnelPassword), "tunnel-pw");
       // Loading must also enable the 8021X tab's button, as the user could not reach the
       // credentials otherwise.
       EXPECT_TRUE(Editor()->m_pBtn8021X->IsWindowEnabled());
     }},
};

INSTANTIATE_TEST_SUITE_P(Profiles, RoundTrip, ::testing::ValuesIn(kTrips), testsupport::PrintedCaseName());

// A stored profile of each kind, edited from the Profile page and saved with OK and no change,
// keeps every value of its section; only "ActiveTime" goes, as every save blanks it.
struct KindCase {
  // Only the name and the entering step are needed, because the expected values are read from the
  // file itself before the edit.
  const char* name;
  std::function<void(ProgramHarness&)> enter;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class UnchangedEdit : public ::testing::TestWithParam<KindCase> {};

// The section as the store reads it, secrets in clear (their protected form differs on each
// save), without "ActiveTime".
Values StoredSection(const std::string& section) {
  // The keys come from the section's lines in file order, and each value is read again through
  // Value to get its clear form. The result is a list, so comparing two of them also compares the
  // order and number of the keys.
  Values values;
  for (const auto& [key, raw] : SectionLines(section)) {
    if (key != "ActiveTime") values.emplace_back(key, Value(section, key));
  }
  return values;
}

// Saves a profile, notes its section, opens it for editing and presses OK at once. Any value that
// the tabs cannot load and write back unchanged makes the two sections differ, or makes a check on
// OK refuse the profile.
TEST_P(UnchangedEdit, OkWithoutAChangeKeepsTheSection) {
  const KindCase c = GetParam();
  RunInFreshProcess([&c] {
    ProgramHarness h(Machine());
    h.Start();
    h.Advance(6000);
    OpenNew(h);
    c.enter(h);
    PressOk(h, Editor());
    ASSERT_EQ(TakeMessage(h), std::nullopt);
    ASSERT_EQ(g_nEditorResult, 1);
    // Gives the section an activation time, as a profile that has been in use would have, before
    // it is edited.
    WriteProfileIni(g_strNetCfgInstanceId, kProfileFileProfiles, "Kind", "ActiveTime", "2026, 11, 30, 18, 5, 42");
    const Values before = StoredSection("Kind");
    // An empty section here would make the comparison at the end pass without proving anything.
    ASSERT_FALSE(before.empty());

    OpenEdit(h, "Kind");
    // The first save left a 1 here, so it is cleared to let the second OK be judged by its own
    // result.
    g_nEditorResult = 0;
    PressOk(h, Editor());
    EXPECT_EQ(TakeMessage(h), std::nullopt) << "an unchanged profile is accepted";
    EXPECT_EQ(g_nEditorResult, 1);
    EXPECT_EQ(StoredSection("Kind"), before);
    h.Stop();
  });
}

// These cases need no expected codes. They are chosen to send different parts of the pages through
// loading and saving: no security, WEP, both pre-shared key kinds, two 802.1X methods and an ad
// hoc network.
const KindCase kKinds[] = {
    {"Open", [](ProgramHarness& h) { Name(h, "Kind", "Bramble Cafe"); }},
    {"SharedWepWithAnUncheckedKeyOfSevenCharacters",
     [](ProgramHarness& h) {
       Name(h, "Kind", "Workshop-WEP");
       ToSecurity(h);
       Command(h, Security(), IDM_AUTH_SHARED);
       // Key 3 typed in ASCII while it was the transmit key, then key 1 made the transmit key:
       // only the transmit key is held to 5 or 13 characters.
       Click(h, Security(), IDC_SEC_KEY3_USE);
       // Key 3 in ASCII by the pairing of the format commands: 2 x (3 - 1) + 1 = 5.
       Command(h, Security(), IDM_KEY1_HEX + 5);
       Type(h, Security(), IDC_SEC_KEY1 + 2, "seven-7");
       // Key 1 must become the transmit key before OK, since the seven characters of key 3 would
       // be refused if it still were.
       Click(h, Security(), IDC_SEC_KEY1_USE);
       Type(h, Security(), IDC_SEC_KEY1, "0a1b2c3d4e");
     }},
    {"WpaPsk",
     [](ProgramHarness& h) {
       // No cipher command is given, so the cipher that goes with WPA-PSK by itself has to survive
       // the edit.
       Name(h, "Kind", "Lindqvist-Home");
       ToSecurity(h);
       Command(h, Security(), IDM_AUTH_WPA_PSK);
       Type(h, Security(), IDC_SEC_PSK, "amber-lantern-42");
     }},
    {"Wpa2PskWithAes",
     [](ProgramHarness& h) {
       Name(h, "Kind", "Lindqvist-Home");
       ToSecurity(h);
       Command(h, Security(), IDM_AUTH_WPA2_PSK);
       Command(h, Security(), IDM_CIPHER_AES);
       Type(h, Security(), IDC_SEC_PSK, "amber-lantern-42");
     }},
    {"Wpa2WithPeap",
     [](ProgramHarness& h) {
       Name(h, "Kind", "Meridian-Corp");
       ToSecurity(h);
       Command(h, Security(), IDM_AUTH_WPA2);
       Command(h, Security(), IDM_CIPHER_AES);
       Click(h, Editor()->m_pBtn8021X);
       CWnd* page = Eap()->m_pNamePage;
       Type(h, page, IDC_NAME_IDENTITY, "m.okafor");
       Type(h, page, IDC_NAME_TUNNEL_ID, "m.okafor");
       Type(h, page, IDC_NAME_TUNNEL_PASSWORD, "Quartz!Harbor7");
     }},
    {"WpaWithTls",
     [](ProgramHarness& h) {
       // TLS takes an identity but no tunnel entries, so the section is saved without tunnel
       // credentials, and the unchanged edit must accept it again.
       Name(h, "Kind", "Meridian-Legacy");
       ToSecurity(h);
       Command(h, Security(), IDM_AUTH_WPA);
       Click(h, Editor()->m_pBtn8021X);
       Command(h, Eap(), ID_EAP_TLS);
       Type(h, Eap()->m_pNamePage, IDC_NAME_IDENTITY, "m.okafor");
     }},
    {"AdhocWpa2Psk",
     [](ProgramHarness& h) {
       Name(h, "Kind", "LAN-Party");
       // Chosen before the Security tab is opened, so that the authentication is picked with the
       // ad hoc type already set.
       Choose(h, General(), IDC_SYS_NETWORK_TYPE, 1);
       ToSecurity(h);
       Command(h, Security(), IDM_AUTH_WPA2_PSK);
       Type(h, Security(), IDC_SEC_PSK, "campfire-stories");
     }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, UnchangedEdit, ::testing::ValuesIn(kKinds), testsupport::PrintedCaseName());

}  // namespace
