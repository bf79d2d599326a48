#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profiles/certs/CertDesc.h"
#include "tests/certstore/CertStoreFixture.h"

namespace {

class CertDescTest : public CertStoreFixture {
 protected:
  // The descriptions of a store's certificates, in store order, as the pages read them.
  static std::vector<CertDesc> Describe(const char* storeName) {
    std::vector<CertDesc> out;
    HCERTSTORE store = CertOpenSystemStoreA(0, storeName);
    PCCERT_CONTEXT context = nullptr;
    while ((context = CertEnumCertificatesInStore(store, context)) != nullptr) {
      CertDesc desc;
      FillCertDesc(&desc, context, 1);
      out.push_back(desc);
    }
    CertCloseStore(store, 0);
    return out;
  }
  static void FreeAll(std::vector<CertDesc>& list) {
    for (CertDesc& d : list) FreeCertDesc(&d);
  }
};

TEST_F(CertDescTest, DescribesGeneratedCertificates) {
  const TestCertificate authority = MakeCertificate({{{"O", "Example Trust"}, {"CN", "Example Root"}}});
  const TestCertificate named = MakeCertificate(
      {{{"CN", "alice@corp"}}, "", 1924905600 /* 12/31/2030 */, &authority});
  const TestCertificate plain = MakeCertificate(
      {{{"OU", "Lab Unit"}}, "", 1262476800 /* 1/3/2010 */, &authority});
  SetFriendlyName(Add("CA", named), L"Office \u20ac badge");  // the context stays ours: freed below
  CertFreeCertificateContext(Add("CA", plain));

  std::vector<CertDesc> list = Describe("CA");
  ASSERT_EQ(list.size(), 2u);
  // Store order is the order of the files, named by their SHA-1.
  if (std::memcmp(list[0].Hash, named.sha1().data(), 20) != 0) std::swap(list[0], list[1]);

  EXPECT_STREQ(list[0].IssuedTo, "Office ? badge");  // the friendly name comes first
  EXPECT_STREQ(list[0].IssuedBy, "Example Root");
  EXPECT_STREQ(list[0].ExpirationDate, "12/31/2030");
  EXPECT_STREQ(list[0].FriendlyName, "Office ? badge");
  ASSERT_EQ(list[0].HashLength, 20u);
  EXPECT_EQ(std::vector<BYTE>(list[0].Hash, list[0].Hash + 20), named.sha1());

  EXPECT_STREQ(list[1].IssuedTo, "Lab Unit");
  EXPECT_STREQ(list[1].IssuedBy, "Example Root");
  EXPECT_STREQ(list[1].ExpirationDate, "1/3/2010");
  EXPECT_STREQ(list[1].FriendlyName, "");
  EXPECT_EQ(list[1].HashLength, 20u);
  EXPECT_EQ(std::vector<BYTE>(list[1].Hash, list[1].Hash + 20), plain.sha1());
  FreeAll(list);
}

TEST_F(CertDescTest, TextsAreCutToTheirFields) {
  PCCERT_CONTEXT context = Add("CA", MakeCertificate({{{"CN", "Short"}}}));
  SetFriendlyName(context, std::wstring(400, L'n'));
  CertFreeCertificateContext(context);
  std::vector<CertDesc> list = Describe("CA");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(std::string(list[0].IssuedTo), std::string(255, 'n'));
  EXPECT_EQ(std::string(list[0].FriendlyName), std::string(255, 'n'));
  FreeAll(list);
}

TEST_F(CertDescTest, ASubjectWithoutADisplayNameHasAnEmptyIssuedTo) {
  CertFreeCertificateContext(Add("CA", MakeCertificate({{}})));
  std::vector<CertDesc> list = Describe("CA");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_STREQ(list[0].IssuedTo, "");  // the pages leave it out
  EXPECT_EQ(list[0].HashLength, 20u);
  FreeAll(list);
}

TEST_F(CertDescTest, SeededPersonalStoreDescribesTheUsersCertificate) {
  std::vector<CertDesc> list = Describe("MY");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_STREQ(list[0].IssuedTo, "skylet");
  EXPECT_STREQ(list[0].IssuedBy, "SKYLET-PC Root Authority");
  EXPECT_STREQ(list[0].ExpirationDate, "1/15/2028");
  FreeAll(list);
}

TEST_F(CertDescTest, FreeingIsSafeTwiceAndOnAnEmptyDescription) {
  std::vector<CertDesc> list = Describe("ROOT");
  ASSERT_FALSE(list.empty());
  CertDesc copy = list[0];  // a selection shares the hash and does not own it
  FreeCertDesc(&list[0]);
  EXPECT_EQ(list[0].Hash, nullptr);
  EXPECT_EQ(list[0].HashLength, 0u);
  FreeCertDesc(&list[0]);
  (void)copy;
  CertDesc empty{};
  FreeCertDesc(&empty);
  FillCertDesc(&empty, nullptr, 0);
  EXPECT_STREQ(empty.IssuedTo, "");
  EXPECT_EQ(empty.Hash, nullptr);
  FreeAll(list);
}

}  // namespace
