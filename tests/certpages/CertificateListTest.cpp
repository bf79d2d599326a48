// The certificate pages' lists over the real stores: what each page's combo box shows after
// the page loads its store, which description a row selects, and that the selection survives
// a reload of its list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profiles/CPageClientCertificationDlg.h"
#include "profiles/CPageServerCertificationDlg.h"
#include "tests/certstore/CertStoreFixture.h"
#include "tests/controls/ControlsFixture.h"

namespace {

// Holds both dialogs under one host window, on top of the certificate stores of the base fixture.
// Each test fills a store first, then has a page load it, since a page shows what the store held
// at the load.
class CertificateListTest : public CertStoreFixture {
 protected:
  // The order matters: the stores come first, and the host must exist before the two pages are
  // created as its children.
  void SetUp() override {
    CertStoreFixture::SetUp();
    ASSERT_TRUE(host.CreateHost());
    ASSERT_TRUE(client.Create(CPageClientCertificationDlg::IDD, &host));
    ASSERT_TRUE(server.Create(CPageServerCertificationDlg::IDD, &host));
  }
  // Undoes SetUp in reverse: the pages go before their host, then MFC's temporary window wrappers
  // are dropped, and the stores go last.
  void TearDown() override {
    client.DestroyWindow();
    server.DestroyWindow();
    host.DestroyWindow();
    AfxDeleteTempObjects();
    CertStoreFixture::TearDown();
  }

  // Copies the hash bytes out, so a comparison still works after the list has been freed. A null
  // hash, which is how no selection is shown, becomes an empty vector.
  static std::vector<BYTE> HashOf(const CertDesc& desc) {
    if (desc.Hash == nullptr) return {};
    return std::vector<BYTE>(desc.Hash, desc.Hash + desc.HashLength);
  }
  static std::string Column(CComboBoxSuper& combo, int row, int column) {
    return std::string(combo.GetColumnText(row, column).GetString());
  }
  // Adds a certificate to a store and gives it a friendly name (none when empty).
  static void Install(const char* store, const TestCertificate& cert, const std::wstring& friendlyName = L"") {
    // The context from Add belongs to the caller and is released below; the certificate and its
    // friendly name stay in the store.
    PCCERT_CONTEXT context = Add(store, cert);
    if (!friendlyName.empty()) SetFriendlyName(context, friendlyName);
    CertFreeCertificateContext(context);
  }

