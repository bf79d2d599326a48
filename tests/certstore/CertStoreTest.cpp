#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "sim/core/Scenario.h"
#include "tests/certstore/CertStoreFixture.h"

namespace {

std::string ReadHost(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(CertStoreFixture, FirstOpenSeedsTheUsersStoresOnce) {
  const auto my = Enumerate("MY");
  ASSERT_EQ(my.size(), 1u);
  const auto root = Enumerate("ROOT");
  // The host's two authorities (file "host-ca-certificates.pem") sort before the machine's.
  ASSERT_EQ(root.size(), 3u);
  EXPECT_EQ(root[0], bundleA.der);
  EXPECT_EQ(root[1], bundleB.der);

  HCERTSTORE store = CertOpenSystemStoreA(0, "MY");
  PCCERT_CONTEXT client = CertEnumCertificatesInStore(store, nullptr);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(Name(client, CERT_NAME_SIMPLE_DISPLAY_TYPE), "skylet");
  EXPECT_EQ(Name(client, CERT_NAME_SIMPLE_DISPLAY_TYPE, CERT_NAME_ISSUER_FLAG),
            "SKYLET-PC Root Authority");
  // Valid one year from the machine clock's date.
  SYSTEMTIME from{}, to{};
  ASSERT_TRUE(FileTimeToSystemTime(&client->pCertInfo->NotBefore, &from));
  ASSERT_TRUE(FileTimeToSystemTime(&client->pCertInfo->NotAfter, &to));
  EXPECT_EQ(std::vector<int>({from.wYear, from.wMonth, from.wDay, from.wHour, from.wMinute}),
            std::vector<int>({2027, 1, 15, 11, 46}));
  EXPECT_EQ(std::vector<int>({to.wYear, to.wMonth, to.wDay}), std::vector<int>({2028, 1, 15}));
  EXPECT_EQ(client->pCertInfo->dwVersion, 2u);

  // The issuer is the authority that was put in ROOT.
  HCERTSTORE roots = CertOpenSystemStoreA(0, "ROOT");
  PCCERT_CONTEXT authority = nullptr;
  bool found = false;
  while ((authority = CertEnumCertificatesInStore(roots, authority)) != nullptr) {
    if (Name(authority, CERT_NAME_SIMPLE_DISPLAY_TYPE) == "SKYLET-PC Root Authority") {
      found = true;
      const unsigned char* p = client->pbCertEncoded;
      X509* c = d2i_X509(nullptr, &p, client->cbCertEncoded);
      p = authority->pbCertEncoded;
      X509* a = d2i_X509(nullptr, &p, authority->cbCertEncoded);
      EXPECT_EQ(X509_verify(c, X509_get0_pubkey(a)), 1);
      X509_free(c);
      X509_free(a);
    }
  }
  EXPECT_TRUE(found);
  CertFreeCertificateContext(client);
  CertCloseStore(store, 0);
  CertCloseStore(roots, 0);

  // The private key is kept, and never in clear.
  const auto keyFile = plat::CertStoreFolder("MY") / "client.key.protected";
  ASSERT_TRUE(std::filesystem::exists(keyFile));
  EXPECT_EQ(std::filesystem::status(keyFile).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(ReadHost(keyFile).rfind("SKDP", 0), 0u);

  // Seeded once: the same client certificate on the next open.
  EXPECT_EQ(Enumerate("MY"), my);
  EXPECT_EQ(Enumerate("root"), root);
}

TEST_F(CertStoreFixture, StoresArePerUser) {
  const auto mine = Enumerate("MY");
  nlohmann::json scenario = sim::Scenario::embeddedDefault();
  scenario["os"]["user"] = {{"name", "bob"}, {"token", "standard"}};
  sim::Scenario::set(scenario);
  const auto bobs = Enumerate("MY");
  ASSERT_EQ(bobs.size(), 1u);
  EXPECT_NE(bobs, mine);
  HCERTSTORE store = CertOpenSystemStoreA(0, "MY");
  PCCERT_CONTEXT context = CertEnumCertificatesInStore(store, nullptr);
  EXPECT_EQ(Name(context, CERT_NAME_FRIENDLY_DISPLAY_TYPE), "bob");
  CertFreeCertificateContext(context);
  CertCloseStore(store, 0);
}

TEST_F(CertStoreFixture, HostBundleSeedsEveryOneOfItsCertificates) {
  const std::filesystem::path host = "/etc/ssl/certs/ca-certificates.crt";
  if (!std::filesystem::exists(host)) GTEST_SKIP() << "no CA bundle on this host";
  plat::SetHostCaBundle(host.string());
  const std::string text = ReadHost(host);
  std::size_t blocks = 0;
  for (std::size_t at = text.find("-----BEGIN CERTIFICATE-----"); at != std::string::npos;
       at = text.find("-----BEGIN CERTIFICATE-----", at + 1)) {
    ++blocks;
  }
  EXPECT_EQ(Enumerate("ROOT").size(), blocks + 1);
}

TEST_F(CertStoreFixture, FilesOfAStoreInNameOrderPemAndDer) {
  Enumerate("MY");  // seeded first
  const auto folder = plat::CertStoreFolder("CA");
  const TestCertificate one = MakeCertificate({{{"CN", "One"}}});
  const TestCertificate two = MakeCertificate({{{"CN", "Two"}}});
  const TestCertificate three = MakeCertificate({{{"CN", "Three"}}});
  std::ofstream(folder / "b.der", std::ios::binary)
      .write(reinterpret_cast<const char*>(three.der.data()), static_cast<std::streamsize>(three.der.size()));
  std::ofstream(folder / "a.PEM", std::ios::binary)
      << "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n" << one.pem() << two.pem();
  std::ofstream(folder / "c.cer", std::ios::binary) << "\x30\x03garbage";
  std::ofstream(folder / "d.txt", std::ios::binary) << one.pem();
  EXPECT_EQ(Enumerate("CA"), (std::vector<std::vector<BYTE>>{one.der, two.der, three.der}));
}

TEST_F(CertStoreFixture, OpeningStores) {
  HCERTSTORE my = CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, "MY");
  ASSERT_NE(my, nullptr);
  HCERTSTORE wide = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"My");
  ASSERT_NE(wide, nullptr);
  PCCERT_CONTEXT a = CertEnumCertificatesInStore(my, nullptr);
  PCCERT_CONTEXT b = CertEnumCertificatesInStore(wide, nullptr);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(std::vector<BYTE>(a->pbCertEncoded, a->pbCertEncoded + a->cbCertEncoded),
            std::vector<BYTE>(b->pbCertEncoded, b->pbCertEncoded + b->cbCertEncoded));
  CertFreeCertificateContext(a);
  CertFreeCertificateContext(b);
  EXPECT_TRUE(CertCloseStore(my, 0));
  EXPECT_TRUE(CertCloseStore(wide, 0));

  SetLastError(0);
  EXPECT_EQ(CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, "MY"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(E_INVALIDARG));
  EXPECT_EQ(CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0,
                          CERT_SYSTEM_STORE_CURRENT_USER | CERT_STORE_OPEN_EXISTING_FLAG, "Nowhere"),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A name cannot reach outside the user's stores.
  HCERTSTORE odd = CertOpenSystemStoreA(0, "../../escape");
  ASSERT_NE(odd, nullptr);
  CertCloseStore(odd, 0);
  EXPECT_FALSE(std::filesystem::exists(machine.root() / "escape"));
  EXPECT_FALSE(CertCloseStore(reinterpret_cast<HCERTSTORE>(0x1234), 0));
}

TEST_F(CertStoreFixture, FindBySha1AndContextLifetime) {
  const TestCertificate cert = MakeCertificate({{{"CN", "Findable"}}});
  CertFreeCertificateContext(Add("ROOT", cert));
  HCERTSTORE store = CertOpenSystemStoreA(0, "ROOT");
  std::vector<BYTE> hash = cert.sha1();
  CRYPT_HASH_BLOB blob{20, hash.data()};
  PCCERT_CONTEXT found = CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_SHA1_HASH, &blob, nullptr);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::vector<BYTE>(found->pbCertEncoded, found->pbCertEncoded + found->cbCertEncoded), cert.der);
  // Only one: the search from it frees it and finds no other.
  PCCERT_CONTEXT kept = CertDuplicateCertificateContext(found);
  EXPECT_EQ(kept, found);
  EXPECT_EQ(CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_SHA1_HASH, &blob, found), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(CRYPT_E_NOT_FOUND));
  hash[0] ^= 1;
  EXPECT_EQ(CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_SHA1_HASH, &blob, nullptr), nullptr);

  // The context outlives its store.
  CertCloseStore(store, 0);
  EXPECT_EQ(Name(kept, CERT_NAME_SIMPLE_DISPLAY_TYPE), "Findable");
  EXPECT_TRUE(CertFreeCertificateContext(kept));
  EXPECT_FALSE(CertFreeCertificateContext(kept));  // no longer a context
  EXPECT_TRUE(CertFreeCertificateContext(nullptr));
}

