// The 802.1X tab's credential pages: their enable rules as the user meets them, and the
// certificate pages over the real stores of the machine, with certificates made here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <openssl/pem.h>

#include "platform/certstore/CertStore.h"
#include "platform/comdlg/FileDialogIds.h"
#include "profiles/CPageClientCertificationDlg.h"
#include "profiles/CPageEAPFastDlg.h"
#include "profiles/CPageNamePasswordDlg.h"
#include "profiles/CPageServerCertificationDlg.h"
#include "res/resource.h"
#include "tests/certstore/TestCertificates.h"
#include "tests/securitytabs/TabsFixture.h"

using testsupport::ProgramHarness;

namespace tabstest {
namespace {

// Goes through the tab's button as a user would, so the tab has to be one the current method
// offers.
void ShowPage(TabsHost& tabs, int page) { tabs.Click(tabs.eap->m_pTabButtons[page]->GetSafeHwnd()); }

// Adds a certificate to a store of the current user, with a friendly name when one is given.
void Install(const char* storeName, const TestCertificate& cert, const std::wstring& friendlyName = L"") {
  // The ASSERTs in here leave only this helper; the calling test goes on and fails at its own
  // checks.
  HCERTSTORE store = CertOpenSystemStoreA(0, storeName);
  ASSERT_NE(store, nullptr);
  PCCERT_CONTEXT context = nullptr;
  // Replacing an existing entry lets the same certificate be installed again without an error. The
  // context handed back is needed for setting the friendly name.
  ASSERT_TRUE(CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, cert.der.data(),
                                               static_cast<DWORD>(cert.der.size()), CERT_STORE_ADD_REPLACE_EXISTING,
                                               &context));
  if (!friendlyName.empty()) {
    // The property holds a null-terminated string, so the terminator is counted: "Door badge" is
    // 11 characters long here, not 10.
    DATA_BLOB blob{static_cast<DWORD>((friendlyName.size() + 1) * sizeof(WCHAR)),
                   reinterpret_cast<BYTE*>(const_cast<wchar_t*>(friendlyName.c_str()))};
    CertSetCertificateContextProperty(context, CERT_FRIENDLY_NAME_PROP_ID, 0, &blob);
  }
  CertFreeCertificateContext(context);
  CertCloseStore(store, 0);
}

// Deletes the store's entries on disk, bypassing the certificate calls, and leaves the folder
// itself in place. A page that has already read the store keeps its list until it reads again. The
// folder must exist, or the iterator throws.
void EmptyStore(const char* storeName) {
  for (const auto& entry : std::filesystem::directory_iterator(plat::CertStoreFolder(storeName))) {
    std::filesystem::remove_all(entry.path());
  }
}

// Copies the hash so that it compares by content. No selection gives an empty vector, which cannot
// equal a real hash, so a missing selection fails the comparison without reading through null.
std::vector<BYTE> HashOf(const CertDesc& desc) {
  return desc.Hash != nullptr ? std::vector<BYTE>(desc.Hash, desc.Hash + desc.HashLength) : std::vector<BYTE>();
}

// The field must have room for the whole hash, which is 20 bytes for SHA-1.
void SetHash(BYTE* field, DWORD* length, const std::vector<BYTE>& hash) {
  std::copy(hash.begin(), hash.end(), field);
  *length = static_cast<DWORD>(hash.size());
}

// ---- Name and password -------------------------------------------------------------------------

TEST(NamePasswordPage, ShowPasswordUnmasksBothPasswordsAndTheModeLocksTheTunnelPassword) {
  WithTabs(Editor::Profile, [](ProgramHarness& h, TabsHost& tabs) {
    OpenWithRecord(tabs, Record(0, 6));
    CPageNamePasswordDlg* page = tabs.eap->m_pNamePage;
    // EM_GETPASSWORDCHAR returns the masking character, or 0 when the edit shows plain text.
    const auto mask = [&](int id) { return h.Send(::GetDlgItem(page->GetSafeHwnd(), id), EM_GETPASSWORDCHAR); };
    EXPECT_EQ(mask(IDC_NP_PASSWORD), '*');
    EXPECT_EQ(mask(IDC_NP_TUNNEL_PASSWORD), '*');
    tabs.Click(page, IDC_NP_SHOW_PASSWORD);
    EXPECT_EQ(mask(IDC_NP_PASSWORD), 0);
    EXPECT_EQ(mask(IDC_NP_TUNNEL_PASSWORD), 0);

    ASSERT_TRUE(tabs.Visible(page, IDC_NP_SOFT_TOKEN)) << "the token card shows the password mode";
    tabs.Click(page, IDC_NP_SOFT_TOKEN);
    // Mode 0 is the soft token and 1 the static password. Only the static mode leaves the tunnel
    // password usable, and the label is greyed along with its field.
    EXPECT_EQ(page->PasswordMode, 0);
    EXPECT_FALSE(tabs.Enabled(page, IDC_NP_TUNNEL_PASSWORD));
    EXPECT_FALSE(tabs.Enabled(page, IDC_NP_TUNNEL_PASSWORD_LABEL));
    // Changing the mode must lock fields inside the page without hiding the page.
    EXPECT_TRUE(::IsWindowVisible(page->GetSafeHwnd()));
    tabs.Click(page, IDC_NP_STATIC_PASSWORD);
    EXPECT_EQ(page->PasswordMode, 1);
    EXPECT_TRUE(tabs.Enabled(page, IDC_NP_TUNNEL_PASSWORD));
  });
}

// ---- EAP-FAST ---------------------------------------------------------------------------------

TEST(EapFastPage, WithoutTheEnhancementTheTunnelIsHiddenAndTheCredentialSwitchRules) {
  // No enhancement flag is passed to WithTabs here, unlike in the two tunnel tests further down.
  WithTabs(Editor::Profile, [](ProgramHarness&, TabsHost& tabs) {
    _PROFILE_SECURITY_DATA r = Record(3);
    r.Eap.PacFilePath = "C:\\Credentials\\corp.pac";
    r.Eap.UsePac = 1;
    // Provisioning is on in the record, yet its check box is expected to be disabled: the stored
    // value and the right to change it are separate things.
    r.Eap.ProvisionMode = 1;
    OpenWithRecord(tabs, r);
    ShowPage(tabs, CPage8021XDlg::kFastPage);
    CPageEAPFastDlg* page = tabs.eap->m_pFastPage;
    EXPECT_FALSE(tabs.Visible(page, IDC_FAST_TUNNEL));
    EXPECT_FALSE(tabs.Visible(page, IDC_FAST_TUNNEL_LABEL));
    EXPECT_FALSE(tabs.Enabled(page, IDC_FAST_PROVISION));
    EXPECT_EQ(tabs.Text(page, IDC_FAST_PATH), "C:\\Credentials\\corp.pac");

    // The record loads with UsePac at 1, so the first click switches it off and the second, below,
    // on again.
    tabs.Click(page, IDC_FAST_USE_PAC);
    EXPECT_EQ(page->UsePac, 0);
    EXPECT_FALSE(tabs.Enabled(page, IDC_FAST_IMPORT));
    EXPECT_FALSE(tabs.Enabled(page, IDC_FAST_PATH));
    EXPECT_FALSE(tabs.Enabled(page, IDC_FAST_PROVISION));
    // Remembered to show that switching the credential back on does not disturb the tunnel, even
    // though its control is hidden.
    const int tunnel = page->ProvisioningTunnel;
    tabs.Click(page, IDC_FAST_USE_PAC);
    EXPECT_TRUE(tabs.Enabled(page, IDC_FAST_IMPORT));
    EXPECT_FALSE(tabs.Enabled(page, IDC_FAST_PROVISION)) << "still only with the enhancement";
    EXPECT_EQ(page->ProvisioningTunnel, tunnel);

    // Remove clears just the path. UsePac is 1 from the second click and ProvisionMode is still
    // the loaded 1; neither may be reset along with it.
    tabs.Click(page, IDC_FAST_REMOVE);
    EXPECT_EQ(tabs.Text(page, IDC_FAST_PATH), "");
    EXPECT_EQ(page->UsePac, 1);
    EXPECT_EQ(page->ProvisionMode, 1);
  });
}

TEST(EapFastPage, ImportTakesThePickedPacFile) {
  WithTabs(Editor::Profile, [](ProgramHarness& h, TabsHost& tabs) {
    // Written before the dialog opens, so that the path typed into it names an existing file.
    h.WriteFile("C:\\Credentials\\corp.pac", "pac");
    _PROFILE_SECURITY_DATA r = Record(3);
    r.Eap.UsePac = 1;
    OpenWithRecord(tabs, r);
    ShowPage(tabs, CPage8021XDlg::kFastPage);
    CPageEAPFastDlg* page = tabs.eap->m_pFastPage;
    tabs.Click(page, IDC_FAST_IMPORT);
    // The click returns while the dialog is still up, which lets the test find it by its title and
    // drive it from here.
    HWND open = ::FindWindowA(nullptr, "Open");
    ASSERT_NE(open, nullptr);
    // Before anything is typed, the name field shows the filter pattern.
    EXPECT_EQ(h.DlgItemText(open, comdlg::kFileNameId), "*.pac");
    h.Send(::GetDlgItem(open, comdlg::kFileNameId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("C:\\Credentials\\corp.pac"));
    // Accepts the dialog as its OK button would; the next check relies on the dialog being gone
    // when Post returns.
    h.Post(open, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(::FindWindowA(nullptr, "Open"), nullptr);
    // The path has to reach both the page's member and the visible field.
    EXPECT_EQ(page->PacFilePath, "C:\\Credentials\\corp.pac");
    EXPECT_EQ(tabs.Text(page, IDC_FAST_PATH), "C:\\Credentials\\corp.pac");
  });
}

TEST(EapFastPage, ProvisioningOverTlsSwitchesTheClientCertificateOn) {
  WithTabs(Editor::Profile, [](ProgramHarness&, TabsHost& tabs) {
    _PROFILE_SECURITY_DATA r = Record(3);
    r.Eap.UsePac = 1;
    OpenWithRecord(tabs, r);
    ShowPage(tabs, CPage8021XDlg::kFastPage);
    CPageEAPFastDlg* page = tabs.eap->m_pFastPage;
    EXPECT_TRUE(tabs.Visible(page, IDC_FAST_TUNNEL));
    EXPECT_TRUE(tabs.Enabled(page, IDC_FAST_PROVISION));
    // The client certificate tab must be hidden beforehand, or finding it visible at the end would
    // prove nothing.
    EXPECT_FALSE(::IsWindowVisible(tabs.eap->m_pTabButtons[CPage8021XDlg::kClientPage]->GetSafeHwnd()));
    tabs.OpenMenu(page, IDC_FAST_TUNNEL);
    // An ASSERT, because the checks below mean nothing if the menu did not offer the command.
    ASSERT_TRUE(tabs.Choose(ID_TUNNEL_TLS));
    EXPECT_EQ(page->ProvisioningTunnel, 1);
    EXPECT_EQ(tabs.Text(page, IDC_FAST_TUNNEL), "EAP-TLS/SmartCard");
    // Choosing the tunnel on one page changes another: the client page is switched on, its list is
    // filled and its tab appears.
    EXPECT_EQ(tabs.eap->m_pClientPage->UseClientCert, 1);
    EXPECT_GT(tabs.Rows(tabs.eap->m_pClientPage, IDC_CC_COMBO), 0) << "the personal store is listed";
    EXPECT_TRUE(::IsWindowVisible(tabs.eap->m_pTabButtons[CPage8021XDlg::kClientPage]->GetSafeHwnd()));
  }, kFastEnhancement);
}

// A stored EAP-FAST profile provisioned over EAP-TLS comes back showing that tunnel, with the
// certificate tabs it needs (the method's own commands ran before the tunnel was read).
TEST(EapFastPage, AStoredProvisioningTunnelIsShownAfterTheLoad) {
  WithTabs(Editor::Profile, [](ProgramHarness&, TabsHost& tabs) {
    _PROFILE_SECURITY_DATA r = Record(3);
    // The record and the page number the tunnel differently: 13 in the record is expected as
    // ProvisioningTunnel 1, the same value the menu choice gives in the test above.
    r.Eap.FastInner = 13;
    r.Eap.UsePac = 1;
    OpenWithRecord(tabs, r);
    // The page is not clicked open here, so what is checked comes from the load alone.
    CPageEAPFastDlg* page = tabs.eap->m_pFastPage;
    EXPECT_EQ(page->ProvisioningTunnel, 1);
    EXPECT_EQ(tabs.Text(page, IDC_FAST_TUNNEL), "EAP-TLS/SmartCard");
    EXPECT_TRUE(::IsWindowVisible(tabs.eap->m_pTabButtons[CPage8021XDlg::kClientPage]->GetSafeHwnd()));
    EXPECT_TRUE(::IsWindowVisible(tabs.eap->m_pTabButtons[CPage8021XDlg::kServerPage]->GetSafeHwnd()));
  }, kFastEnhancement);
}

// ---- Certificates over the real stores -----------------------------------------------------------

// Two personal certificates that show the same four texts: a stored profile comes back with the
// one whose hash it saved, not the first that looks the same.
TEST(ClientCertificatePage, AStoredHashSelectsItsOwnCertificateAmongLookAlikes) {
  WithTabs(Editor::Profile, [](ProgramHarness&, TabsHost& tabs) {
    // The authority only signs the two badges; it is not installed in a store itself.
    const TestCertificate authority = MakeCertificate({{{"CN", "Corp Issuing CA"}}});
    const TestCertificate first = MakeCertificate({{{"CN", "badge"}}, "", 1924905600, &authority});
    // Made with the same arguments as the first, so the hash is what tells the two apart. The test
    // depends on each call producing a different certificate.
    const TestCertificate second = MakeCertificate({{{"CN", "badge"}}, "", 1924905600, &authority});
    Install("MY", first, L"Door badge");
    Install("MY", second, L"Door badge");
    _PROFILE_SECURITY_DATA r = Record(1);
    r.Eap.UseClientCert = 1;
    SetHash(r.ClientCert, &r.ClientCertLength, second.sha1());
    OpenWithRecord(tabs, r);
    CPageClientCertificationDlg* page = tabs.eap->m_pClientPage;
    ShowPage(tabs, CPage8021XDlg::kClientPage);
    EXPECT_EQ(HashOf(page->GetSelected()), second.sha1());
    // -1 would mean that no row is selected, and the row is used as an index below.
    const int row = tabs.Selected(page, IDC_CC_COMBO);
    ASSERT_GE(row, 0);
    EXPECT_EQ(tabs.RowText(page, IDC_CC_COMBO, row, 3), "Door badge");
    // "Issued to" shows the friendly name, not the subject's "badge", so the look-alikes cannot be
    // told apart there either.
    EXPECT_EQ(tabs.Text(page, IDC_CC_ISSUED_TO), "Door badge");
    EXPECT_EQ(tabs.Text(page, IDC_CC_ISSUED_BY), "Corp Issuing CA");
    EXPECT_EQ(tabs.Text(page, IDC_CC_FRIENDLY), "Door badge");
    // Picking the other look-alike keeps that one's hash.
    for (int other = 0; other < tabs.Rows(page, IDC_CC_COMBO); ++other) {
      // Passes over the selected row and rows with another friendly name, such as a certificate
      // the machine already had.
      if (other == row || tabs.RowText(page, IDC_CC_COMBO, other, 3) != "Door badge") continue;
      tabs.Run([page, other] {
        page->Combo().SetCurSel(other);
        // SetCurSel does not notify the parent, so the CBN_SELCHANGE a user's pick would bring is
        // sent by hand; without it the page would not learn of the new row.
        page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CC_COMBO, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(page->Combo().GetSafeHwnd()));
      });
      EXPECT_EQ(HashOf(page->GetSelected()), first.sha1());
    }
  });
}

// A hash the store does not hold: nothing selected, no texts, and the save is refused.
TEST(ClientCertificatePage, AHashTheStoreDoesNotHoldLoadsAsNoCertificateAndIsRefused) {
  WithTabs(Editor::Profile, [](ProgramHarness&, TabsHost& tabs) {
    // Made but never installed, so its hash is well formed and simply matches nothing in the
    // store.
    const TestCertificate gone = MakeCertificate({{{"CN", "retired badge"}}});
    _PROFILE_SECURITY_DATA r = Record(1);
    r.Eap.UseClientCert = 1;
    // With an identity filled in, the refusal expected at the end is the one about the
    // certificate.
    r.Eap.Identity = "ann";
    SetHash(r.ClientCert, &r.ClientCertLength, gone.sha1());
    OpenWithRecord(tabs, r);
    CPageClientCertificationDlg* page = tabs.eap->m_pClientPage;
    EXPECT_EQ(page->GetSelected().Hash, nullptr);
    EXPECT_EQ(tabs.Selected(page, IDC_CC_COMBO), -1);
    EXPECT_EQ(tabs.Text(page, IDC_CC_ISSUED_TO), "");
    EXPECT_EQ(tabs.Text(page, IDC_CC_EXPIRY), "");
    ExpectRefusal(tabs, "Please select a client certificate to use!");
  });
}

// The personal store empties while the page is open: the next load finds nothing, and the
// certificate picked before is no longer selected (its hash went with the old list).
TEST(ClientCertificatePage, AReloadThatFindsNoCertificateClearsTheSelection) {
  WithTabs(Editor::Profile, [](ProgramHarness&, TabsHost& tabs) {
    _PROFILE_SECURITY_DATA r = Record(1);
    r.Eap.Identity = "ann";
    OpenWithRecord(tabs, r);
    CPageClientCertificationDlg* page = tabs.eap->m_pClientPage;
    tabs.OpenMenu(tabs.eap, IDC_X_METHOD);
    // Choosing the method switches the client certificate on and fills the list, and the first row
    // is selected without a click.
    ASSERT_TRUE(tabs.Choose(ID_EAP_TLS));
    ASSERT_EQ(page->UseClientCert, 1);
    ASSERT_EQ(page->GetSelected().HashLength, 20u) << "the machine's own user certificate, first in the list";
    EmptyStore("MY");
    // Choosing the method already in force still reads the store again; that second read is what
    // the test is about.
    tabs.OpenMenu(tabs.eap, IDC_X_METHOD);
    ASSERT_TRUE(tabs.Choose(ID_EAP_TLS));
    EXPECT_EQ(tabs.Rows(page, IDC_CC_COMBO), 0);
    EXPECT_EQ(page->GetSelected().Hash, nullptr);
    // Pointer and length are checked separately, since a stale length beside a null pointer would
    // mislead code that looks only at the length.
    EXPECT_EQ(page->GetSelected().HashLength, 0u);
    EXPECT_EQ(tabs.Text(page, IDC_CC_ISSUED_TO), "");
    ExpectRefusal(tabs, "Please select a client certificate to use!");
  });
}

TEST(ServerCertificatePage, AStoredAuthorityIsSelectedAndAnEmptyRootStoreOffersAnyTrustedCa) {
  WithTabs(Editor::Profile, [](ProgramHarness&, TabsHost& tabs) {
    const TestCertificate corp = MakeCertificate({{{"CN", "Corp RADIUS Root"}}});
    Install("ROOT", corp);
    _PROFILE_SECURITY_DATA r = Record(0);
    // With the switch on in the record, the combo and the server name are enabled right after the
    // load.
    r.Eap.UseServerCert = 1;
    r.Eap.ServerName = "radius.corp.example";
    SetHash(r.ServerCert, &r.ServerCertLength, corp.sha1());
    OpenWithRecord(tabs, r);
    CPageServerCertificationDlg* page = tabs.eap->m_pServerPage;
    ShowPage(tabs, CPage8021XDlg::kServerPage);
    EXPECT_TRUE(tabs.Enabled(page, IDC_SC_COMBO));
    EXPECT_TRUE(tabs.Enabled(page, IDC_SC_NAME));
    EXPECT_EQ(tabs.Text(page, IDC_SC_NAME), "radius.corp.example");
    EXPECT_EQ(HashOf(page->GetSelected()), corp.sha1());
    EXPECT_EQ(tabs.RowText(page, IDC_SC_COMBO, tabs.Selected(page, IDC_SC_COMBO)), "Corp RADIUS Root");

    // The page still holds the authorities it read earlier, so the switch has to go off and on
    // before the empty store shows.
    EmptyStore("ROOT");
    tabs.Click(page, IDC_SC_USE);  // off
    EXPECT_FALSE(tabs.Enabled(page, IDC_SC_COMBO));
    tabs.Click(page, IDC_SC_USE);  // on again: the authorities are read afresh
    ASSERT_EQ(tabs.Rows(page, IDC_SC_COMBO), 1);
    EXPECT_EQ(tabs.RowText(page, IDC_SC_COMBO, 0), "- Any Trusted CA -");
    // The "any" row stands for no particular authority, so it has no hash, and the one selected
    // before must not linger.
    EXPECT_EQ(page->GetSelected().Hash, nullptr);
  });
}

}  // namespace
}  // namespace tabstest
