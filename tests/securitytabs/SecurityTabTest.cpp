// The Security tab driven as a user drives it: menu choices on its drop-down buttons, clicks,
// typing; then what the tab shows and what its members hold for the editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainwnd/CPageSiteSurveyDlg.h"
#include "res/resource.h"
#include "tests/securitytabs/TabsFixture.h"
#include "tests/support/CaseName.h"

using testsupport::ProgramHarness;

namespace tabstest {
namespace {

// A menu choice on a drop-down button, or (command 0) a click on a button.
struct Choice {
  int button;
  // 0 can mark a click because no item of these menus uses it as its command.
  UINT command;
};

// Runs the choices in order and opens the menu anew for each one, since a choice closes it. A
// failed ASSERT leaves this helper only; the calling test goes on to its own checks.
void Make(TabsHost& tabs, CWnd* dialog, const std::vector<Choice>& choices) {
  for (const Choice& choice : choices) {
    if (choice.command == 0) {
      tabs.Click(dialog, choice.button);
      continue;
    }
    ASSERT_NE(tabs.OpenMenu(dialog, choice.button), nullptr);
    ASSERT_TRUE(tabs.Choose(choice.command)) << "command " << choice.command << " is not offered";
  }
}

// ---- Authentication and encryption cascades ----------------------------------------------------

struct CascadeCase {
  const char* name;
  int networkType;  // the General Config tab's: 1 infrastructure, 0 ad hoc
  std::vector<Choice> choices;
  const char* auth;
  const char* cipher;
  // Positions in the tab's own lists, not menu commands. The tables here show 0 Open, 1 Shared, 2
  // LEAP, 3 WPA, 4 WPA-PSK and 6 WPA2-PSK, and for the ciphers 0 None, 1 WEP, 2 TKIP and 3 AES.
  int authIndex, cipherIndex;
  bool boxShown;   // the 802.1X check box
  int use8021X;
  bool eapTab;     // the editor's 8021X tab button
  bool pskEdit;
  bool key1Edit;   // the transmit key's edit (key 1 after a reset)
};
// Keeps a failure readable: the case is printed by its name and not as bytes or as its list of
// choices.
void PrintTo(const CascadeCase& c, std::ostream* os) { *os << c.name; }

class SecurityCascade : public ::testing::TestWithParam<CascadeCase> {};

TEST_P(SecurityCascade, MenuChoicesEndInTheirState) {
  const CascadeCase c = GetParam();
  WithTabs(Editor::Profile, [&c](ProgramHarness&, TabsHost& tabs) {
    // The network type is given before any menu is used, because both the menus and the defaults
    // that follow a choice depend on it.
    CreateNew(tabs, c.networkType);
    Make(tabs, tabs.security, c.choices);
    CPageAuthEncryDlg* s = tabs.security;
    EXPECT_EQ(tabs.Text(s, IDC_AE_AUTH), c.auth);
    EXPECT_EQ(tabs.Text(s, IDC_AE_CIPHER), c.cipher);
    EXPECT_EQ(s->AuthIndex, c.authIndex);
    EXPECT_EQ(s->CipherIndex, c.cipherIndex);
    // Visibility and value are checked apart, as they may differ: WPA hides the box and still sets
    // Use8021X to 1.
    EXPECT_EQ(tabs.Visible(s, IDC_AE_8021X), c.boxShown);
    EXPECT_EQ(s->Use8021X, c.use8021X);
    // IsWindowEnabled returns a BOOL, which may be any nonzero value for true; the comparison
    // turns it into a bool that can be matched with the row.
    EXPECT_EQ(::IsWindowEnabled(tabs.eapButton->GetSafeHwnd()) != 0, c.eapTab);
    EXPECT_EQ(tabs.Enabled(s, IDC_AE_PSK), c.pskEdit);
    EXPECT_EQ(tabs.Enabled(s, IDC_AE_KEY1), c.key1Edit);
    EXPECT_FALSE(tabs.Enabled(s, IDC_AE_KEY2)) << "only the transmit key is editable";
    EXPECT_EQ(s->Infrastructure, c.networkType);
  });
}

// Short names that keep the rows of the tables below readable.
constexpr int kAuth = IDC_AE_AUTH;
constexpr int kCipher = IDC_AE_CIPHER;

// Choosing an authentication also moves the cipher. WPA on infrastructure ends with TKIP, WPA2-PSK
// on an ad hoc network with AES. Going from WPA2 to Open drops the cipher to None, so the key edit
// stays locked until WEP is chosen; the row after it does that and finds the box in view again
// with Use8021X back at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SecurityCascade,
    ::testing::Values(
        CascadeCase{"OpenWithWepOffers8021X", 1, {{kCipher, ID_CIPHER_WEP}}, "Open", "WEP", 0, 1, true, 0, false, false, true},
        CascadeCase{"OpenWithNoneHidesTheBox", 1, {{kCipher, ID_CIPHER_WEP}, {kCipher, ID_CIPHER_NONE}}, "Open", "None", 0, 0,
                    false, 0, false, false, false},
        CascadeCase{"SharedTurnsOnWep", 1, {{kAuth, ID_AUTH_SHARED}}, "Shared", "WEP", 1, 1, false, 0, false, false, true},
        CascadeCase{"WpaChecksTheHiddenBoxAndOpens8021X", 1, {{kAuth, ID_AUTH_WPA}}, "WPA", "TKIP", 3, 2, false, 1, true,
                    false, false},
        CascadeCase{"WpaPskUsesTheKeyNot8021X", 1, {{kAuth, ID_AUTH_WPA_PSK}}, "WPA-PSK", "TKIP", 4, 2, false, 0, false,
                    true, false},
        CascadeCase{"Wpa2PskWithAes", 1, {{kAuth, ID_AUTH_WPA2_PSK}, {kCipher, ID_CIPHER_AES}}, "WPA2-PSK", "AES", 6, 3,
                    false, 0, false, true, false},
        CascadeCase{"BackToOpenDropsTheWpaCipher", 1, {{kAuth, ID_AUTH_WPA2}, {kAuth, ID_AUTH_OPEN}}, "Open", "None", 0, 0,
                    false, 0, false, false, false},
        CascadeCase{"OpenWepAfterWpaLeaves8021XOff", 1,
                    {{kAuth, ID_AUTH_WPA}, {kAuth, ID_AUTH_OPEN}, {kCipher, ID_CIPHER_WEP}}, "Open", "WEP", 0, 1, true, 0,
                    false, false, true},
        CascadeCase{"AdhocWpa2PskGetsAes", 0, {{kAuth, ID_AUTH_WPA2_PSK}}, "WPA2-PSK", "AES", 6, 3, false, 0, false, true,
                    false},
        CascadeCase{"AdhocOpenWepKeepsTheBoxHidden", 0, {{kCipher, ID_CIPHER_WEP}}, "Open", "WEP", 0, 1, false, 0, false,
                    false, true}),
    [](const ::testing::TestParamInfo<CascadeCase>& info) { return std::string(info.param.name); });

// The 802.1X box with Open and WEP: checking it opens the 8021X tab and takes the WEP keys
// away (the keys come from 802.1X then).
TEST(SecurityTab, The8021XBoxOpensTheTabAndLocksTheKeys) {
  WithTabs(Editor::Profile, [](ProgramHarness&, TabsHost& tabs) {
    CreateNew(tabs);
    tabs.OpenMenu(tabs.security, kCipher);
    ASSERT_TRUE(tabs.Choose(ID_CIPHER_WEP));
    // The key edit must be open before the click, or its being locked afterwards would say nothing
    // about the box.
    ASSERT_TRUE(tabs.Enabled(tabs.security, IDC_AE_KEY1));
    tabs.Click(tabs.security, IDC_AE_8021X);
    EXPECT_EQ(tabs.security->Use8021X, 1);
    EXPECT_TRUE(::IsWindowEnabled(tabs.eapButton->GetSafeHwnd()));
    EXPECT_FALSE(tabs.Enabled(tabs.security, IDC_AE_KEY1));
    // The second click clears the box and must undo both effects: the tab closes and the key edit
    // opens again.
    tabs.Click(tabs.security, IDC_AE_8021X);
    EXPECT_EQ(tabs.security->Use8021X, 0);
    EXPECT_FALSE(::IsWindowEnabled(tabs.eapButton->GetSafeHwnd()));
    EXPECT_TRUE(tabs.Enabled(tabs.security, IDC_AE_KEY1));
  });
}

// WPA on infrastructure turns an MD5-Challenge method of the 8021X tab into PEAP.
TEST(SecurityTab, WpaTurnsMd5ChallengeIntoPeap) {
  WithTabs(Editor::Profile, [](ProgramHarness&, TabsHost& tabs) {
    CreateNew(tabs);
    // The command handler is called directly, so the 8021X tab need not be open, and its button is
    // disabled for a new profile with Open.
    tabs.Run([&tabs] { tabs.eap->OnMethodCommand(ID_EAP_MD5); });
    ASSERT_EQ(tabs.eap->Method, 4);
    tabs.OpenMenu(tabs.security, kAuth);
    ASSERT_TRUE(tabs.Choose(ID_AUTH_WPA));
    // The change reaches the other tab while that tab is not shown. Member and caption are both
    // checked, since they could drift apart.
    EXPECT_EQ(tabs.eap->Method, 0);
    EXPECT_EQ(tabs.Text(tabs.eap, IDC_X_METHOD), "PEAP");
  });
}

// With Open and None the encryption change hides the box; showing the tab again offers it.
TEST(SecurityTab, OpenWithNoneOffersTheBoxWhenShownAgain) {
  WithTabs(Editor::Profile, [](ProgramHarness&, TabsHost& tabs) {
    CreateNew(tabs);
    tabs.OpenMenu(tabs.security, kCipher);
    // None is chosen from the menu although it may already be the cipher, because it is the
    // handling of the choice that hides the box.
    ASSERT_TRUE(tabs.Choose(ID_CIPHER_NONE));
    EXPECT_FALSE(tabs.Visible(tabs.security, IDC_AE_8021X));
    // Leaving the tab and coming back makes it decide about the box afresh, by the rules for
    // showing and not by those for a cipher change.
    tabs.Click(tabs.generalButton->GetSafeHwnd());
    tabs.Click(tabs.securityButton->GetSafeHwnd());
    EXPECT_TRUE(tabs.Visible(tabs.security, IDC_AE_8021X));
  });
}

// Shown again, the tab offers the 802.1X box only with Open and WEP; with no encryption the
// box is in view but cannot be checked, also after WEP had enabled it.
struct ReshowCase {
  const char* name;
  std::vector<Choice> choices;
  bool shown;
  bool enabled;
  // The default is -1 because 0 is a valid choice, Open. Rows without a stored profile leave both
  // fields out.
  int storedAuth = -1;  // a stored profile's choices loaded instead, when given
  int storedCipher = 0;
};
void PrintTo(const ReshowCase& c, std::ostream* os) { *os << c.name; }

class BoxWhenShown : public ::testing::TestWithParam<ReshowCase> {};

TEST_P(BoxWhenShown, IsEnabledOnlyForOpenWithWep) {
  const ReshowCase c = GetParam();
  WithTabs(Editor::Profile, [&c](ProgramHarness&, TabsHost& tabs) {
    CreateNew(tabs);
    Make(tabs, tabs.security, c.choices);
    if (c.storedAuth >= 0) {
      // The members are set before LoadFromProfile, which brings the tab into line with them.
      tabs.Run([&tabs, &c] {
        tabs.security->AuthIndex = c.storedAuth;
        tabs.security->CipherIndex = c.storedCipher;
        tabs.security->LoadFromProfile();
      });
    }
    tabs.Click(tabs.generalButton->GetSafeHwnd());
    tabs.Click(tabs.securityButton->GetSafeHwnd());
    EXPECT_EQ(tabs.Visible(tabs.security, IDC_AE_8021X), c.shown);
    EXPECT_EQ(tabs.Visible(tabs.security, IDC_AE_8021X_LABEL), c.shown);
    // Whether a control is enabled matters to the user only when it is in view, so a hidden box is
    // not checked for it.
    if (c.shown) {
      EXPECT_EQ(tabs.Enabled(tabs.security, IDC_AE_8021X), c.enabled);
      EXPECT_EQ(tabs.Enabled(tabs.security, IDC_AE_8021X_LABEL), c.enabled);
    }
    // Showing the box must not check it: no row clicks it, so the value has to stay 0.
    EXPECT_EQ(tabs.security->Use8021X, 0);
  });
}

// Shared with None has to come from a stored profile, because choosing Shared in the menu switches
// to WEP at once. The second row goes through WEP first, to show that the enabled state it brought
// does not survive the return to None.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxWhenShown,
    ::testing::Values(ReshowCase{"OpenNone", {}, true, false},
                      ReshowCase{"OpenNoneAfterWep", {{kCipher, ID_CIPHER_WEP}, {kCipher, ID_CIPHER_NONE}}, true, false},
                      ReshowCase{"OpenWep", {{kCipher, ID_CIPHER_WEP}}, true, true},
                      ReshowCase{"StoredSharedNone", {}, true, false, 1, 0},
                      ReshowCase{"OpenAfterWpaPsk", {{kAuth, ID_AUTH_WPA_PSK}, {kAuth, ID_AUTH_OPEN}}, true, false}),
    testsupport::PrintedCaseName());

