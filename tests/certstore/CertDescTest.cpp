/*
 * Checks how a certificate context is turned into a CertDesc and who owns the result. Certificates
 * are added to a store, read back by enumeration and compared with the expected names, date and
 * SHA-1. The cases cover which name becomes IssuedTo, how long texts are cut and how wide friendly
 * names are converted. The last tests follow the hash block: a description has to be released with
 * FreeCertDesc, a copy gets a block of its own, and a freed description is left empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profiles/certs/CertDesc.h"
#include "tests/certstore/CertStoreFixture.h"

namespace {

// Adds the store-reading helpers to the fixture. What Describe returns has to be given to FreeAll,
// since each description holds a hash block.
class CertDescTest : public CertStoreFixture {
 protected:
  // The descriptions of a store's certificates, in store order, as the pages read them.
  static std::vector<CertDesc> Describe(const char* storeName) {
    std::vector<CertDesc> out;
    HCERTSTORE store = CertOpenSystemStoreA(0, storeName);
    PCCERT_CONTEXT context = nullptr;
    // Each call frees the context passed in and returns the next, or null at the end, so the loop
    // needs no free of its own. Leaving it early would leak the current context.
    while ((context = CertEnumCertificatesInStore(store, context)) != nullptr) {
      CertDesc desc;
      FillCertDesc(&desc, context, 1);
      out.push_back(desc);
    }
    // The descriptions are used after the store is closed, so they must not point into its
    // contexts.
    CertCloseStore(store, 0);
    return out;
  }
  // Frees the hash blocks but leaves the entries in the vector, each with a null hash and a length
  // of zero.
  static void FreeAll(std::vector<CertDesc>& list) {
    for (CertDesc& d : list) FreeCertDesc(&d);
  }
};

TEST_F(CertDescTest, DescribesGeneratedCertificates) {
  // The authority has both an O and a CN; the CN is the one expected in IssuedBy below.
  const TestCertificate authority = MakeCertificate({{{"O", "Example Trust"}, {"CN", "Example Root"}}});
  const TestCertificate named = MakeCertificate(
      {{{"CN", "alice@corp"}}, "", 1924905600 /* 12/31/2030 */, &authority});
  // With neither a friendly name nor a CN, this one must fall back to its OU for IssuedTo. Its
  // date also checks that month and day are written without leading zeros.
  const TestCertificate plain = MakeCertificate(
      {{{"OU", "Lab Unit"}}, "", 1262476800 /* 1/3/2010 */, &authority});
  SetFriendlyName(Add("CA", named), L"Office \u20ac badge");  // the context stays ours: freed below
  CertFreeCertificateContext(Add("CA", plain));

  std::vector<CertDesc> list = Describe("CA");
  ASSERT_EQ(list.size(), 2u);
  // Store order is the order of the files, named by their SHA-1.
  if (std::memcmp(list[0].Hash, named.sha1().data(), 20) != 0) std::swap(list[0], list[1]);

  EXPECT_STREQ(list[0].IssuedTo, "Office \xE2\x82\xAC badge");  // the friendly name comes first
  EXPECT_STREQ(list[0].IssuedBy, "Example Root");
  EXPECT_STREQ(list[0].ExpirationDate, "12/31/2030");
  // The friendly name goes narrow as every text of the program does, in the one ANSI code
  // page: the same bytes as the name the store gives.
  EXPECT_STREQ(list[0].FriendlyName, "Office \xE2\x82\xAC badge");
  // The length is asserted before twenty bytes are read through the pointer on the next line.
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
  // 400 letters exceed the 256-byte fields, which keep 255 and the terminating zero. The friendly
  // name also feeds IssuedTo, so both fields are cut.
  SetFriendlyName(context, std::wstring(400, L'n'));
  CertFreeCertificateContext(context);
  std::vector<CertDesc> list = Describe("CA");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(std::string(list[0].IssuedTo), std::string(255, 'n'));
  EXPECT_EQ(std::string(list[0].FriendlyName), std::string(255, 'n'));
  FreeAll(list);
}

