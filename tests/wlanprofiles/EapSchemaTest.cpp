// The EAP documents judged as the published EapHost schemas judge them: the method's identity
// (AuthorId required), the Windows 7 elements in their own namespaces, the extension points,
// the choice of XML or opaque credentials, hexBinary without blanks, and which credential
// fields a method needs. The program's own documents are the first rows of each table.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/base/WinError.h"
#include "sim/wlanprofiles/ProfileStore.h"
#include "sim/wlanprofiles/WideText.h"
#include "tests/wlanprofiles/ProfileDocuments.h"

namespace wlanprofiles_test {
namespace {

using namespace sim::wlanreason;

// Namespaces of the later additions. The document writers bind their eapTls and msPeap prefixes to
// the V1 namespaces, so rows that need these elements must declare the namespace themselves.
const std::string kTlsV2 = "http://www.microsoft.com/provisioning/EapTlsConnectionPropertiesV2";
const std::string kPeapV2 = "http://www.microsoft.com/provisioning/MsPeapConnectionPropertiesV2";

// Declares ns as the default namespace on the element, so unprefixed children in content fall into
// it too unless they declare their own. The content is inserted as markup, without escaping.
std::string inNamespace(const std::string& name, const std::string& ns, const std::string& content) {
  return "<" + name + " xmlns=\"" + ns + "\">" + content + "</" + name + ">";
}

// Makes the configuration writers include their ServerValidation block, which they leave out when
// the flag is off.
WriterEap validating() {
  WriterEap e;
  e.serverValidation = true;
  return e;
}

// An enterprise profile carrying this OneX content.
std::string enterprise(const std::string& oneX) {
  // Apart from the OneX content the profile is fixed, so a change of verdict between rows comes
  // from that content.
  WriterProfile p;
  p.authentication = "WPA2";
  p.encryption = "AES";
  p.useOneX = true;
  p.oneXContent = oneX;
  return profileXml(p);
}

// EAP-TLS configuration with these elements after DifferentUsername.
std::string tlsWithTail(const std::string& tail) {
  // The replacement repeats the element it searched for, so the tail lands right behind it as the
  // last content of the eapTls EapType.
  return enterprise(replaced(eapTlsConfig({}), "<eapTls:DifferentUsername>false</eapTls:DifferentUsername>",
                             "<eapTls:DifferentUsername>false</eapTls:DifferentUsername>" + tail));
}

// PEAP configuration with these PeapExtensions contents.
std::string peapWithExtensions(const std::string& contents) {
  // This closing tag occurs once, since the inner method closes with its own prefix. The
  // extensions therefore become the last child of PEAP's EapType, after the inner Eap element.
  return enterprise(replaced(peapMschapConfig({}), "</msPeap:EapType>",
                             "<msPeap:PeapExtensions>" + contents + "</msPeap:PeapExtensions></msPeap:EapType>"));
}

// The text is a function so that the document is built while the test runs. Built during static
// initialization, it could use the writers' namespace string in ProfileDocuments.cpp before that
// is constructed, and a failed search in replaced() would belong to no test.
struct Document {
  const char* name;
  std::function<std::string()> text;
  DWORD reason;  // kSuccess: accepted
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the raw
// bytes of the struct.
void PrintTo(const Document& d, std::ostream* os) { *os << d.name; }

// Falls back to the plain number for a reason that has no name, so a failure message is never
// blank.
std::string describe(DWORD reason) {
  const auto name = reasonCodeName(reason);
  return name.empty() ? std::to_string(reason) : std::string(name);
}

// Each row's name becomes part of a test name, so it must be unique in the table and hold only
// letters, digits or underscores. Rows edit the writer's output by exact text, so a change to a
// writer can require a change here.
const Document kConfigurations[] = {
    {"ProgramsPeapMschapV2", [] { return enterprise(peapMschapConfig(validating())); }, kSuccess},
    {"ProgramsPeapTls", [] { return enterprise(peapTlsConfig(validating())); }, kSuccess},
    {"ProgramsEapTls", [] { return enterprise(eapTlsConfig(validating())); }, kSuccess},
    {"EapTlsWithoutAuthorId",
     [] { return enterprise(replaced(eapTlsConfig({}), "<eapCommon:AuthorId>0</eapCommon:AuthorId>", "")); },
     kInvalidProfileSchema},
    {"PeapWithoutAuthorId",
     [] {
       // The PEAP writer declares the EapCommon namespace on each child, while the EAP-TLS writer
       // uses the eapCommon prefix. That is why this search text differs from the one in the row
       // above.
       return enterprise(replaced(peapMschapConfig({}),
                                  "<AuthorId xmlns=\"http://www.microsoft.com/provisioning/EapCommon\">0</AuthorId>",
                                  ""));
     },
     kInvalidProfileSchema},
    {"PeapWithoutTheVendorPair",
     [] {
       // The vendor elements are removed but AuthorId stays: the pair is optional, AuthorId is
       // not.
       std::string onex = peapMschapConfig({});
       onex = replaced(onex, "<VendorId xmlns=\"http://www.microsoft.com/provisioning/EapCommon\">0</VendorId>", "");
       onex = replaced(onex, "<VendorType xmlns=\"http://www.microsoft.com/provisioning/EapCommon\">0</VendorType>", "");
       return enterprise(onex);
     },
     kSuccess},
    {"TlsWindows7ElementsInTheirNamespace",
     [] {
       // The order is part of the rule, as the out-of-order row below shows. The child of
       // TLSExtensions comes from a foreign namespace, which is what that extension point admits.
       return tlsWithTail(inNamespace("PerformServerValidation", kTlsV2, "true") +
                          inNamespace("AcceptServerName", kTlsV2, "false") +
                          inNamespace("TLSExtensions", kTlsV2,
                                      inNamespace("FilteringInfo", "urn:example:filtering", "any")));
     },
     kSuccess},
    {"TlsAcceptServerNameInTheV1Namespace",
     [] { return tlsWithTail("<eapTls:AcceptServerName>true</eapTls:AcceptServerName>"); }, kInvalidProfileSchema},
    {"TlsExtensionsInTheV1Namespace", [] { return tlsWithTail("<eapTls:TLSExtensions></eapTls:TLSExtensions>"); },
     kInvalidProfileSchema},
    {"TlsWindows7ElementsOutOfOrder",
     [] {
       // Both elements are valid by themselves and in the right namespace; only their swapped
       // order causes the refusal.
       return tlsWithTail(inNamespace("AcceptServerName", kTlsV2, "true") +
                          inNamespace("PerformServerValidation", kTlsV2, "true"));
     },
     kInvalidProfileSchema},
    {"TlsAcceptServerNameNotBoolean", [] { return tlsWithTail(inNamespace("AcceptServerName", kTlsV2, "maybe")); },
     kInvalidProfileSchema},
    {"TlsExtensionsWithAnElementOfTheirOwnNamespace",
     [] { return tlsWithTail(inNamespace("TLSExtensions", kTlsV2, inNamespace("Unknown", kTlsV2, ""))); },
     kInvalidProfileSchema},
    {"PeapExtensionsOfTheirSchema",
     [] {
       // All four extension elements in their order, with EnableIdentityPrivacy before
       // AnonymousUserName inside IdentityPrivacy. PeapExtensionsV2 takes a foreign element,
       // whereas PeapExtensions itself refuses one, as a row below shows.
       return peapWithExtensions(
           inNamespace("PerformServerValidation", kPeapV2, "true") + inNamespace("AcceptServerName", kPeapV2, "true") +
           inNamespace("IdentityPrivacy", kPeapV2,
                       inNamespace("EnableIdentityPrivacy", kPeapV2, "true") +
                           inNamespace("AnonymousUserName", kPeapV2, "anonymous")) +
           inNamespace("PeapExtensionsV2", kPeapV2, inNamespace("Later", "urn:example:later", "1")));
     },
     kSuccess},
    {"PeapExtensionsEmpty", [] { return peapWithExtensions(""); }, kSuccess},
    {"PeapExtensionsWithAnUnknownElement",
     [] { return peapWithExtensions("<msPeap:FastReconnect>true</msPeap:FastReconnect>"); }, kInvalidProfileSchema},
    {"PeapExtensionsWithAForeignElement",
     [] { return peapWithExtensions(inNamespace("Vendor", "urn:example:vendor", "1")); }, kInvalidProfileSchema},
    {"PeapPerformServerValidationNotBoolean",
     [] { return peapWithExtensions(inNamespace("PerformServerValidation", kPeapV2, "yes")); }, kInvalidProfileSchema},
    {"TrustedRootWithBlanks",
     [] {
       // Validation must be on, or the writer would leave out TrustedRootCA and the blanks would
       // never reach the parser. The value is 20 hex pairs; hexBinary permits no blanks between
       // them.
       WriterEap e = validating();
       e.trustedRootCa = "05 a1 b2 c3 d4 e5 f6 07 18 29 3a 4b 5c 6d 7e 8f 90 a1 b2 c3";
       return enterprise(peapMschapConfig(e));
     },
     kInvalidProfileSchema},
    {"MsChapV2ConfigurationWithAForeignElement",
     [] {
       // The foreign element follows the last element of the MS-CHAP v2 configuration, where the
       // schema leaves room for other namespaces.
       return enterprise(replaced(peapMschapConfig({}), "</msChapV2:UseWinLogonCredentials>",
                                  "</msChapV2:UseWinLogonCredentials>" +
                                      inNamespace("Later", "urn:example:later", "1")));
     },
     kSuccess},
};

class EapConfiguration : public ::testing::TestWithParam<Document> {};

// The error only says accepted or refused; the reason carries the detail. Both are checked, so a
// document refused for the wrong cause fails too.
TEST_P(EapConfiguration, IsJudgedAsTheSchemaDoes) {
  const sim::ProfileParse result = sim::ProfileStore::parse(sim::widetext::fromUtf8(GetParam().text()));
  const DWORD want = GetParam().reason;
  EXPECT_EQ(result.error, want == kSuccess ? static_cast<DWORD>(ERROR_SUCCESS) : static_cast<DWORD>(ERROR_BAD_PROFILE));
  EXPECT_EQ(result.reason, want) << "got " << describe(result.reason) << ", want " << describe(want);
}

// The generator puts the row name into the test name, giving for example
// Documents/EapConfiguration.IsJudgedAsTheSchemaDoes/ProgramsEapTls, so one row can be selected
// with a filter.
INSTANTIATE_TEST_SUITE_P(Documents, EapConfiguration, ::testing::ValuesIn(kConfigurations),
                         [](const auto& info) { return std::string(info.param.name); });

// The credentials document with its Credentials element replaced by `by`.
std::string withoutCredentials(const std::string& doc, const std::string& by) {
  // The blank after the name matters: it matches the start tag with its namespace declarations and
  // not a CredentialsBlob element. An empty `by` removes the element altogether.
  const std::size_t from = doc.find("<Credentials ");
  const std::size_t to = doc.find("</Credentials>");
  EXPECT_NE(from, std::string::npos);
  EXPECT_NE(to, std::string::npos);
  return doc.substr(0, from) + by + doc.substr(to + std::string("</Credentials>").size());
}

// The blob rows replace the Credentials element. Mixed-case hex such as 0A1b2C and an empty blob
// are accepted, while 0A 1B is refused for its blank.
const Document kCredentials[] = {
    {"ProgramsPeapMschapV2", [] { return peapMschapCredentials({}); }, kSuccess},
    {"ProgramsPeapTls", [] { return peapTlsCredentials({}); }, kSuccess},
    {"ProgramsEapTls", [] { return eapTlsCredentials({}); }, kSuccess},
    {"WithoutAuthorId",
     [] { return replaced(peapMschapCredentials({}), "<eapCommon:AuthorId>0</eapCommon:AuthorId>", ""); },
     kInvalidProfileSchema},
    {"MsChapV2WithoutUsernameAndPassword",
     [] {
       // The values searched for are the writer's defaults for tunnelIdentity and tunnelPassword.
       // MS-CHAP v2 may go without both, unlike EAP-TLS, whose missing Username is refused two
       // rows down.
       std::string doc = replaced(peapMschapCredentials({}), "<MsChapV2:Username>alice@example.net</MsChapV2:Username>", "");
       return replaced(doc, "<MsChapV2:Password>s3cret-pass</MsChapV2:Password>", "");
     },
     kSuccess},
    {"MsChapV2WithAForeignElement",
     [] {
       return replaced(peapMschapCredentials({}), "</MsChapV2:EapType>",
                       inNamespace("Later", "urn:example:later", "1") + "</MsChapV2:EapType>");
     },
     kSuccess},
    {"EapTlsWithoutUsername",
     [] { return replaced(eapTlsCredentials({}), "<eapTls:Username>alice@example.net</eapTls:Username>", ""); },
     kInvalidProfileSchema},
    {"EapTlsWithAnEmptyUserCert",
     [] {
       // Removes the writer's default hash of 40 digits and keeps the element. An empty value is
       // valid hexBinary, so the document is accepted.
       return replaced(eapTlsCredentials({}), "<eapTls:UserCert>1122334455667788990011223344556677889900",
                       "<eapTls:UserCert>");
     },
     kSuccess},
    {"UserCertWithBlanks",
     [] {
       // The same 20 bytes as the default hash, so the blanks are the only difference from an
       // accepted document.
       WriterEap e;
       e.userCert = "11 22 33 44 55 66 77 88 99 00 11 22 33 44 55 66 77 88 99 00";
       return eapTlsCredentials(e);
     },
     kInvalidProfileSchema},
    {"PeapExtensionsInPeapCredentials",
     [] {
       // Credentials use the prefix MsPeap with a capital M, configurations msPeap; the search is
       // case-sensitive.
       return replaced(peapMschapCredentials({}), "</MsPeap:EapType>",
                       "<MsPeap:PeapExtensions>" + inNamespace("Later", "urn:example:later", "1") +
                           "</MsPeap:PeapExtensions></MsPeap:EapType>");
     },
     kSuccess},
    {"PeapExtensionsWithAnElementOfTheirOwnNamespace",
     [] {
       // RoutingIdentity is a known element, but the extension point takes only elements from
       // other namespaces, so one of PEAP's own is refused there.
       return replaced(peapMschapCredentials({}), "</MsPeap:EapType>",
                       "<MsPeap:PeapExtensions><MsPeap:RoutingIdentity>x</MsPeap:RoutingIdentity>"
                       "</MsPeap:PeapExtensions></MsPeap:EapType>");
     },
     kInvalidProfileSchema},
    {"CredentialsBlob", [] { return withoutCredentials(eapTlsCredentials({}), "<CredentialsBlob>0A1b2C</CredentialsBlob>"); },
     kSuccess},
    {"EmptyCredentialsBlob", [] { return withoutCredentials(peapMschapCredentials({}), "<CredentialsBlob></CredentialsBlob>"); },
     kSuccess},
    {"CredentialsBlobNotHex", [] { return withoutCredentials(eapTlsCredentials({}), "<CredentialsBlob>0A 1B</CredentialsBlob>"); },
     kInvalidProfileSchema},
    {"CredentialsAndBlobTogether",
     [] {
       // The blob is valid by itself, so the refusal comes from having both alternatives. The next
       // row shows that having neither is refused as well.
       return replaced(eapTlsCredentials({}), "</Credentials>", "</Credentials><CredentialsBlob>00</CredentialsBlob>");
     },
     kInvalidProfileSchema},
    {"NeitherCredentialsNorBlob", [] { return withoutCredentials(eapTlsCredentials({}), ""); }, kInvalidProfileSchema},
};

class EapCredentials : public ::testing::TestWithParam<Document> {};

TEST_P(EapCredentials, AreJudgedAsTheSchemaDoes) {
  const sim::EapUserDataParse result = sim::ProfileStore::parseEapUserData(sim::widetext::fromUtf8(GetParam().text()));
  const DWORD want = GetParam().reason;
  EXPECT_EQ(result.error, want == kSuccess ? static_cast<DWORD>(ERROR_SUCCESS) : static_cast<DWORD>(ERROR_BAD_PROFILE));
  EXPECT_EQ(result.reason, want) << "got " << describe(result.reason) << ", want " << describe(want);
  // Credentials exist exactly when the document is accepted. Tests in EapUserDataTest.cpp rely on
  // this when they dereference them after checking only the error.
  EXPECT_EQ(result.credentials.has_value(), want == kSuccess);
}

INSTANTIATE_TEST_SUITE_P(Documents, EapCredentials, ::testing::ValuesIn(kCredentials),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wlanprofiles_test