// On an ad hoc network whatever the menus allow, only Open and WPA2-PSK stay: a stored
// profile's Shared, or Shared chosen while the adapter has no 802.1X, falls back to Open.
TEST(SecurityTab, AdhocKeepsOnlyOpenAndWpa2Psk) {
  WithTabs(Editor::Profile, [](ProgramHarness&, TabsHost& tabs) {
    CreateNew(tabs, 0);
    g_b8021xEnabled = 0;  // Shared is then left as it is in the menu
    HMENU menu = tabs.OpenMenu(tabs.security, kAuth);
    ASSERT_NE(menu, nullptr);
    // Makes sure the choice can be made at all: with 802.1X present, the ad hoc menu greys Shared
    // and the fallback could not be reached this way.
    ASSERT_FALSE(Greyed(menu, ID_AUTH_SHARED));
    ASSERT_TRUE(tabs.Choose(ID_AUTH_SHARED));
    EXPECT_EQ(tabs.Text(tabs.security, IDC_AE_AUTH), "Open");
    EXPECT_EQ(tabs.security->AuthIndex, 0);
    // WPA from a stored profile, shown on an ad hoc network.
    tabs.Run([&tabs] {
      // 3 is WPA and 2 is TKIP. Neither fits an ad hoc network here, so the load must replace
      // both, giving Open and None.
      tabs.security->AuthIndex = 3;
      tabs.security->CipherIndex = 2;
      tabs.security->LoadFromProfile();
    });
    EXPECT_EQ(tabs.Text(tabs.security, IDC_AE_AUTH), "Open");
    EXPECT_EQ(tabs.Text(tabs.security, IDC_AE_CIPHER), "None");
  });
}

