// The 802.1X tab: what each method and tunnelled method does to the tunnel button, the
// credential pages and their tab buttons, and the order in which its checks refuse a save.
#include <gtest/gtest.h>

#include <string>

#include "profiles/CPageClientCertificationDlg.h"
#include "profiles/CPageEAPFastDlg.h"
#include "profiles/CPageNamePasswordDlg.h"
#include "profiles/CPageServerCertificationDlg.h"
#include "res/resource.h"
#include "tests/securitytabs/TabsFixture.h"

using testsupport::ProgramHarness;

namespace tabstest {
namespace {

// A null pointer counts as not shown, so a row that expects no tab also passes when its button was
// never created. IsWindowVisible looks at the parent windows too, so a true result needs the
// editor itself to be visible.
bool TabShown(CShadeButtonST* tab) { return tab != nullptr && ::IsWindowVisible(tab->GetSafeHwnd()); }

// ---- Methods and tunnels ----------------------------------------------------------------------

struct MethodCase {
  // Becomes the last part of the test's name through the lambda at the end of the table, so it
  // must be unique there and made of letters and digits.
  const char* name;
  bool enhancement;  // [Advance] "EAPFastEnhancement" = "1"
  // The inner numbers are those of the stored record: with PEAP, 26 shows as EAP-MSCHAP v2, 13 as
  // EAP-TLS/SmartCard and 6 as Generic Token Card. PEAP and EAP-FAST have separate fields, and a
  // row fills both whatever its method is.
  DWORD method, peapInner, fastInner;
  const char* methodCaption;
  const char* tunnelCaption;
  bool tunnelButton;
  // The name page's groups: password, domain, tunnel identity, tunnel password enabled; the
  // password mode shown.
  bool password, domain, tunnelId, tunnelPassword, passwordMode;
  int clientCert;      // the client page's flag
  bool fastTab, clientTab, serverTab;
};
// GoogleTest finds this overload through the argument's namespace and prints the case's name in a
// failure; without it the struct would appear as raw bytes.
void PrintTo(const MethodCase& c, std::ostream* os) { *os << c.name; }

class EapMethods : public ::testing::TestWithParam<MethodCase> {};

TEST_P(EapMethods, TheMethodSetsTheTunnelThePagesAndTheTabs) {
  const MethodCase c = GetParam();
  // The body holds c by reference, which relies on WithTabs running it before it returns.
  WithTabs(Editor::Profile, [&c](ProgramHarness&, TabsHost& tabs) {
    // What is checked below is the result of this load alone, as no menu is touched. The rows thus
    // cover the path of a stored profile; the menu path has its own test further down.
    OpenWithRecord(tabs, Record(c.method, c.peapInner, c.fastInner));
    CPage8021XDlg* x = tabs.eap;
    EXPECT_EQ(x->Method, static_cast<int>(c.method));
    EXPECT_EQ(tabs.Text(x, IDC_X_METHOD), c.methodCaption);
    EXPECT_EQ(tabs.Text(x, IDC_X_TUNNEL), c.tunnelCaption);
    EXPECT_EQ(tabs.Enabled(x, IDC_X_TUNNEL), c.tunnelButton);
    CPageNamePasswordDlg* names = x->m_pNamePage;
    EXPECT_EQ(tabs.Enabled(names, IDC_NP_PASSWORD), c.password);
    EXPECT_EQ(tabs.Enabled(names, IDC_NP_DOMAIN), c.domain);
    EXPECT_EQ(tabs.Enabled(names, IDC_NP_TUNNEL_ID), c.tunnelId);
    EXPECT_EQ(tabs.Enabled(names, IDC_NP_TUNNEL_PASSWORD), c.tunnelPassword);
    // The password mode is checked by visibility, while the groups above are checked by being
    // enabled: those stay in place and are locked, this one disappears.
    EXPECT_EQ(tabs.Visible(names, IDC_NP_SOFT_TOKEN), c.passwordMode);
    EXPECT_EQ(x->m_pClientPage->UseClientCert, c.clientCert);
    EXPECT_EQ(TabShown(x->m_pTabButtons[CPage8021XDlg::kFastPage]), c.fastTab);
    EXPECT_EQ(TabShown(x->m_pTabButtons[CPage8021XDlg::kClientPage]), c.clientTab);
    EXPECT_EQ(TabShown(x->m_pTabButtons[CPage8021XDlg::kServerPage]), c.serverTab);
    EXPECT_TRUE(::IsWindowVisible(names->GetSafeHwnd())) << "the name page is shown";
  }, c.enhancement ? kFastEnhancement : "");
}

// The FAST rows show how the setting and the inner number combine. Without the enhancement, 26
// still gives Generic Token Card and a locked tunnel button; with it, the same 26 gives EAP-MSCHAP
// v2 and an open button. With 13 the caption stays EAP-MSCHAP v2, but the client and server tabs
// appear beside the FAST tab.
INSTANTIATE_TEST_SUITE_P(
    Cases, EapMethods,
    ::testing::Values(
        MethodCase{"PeapWithMschapV2", false, 0, 26, 26, "PEAP", "EAP-MSCHAP v2", true, false, false, true, true, false, 0,
                   false, true, true},
        MethodCase{"PeapWithTlsLoadsTheClientCertificate", false, 0, 13, 26, "PEAP", "EAP-TLS/SmartCard", true, false,
                   false, true, false, false, 1, false, true, true},
        MethodCase{"PeapWithTokenCardShowsThePasswordMode", false, 0, 6, 26, "PEAP", "Generic Token Card", true, false,
                   false, true, true, true, 0, false, true, true},
        MethodCase{"TlsHasNoTunnel", false, 1, 26, 26, "TLS/SmartCard", "", false, false, false, false, false, false, 1,
                   false, true, true},
        MethodCase{"TtlsOffersItsInnerMethods", false, 2, 26, 26, "TTLS", "MS-CHAP-V2", true, false, false, true, true, false,
                   0, false, true, true},
        MethodCase{"FastWithoutTheEnhancementUsesTheTokenCard", false, 3, 26, 26, "EAP-FAST", "Generic Token Card",
                   false, false, true, true, true, true, 0, true, false, false},
        MethodCase{"FastWithTheEnhancementAndMschapV2", true, 3, 26, 26, "EAP-FAST", "EAP-MSCHAP v2", true, false, true,
                   true, true, false, 0, true, false, false},
        // The load's client certificate rule knows PEAP and TLS only: the flag ends off.
        MethodCase{"FastWithTheEnhancementProvisionedOverTls", true, 3, 26, 13, "EAP-FAST", "EAP-MSCHAP v2", true, false,
                   true, true, true, false, 0, true, true, true},
        MethodCase{"Md5ChallengeAsksForThePasswordOnly", false, 4, 26, 26, "MD5-Challenge", "", false, true, false, false,
                   false, false, 0, false, false, true}),
    [](const ::testing::TestParamInfo<MethodCase>& info) { return std::string(info.param.name); });

// The method menu as the user sees it: PEAP and TLS; choosing TLS empties and locks the
// tunnel button and switches the client certificate on.
TEST(EapTab, ChoosingTlsFromTheMenuLocksTheTunnelAndUsesTheClientCertificate) {
  WithTabs(Editor::Profile, [](ProgramHarness&, TabsHost& tabs) {
    OpenWithRecord(tabs, Record(0));
    HMENU menu = tabs.OpenMenu(tabs.eap, IDC_X_METHOD);
    ASSERT_NE(menu, nullptr);
    // GetMenuItemCount counts separators as well, so 2 leaves room for the two methods and nothing
    // else.
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    // A failed ASSERT returns from the enclosing function, here the lambda, so the later steps do
    // not run on a tab in the wrong state.
    ASSERT_TRUE(tabs.Choose(ID_EAP_TLS));
    EXPECT_EQ(tabs.Text(tabs.eap, IDC_X_TUNNEL), "");
    EXPECT_FALSE(tabs.Enabled(tabs.eap, IDC_X_TUNNEL));
    EXPECT_EQ(tabs.eap->m_pClientPage->UseClientCert, 1);
    EXPECT_GT(tabs.Rows(tabs.eap->m_pClientPage, IDC_CC_COMBO), 0) << "the personal store is listed";
    // And back to PEAP with EAP-MSCHAP v2: the certificate is off again.
    tabs.OpenMenu(tabs.eap, IDC_X_METHOD);
    ASSERT_TRUE(tabs.Choose(ID_EAP_PEAP));
    EXPECT_EQ(tabs.Text(tabs.eap, IDC_X_TUNNEL), "EAP-MSCHAP v2");
    EXPECT_EQ(tabs.eap->m_pClientPage->UseClientCert, 0);
    tabs.OpenMenu(tabs.eap, IDC_X_TUNNEL);
    ASSERT_TRUE(tabs.Choose(ID_TUNNEL_TLS));
    // TunnelMethod is the position in the method's own list, not the number stored in a record:
    // EAP-TLS is 1 here, while the record of the same choice carries 13.
    EXPECT_EQ(tabs.eap->TunnelMethod, 1);
    EXPECT_EQ(tabs.eap->m_pClientPage->UseClientCert, 1);
  });
}

// MD5-Challenge is allowed only beside Open or Shared with the 802.1X box, not with WPA2.
TEST(EapTab, Md5IsAllowedOnlyWithWepStyle8021X) {
  WithTabs(Editor::Profile, [](ProgramHarness&, TabsHost& tabs) {
    CreateNew(tabs);
    tabs.OpenMenu(tabs.security, IDC_AE_AUTH);
    ASSERT_TRUE(tabs.Choose(ID_AUTH_WPA2));
    tabs.OpenMenu(tabs.security, IDC_AE_CIPHER);
    ASSERT_TRUE(tabs.Choose(ID_CIPHER_AES));
    // AllowMd5 is read after a click on the 8021X tab's button, both here and at the end, so the
    // value checked is the one in force when the user sees that tab.
    tabs.Click(tabs.eapButton->GetSafeHwnd());
    EXPECT_EQ(tabs.eap->AllowMd5, 0);
    tabs.Click(tabs.securityButton->GetSafeHwnd());
    tabs.OpenMenu(tabs.security, IDC_AE_AUTH);
    ASSERT_TRUE(tabs.Choose(ID_AUTH_OPEN));
    tabs.OpenMenu(tabs.security, IDC_AE_CIPHER);
    ASSERT_TRUE(tabs.Choose(ID_CIPHER_WEP));
    // The order matters: the box is in view with Open on infrastructure once WEP is chosen, and
    // leaving WPA2 has cleared it, so this one click checks it and opens the 8021X tab for the
    // next click.
    tabs.Click(tabs.security, IDC_AE_8021X);
    tabs.Click(tabs.eapButton->GetSafeHwnd());
    EXPECT_EQ(tabs.eap->AllowMd5, 1);
  });
}

// ---- Validation order --------------------------------------------------------------------------

struct ValidationCase {
  const char* name;
  DWORD method, peapInner;
  const char* identity;
  const char* password;
  const char* tunnelId;
  const char* tunnelPassword;
  // 1 asks for a static password, 0 is the soft token, for which an empty tunnel password is
  // accepted.
  int passwordMode;
  bool serverCert;
  const char* serverName;
  // 1 applies the domain rule to the server name, 0 takes the name as it is.
  int nameRule;
  const char* message;  // empty: the entries may be saved
};
void PrintTo(const ValidationCase& c, std::ostream* os) { *os << c.name; }

class EapValidation : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(EapValidation, TheFirstFailingRuleIsShown) {
  const ValidationCase c = GetParam();
  WithTabs(Editor::Profile, [&c](ProgramHarness&, TabsHost& tabs) {
    OpenWithRecord(tabs, Record(c.method, c.peapInner));
    CPage8021XDlg* x = tabs.eap;
    // The rows leave empty those edits that their method disables, for example the tunnel identity
    // with MD5-Challenge, so typing goes to enabled edits whenever there is text to type.
    tabs.Type(x->m_pNamePage, IDC_NP_IDENTITY, c.identity);
    tabs.Type(x->m_pNamePage, IDC_NP_PASSWORD, c.password);
    tabs.Type(x->m_pNamePage, IDC_NP_TUNNEL_ID, c.tunnelId);
    tabs.Type(x->m_pNamePage, IDC_NP_TUNNEL_PASSWORD, c.tunnelPassword);
    BOOL valid = TRUE;
    tabs.Run([&] {
      // The typed texts are copied into the page's members first. Done after the assignments
      // below, this call could overwrite a member that is bound to a control with the control's
      // old value.
      x->m_pNamePage->UpdateData(TRUE);
      x->m_pNamePage->PasswordMode = c.passwordMode;
      x->m_pServerPage->UseServerCert = c.serverCert;
      x->m_pServerPage->ServerName = c.serverName;
      x->m_pServerPage->NameRule = c.nameRule;
      valid = x->ValidateSettings();
    });
    // An unexpected box is reported with its text and then answered all the same, so that it does
    // not stay open over the editor. This is why the check is an EXPECT and not an ASSERT.
    if (c.message[0] == '\0') {
      EXPECT_EQ(tabs.MessageBoxWindow(), nullptr) << tabs.MessageText();
      tabs.AnswerMessageBox();
    } else {
      ASSERT_NE(tabs.MessageBoxWindow(), nullptr);
      EXPECT_EQ(tabs.MessageText(), c.message);
      tabs.AnswerMessageBox();
    }
    // The result and the box must agree: a refusal without a message fails here just as a message
    // with a successful result does.
    EXPECT_EQ(valid != 0, c.message[0] == '\0');
  });
}

// This text serves three rules in the table: an empty outer identity, an empty tunnel identity
// with PEAP and EAP-TLS, and an empty server name. A row that expects it therefore has to fill in
// whatever the other rules would complain about.
const char kIdentity[] = "Identity required in authentication setting!";
const char kTunnel[] = "Tunneled identity and password required for FAST, TTLS or PEAP authentication!";
// Belongs to PEAP with the token card and no tunnel identity; once the identity is there and the
// static password is missing, the text is kTunnel.
const char kTunnelId[] = "Tunneled identity required for PEAP authentication!";
const char kMd5[] = "Password required for MD5 authentication!";
const char kDomain[] = "8021X - Server Identity has Invalid domain name!";

// The server name rows use MD5-Challenge with identity and password filled, so the earlier checks
// pass. For the domain rule the first dot decides: in "corp.example" it is at index 4 of 12
// characters and passes, in ".example" it is at 0 and in "corp." it is the last character, so both
// are refused. "corp.example." passes, as its first dot is still the inner one.
INSTANTIATE_TEST_SUITE_P(
    Cases, EapValidation,
    ::testing::Values(
        ValidationCase{"IdentityComesFirst", 0, 26, "", "", "", "", 1, false, "", 0, kIdentity},
        ValidationCase{"PeapMschapNeedsTunnelIdAndPassword", 0, 26, "ann", "", "ann", "", 1, false, "", 0, kTunnel},
        ValidationCase{"PeapMschapComplete", 0, 26, "ann", "", "ann", "pw", 1, false, "", 0, ""},
        ValidationCase{"PeapTlsNeedsTheTunnelId", 0, 13, "ann", "", "", "", 1, false, "", 0, kIdentity},
        ValidationCase{"PeapTokenCardNeedsTheTunnelId", 0, 6, "ann", "", "", "", 1, false, "", 0, kTunnelId},
        ValidationCase{"PeapTokenCardStaticPasswordNeedsIt", 0, 6, "ann", "", "ann", "", 1, false, "", 0, kTunnel},
        ValidationCase{"PeapSoftTokenTakesAnEmptyPassword", 0, 6, "ann", "", "ann", "", 0, false, "", 0, ""},
        ValidationCase{"TtlsNeedsTunnelIdAndPassword", 2, 26, "ann", "", "", "pw", 1, false, "", 0, kTunnel},
        ValidationCase{"Md5NeedsThePassword", 4, 26, "ann", "", "", "", 1, false, "", 0, kMd5},
        ValidationCase{"ServerCertificateNeedsAName", 4, 26, "ann", "pw", "", "", 1, true, "", 0, kIdentity},
        ValidationCase{"DomainRuleRefusesANameWithoutADot", 4, 26, "ann", "pw", "", "", 1, true, "corp", 1, kDomain},
        ValidationCase{"DomainRuleTakesAnInnerDot", 4, 26, "ann", "pw", "", "", 1, true, "corp.example", 1, ""},
        ValidationCase{"DomainRuleRefusesALeadingDot", 4, 26, "ann", "pw", "", "", 1, true, ".example", 1, kDomain},
        ValidationCase{"DomainRuleRefusesATrailingFirstDot", 4, 26, "ann", "pw", "", "", 1, true, "corp.", 1, kDomain},
        ValidationCase{"DomainRuleTakesATrailingSecondDot", 4, 26, "ann", "pw", "", "", 1, true, "corp.example.", 1, ""},
        ValidationCase{"ExactRuleTakesAnyName", 4, 26, "ann", "pw", "", "", 1, true, "corp", 0, ""}),
    [](const ::testing::TestParamInfo<ValidationCase>& info) { return std::string(info.param.name); });

// The reset for a new profile leaves nothing of the last one: texts empty, PEAP with
// EAP-MSCHAP v2, session resumption on, no certificate.
TEST(EapTab, TheResetLeavesNothingOfTheLastProfile) {
  WithTabs(Editor::Profile, [](ProgramHarness&, TabsHost& tabs) {
    _PROFILE_SECURITY_DATA r = Record(2, 26);
    // TTLS has an inner field of its own; 5 shows as EAP-MD5, which differs from the caption
    // expected after the reset.
    r.Eap.TtlsInner = 5;
    r.Eap.Identity = "old";
    r.Eap.TunnelPassword = "secret";
    r.Eap.DomainName = "corp";
    r.Eap.UseServerCert = 1;
    r.Eap.ServerName = "radius.corp";
    r.Eap.PacFilePath = "C:\\old.pac";
    OpenWithRecord(tabs, r);
    // Proves that the record reached the tab. Without it the checks for empty texts below could
    // pass on a tab that was never filled.
    ASSERT_EQ(tabs.Text(tabs.eap, IDC_X_TUNNEL), "EAP-MD5");
    tabs.Run([&tabs] { tabs.eap->ResetToDefaults(); });
    CPage8021XDlg* x = tabs.eap;
    EXPECT_EQ(x->Method, 0);
    EXPECT_EQ(x->TunnelMethod, 0);
    EXPECT_EQ(x->SessionResumption, 1);
    EXPECT_EQ(tabs.Text(x, IDC_X_METHOD), "PEAP");
    // The texts are read from the controls, not from the members, so the reset has to bring its
    // new values to the screen as well.
    EXPECT_EQ(tabs.Text(x->m_pNamePage, IDC_NP_IDENTITY), "");
    EXPECT_EQ(tabs.Text(x->m_pNamePage, IDC_NP_TUNNEL_PASSWORD), "");
    EXPECT_EQ(tabs.Text(x->m_pNamePage, IDC_NP_DOMAIN), "");
    EXPECT_EQ(x->m_pNamePage->PasswordMode, 1);
    EXPECT_EQ(x->m_pFastPage->PacFilePath, "");
    EXPECT_EQ(x->m_pServerPage->UseServerCert, 0);
    EXPECT_EQ(tabs.Text(x->m_pServerPage, IDC_SC_NAME), "");
    // A null hash means that no client certificate is selected.
    EXPECT_EQ(x->m_pClientPage->GetSelected().Hash, nullptr);
  });
}

}  // namespace
}  // namespace tabstest
