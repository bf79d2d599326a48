// The drawer's WPS credential pane: a credential's texts with the key as hexadecimal digits or
// ASCII, and the registrar's own credential edited and checked.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "advanced/CPageWPSDlg.h"
#include "advanced/CPageWPSProfile.h"
#include "controller/CoreGlobals.h"
#include "controller/WpsCredential.h"
#include "platform/user/UserSeams.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "sim/world/World.h"
#include "tests/support/CaseName.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"
#include "tests/wps/WpsPageMachine.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using namespace wps_test;

namespace {

// Builds a credential as the driver would hand it out: texts without a terminator, with their
// lengths beside them and the rest of each field zero. The copies are not bounded, so a caller
// passes at most 32 bytes of SSID and 64 of key. The address is the same for every credential,
// which is why the shown BSSID is not part of the cases.
WpsCredential Make(const std::string& ssid, ULONG auth, ULONG encr, ULONG keyIndex, const std::string& key) {
  WpsCredential c = {};
  c.SsidLength = static_cast<ULONG>(ssid.size());
  std::memcpy(c.Ssid, ssid.data(), ssid.size());
  c.AuthType = auth;
  c.EncrType = encr;
  c.KeyIndex = keyIndex;
  c.KeyLength = static_cast<ULONG>(key.size());
  std::memcpy(c.Key, key.data(), key.size());
  const BYTE mac[6] = {0x00, 0x1D, 0x7E, 0x2B, 0x63, 0x90};
  std::memcpy(c.MacAddress, mac, 6);
  return c;
}

// The texts the pane must show for one credential. When bothForms is set, key is the hexadecimal
// form and ascii holds the same key as bytes; otherwise ascii is empty and key is the text as it
// came.
struct ShownCase {
  const char* name;
  WpsCredential credential;
  const char* auth;
  const char* encryption;
  const char* key;
  const char* keyLength;
  const char* keyIndex;
  bool bothForms;  // the ASCII Format check is offered
  const char* ascii;
};
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class CredentialPaneShows : public ::testing::TestWithParam<ShownCase> {};

TEST_P(CredentialPaneShows, TheCredentialsTextsAndKeyForms) {
  const ShownCase c = GetParam();
  // No window is created for this pane: ShowCredential fills its member strings, and these are
  // what the test reads.
  CPageWPSProfile pane;
  // A credential shown before leaves nothing behind.
  pane.ShowCredential(Make("Earlier", 32, 8, 0, "an-earlier-passphrase"));
  pane.ShowCredential(c.credential);
  const char* ssid = reinterpret_cast<const char*>(c.credential.Ssid);
  // The expected name is read up to the first zero byte, and no further than the length
  // WpsSsidLength allows. This matters for the case whose SsidLength is 200: the result must still
  // be "Overlong", without reading past the field.
  EXPECT_EQ(std::string(pane.m_strSsid), std::string(ssid, strnlen(ssid, WpsSsidLength(c.credential))));
  EXPECT_EQ(std::string(pane.m_strBssid), "00-1D-7E-2B-63-90");
  EXPECT_EQ(std::string(pane.m_strAuth), c.auth);
  EXPECT_EQ(std::string(pane.m_strEncryption), c.encryption);
  EXPECT_EQ(std::string(pane.m_strKey), c.key);
  EXPECT_EQ(std::string(pane.m_strKeyLength), c.keyLength);
  EXPECT_EQ(std::string(pane.m_strKeyIndex), c.keyIndex);
  EXPECT_EQ(pane.m_bHexKey == TRUE, c.bothForms);
  EXPECT_EQ(std::string(pane.m_strAsciiKey), c.ascii);
}

// Fills the key field to its last byte, leaving no room for a terminator, so the pane has to take
// the key by its length.
constexpr const char* kSixtyFourKs = "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk";

WpsCredential LongLengths() {
  WpsCredential c = Make("Overlong", 32, 8, 0, kSixtyFourKs);
  c.SsidLength = 200;  // a driver's length past the field
  c.KeyLength = 500;
  return c;
}

// WEP keys have two forms. Thirteen characters become 26 digits ("O" is 4f), while ten digits stay
// as they are and give five bytes. The key index is shown one higher, without bit 31: 0x80000001
// leaves 1 and reads "Key#2". An open network without encryption shows no length or index, whereas
// a WPA2-PSK credential with an empty key shows "0" and "Key#1". Types 64 and 16 have no text. A
// key length of 500 is cut to 64.
INSTANTIATE_TEST_SUITE_P(
    Cases, CredentialPaneShows,
    ::testing::Values(
        ShownCase{"WepAsciiThirteen", Make("Library", 1, 2, 0, "OakHillLibrar"), "OPEN", "WEP",
                  "4f616b48696c6c4c6962726172", "26", "Key#1", true, "OakHillLibrar"},
        ShownCase{"WepHexTen", Make("Library", 4, 2, 2, "B3A41C77E2"), "SHARED", "WEP", "B3A41C77E2", "10", "Key#3",
                  true, "\xB3\xA4\x1C\x77\xE2"},
        ShownCase{"KeyIndexWithBit31", Make("Library", 1, 2, 0x80000001, "B3A41C77E2"), "OPEN", "WEP", "B3A41C77E2",
                  "10", "Key#2", true, "\xB3\xA4\x1C\x77\xE2"},
        ShownCase{"WpaBothPassphrase", Make("Haverford", 34, 12, 0, "copper kettle morning"), "WPA-PSK;WPA2-PSK",
                  "TKIP;AES", "copper kettle morning", "21", "Key#1", false, ""},
        ShownCase{"OpenShowsNoKey", Make("Bramble Cafe", 1, 1, 0, ""), "OPEN", "NONE", "", "", "", false, ""},
        ShownCase{"NonOpenWithoutKey", Make("Haverford", 32, 8, 0, ""), "WPA2-PSK", "AES", "", "0", "Key#1", false, ""},
        ShownCase{"UnknownTypes", Make("Odd", 64, 16, 0, "something"), "", "", "something", "9", "Key#1", false, ""},
        ShownCase{"LengthsClampedToTheirFields", LongLengths(), "WPA2-PSK", "AES", kSixtyFourKs, "64",
                  "Key#1", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

nlohmann::json ScenarioHandingOut(const nlohmann::json& credentials) {
  nlohmann::json scenario = testsupport::DefaultScenario();
  for (nlohmann::json& n : scenario["world"]["networks"]) {
    if (n.value("id", "") == "home") n["wps"]["credentials"] = credentials;
  }
  return scenario;
}

TEST(CredentialPane, DetailShowsARunsWepKeyInBothForms) {
  RunInFreshProcess([] {
    ProgramHarness h(ScenarioHandingOut(
        {{{"ssid", "OakHill-Library"}, {"authType", 1}, {"encrType", 2}, {"keyIndex", 1}, {"key", "OakHillLibrar"}}}));
    StartOnWpsPage(h);
    // The access point's button goes first, so it is already in push-button mode when the page
    // starts its run. The eight seconds that follow leave time for the run to finish and fill the
    // list.
    ASSERT_TRUE(sim::World::get().pressWpsButton("home"));
    Click(h, Page(), IDC_WPS_START_PBC);
    h.Advance(8000);
    ASSERT_EQ(Page()->ProfileRows().size(), 1u);
    Click(h, Page(), IDC_WPS_DETAIL);
    CPageWPSProfile* pane = Pane();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_TRUE(g_bLowerPaneOpen);
    const HWND dialog = pane->GetSafeHwnd();
    EXPECT_EQ(h.DlgItemText(dialog, IDC_WPSPROF_SSID), "OakHill-Library");
    EXPECT_EQ(h.DlgItemText(dialog, IDC_WPSPROF_KEY), "4f616b48696c6c4c6962726172");
    EXPECT_EQ(h.DlgItemText(dialog, IDC_WPSPROF_KEY_LENGTH_TEXT), "26");
    EXPECT_EQ(h.DlgItemText(dialog, IDC_WPSPROF_KEY_INDEX_TEXT), "Key#2");
    EXPECT_TRUE(pane->GetDlgItem(IDC_WPSPROF_ASCII)->IsWindowVisible());
    EXPECT_FALSE(pane->GetDlgItem(IDC_WPSPROF_AUTH)->IsWindowVisible()) << "an enrollee's credential is read only";
    EXPECT_TRUE(pane->GetDlgItem(IDC_WPSPROF_KEY)->GetStyle() & ES_READONLY);

    // The check box switches the same stored key between its forms, and the length follows what is
    // shown: 26 digits, 13 characters, then the digits again, so switching loses nothing.
    Click(h, pane, IDC_WPSPROF_ASCII);
    EXPECT_EQ(h.DlgItemText(dialog, IDC_WPSPROF_KEY), "OakHillLibrar");
    EXPECT_EQ(h.DlgItemText(dialog, IDC_WPSPROF_KEY_LENGTH_TEXT), "13");
    Click(h, pane, IDC_WPSPROF_ASCII);
    EXPECT_EQ(h.DlgItemText(dialog, IDC_WPSPROF_KEY), "4f616b48696c6c4c6962726172");

    Click(h, pane, IDC_PANE_CANCEL);
    EXPECT_FALSE(g_bLowerPaneOpen);
    h.Stop();
  });
}

TEST(CredentialPane, TheRegistrarsPassphraseNeedsEightCharacters) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartOnWpsPage(h);
    // The second entry of the mode list makes the adapter the registrar, whose own credential can
    // be edited.
    ChooseComboItem(h, Page(), IDC_WPS_MODE, 1);
    Click(h, Page(), IDC_WPS_DETAIL);
    CPageWPSProfile* pane = Pane();
    ASSERT_TRUE(pane->IsWindowVisible());
    EXPECT_TRUE(pane->GetDlgItem(IDC_WPSPROF_AUTH)->IsWindowVisible()) << "the registrar edits its credential";
    EXPECT_FALSE(pane->GetDlgItem(IDC_WPSPROF_KEY)->GetStyle() & ES_READONLY);
    // The registrar starts with a key of 64 characters, so the length of 8 expected at the end
    // proves that the stored length is renewed together with the key.
    EXPECT_EQ(h.DlgItemText(pane->GetSafeHwnd(), IDC_WPSPROF_KEY).size(), 64u);

    TypeText(h, pane, IDC_WPSPROF_SSID, "Attic-Net");
    // Seven characters, one fewer than a passphrase needs. The new SSID is typed first and is
    // valid by itself, so the check after the refusal shows that OK stores all of the fields or
    // none.
    TypeText(h, pane, IDC_WPSPROF_KEY, "seven77");
    Click(h, pane, IDC_PANE_OK);
    CString hint = static_cast<CSmartEdit*>(pane->GetDlgItem(IDC_WPSPROF_KEY))->GetInfoWnd()->GetText();
    hint.Trim();
    EXPECT_EQ(std::string(hint), "Invalid WPA Pre-Shared key. WPA-PSK use field should be 64 hex digits.");
    EXPECT_NE(std::string(reinterpret_cast<const char*>(g_WpsCredentials.Credentials[0].Ssid), 9), "Attic-Net")
        << "nothing is stored";

    h.Advance(5000);
    TypeText(h, pane, IDC_WPSPROF_KEY, "eight888");
    Click(h, pane, IDC_PANE_OK);
    // This refers to the program's live table, not to a copy, so it is taken after OK has stored
    // the edit.
    const WpsCredential& c = g_WpsCredentials.Credentials[0];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.Ssid), c.SsidLength), "Attic-Net");
    EXPECT_EQ(c.AuthType, 32u);
    EXPECT_EQ(c.EncrType, 8u);
    EXPECT_EQ(c.KeyLength, 8u) << "the length handed out is the key's";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.Key), c.KeyLength), "eight888");
    EXPECT_EQ(std::string(Page()->ProfileRows()[0].strSsid), "Attic-Net");
    EXPECT_FALSE(g_bLowerPaneOpen);
    h.Stop();
  });
}