// ---- Menu greying -----------------------------------------------------------------------------

struct AuthMenuCase {
  const char* name;
  bool eapSupported;  // g_b8021xEnabled
  int networkType;
  // The rows use 11 for XP and 6 for a system before it; the lower value takes away WPA2 and
  // WPA2-PSK.
  int osVersion;
  bool adhocWpa2Psk;  // what the service says of the interface
  bool shared, wpa, wpaPsk, wpa2, wpa2Psk;  // enabled
};
void PrintTo(const AuthMenuCase& c, std::ostream* os) { *os << c.name; }

class AuthMenu : public ::testing::TestWithParam<AuthMenuCase> {};

TEST_P(AuthMenu, ItemsFollowTheAdapterTheSystemAndTheNetwork) {
  const AuthMenuCase c = GetParam();
  nlohmann::json scenario = testsupport::DefaultScenario();
  // Replaces the default interface list with one interface, an object of two keys. It has to
  // happen before WithTabs, which is handed the finished scenario.
  scenario["world"]["interfaces"] = {{{"device", "usb-wlan"}, {"adhocWpa2Psk", c.adhocWpa2Psk}}};
  WithTabs(scenario, Editor::Profile, [&c](ProgramHarness&, TabsHost& tabs) {
    CreateNew(tabs, c.networkType);
    // Both globals are set after the profile was created and before the menu is opened, so the
    // greying is seen to follow the values at the time of opening.
    g_b8021xEnabled = c.eapSupported;
    g_nOsVersionCode = c.osVersion;
    HMENU menu = tabs.OpenMenu(tabs.security, kAuth);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(Greyed(menu, ID_AUTH_OPEN));
    // The row says what is enabled while Greyed says the opposite, hence the negation here and
    // below.
    EXPECT_EQ(!Greyed(menu, ID_AUTH_SHARED), c.shared);
    EXPECT_EQ(!Greyed(menu, ID_AUTH_WPA), c.wpa);
    EXPECT_EQ(!Greyed(menu, ID_AUTH_WPA_PSK), c.wpaPsk);
    EXPECT_EQ(!Greyed(menu, ID_AUTH_WPA2), c.wpa2);
    EXPECT_EQ(!Greyed(menu, ID_AUTH_WPA2_PSK), c.wpa2Psk);
    // Ends the open menu without choosing an item, so the test does not finish with a menu still
    // waiting.
    tabs.Choose(0);
  });
}