TEST_F(CertDescTest, ASubjectWithoutADisplayNameHasAnEmptyIssuedTo) {
  // An empty subject still gives a full description with its hash. Just the name is empty, and
  // that is the mark by which the pages skip it.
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

// A wide friendly name and the exact bytes it must have in the description.
struct FriendlyNameCase {
  const char* name;
  std::wstring friendlyName;
  std::string narrow;
};

// The store fixture is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second test base.
class CertFriendlyName : public CertStoreFixture, public ::testing::WithParamInterface<FriendlyNameCase> {};

TEST_P(CertFriendlyName, GoesToTheAnsiCodePage) {
  const FriendlyNameCase& c = GetParam();
  PCCERT_CONTEXT context = Add("CA", MakeCertificate({{{"CN", "Holder"}}}));
  SetFriendlyName(context, c.friendlyName);
  CertDesc desc;
  FillCertDesc(&desc, context, 1);
  EXPECT_EQ(std::string(desc.FriendlyName), c.narrow);
  FreeCertDesc(&desc);
  CertFreeCertificateContext(context);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CertFriendlyName,
    ::testing::Values(FriendlyNameCase{"Latin1", L"Caf\u00e9 r\u00e9seau", "Caf\xc3\xa9 r\xc3\xa9seau"},
                      FriendlyNameCase{"Punctuation", L"\u201cKey\u201d \u2013 \u0160",
                                       "\xe2\x80\x9cKey\xe2\x80\x9d \xe2\x80\x93 \xc5\xa0"},
                      FriendlyNameCase{"BeyondTheWesternLetters", L"\u041a\u043b\u044e\u0447 7",
                                       "\xd0\x9a\xd0\xbb\xd1\x8e\xd1\x87 7"},
                      // 255 bytes hold 127 two-byte letters; the cut never splits the 128th.
                      FriendlyNameCase{"LongNameIsCutBetweenCharacters", std::wstring(300, L'\u00e9'), [] {
                                         std::string s;
                                         for (int i = 0; i < 127; ++i) s += "\xc3\xa9";
                                         return s;
                                       }()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CertDescTest, ACopyOwnsItsHashAndOutlivesTheOriginal) {
  std::vector<CertDesc> list = Describe("ROOT");
  ASSERT_FALSE(list.empty());
  // Taken before the original is freed, as the value the copy has to show afterwards.
  const std::vector<BYTE> hash(list[0].Hash, list[0].Hash + list[0].HashLength);
  // The target is zeroed because CopyCertDesc first frees what it holds; an uninitialised hash
  // pointer would be freed as if it were real.
  CertDesc copy{};
  CopyCertDesc(&copy, list[0]);
  EXPECT_NE(copy.Hash, list[0].Hash) << "a block of its own";
  EXPECT_STREQ(copy.IssuedTo, list[0].IssuedTo);
  // The originals go first, so the reads that follow would fail if the copy shared their block.
  FreeAll(list);
  ASSERT_EQ(copy.HashLength, 20u);
  EXPECT_EQ(std::vector<BYTE>(copy.Hash, copy.Hash + copy.HashLength), hash) << "still readable after the free";
  // Copying over a description frees what it held; copying one without a hash leaves none.
  CertDesc none{};
  // This also releases the copy's hash, which is why the test ends without a FreeCertDesc for it.
  CopyCertDesc(&copy, none);
  EXPECT_EQ(copy.Hash, nullptr);
  EXPECT_EQ(copy.HashLength, 0u);
}

TEST_F(CertDescTest, FreeingIsSafeTwiceAndOnAnEmptyDescription) {
  std::vector<CertDesc> list = Describe("ROOT");
  ASSERT_FALSE(list.empty());
  FreeCertDesc(&list[0]);
  EXPECT_EQ(list[0].Hash, nullptr);
  EXPECT_EQ(list[0].HashLength, 0u);
  // The first free set the pointer to null and the length to zero, so the second finds nothing to
  // release. FreeAll at the end passes over the same entry once more.
  FreeCertDesc(&list[0]);
  CertDesc empty{};
  FreeCertDesc(&empty);
  // A null context must leave empty texts and no hash, not a half-filled description.
  FillCertDesc(&empty, nullptr, 0);
  EXPECT_STREQ(empty.IssuedTo, "");
  EXPECT_EQ(empty.Hash, nullptr);
  FreeAll(list);
}

}  // namespace