  controlstest::CHostWnd host;
  CPageClientCertificationDlg client;
  CPageServerCertificationDlg server;
  // These references are bound to members of the two pages, so they have to stay declared after
  // client and server: members are initialised in the order of their declaration.
  CClientCertificateList& userList = client.m_CertList;
  CServerCertificateList& rootList = server.m_CertList;
  CComboBoxSuper& userCombo = client.Combo();
  CComboBoxSuper& rootCombo = server.Combo();
};

TEST_F(CertificateListTest, UserCertificatesFillFourColumnsAndTheFirstRowIsSelected) {
  const TestCertificate authority = MakeCertificate({{{"CN", "Corp Issuing CA"}}});
  // The issuer is passed by address, so the authority has to outlive this call. This certificate
  // has a friendly name, which becomes its IssuedTo; the next has none and shows its CN.
  Install("MY", MakeCertificate({{{"CN", "alice@corp"}}, "", 1924905600 /* 12/31/2030 */, &authority}),
          L"Alice badge");
  Install("MY", MakeCertificate({{{"CN", "bob@corp"}}, "", 1924905600, &authority}));
  client.LoadUserCertificates();
  CClientCertificateList& list = userList;

  ASSERT_EQ(list.GetCount(), 3) << "the seeded user certificate and the two added";
  ASSERT_EQ(userCombo.GetCount(), 3);
  for (int row = 0; row < 3; ++row) {
    const CertDesc& desc = list.GetAt(row);
    // The user list is not sorted: row n of the combo box is entry n of the list. The other tests
    // on this page rely on this to go from a row to its description.
    EXPECT_EQ(Column(userCombo, row, 0), desc.IssuedTo) << "rows keep the store order";
    EXPECT_EQ(Column(userCombo, row, 1), desc.IssuedBy);
    EXPECT_EQ(Column(userCombo, row, 2), desc.ExpirationDate);
    EXPECT_EQ(Column(userCombo, row, 3), desc.FriendlyName);
    if (std::string(desc.IssuedTo) == "bob@corp") {
      EXPECT_EQ(Column(userCombo, row, 3), "") << "no friendly name";
    }
  }
  // The load itself makes this selection; nothing in the test picks a row. Combo box, bound text
  // and kept description must agree on entry 0.
  EXPECT_EQ(userCombo.GetCurSel(), 0);
  EXPECT_EQ(std::string(list.m_strIssuedTo.GetString()), list.GetAt(0).IssuedTo);
  EXPECT_EQ(HashOf(list.GetSelected()), HashOf(list.GetAt(0)));
}

// Two certificates that show the same four texts are still two certificates: the row the user
// picks is the one whose hash the profile keeps.
TEST_F(CertificateListTest, RowsWithTheSameFourTextsEachSelectTheirOwnCertificate) {
  const TestCertificate authority = MakeCertificate({{{"CN", "Twin CA"}}});
  const TestCertificate first = MakeCertificate({{{"CN", "twin"}}, "", 1924905600, &authority});
  const TestCertificate second = MakeCertificate({{{"CN", "twin"}}, "", 1924905600, &authority});
  // The test needs two different hashes behind identical texts, otherwise it could not tell which
  // twin was selected.
  ASSERT_NE(first.sha1(), second.sha1());
  Install("MY", first, L"Same");
  Install("MY", second, L"Same");
  client.LoadUserCertificates();
  CClientCertificateList& list = userList;
  std::vector<int> twinRows;
  for (int row = 0; row < list.GetCount(); ++row) {
    // The friendly name is put first in IssuedTo, so the twins are found by "Same" and not by
    // their CN "twin".
    if (std::string(list.GetAt(row).IssuedTo) == "Same") twinRows.push_back(row);
  }
  ASSERT_EQ(twinRows.size(), 2u);
  for (int row : twinRows) {
    // SetCurSel sends no selection-change notification, so the handler the page would run is
    // called by hand.
    userCombo.SetCurSel(row);
    list.OnSelchangeCert(userCombo);
    EXPECT_EQ(HashOf(list.GetSelected()), HashOf(list.GetAt(row))) << "row " << row;
    EXPECT_EQ(std::string(list.m_strIssuedTo.GetString()), "Same");
  }
  // Selecting by hash finds the second twin's own row.
  list.SelectByHash(userCombo, list.GetAt(twinRows[1]).Hash, list.GetAt(twinRows[1]).HashLength);
  EXPECT_EQ(userCombo.GetCurSel(), twinRows[1]);
  EXPECT_EQ(HashOf(list.GetSelected()), HashOf(list.GetAt(twinRows[1])));
}

TEST_F(CertificateListTest, AHashTheListDoesNotHoldSelectsNothingAndEmptiesTheTexts) {
  client.LoadUserCertificates();
  CClientCertificateList& list = userList;
  ASSERT_GT(list.GetCount(), 0);
  ASSERT_FALSE(list.m_strIssuedTo.IsEmpty());
  // Twenty bytes, the length of a SHA-1: 1, 2, 3 and then seventeen zeros. The length is valid, so
  // it is the value that fails to match.
  const BYTE unknown[20] = {1, 2, 3};
  list.SelectByHash(userCombo, unknown, sizeof unknown);
  EXPECT_EQ(list.GetSelected().Hash, nullptr);
  EXPECT_EQ(list.GetSelected().HashLength, 0u);
  // -1 is the combo box's answer for no selected row. The checks before the call prove that there
  // was a selection to lose.
  EXPECT_EQ(userCombo.GetCurSel(), -1);
  EXPECT_TRUE(list.m_strIssuedTo.IsEmpty());
  EXPECT_TRUE(list.m_strFriendlyName.IsEmpty());
}

TEST_F(CertificateListTest, TheSelectionKeepsItsHashAcrossAReload) {
  client.LoadUserCertificates();
  CClientCertificateList& list = userList;
  ASSERT_GT(list.GetCount(), 0);
  // The bytes are saved before the list is freed, since the description they come from may change
  // with the reload.
  const std::vector<BYTE> hash = HashOf(list.GetSelected());
  ASSERT_EQ(hash.size(), 20u);
  // Another certificate arrives; the page reloads twice before the profile is saved.
  Install("MY", MakeCertificate({{{"CN", "late arrival"}}}));
  client.FreeCertList(-1);
  // This reload goes through the read and the second free without filling the combo box. The list
  // ends up empty, while the selected hash has to remain.
  client.ReadCertStore("MY");
  client.FreeCertList(-1);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(HashOf(list.GetSelected()), hash) << "the selection owns its copy";
  client.LoadUserCertificates();
  EXPECT_EQ(list.GetCount(), 2);
  // Addresses are compared here, not contents: the selection's hash block must be none of the
  // list's blocks, or the next free would leave it dangling.
  for (int i = 0; i < list.GetCount(); ++i) EXPECT_NE(list.GetSelected().Hash, list.GetAt(i).Hash);
}

TEST_F(CertificateListTest, AStoreThatDoesNotOpenAddsNothing) {
  // A null store name stands for a store that cannot be opened; both pages have to end with an
  // empty list.
  client.ReadCertStore(nullptr);
  EXPECT_EQ(userList.GetCount(), 0);
  server.ReadCertStore(nullptr);
  EXPECT_EQ(rootList.GetCount(), 0);
}

TEST_F(CertificateListTest, RootsAreSortedBehindAnyTrustedCaWhichSelectsNoHash) {
  server.LoadRootCertificates();
  CServerCertificateList& list = rootList;
  ASSERT_GE(list.GetCount(), 2) << "the bundle's two authorities";
  // The combo box has one row more than the list, for the choice of any trusted authority. That
  // row has no description behind it.
  ASSERT_EQ(rootCombo.GetCount(), list.GetCount() + 1);
  // Sorting means a row number is no index into the list here, unlike on the user page. The root
  // tests therefore look rows up by their text.
  for (int row = 1; row < rootCombo.GetCount(); ++row) {
    EXPECT_LE(Column(rootCombo, row - 1, 0).compare(Column(rootCombo, row, 0)), 0) << "sorted at " << row;
  }
  EXPECT_EQ(Column(rootCombo, 0, 0), kAnyTrustedCaRow);
  EXPECT_EQ(list.GetSelected().Hash, nullptr) << "any trusted authority";

  // -1 starts the search at the first row. The row found must lead back to the certificate with
  // that name, which shows that sorting kept text and hash together.
  const int bundleRow = rootCombo.FindStringExact(-1, "Test Bundle Authority A");
  ASSERT_GE(bundleRow, 0);
  rootCombo.SetCurSel(bundleRow);
  list.OnSelchangeCa(rootCombo);
  EXPECT_EQ(HashOf(list.GetSelected()), bundleA.sha1());
}

// The row for any trusted authority is sorted with the others, not pinned to the top. The load
// selects row 0 whatever it is, so a name that sorts ahead of it becomes the selection, with its
// own hash.
TEST_F(CertificateListTest, ARootThatSortsFirstIsSelectedAfterALoad) {
  const TestCertificate early = MakeCertificate({{{"CN", "(Staging) Root Authority"}}});
  Install("ROOT", early);
  server.LoadRootCertificates();
  CServerCertificateList& list = rootList;
  EXPECT_EQ(Column(rootCombo, 0, 0), "(Staging) Root Authority");
  EXPECT_EQ(HashOf(list.GetSelected()), early.sha1());
}

TEST_F(CertificateListTest, RootsWithTheSameNameEachSelectTheirOwnCertificate) {
  const TestCertificate one = MakeCertificate({{{"CN", "Duplicate Root"}}});
  const TestCertificate two = MakeCertificate({{{"CN", "Duplicate Root"}}});
  Install("ROOT", one);
  Install("ROOT", two);
  server.LoadRootCertificates();
  CServerCertificateList& list = rootList;
  std::vector<std::vector<BYTE>> chosen;
  // The rows are scanned by text because their place depends on the sort. Both must be found, and
  // their hashes must differ and belong to the two installed roots.
  for (int row = 0; row < rootCombo.GetCount(); ++row) {
    if (Column(rootCombo, row, 0) != "Duplicate Root") continue;
    rootCombo.SetCurSel(row);
    list.OnSelchangeCa(rootCombo);
    chosen.push_back(HashOf(list.GetSelected()));
  }
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_NE(chosen[0], chosen[1]) << "each row keeps its own authority";
  for (const std::vector<BYTE>& hash : chosen) {
    EXPECT_TRUE(hash == one.sha1() || hash == two.sha1());
  }
  // A hash the store no longer holds falls back to any trusted authority.
  const BYTE gone[20] = {9};
  // The server page treats an unknown hash differently from the user page: it moves to the row for
  // any trusted authority instead of leaving no row selected.
  list.SelectByHash(rootCombo, gone, sizeof gone);
  EXPECT_EQ(Column(rootCombo, rootCombo.GetCurSel(), 0), kAnyTrustedCaRow);
  EXPECT_EQ(list.GetSelected().Hash, nullptr);
}

}  // namespace