// The last two rows differ only in what the service reports, and only WPA2-PSK changes with it. In
// the first row the service reports support as well, but without 802.1X the four WPA items are
// greyed regardless and Shared stays enabled.
INSTANTIATE_TEST_SUITE_P(
    Cases, AuthMenu,
    ::testing::Values(AuthMenuCase{"No8021XGreysTheWpaFamily", false, 1, 11, true, true, false, false, false, false},
                      AuthMenuCase{"InfrastructureOnXp", true, 1, 11, true, true, true, true, true, true},
                      AuthMenuCase{"InfrastructureBeforeXpHasNoWpa2", true, 1, 6, true, true, true, true, false, false},
                      AuthMenuCase{"AdhocWithWpa2PskSupport", true, 0, 11, true, false, false, false, false, true},
                      AuthMenuCase{"AdhocWithoutWpa2PskSupport", true, 0, 11, false, false, false, false, false, false}),
    [](const ::testing::TestParamInfo<AuthMenuCase>& info) { return std::string(info.param.name); });

struct CipherMenuCase {
  const char* name;
  int networkType;
  // The menu command of the authentication chosen before the cipher menu is opened; it must be
  // enabled for the row's network type, or the test stops at that choice.
  UINT auth;
  bool none, wep, tkip, aes;  // enabled
};
void PrintTo(const CipherMenuCase& c, std::ostream* os) { *os << c.name; }