TEST_F(CertStoreFixture, AddingCertificates) {
  const TestCertificate cert = MakeCertificate({{{"CN", "Added"}}});
  HCERTSTORE store = CertOpenSystemStoreA(0, "MY");
  ASSERT_TRUE(CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, cert.der.data(),
                                               static_cast<DWORD>(cert.der.size()), CERT_STORE_ADD_NEW, nullptr));
  EXPECT_FALSE(CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, cert.der.data(),
                                                static_cast<DWORD>(cert.der.size()), CERT_STORE_ADD_NEW, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(CRYPT_E_EXISTS));
  EXPECT_TRUE(CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, cert.der.data(),
                                               static_cast<DWORD>(cert.der.size()), CERT_STORE_ADD_USE_EXISTING, nullptr));
  const BYTE junk[] = {0x30, 0x82, 0x01, 0x00, 0x01};
  EXPECT_FALSE(CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, junk, sizeof junk, CERT_STORE_ADD_NEW, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(CRYPT_E_ASN1_BADTAG));
  CertCloseStore(store, 0);
  EXPECT_EQ(Enumerate("MY").size(), 2u);

  HCERTSTORE readOnly = CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0,
                                      CERT_SYSTEM_STORE_CURRENT_USER | CERT_STORE_READONLY_FLAG, "MY");
  EXPECT_FALSE(CertAddEncodedCertificateToStore(readOnly, X509_ASN_ENCODING, bundleA.der.data(),
                                                static_cast<DWORD>(bundleA.der.size()), CERT_STORE_ADD_NEW, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(E_ACCESSDENIED));
  CertCloseStore(readOnly, 0);
}

}  // namespace
