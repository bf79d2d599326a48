/*
 * Pins down the CryptoAPI calls for certificate names and properties that the certificate code
 * builds on. A table of subjects shows which attribute becomes the display name, for the subject
 * and for the issuer. The remaining tests cover the friendly name as a stored property, the size
 * and truncation rules of the name call, and the size query, short buffer and missing value of the
 * property call. Contexts returned by Add are released by the test that asked for them.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "tests/certstore/CertStoreFixture.h"
#include "tests/support/CaseName.h"

namespace {

// A certificate recipe with the names it must show. Leaving issuer null means the issuer's name
// equals the subject's, which holds for a self-signed certificate unless the name came from the
// alternative name.
struct DisplayCase {
  const char* what;
  CertificateRecipe recipe;
  const char* simple;
  const char* issuer = nullptr;  // when not the same as the subject's
};
// Makes a failing case print its description rather than the raw bytes of the struct.
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.what; }

class DisplayNameTest : public CertStoreFixture, public ::testing::WithParamInterface<DisplayCase> {};

// The simple display name: CN, then OU, then O, then the e-mail attribute, then the
// alternative name's e-mail, then the first attribute.
TEST_P(DisplayNameTest, SimpleDisplayNameByPreference) {
  PCCERT_CONTEXT context = Add("CA", MakeCertificate(GetParam().recipe));
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(Name(context, CERT_NAME_SIMPLE_DISPLAY_TYPE), GetParam().simple) << GetParam().what;
  // Without a friendly name, the friendly display is the simple one.
  EXPECT_EQ(Name(context, CERT_NAME_FRIENDLY_DISPLAY_TYPE), GetParam().simple) << GetParam().what;
  // Self-signed: the issuer's name is the same, its alternative name is the issuer's own.
  EXPECT_EQ(Name(context, CERT_NAME_SIMPLE_DISPLAY_TYPE, CERT_NAME_ISSUER_FLAG),
            GetParam().issuer != nullptr ? GetParam().issuer : GetParam().simple);
  CertFreeCertificateContext(context);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DisplayNameTest,
    ::testing::Values(
        DisplayCase{"cn", {{{"C", "US"}, {"O", "Org"}, {"OU", "Unit"}, {"CN", "Common"}}}, "Common"},
        DisplayCase{"ou", {{{"C", "US"}, {"O", "Org"}, {"OU", "Unit"}}}, "Unit"},
        DisplayCase{"o", {{{"C", "US"}, {"O", "Org"}, {"emailAddress", "a@b.example"}}}, "Org"},
        DisplayCase{"email", {{{"C", "US"}, {"emailAddress", "a@b.example"}}}, "a@b.example"},
        DisplayCase{"alt email", {{{"C", "US"}}, "alt@b.example"}, "alt@b.example", "US"},
        DisplayCase{"first attribute", {{{"C", "US"}, {"L", "Town"}}}, "US"},
        DisplayCase{"no name", {{}}, ""},
        DisplayCase{"latin and beyond", {{{"CN", "Caf\xC3\xA9 \xE2\x82\xAC"}}}, "Caf\xC3\xA9 \xE2\x82\xAC"}),
    [](const auto& info) { return testsupport::CaseName(info.param.what); });

// The friendly name is a property set on the certificate, not part of its encoding. It therefore
// replaces the subject's display name and has no effect on the simple name or on the issuer's.
TEST_F(CertStoreFixture, FriendlyNamePropertyComesFirstForTheSubjectOnly) {
  const TestCertificate authority = MakeCertificate({{{"CN", "Issuing Authority"}}});
  PCCERT_CONTEXT context = Add("MY", MakeCertificate({{{"CN", "Subject"}}, "", 1924905600, &authority}));
  SetFriendlyName(context, L"My Laptop");
  EXPECT_EQ(Name(context, CERT_NAME_FRIENDLY_DISPLAY_TYPE), "My Laptop");
  EXPECT_EQ(Name(context, CERT_NAME_SIMPLE_DISPLAY_TYPE), "Subject");
  EXPECT_EQ(Name(context, CERT_NAME_FRIENDLY_DISPLAY_TYPE, CERT_NAME_ISSUER_FLAG), "Issuing Authority");

  // The name is kept with the store: a new open sees it, and removing it takes it away.
  std::vector<BYTE> hash(20);
  // Passed in as the room in the buffer and overwritten with the number of bytes stored.
  DWORD size = 20;
  ASSERT_TRUE(CertGetCertificateContextProperty(context, CERT_HASH_PROP_ID, hash.data(), &size));
  // A second handle on the same store: finding the certificate by hash gives a separate context,
  // so the name read from it must come from the store and not from the first context.
  HCERTSTORE store = CertOpenSystemStoreA(0, "MY");
  CRYPT_HASH_BLOB blob{20, hash.data()};
  PCCERT_CONTEXT again = CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_SHA1_HASH, &blob, nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Name(again, CERT_NAME_FRIENDLY_DISPLAY_TYPE), "My Laptop");
  // Null data deletes the property; the friendly display then falls back to the simple name.
  ASSERT_TRUE(CertSetCertificateContextProperty(again, CERT_FRIENDLY_NAME_PROP_ID, 0, nullptr));
  EXPECT_EQ(Name(again, CERT_NAME_FRIENDLY_DISPLAY_TYPE), "Subject");
  CertFreeCertificateContext(again);
  CertFreeCertificateContext(context);
  CertCloseStore(store, 0);
}

TEST_F(CertStoreFixture, NameStringSizesAndTruncation) {
  PCCERT_CONTEXT context = Add("CA", MakeCertificate({{{"CN", "Twelve chars"}}}));
  // Without a buffer the call returns the size needed, terminator included: 12 characters + 1 =
  // 13.
  EXPECT_EQ(CertGetNameStringA(context, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, nullptr, 0), 13u);
  // The filler makes unwritten bytes visible, so the comparison also proves that the call wrote a
  // terminator.
  char text[8] = "#######";
  // Eight bytes hold seven characters and the zero, so the text stops after "Twelve " and the
  // return value counts all eight.
  EXPECT_EQ(CertGetNameStringA(context, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, text, sizeof text), 8u);
  EXPECT_STREQ(text, "Twelve ");
  char none[4] = "###";
  // A name that is absent is not an error: the call writes an empty string and returns 1, for the
  // terminator. A null context gives the same result below.
  EXPECT_EQ(CertGetNameStringA(context, CERT_NAME_EMAIL_TYPE, 0, nullptr, none, sizeof none), 1u);
  EXPECT_STREQ(none, "");
  EXPECT_EQ(CertGetNameStringA(nullptr, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, none, sizeof none), 1u);
  CertFreeCertificateContext(context);
  // A cut falls between characters: five bytes hold two of the two-byte letters, not half a third.
  PCCERT_CONTEXT letters = Add("CA", MakeCertificate({{{"CN", "\xC3\x89\xC3\x89\xC3\x89\xC3\x89"}}}));
  // Four letters of two bytes each and the terminator: 4 * 2 + 1 = 9.
  EXPECT_EQ(CertGetNameStringA(letters, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, nullptr, 0), 9u);
  char cut[6] = "#####";
  // The return value is what was written, not the size of the buffer: two letters are 4 bytes, and
  // the terminator makes 5 of the 6.
  EXPECT_EQ(CertGetNameStringA(letters, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, cut, sizeof cut), 5u);
  EXPECT_STREQ(cut, "\xC3\x89\xC3\x89");
  CertFreeCertificateContext(letters);
}

TEST_F(CertStoreFixture, PropertiesHashAndFriendlyName) {
  const TestCertificate cert = MakeCertificate({{{"CN", "Hashed"}}});
  PCCERT_CONTEXT context = Add("CA", cert);
  DWORD size = 0;
  // A null buffer asks for the size alone, and the call succeeds.
  ASSERT_TRUE(CertGetCertificateContextProperty(context, CERT_SHA1_HASH_PROP_ID, nullptr, &size));
  EXPECT_EQ(size, 20u);
  BYTE small[10];
  size = sizeof small;
  // A buffer that is too short is a failure, unlike the name call, which cuts. The size is still
  // set to the 20 bytes needed, and the successful call below passes that value on as its buffer
  // size.
  EXPECT_FALSE(CertGetCertificateContextProperty(context, CERT_HASH_PROP_ID, small, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(size, 20u);
  std::vector<BYTE> hash(20);
  ASSERT_TRUE(CertGetCertificateContextProperty(context, CERT_HASH_PROP_ID, hash.data(), &size));
  EXPECT_EQ(hash, cert.sha1());  // SHA-1 of the DER encoding

  size = 0;
  EXPECT_FALSE(CertGetCertificateContextProperty(context, CERT_FRIENDLY_NAME_PROP_ID, nullptr, &size));
  // Read straight after the failing call, since a later API call could replace the error. It
  // separates a property that is absent from a buffer that is too short.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(CRYPT_E_NOT_FOUND));
  SetFriendlyName(context, L"Caf\u00e9");
  ASSERT_TRUE(CertGetCertificateContextProperty(context, CERT_FRIENDLY_NAME_PROP_ID, nullptr, &size));
  // The size is in bytes and includes the terminator: four letters and the zero are 5 WCHARs, or
  // 10 bytes on Windows. The vector below is sized in characters, hence 5.
  EXPECT_EQ(size, 5 * sizeof(WCHAR));
  std::vector<WCHAR> name(5);
  ASSERT_TRUE(CertGetCertificateContextProperty(context, CERT_FRIENDLY_NAME_PROP_ID, name.data(), &size));
  EXPECT_EQ(std::wstring(name.data()), L"Caf\u00e9");
  CertFreeCertificateContext(context);
}

}  // namespace