class CipherMenu : public ::testing::TestWithParam<CipherMenuCase> {};

TEST_P(CipherMenu, ItemsFollowTheAuthentication) {
  const CipherMenuCase c = GetParam();
  WithTabs(Editor::Profile, [&c](ProgramHarness&, TabsHost& tabs) {
    CreateNew(tabs, c.networkType);
    tabs.OpenMenu(tabs.security, kAuth);
    ASSERT_TRUE(tabs.Choose(c.auth));
    HMENU menu = tabs.OpenMenu(tabs.security, kCipher);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(!Greyed(menu, ID_CIPHER_NONE), c.none);
    EXPECT_EQ(!Greyed(menu, ID_CIPHER_WEP), c.wep);
    EXPECT_EQ(!Greyed(menu, ID_CIPHER_TKIP), c.tkip);
    EXPECT_EQ(!Greyed(menu, ID_CIPHER_AES), c.aes);
    tabs.Choose(0);
  });
}

// The cipher menu agrees with the defaults of the cascade table: Shared leaves WEP as the single
// choice, and WPA2-PSK on an ad hoc network leaves AES, the very cipher it is given there.
INSTANTIATE_TEST_SUITE_P(
    Cases, CipherMenu,
    ::testing::Values(CipherMenuCase{"Open", 1, ID_AUTH_OPEN, true, true, false, false},
                      CipherMenuCase{"Shared", 1, ID_AUTH_SHARED, false, true, false, false},
                      CipherMenuCase{"WpaPskOnInfrastructure", 1, ID_AUTH_WPA_PSK, false, false, true, true},
                      CipherMenuCase{"Wpa2PskAdhocHasNoTkip", 0, ID_AUTH_WPA2_PSK, false, false, false, true}),
    [](const ::testing::TestParamInfo<CipherMenuCase>& info) { return std::string(info.param.name); });

// ---- Key checks -------------------------------------------------------------------------------

struct KeyCase {
  const char* name;
  std::vector<Choice> choices;  // after Create New
  // Both the hint and the keyboard focus are expected at this same edit when the check fails.
  int edit;                     // where the text goes
  std::string text;
  bool pasted;  // set as one text (a paste), not typed
  bool valid;
  std::string hint;  // shown above the edit when not valid
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyChecks : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyChecks, ValidateKeysPassesOrHintsAtTheEdit) {
  const KeyCase c = GetParam();
  WithTabs(Editor::Profile, [&c](ProgramHarness&, TabsHost& tabs) {
    CreateNew(tabs);
    Make(tabs, tabs.security, c.choices);
    // A hexadecimal edit drops other characters as they are typed. Setting the text in one go gets
    // round that filter, so the check itself meets the letters; typed, "wxyzwxyzwx" would leave
    // the edit empty and test another case.
    if (c.pasted) {
      const std::string text = c.text;
      tabs.Run([&tabs, &c, text] { tabs.security->SetDlgItemText(c.edit, text.c_str()); });
    } else {
      tabs.Type(tabs.security, c.edit, c.text);
    }
    BOOL valid = FALSE;
    HWND focus = nullptr;
    tabs.Run([&] {
      valid = tabs.security->ValidateKeys();
      // GetFocus reports the focus of the calling thread's windows, so it is read inside Run,
      // right after the check and on the same thread.
      focus = ::GetFocus();
    });
    EXPECT_EQ(valid != 0, c.valid);
    // A passed check must leave no hint, so the empty text is compared as well and not just
    // skipped.
    EXPECT_EQ(HintOf(tabs.security, c.edit), c.valid ? "" : c.hint);
    if (!c.valid) {
      EXPECT_EQ(focus, ::GetDlgItem(tabs.security->GetSafeHwnd(), c.edit));
    }
  });
}