// The reason for a refusal appears in the info window of the key's edit box. The text is trimmed,
// so blanks around it do not matter to the comparison.
std::string Hint(CPageWPSProfile* pane) {
  CString hint = static_cast<CSmartEdit*>(pane->GetDlgItem(IDC_WPSPROF_KEY))->GetInfoWnd()->GetText();
  hint.Trim();
  return std::string(hint);
}

// Reads the entries with messages, as they stand in the combo box, and in its order. CB_GETLBTEXT
// is given no buffer size, so an entry must fit into 63 characters. A failed count is negative and
// gives an empty list.
std::vector<std::string> Items(ProgramHarness& h, CWnd* pane, int id) {
  const HWND combo = pane->GetDlgItem(id)->GetSafeHwnd();
  std::vector<std::string> out;
  const LRESULT count = h.Send(combo, CB_GETCOUNT);
  for (LRESULT i = 0; i < count; ++i) {
    char text[64] = {};
    h.Send(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    out.emplace_back(text);
  }
  return out;
}

bool ReadOnly(CWnd* pane, int id) { return (pane->GetDlgItem(id)->GetStyle() & ES_READONLY) != 0; }
bool Enabled(CWnd* pane, int id) { return pane->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

// The registrar's edits: each choice settles the next one's choices, the key's limit and form,
// and OK checks the key against them; an open network without encryption is confirmed first.
TEST(CredentialPane, TheRegistrarsChoicesCascadeAndOpenWithoutEncryptionIsConfirmed) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    StartOnWpsPage(h);
    ChooseComboItem(h, Page(), IDC_WPS_MODE, 1);
    Click(h, Page(), IDC_WPS_DETAIL);
    CPageWPSProfile* pane = Pane();
    ASSERT_TRUE(pane->IsWindowVisible());
    const HWND key = pane->GetDlgItem(IDC_WPSPROF_KEY)->GetSafeHwnd();
    // The registrar's credential begins as WPA2-PSK, and these are the ciphers offered for it. The
    // later steps are measured against this starting list.
    EXPECT_EQ(Items(h, pane, IDC_WPSPROF_ENCRYPTION), (std::vector<std::string>{"TKIP", "AES"}));

    // Open: the ciphers of a WPA choice give way to none and WEP, the key to nothing.
    ChooseComboItem(h, pane, IDC_WPSPROF_AUTH, 0);
    EXPECT_EQ(Items(h, pane, IDC_WPSPROF_ENCRYPTION), (std::vector<std::string>{"NONE", "WEP"}));
    EXPECT_EQ(h.Send(pane->GetDlgItem(IDC_WPSPROF_ENCRYPTION)->GetSafeHwnd(), CB_GETCURSEL), 0);
    EXPECT_EQ(h.DlgItemText(pane->GetSafeHwnd(), IDC_WPSPROF_KEY), "");
    EXPECT_TRUE(ReadOnly(pane, IDC_WPSPROF_KEY));
    EXPECT_FALSE(Enabled(pane, IDC_WPSPROF_KEY_LENGTH));
    EXPECT_FALSE(Enabled(pane, IDC_WPSPROF_KEY_INDEX));

    // WEP: the key and both combos open, five characters first.
    ChooseComboItem(h, pane, IDC_WPSPROF_ENCRYPTION, 1);
    EXPECT_FALSE(ReadOnly(pane, IDC_WPSPROF_KEY));
    EXPECT_TRUE(Enabled(pane, IDC_WPSPROF_KEY_LENGTH));
    EXPECT_TRUE(Enabled(pane, IDC_WPSPROF_KEY_INDEX));
    // The first key length is selected by itself when WEP is chosen, so the limit is 5 before
    // anything is picked.
    EXPECT_EQ(h.Send(key, EM_GETLIMITTEXT), 5);

    // Each key length has its limit and its hint; a new limit empties the key.
    struct LengthCase {
      int item;
      int limit;
      // A key below the limit, so the edit box takes all of it and the refusal comes from OK: 4
      // characters for 5, 8 for 10, 12 for 13 and 16 for 26.
      const char* tooShort;
      const char* hint;
    };
    const LengthCase lengths[] = {
        {0, 5, "abcd", "Invalid WEP Key length. WEP Key should be 5 ascii characters"},
        {1, 10, "0123abcd", "Invalid WEP Key length. WEP Key should be 10 hex digits"},
        {2, 13, "twelve-chars", "Invalid WEP Key length. WEP Key should be 13 ascii characters"},
        {3, 26, "0123456789abcdef", "Invalid WEP Key length. WEP Key should be 26 hex digits"},
    };
    for (const LengthCase& c : lengths) {
      // A character is put in first so that the emptying can be seen. Item 0 is already selected,
      // so its limit does not change and the key is not expected to be emptied; that is why the
      // check below leaves it out.
      TypeText(h, pane, IDC_WPSPROF_KEY, "x");
      ChooseComboItem(h, pane, IDC_WPSPROF_KEY_LENGTH, c.item);
      EXPECT_EQ(h.Send(key, EM_GETLIMITTEXT), c.limit) << c.item;
      if (c.item != 0) {
        EXPECT_EQ(h.DlgItemText(pane->GetSafeHwnd(), IDC_WPSPROF_KEY), "") << c.item;
      }
      h.Advance(5000);
      TypeText(h, pane, IDC_WPSPROF_KEY, c.tooShort);
      Click(h, pane, IDC_PANE_OK);
      EXPECT_EQ(Hint(pane), c.hint) << c.item;
    }
    // The pane has shown open authentication since the first choice, but the table still holds 32:
    // choices reach it through an accepted OK, not as they are made.
    EXPECT_EQ(g_WpsCredentials.Credentials[0].AuthType, 32u) << "nothing stored while the key is refused";

    // Open without encryption asks first; Cancel stores nothing, OK stores the open credential.
    ChooseComboItem(h, pane, IDC_WPSPROF_ENCRYPTION, 0);
    // Cancel has to come first, while the table still holds the old credential; after OK there
    // would be nothing left to show that Cancel stores nothing.
    for (const bool confirm : {false, true}) {
      // The click is posted because the question is a modal box: a sent click would not return
      // until the box was answered, and the test has to answer it. The box is then found by the
      // standard dialog class "#32770" and its title.
      h.Post(pane->GetDlgItem(IDC_PANE_OK)->GetSafeHwnd(), BM_CLICK);
      const HWND box = FindWindowA("#32770", "WPS");
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(h.DlgItemText(box, plat::kMessageBoxTextId), "Your configuration is not secure");
      EXPECT_NE(GetDlgItem(box, IDCANCEL), nullptr) << "OK and Cancel";
      h.Post(box, WM_COMMAND, confirm ? IDOK : IDCANCEL);
      const WpsCredential& c = g_WpsCredentials.Credentials[0];
      if (!confirm) {
        EXPECT_EQ(c.AuthType, 32u) << "Cancel stores nothing";
        continue;
      }
      // In the driver's numbers 1 is open authentication and 1 is also no encryption. The key
      // length must be 0, so that nothing of the earlier key is handed out with an open network.
      EXPECT_EQ(c.AuthType, 1u);
      EXPECT_EQ(c.EncrType, 1u);
      EXPECT_EQ(c.KeyLength, 0u);
      EXPECT_FALSE(Page()->ProfileRows()[0].bLocked) << "an open credential is not locked";
    }
    h.Stop();
  });
}

}  // namespace