// Shown for a key that is too short: seven characters bring it up, eight pass.
const char kHintA[] = "Invalid WPA Pre-Shared key. WPA-PSK used field should use more than 8 characters.";
// Shown for a key of 64 characters that are not all hex digits.
const char kHintB[] = "Invalid WPA Pre-Shared key. WPA-PSK use field should be 64 hex digits.";
// At 64 characters a key is read as hex digits and no longer as a passphrase. The row with 63
// times "a" and a "g" has the same length and fails for its last character alone.
const std::string k64Hex(64, 'a');

// The lengths belong together: 10 or 26 hex digits give the same 5 or 13 bytes as the ASCII
// format. The pasted letters have the right length of 10 but are not digits, and get the length
// text all the same. In the key 2 row the click with command 0 makes key 2 the transmit key, so
// the hint names it and the empty key 1 goes unmentioned.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyChecks,
    ::testing::Values(
        KeyCase{"PskOfEightPasses", {{kAuth, ID_AUTH_WPA2_PSK}}, IDC_AE_PSK, "12345678", false, true, ""},
        KeyCase{"PskOfSevenIsTooShort", {{kAuth, ID_AUTH_WPA2_PSK}}, IDC_AE_PSK, "1234567", false, false, kHintA},
        KeyCase{"SixtyFourHexDigitsPass", {{kAuth, ID_AUTH_WPA_PSK}}, IDC_AE_PSK, k64Hex, false, true, ""},
        KeyCase{"SixtyFourWithAGAreNoKey", {{kAuth, ID_AUTH_WPA_PSK}}, IDC_AE_PSK, std::string(63, 'a') + "g", false,
                false, kHintB},
        KeyCase{"HexKeyOfTenPasses", {{kCipher, ID_CIPHER_WEP}}, IDC_AE_KEY1, "0123456789", false, true, ""},
        KeyCase{"HexKeyOfTwentySixPasses", {{kAuth, ID_AUTH_SHARED}}, IDC_AE_KEY1, std::string(26, 'F'), false, true,
                ""},
        KeyCase{"HexKeyOfElevenFails", {{kCipher, ID_CIPHER_WEP}}, IDC_AE_KEY1, "0123456789a", false, false,
                "Invalid WEP Key 1 length. WEP Key should be 10 or 26 hex digits"},
        KeyCase{"PastedLettersAreNoHexKey", {{kCipher, ID_CIPHER_WEP}}, IDC_AE_KEY1, "wxyzwxyzwx", true, false,
                "Invalid WEP Key 1 length. WEP Key should be 10 or 26 hex digits"},
        KeyCase{"AsciiKeyOfFivePasses", {{kCipher, ID_CIPHER_WEP}, {IDC_AE_KEY1_FORMAT, ID_KEY1_ASCII}}, IDC_AE_KEY1,
                "pass!", false, true, ""},
        KeyCase{"AsciiKeyOfSixFails", {{kCipher, ID_CIPHER_WEP}, {IDC_AE_KEY1_FORMAT, ID_KEY1_ASCII}}, IDC_AE_KEY1,
                "pass!!", false, false, "Invalid WEP Key 1 length. WEP Key should be 5 or 13 ascii characters"},
        KeyCase{"TheTransmitKeyIsTheOneChecked",
                {{kCipher, ID_CIPHER_WEP}, {IDC_AE_KEY2_USE, 0}, {IDC_AE_KEY2_FORMAT, ID_KEY2_ASCII}}, IDC_AE_KEY2, "abc",
                false, false,
                "Invalid WEP Key 2 length. WEP Key should be 5 or 13 ascii characters"},
        KeyCase{"OpenWithout8021XNeedsNoKey", {}, IDC_AE_PSK, "", false, true, ""}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Only the transmit key is checked: a wrong length in another key passes.
TEST(SecurityTab, AnotherKeyThanTheTransmitKeyIsNotChecked) {
  WithTabs(Editor::Profile, [](ProgramHarness&, TabsHost& tabs) {
    CreateNew(tabs);
    tabs.OpenMenu(tabs.security, kCipher);
    ASSERT_TRUE(tabs.Choose(ID_CIPHER_WEP));
    // Key 3 is set directly, because its edit is disabled while key 1 is the transmit key and a
    // user could not type there.
    tabs.Run([&tabs] { tabs.security->SetDlgItemText(IDC_AE_KEY3, "123"); });
    tabs.Type(tabs.security, IDC_AE_KEY1, "0123456789");
    // Starts as FALSE, so the expectation holds only if the check really ran and passed.
    BOOL valid = FALSE;
    tabs.Run([&] { valid = tabs.security->ValidateKeys(); });
    EXPECT_TRUE(valid);
  });
}

// A Hexadecimal key edit refuses other characters as they are typed and holds 26 digits; the
// ASCII format takes any character up to 13.
TEST(SecurityTab, KeyFormatsFilterAndLimitTyping) {
  WithTabs(Editor::Profile, [](ProgramHarness&, TabsHost& tabs) {
    CreateNew(tabs);
    tabs.OpenMenu(tabs.security, kCipher);
    ASSERT_TRUE(tabs.Choose(ID_CIPHER_WEP));
    tabs.OpenMenu(tabs.security, IDC_AE_KEY1_FORMAT);
    ASSERT_TRUE(tabs.Choose(ID_KEY1_ASCII));
    EXPECT_EQ(tabs.Text(tabs.security, IDC_AE_KEY1_FORMAT), "ASCII");
    // Sixteen letters are typed, from g to v; the first 13 stay and "tuv" is refused. None of them
    // is a hex digit, so this also shows that the filter is off in the ASCII format.
    tabs.Type(tabs.security, IDC_AE_KEY1, "ghijklmnopqrstuv");
    EXPECT_EQ(tabs.Text(tabs.security, IDC_AE_KEY1), "ghijklmnopqrs") << "13 characters";
    tabs.OpenMenu(tabs.security, IDC_AE_KEY1_FORMAT);
    ASSERT_TRUE(tabs.Choose(ID_KEY1_HEX));
    EXPECT_EQ(tabs.Text(tabs.security, IDC_AE_KEY1_FORMAT), "Hexadecimal");
    // Of the 37 characters typed, the first 16 digits pass, the five of "-xyz-" are dropped
    // without using up room, and ten more digits fill the edit to 26. The closing "ABCDEF" is
    // refused.
    tabs.Type(tabs.security, IDC_AE_KEY1, "0123456789ABCDEF-xyz-0123456789ABCDEF");
    EXPECT_EQ(tabs.Text(tabs.security, IDC_AE_KEY1), "0123456789ABCDEF0123456789") << "26 hex digits";
    // Index 0 is key 1, and the value 0 stands for Hexadecimal.
    EXPECT_EQ(tabs.security->KeyFormat[0], 0);
  });
}

TEST(SecurityTab, ShowPasswordUnmasksEveryKeyEdit) {
  WithTabs(Editor::Profile, [](ProgramHarness& h, TabsHost& tabs) {
    CreateNew(tabs);
    // EM_GETPASSWORDCHAR returns the masking character, or 0 when the text is shown plainly. The
    // message reaches an edit even if it is hidden or disabled, so the tab need not be switched to
    // each kind of key first.
    const auto mask = [&](int id) {
      return h.Send(::GetDlgItem(tabs.security->GetSafeHwnd(), id), EM_GETPASSWORDCHAR);
    };
    // Takes the first and the last WEP key together with the two other kinds of secret on the tab.
    for (int id : {IDC_AE_PSK, IDC_AE_KEY1, IDC_AE_KEY4, IDC_AE_LEAP_PASSWORD}) EXPECT_EQ(mask(id), '*') << id;
    tabs.Click(tabs.security, IDC_AE_SHOW_PASSWORD);
    for (int id : {IDC_AE_PSK, IDC_AE_KEY1, IDC_AE_KEY4, IDC_AE_LEAP_PASSWORD}) EXPECT_EQ(mask(id), 0) << id;
  });
}

// ---- Filling from a scanned network and from a stored profile ---------------------------------

struct BssCase {
  const char* name;
  // Selects one of two fill methods: the one for a profile heeds the secured flag, the one for a
  // direct connection does not.
  bool forProfile;
  bool infrastructure;
  int secured;
  // The rows show 3 for WPA-None, 4 for WPA2 and 5 for WPA2-PSK; a secured network of kind 0 is
  // taken as Open with WEP.
  int kind;
  const char* cipherText;
  int osVersion;
  const char* auth;
  const char* cipher;
};
void PrintTo(const BssCase& c, std::ostream* os) { *os << c.name; }

class BssFill : public ::testing::TestWithParam<BssCase> {};

TEST_P(BssFill, TheChosenNetworkSetsTheSecurity) {
  const BssCase c = GetParam();
  WithTabs(Editor::Profile, [&c](ProgramHarness&, TabsHost& tabs) {
    // Everything but the network mode stays zero, so the security that is filled in must come from
    // the survey's members set below.
    NDIS_WLAN_BSSID_EX entry{};
    entry.InfrastructureMode = c.infrastructure ? Ndis802_11Infrastructure : Ndis802_11IBSS;
    // Used as a plain object that carries values; no window is created for it here. The survey
    // points to the local entry, and both live until the fill has run.
    CPageSiteSurveyDlg survey;
    survey.m_pSelectedBss = &entry;
    survey.m_bSecured = c.secured;
    survey.m_nSecurityKind = c.kind;
    survey.m_strCipherText = c.cipherText;
    // Set before the fill, which depends on it: with 6, a WPA2 network of kind 4 turns into WPA
    // and keeps its AES.
    g_nOsVersionCode = c.osVersion;
    tabs.Run([&] {
      // The General Config tab must name the same network type as the entry, since what is allowed
      // on the Security tab follows from it.
      tabs.general->NetworkType = c.infrastructure ? 1 : 0;
      if (c.forProfile) {
        tabs.security->InProfileEditor = 1;
        tabs.security->InitFromBssEntryForProfile(&survey);
      } else {
        tabs.security->InProfileEditor = 0;
        tabs.security->InitFromBssEntry(&survey);
      }
    });
    // The texts are read after the tab has been shown, so they include any correction made on
    // showing it and match what the user sees.
    tabs.Click(tabs.securityButton->GetSafeHwnd());
    EXPECT_EQ(tabs.Text(tabs.security, IDC_AE_AUTH), c.auth);
    EXPECT_EQ(tabs.Text(tabs.security, IDC_AE_CIPHER), c.cipher);
  });
}

// The first and the last row have the same unsecured network and differ in the fill method: None
// for a profile, WEP for a connection. WPA-None stays on infrastructure, but on an ad hoc network
// the authentication falls back to Open while the AES cipher is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, BssFill,
    ::testing::Values(BssCase{"OpenNetwork", true, true, 0, 0, "", 11, "Open", "None"},
                      BssCase{"Wpa2PskTkip", true, true, 1, 5, "TKIP", 11, "WPA2-PSK", "TKIP"},
                      BssCase{"Wpa2BeforeXpBecomesWpa", true, true, 1, 4, "AES", 6, "WPA", "AES"},
                      BssCase{"WpaNoneOnInfrastructureStays", true, true, 1, 3, "TKIP", 11, "WPA-None", "TKIP"},
                      BssCase{"WpaNoneAdhocEndsAsOpen", true, false, 1, 3, "AES", 11, "Open", "AES"},
                      BssCase{"SecuredOtherKindIsWep", true, true, 1, 0, "", 11, "Open", "WEP"},
                      BssCase{"ConnectIgnoresTheSecuredFlag", false, true, 0, 0, "", 11, "Open", "WEP"}),
    [](const ::testing::TestParamInfo<BssCase>& info) { return std::string(info.param.name); });

// A stored LEAP profile shows the LEAP credentials in place of the keys.
TEST(SecurityTab, ALeapProfileShowsTheLeapControls) {
  WithTabs(Editor::Profile, [](ProgramHarness&, TabsHost& tabs) {
    CreateNew(tabs);
    tabs.Run([&tabs] {
      CPageAuthEncryDlg* s = tabs.security;
      s->AuthIndex = 2;
      s->LeapView = 1;
      s->LeapIdentity = "walker";
      s->LeapCipher = 2;
      // Copies the members into the controls, which is how the identity gets into its edit; the
      // load that follows then arranges which controls are in view.
      s->UpdateData(FALSE);
      s->LoadFromProfile();
    });
    CPageAuthEncryDlg* s = tabs.security;
    EXPECT_EQ(tabs.Text(s, IDC_AE_AUTH), "LEAP");
    EXPECT_TRUE(tabs.Visible(s, IDC_AE_LEAP_ID));
    EXPECT_TRUE(tabs.Visible(s, IDC_AE_LEAP_AES));
    EXPECT_FALSE(tabs.Visible(s, IDC_AE_CIPHER));
    EXPECT_FALSE(tabs.Visible(s, IDC_AE_KEY1));
    EXPECT_FALSE(tabs.Visible(s, IDC_AE_8021X));
    // The show password box stays although the key edits are hidden, because it unmasks the LEAP
    // password too.
    EXPECT_TRUE(tabs.Visible(s, IDC_AE_SHOW_PASSWORD));
    EXPECT_EQ(tabs.Text(s, IDC_AE_LEAP_ID), "walker");
    // The cipher must come through the load unchanged, not be replaced by a default.
    EXPECT_EQ(s->LeapCipher, 2);
  });
}

}  // namespace
}  // namespace tabstest
