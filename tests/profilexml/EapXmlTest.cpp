// The EAP configuration inside the profile and the EAP user-credentials document, for each
// method the program writes, and what the service makes of them.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "profiles/xml/CProfileXmlWriter.h"
#include "profiles/xml/XmlEscape.h"
#include "sim/wlanprofiles/ProfileStore.h"
#include "tests/profilexml/WlanServiceMachine.h"
#include "tests/profilexml/WriterFixtures.h"
#include "tests/support/CaseName.h"

namespace profilexml_test {
namespace {

// Common prefix of the provisioning namespaces. Ns appends a schema name to it, so Ns("",
// "EapCommon") declares the default namespace as this address followed by EapCommon.
const std::string kProv = "http://www.microsoft.com/provisioning/";

// Writes a start and an end tag even when the content is empty, never the self-closing form,
// because the expected documents are compared character by character. Content and attributes go in
// as given, so a caller passes text that is already escaped.
std::string Always(const std::string& tag, const std::string& content, const std::string& attributes = "") {
  return "<" + tag + (attributes.empty() ? "" : " " + attributes) + ">" + content + "</" + tag + ">";
}
// An empty prefix gives a default namespace declaration, any other prefix a named one. The result
// has no leading space; callers put one between declarations.
std::string Ns(const std::string& prefix, const std::string& schema) {
  return "xmlns" + (prefix.empty() ? "" : ":" + prefix) + "=\"" + kProv + schema + "\"";
}
const std::string kXsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

// Describes one EAP setup. EnterpriseConfig turns it into the writer's input, while PeapConfig,
// TlsConfig and Credentials turn it into the expected text. The inner value counts for PEAP only,
// where 13 is EAP-TLS and 26 is MS-CHAPv2; the TLS cases leave it 0.
struct Eap {
  int method = 0;  // 0 PEAP, 1 TLS
  int inner = 26;
  bool serverValidation = false;
  bool smartCard = false;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Eap. Without it a failing case would be printed as raw bytes.
void PrintTo(const Eap& e, std::ostream* os) {
  *os << "method " << e.method << " inner " << e.inner << (e.serverValidation ? " validating" : "")
      << (e.smartCard ? " smart card" : "");
}

// The hash bytes and the hex strings below describe the same two values and must be changed
// together. The writer is expected to give lower-case digits without separators, two to a byte, so
// the leading 0x05 must come out as 05.
const BYTE kRootHash[20] = {0x05, 0xa1, 0xb2, 0xc3, 0xd4, 0xe5, 0xf6, 0x07, 0x18, 0x29,
                            0x3a, 0x4b, 0x5c, 0x6d, 0x7e, 0x8f, 0x90, 0xa1, 0xb2, 0xc3};
const BYTE kUserHash[20] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0x00,
                            0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0x00};
const char* kRootHex = "05a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3";
const char* kUserHex = "1122334455667788990011223344556677889900";

// Fills the identities, the server name and both hashes whatever the method is, so a case differs
// only in its method numbers and flags. With serverValidation off the server name and root hash
// are still present, and the expected document must leave them out: the flag decides, not the
// data.
Config EnterpriseConfig(const Eap& e) {
  Config c("Meridian-Corp");
  c.c.AuthMode = kAuthWpa2;
  c.c.Encryption = kEncryptionAes;
  c.c.Use8021X = 1;
  c.c.EapMethod = static_cast<ULONG>(e.method);
  c.c.InnerMethod = static_cast<ULONG>(e.inner);
  c.c.UseServerCert = e.serverValidation;
  c.c.UseSmartCard = e.smartCard;
  // The ampersand is raw here and has to arrive as an entity in the routing identity that
  // Credentials expects.
  c.SetText(c.c.Identity, sizeof c.c.Identity, "m&okafor");
  c.SetText(c.c.TunnelIdentity, sizeof c.c.TunnelIdentity, "m.okafor@meridian.example");
  c.SetText(c.c.TunnelPassword, sizeof c.c.TunnelPassword, "Quartz!Harbor7");
  c.SetText(c.c.ServerName, sizeof c.c.ServerName, "radius.meridian.example");
  std::memcpy(c.c.ServerCertHash, kRootHash, 20);
  c.c.ServerCertHashLength = 20;
  std::memcpy(c.c.ClientCertHash, kUserHash, 20);
  c.c.ClientCertHashLength = 20;
  return c;
}

// Shared by plain TLS and by TLS inside PEAP. The smart card form is an empty element; the
// certificate store form carries the selection flag.
std::string CredentialsSource(const Eap& e) {
  return Always("eapTls:CredentialsSource",
                e.smartCard ? Always("eapTls:SmartCard", "")
                            : Always("eapTls:CertificateStore", Always("eapTls:SimpleCertSelection", "false")));
}

// Builds the expected content of the OneX element for PEAP. Attribute order has no meaning in XML,
// but the comparison is on text, so declarations and elements must stand in exactly the order in
// which the writer gives them.
std::string PeapConfig(const Eap& e) {
  const bool tls = e.inner == 13;
  std::string decls = Ns("", "EapHostConfig") + " " + Ns("baseEap", "BaseEapConnectionPropertiesV1") + " " +
                      Ns("msPeap", "MsPeapConnectionPropertiesV1");
  // The eapTls declaration appears only with inner method 13, and then between msPeap and
  // msChapV2, which is why it is appended before the next line.
  if (tls) decls += " " + Ns("eapTls", "EapTlsConnectionPropertiesV1");
  decls += " " + Ns("msChapV2", "MsChapV2ConnectionPropertiesV1") + " " + Ns("msChapV3", "MsChapV3ConnectionPropertiesV1");
  // The four children of EapMethod each redeclare the default namespace, since EapHostConfig has
  // already bound it to another schema. TlsConfig reaches the same schema through the eapCommon
  // prefix.
  const std::string common = Ns("", "EapCommon");
  // Without validation the whole element is missing, not written with empty children.
  const std::string validation =
      e.serverValidation
          ? Always("msPeap:ServerValidation", Always("msPeap:DisableUserPromptForServerValidation", "true") +
                                                  Always("msPeap:ServerNames", "radius.meridian.example") +
                                                  Always("msPeap:TrustedRootCA", kRootHex))
          : "";
  // Inner TLS gets no server validation of its own, even when the outer PEAP element has one, as
  // in the PeapTlsCertificate case.
  const std::string inner =
      tls ? Always("baseEap:Eap", Always("baseEap:Type", "13") +
                                      Always("eapTls:EapType", CredentialsSource(e) +
                                                                   Always("eapTls:DifferentUsername", "false")))
          : Always("baseEap:Eap", Always("baseEap:Type", "26") +
                                      Always("msChapV2:EapType", Always("msChapV2:UseWinLogonCredentials", "false")));
  return Always("authMode", "user") +
         Always("EAPConfig",
                Always("EapHostConfig",
                       Always("EapMethod", Always("Type", "25", common) + Always("VendorId", "0", common) +
                                               Always("VendorType", "0", common) + Always("AuthorId", "0", common)) +
                           Always("Config", Always("baseEap:Eap",
                                                   Always("baseEap:Type", "25") +
                                                       Always("msPeap:EapType",
                                                              validation + Always("msPeap:FastReconnect", "true") +
                                                                  Always("msPeap:InnerEapOptional", "0") + inner))),
                       decls));
}

// Builds the same part of the document for plain TLS. Here the credentials source comes before the
// server validation, whereas PeapConfig starts its method element with the validation.
std::string TlsConfig(const Eap& e) {
  // The start tag is spelled out because the writer puts a space after it, and that space belongs
  // to the text compared. Always would leave it out.
  const std::string validation =
      e.serverValidation ? "<eapTls:ServerValidation> " +
                               Always("eapTls:DisableUserPromptForServerValidation", "true") +
                               Always("eapTls:ServerNames", "radius.meridian.example") +
                               Always("eapTls:TrustedRootCA", kRootHex) + "</eapTls:ServerValidation>"
                         : "";
  // The baseEap prefix is bound twice: on EapHostConfig to the method configuration schema and on
  // Config to the connection properties schema. The nearer declaration holds for the elements
  // inside Config, so dropping either one changes the document.
  return Always("authMode", "user") +
         Always("EAPConfig",
                Always("EapHostConfig",
                       Always("EapMethod", Always("eapCommon:Type", "13") + Always("eapCommon:AuthorId", "0")) +
                           Always("Config",
                                  Always("baseEap:Eap",
                                         Always("baseEap:Type", "13") +
                                             Always("eapTls:EapType", CredentialsSource(e) + validation +
                                                                          Always("eapTls:DifferentUsername", "false"))),
                                  Ns("baseEap", "BaseEapConnectionPropertiesV1") + " " +
                                      Ns("eapTls", "EapTlsConnectionPropertiesV1")),
                       Ns("", "EapHostConfig") + " " + Ns("eapCommon", "EapCommon") + " " +
                           Ns("baseEap", "BaseEapMethodConfig")));
}

// Wraps a credentials body in the envelope that both methods share. The type is the outer method,
// 13 or 25, as decimal text. The declarations for the body go on the Credentials element, where
// they rebind baseEap from the schema given on the root.
std::string UserCredentials(const std::string& type, const std::string& decls, const std::string& body) {
  return "<?xml version=\"1.0\"?>" +
         Always("EapHostUserCredentials",
                Always("EapMethod", Always("eapCommon:Type", type) + Always("eapCommon:AuthorId", "0")) +
                    Always("Credentials", body, decls),
                Ns("", "EapHostUserCredentials") + " " + Ns("eapCommon", "EapCommon") + " " +
                    Ns("baseEap", "BaseEapMethodUserCredentials"));
}

// Stands directly under Credentials for plain TLS and inside the PEAP element for inner TLS. The
// name is the tunnel identity and the certificate is given by the hex of the client hash.
std::string TlsUser() {
  return Always("baseEap:Eap", Always("baseEap:Type", "13") +
                                   Always("eapTls:EapType", Always("eapTls:Username", "m.okafor@meridian.example") +
                                                                Always("eapTls:UserCert", kUserHex)));
}

// Gives the expected user document, or an empty string when a smart card supplies the credentials,
// which holds for plain TLS and for PEAP with inner TLS. In that case the writer's buffer must
// start with a terminator.
std::string Credentials(const Eap& e) {
  if (e.smartCard && (e.method == 1 || e.inner == 13)) return "";
  const std::string base = Ns("eapUser", "EapUserPropertiesV1") + " " + kXsi + " " + Ns("baseEap", "BaseEapUserPropertiesV1");
  if (e.method == 1) return UserCredentials("13", base + " " + Ns("eapTls", "EapTlsUserPropertiesV1"), TlsUser());
  // The prefixes here begin with a capital, MsPeap and MsChapV2, unlike msPeap and msChapV2 in the
  // configuration. To XML a prefix is only a local name, but the text comparison sees the
  // difference.
  std::string decls = base + " " + Ns("MsPeap", "MsPeapUserPropertiesV1") + " " + Ns("MsChapV2", "MsChapV2UserPropertiesV1");
  std::string inner;
  if (e.inner == 13) {
    decls += " " + Ns("eapTls", "EapTlsUserPropertiesV1");
    inner = TlsUser();
  } else {
    // The tunnel identity and password go in the inner method. The logon domain is expected as an
    // empty element rather than left out.
    inner = Always("baseEap:Eap",
                   Always("baseEap:Type", "26") +
                       Always("MsChapV2:EapType", Always("MsChapV2:Username", "m.okafor@meridian.example") +
                                                      Always("MsChapV2:Password", "Quartz!Harbor7") +
                                                      Always("MsChapV2:LogonDomain", "")));
  }
  // The outer identity appears here alone, in its escaped form: m&okafor becomes m&amp;okafor. The
  // TLS document does not carry it.
  return UserCredentials("25", decls,
                         Always("baseEap:Eap", Always("baseEap:Type", "25") +
                                                   Always("MsPeap:EapType",
                                                          Always("MsPeap:RoutingIdentity", "m&amp;okafor") + inner)));
}

// The label becomes part of the GoogleTest test name, so it must be unique in the table and hold
// only letters, digits and underscores.
struct EapCase {
  const char* label;
  Eap eap;
};
void PrintTo(const EapCase& c, std::ostream* os) { *os << c.label; }

// Covers both inner methods of PEAP and both credential sources of TLS. TlsSmartCard turns
// validation on as well, so its profile holds a server validation element while its user document
// is empty.
const EapCase kEapCases[] = {
    {"PeapMschapV2", {0, 26, false, false}},
    {"PeapMschapV2ServerValidation", {0, 26, true, false}},
    {"PeapTlsCertificate", {0, 13, true, false}},
    {"PeapTlsSmartCard", {0, 13, false, true}},
    {"TlsCertificate", {1, 0, false, false}},
    {"TlsCertificateServerValidation", {1, 0, true, false}},
    {"TlsSmartCard", {1, 0, true, true}},
};

class EapDocumentTest : public testing::TestWithParam<EapCase> {};

// Checks each case in two ways: the text against the builders above, then the service's answer to
// that same text. The first catches any change of wording, the second catches wording that was
// agreed on both sides but is not acceptable.
TEST_P(EapDocumentTest, ConfigurationCredentialsAndServiceVerdict) {
  const Eap& e = GetParam().eap;
  Config c = EnterpriseConfig(e);
  // The buffers must have the sizes the writer's constants give. The array form of make_unique
  // also fills them with zeros, so a buffer nobody writes to reads as an empty string.
  auto name = std::make_unique<WCHAR[]>(CProfileXmlWriter::kProfileNameChars);
  auto nameText = std::make_unique<WCHAR[]>(CProfileXmlWriter::kProfileNameChars);
  auto xml = std::make_unique<WCHAR[]>(CProfileXmlWriter::kProfileXmlChars);
  auto eap = std::make_unique<WCHAR[]>(CProfileXmlWriter::kEapUserXmlChars);
  DWORD bssType = 0;
  ULONG useBssid = 0, secured = 0;
  CProfileXmlWriter writer;
  ASSERT_TRUE(writer.BuildProfile(name.get(), nameText.get(), &c.c, &bssType, xml.get(), eap.get(), &useBssid,
                                  &secured));
  // Only the fields that matter for an enterprise network are set; no key fields are filled,
  // because the key comes from the EAP exchange.
  ExpectedProfile p;
  // The name holds no character that needs an entity, so the plain and the escaped form are equal.
  p.name = p.escapedName = "Meridian-Corp";
  p.hex = "4d6572696469616e2d436f7270";
  p.authentication = "WPA2";
  p.encryption = "AES";
  p.useOneX = "true";
  p.oneX = e.method == 1 ? TlsConfig(e) : PeapConfig(e);
  EXPECT_EQ(Narrow(xml.get()), ProfileDocument(p));
  EXPECT_EQ(Narrow(eap.get()), Credentials(e));
  EXPECT_EQ(secured, 1u);

  WlanServiceMachine machine;
  DWORD reason = 0;
  // This has to succeed before the next step, since the user data is attached to a stored profile
  // by its name.
  ASSERT_EQ(machine.SetProfile(xml.get(), &reason), static_cast<DWORD>(ERROR_SUCCESS)) << "reason " << reason;
  // Smart card cases produce no user document, so there is nothing to hand over for them.
  if (eap[0] != 0) {
    EXPECT_EQ(WlanSetProfileEapXmlUserData(machine.handle(), &machine.guid(), name.get(), 0, eap.get(), nullptr),
              static_cast<DWORD>(ERROR_SUCCESS));
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, EapDocumentTest, testing::ValuesIn(kEapCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Methods without an EAP builder would give useOneX true and no OneX element, which the
// service refuses every time: the writer says so instead of handing it over.
class NoBuilderTest : public testing::TestWithParam<Eap> {};

// The writer returns failure but still leaves the profile text in the buffer, and the test uses
// that text to confirm that the service would have refused it.
TEST_P(NoBuilderTest, DocumentIsReportedInvalid) {
  Config c = EnterpriseConfig(GetParam());
  auto name = std::make_unique<WCHAR[]>(CProfileXmlWriter::kProfileNameChars);
  auto nameText = std::make_unique<WCHAR[]>(CProfileXmlWriter::kProfileNameChars);
  auto xml = std::make_unique<WCHAR[]>(CProfileXmlWriter::kProfileXmlChars);
  auto eap = std::make_unique<WCHAR[]>(CProfileXmlWriter::kEapUserXmlChars);
  DWORD bssType = 0;
  ULONG useBssid = 0, secured = 0;
  CProfileXmlWriter writer;
  EXPECT_FALSE(writer.BuildProfile(name.get(), nameText.get(), &c.c, &bssType, xml.get(), eap.get(), &useBssid,
                                   &secured));
  const std::string doc = Narrow(xml.get());
  EXPECT_NE(doc.find("<useOneX>true</useOneX>"), std::string::npos);
  // The search includes the start of the attribute because OneX alone would also be found inside
  // the useOneX element.
  EXPECT_EQ(doc.find("OneX xmlns"), std::string::npos);
  // No pre-shared key may slip in as a substitute for the missing EAP part.
  EXPECT_EQ(doc.find("sharedKey"), std::string::npos);
  EXPECT_EQ(eap[0], 0);
  WlanServiceMachine machine;
  EXPECT_EQ(machine.SetProfile(xml.get()), static_cast<DWORD>(ERROR_BAD_PROFILE));
}

// The first case is PEAP with an inner method that is neither 13 nor 26; the others have an outer
// method that is neither 0 nor 1.
INSTANTIATE_TEST_SUITE_P(Methods, NoBuilderTest,
                         testing::Values(Eap{0, 6, false, false}, Eap{2, 0, false, false}, Eap{3, 0, false, false},
                                         Eap{4, 0, false, false}),
    testsupport::PrintedCaseName());

// Fills the text fields with characters that grow when escaped. At six characters for each quote
// or apostrophe, 127 of them take 762; 127 ampersands take 635 and 255 less-than signs take 1020.
// Both output buffers must hold this, so changing their sizes or the field sizes affects this
// test.
TEST(EapXmlTest, LongestValuesFullOfEntitiesFitAndAreAccepted) {
  Config c = EnterpriseConfig({0, 26, true, false});
  c.SetText(c.c.Identity, sizeof c.c.Identity, std::string(127, '"'));
  c.SetText(c.c.TunnelIdentity, sizeof c.c.TunnelIdentity, std::string(127, '\''));
  c.SetText(c.c.TunnelPassword, sizeof c.c.TunnelPassword, std::string(127, '&'));
  c.SetText(c.c.ServerName, sizeof c.c.ServerName, std::string(255, '<'));
  // The hash length goes beyond the 20 bytes that EnterpriseConfig filled, and the build and the
  // service call must still succeed.
  c.c.ServerCertHashLength = 150;
  auto name = std::make_unique<WCHAR[]>(CProfileXmlWriter::kProfileNameChars);
  auto nameText = std::make_unique<WCHAR[]>(CProfileXmlWriter::kProfileNameChars);
  auto xml = std::make_unique<WCHAR[]>(CProfileXmlWriter::kProfileXmlChars);
  auto eap = std::make_unique<WCHAR[]>(CProfileXmlWriter::kEapUserXmlChars);
  DWORD bssType = 0;
  ULONG useBssid = 0, secured = 0;
  CProfileXmlWriter writer;
  ASSERT_TRUE(writer.BuildProfile(name.get(), nameText.get(), &c.c, &bssType, xml.get(), eap.get(), &useBssid,
                                  &secured));
  // The lambda is called on the spot and gives 127 entities. Finding them directly between the two
  // tags shows that nothing was cut off and that nothing was escaped twice, which would read
  // &amp;quot; instead.
  EXPECT_NE(Narrow(eap.get()).find(std::string("<MsPeap:RoutingIdentity>") + [] {
    std::string s;
    for (int i = 0; i < 127; ++i) s += "&quot;";
    return s;
  }() + "</MsPeap:RoutingIdentity>"), std::string::npos);
  WlanServiceMachine machine;
  DWORD reason = 0;
  EXPECT_EQ(machine.SetProfile(xml.get(), &reason), static_cast<DWORD>(ERROR_SUCCESS)) << reason;
  EXPECT_EQ(WlanSetProfileEapXmlUserData(machine.handle(), &machine.guid(), name.get(), 0, eap.get(), nullptr),
            static_cast<DWORD>(ERROR_SUCCESS));
}

// A field filled to its last byte has no terminator, so its size is the only limit on reading it.
TEST(EapXmlTest, FieldsWithoutTerminatorAreReadOnlyToTheirEnd) {
  Config c = EnterpriseConfig({0, 26, false, false});
  std::memset(c.c.TunnelPassword, 'p', sizeof c.c.TunnelPassword);  // no NUL in the field
  auto name = std::make_unique<WCHAR[]>(CProfileXmlWriter::kProfileNameChars);
  auto nameText = std::make_unique<WCHAR[]>(CProfileXmlWriter::kProfileNameChars);
  auto xml = std::make_unique<WCHAR[]>(CProfileXmlWriter::kProfileXmlChars);
  auto eap = std::make_unique<WCHAR[]>(CProfileXmlWriter::kEapUserXmlChars);
  DWORD bssType = 0;
  ULONG useBssid = 0, secured = 0;
  CProfileXmlWriter writer;
  ASSERT_TRUE(writer.BuildProfile(name.get(), nameText.get(), &c.c, &bssType, xml.get(), eap.get(), &useBssid,
                                  &secured));
  // The closing tag must follow the 128th letter at once. A shorter run would mean a lost last
  // character, anything in between a read past the field.
  EXPECT_NE(Narrow(eap.get()).find("<MsChapV2:Password>" + std::string(128, 'p') + "</MsChapV2:Password>"),
            std::string::npos);
}

// XML 1.0 forbids this character even as a numeric reference, so no escaping can carry it and the
// build has to fail.
TEST(EapXmlTest, ControlCharacterInAPasswordMakesNoDocument) {
  Config c = EnterpriseConfig({0, 26, false, false});
  // The hexadecimal escape ends before the p only because p is no hex digit. A letter from a to f
  // in its place would become part of the character code.
  c.SetText(c.c.TunnelPassword, sizeof c.c.TunnelPassword, "bad\x01pass");
  auto name = std::make_unique<WCHAR[]>(CProfileXmlWriter::kProfileNameChars);
  auto nameText = std::make_unique<WCHAR[]>(CProfileXmlWriter::kProfileNameChars);
  auto xml = std::make_unique<WCHAR[]>(CProfileXmlWriter::kProfileXmlChars);
  auto eap = std::make_unique<WCHAR[]>(CProfileXmlWriter::kEapUserXmlChars);
  DWORD bssType = 0;
  ULONG useBssid = 0, secured = 0;
  CProfileXmlWriter writer;
  EXPECT_FALSE(writer.BuildProfile(name.get(), nameText.get(), &c.c, &bssType, xml.get(), eap.get(), &useBssid,
                                   &secured));
  // After the failure the user document must be empty, not cut off at the bad character.
  EXPECT_EQ(eap[0], 0);
}

// Each of the user's texts, written with a carriage return in it, is read back by the service
// as typed: a raw one would come back as a line feed.
struct TypedValue {
  // Selects both the configuration field that is filled and the parsed field that is read back.
  const char* field;
  std::string value;
};
void PrintTo(const TypedValue& v, std::ostream* os) { *os << v.field; }

class TypedValueTest : public testing::TestWithParam<TypedValue> {};

// Compares values after parsing instead of document text, so it tests what a reader of the XML
// receives, whichever way the writer encodes it.
TEST_P(TypedValueTest, ReachesTheServiceAsTyped) {
  const TypedValue& v = GetParam();
  // Server validation is on because the server name is written only then; the ServerName cases
  // would otherwise have nothing to read back.
  Config c = EnterpriseConfig({0, 26, true, false});
  const std::string field = v.field;
  // Any field name not listed here falls through to ServerName, both here and where the result is
  // picked, so a new field needs a branch in each chain.
  char* target = field == "Identity"         ? c.c.Identity
                 : field == "TunnelIdentity" ? c.c.TunnelIdentity
                 : field == "TunnelPassword" ? c.c.TunnelPassword
                                             : c.c.ServerName;
  const std::size_t size = field == "ServerName" ? sizeof c.c.ServerName : sizeof c.c.Identity;
  c.SetText(target, size, v.value);
  auto name = std::make_unique<WCHAR[]>(CProfileXmlWriter::kProfileNameChars);
  auto nameText = std::make_unique<WCHAR[]>(CProfileXmlWriter::kProfileNameChars);
  auto xml = std::make_unique<WCHAR[]>(CProfileXmlWriter::kProfileXmlChars);
  auto eap = std::make_unique<WCHAR[]>(CProfileXmlWriter::kEapUserXmlChars);
  DWORD bssType = 0;
  ULONG useBssid = 0, secured = 0;
  CProfileXmlWriter writer;
  ASSERT_TRUE(writer.BuildProfile(name.get(), nameText.get(), &c.c, &bssType, xml.get(), eap.get(), &useBssid,
                                  &secured));
  // The four texts are spread over two documents: the server name is in the profile, the
  // identities and the password are in the user credentials. Both parses are asserted before their
  // results are dereferenced.
  const sim::ProfileParse profile = sim::ProfileStore::parse(xml.get());
  ASSERT_EQ(profile.error, static_cast<DWORD>(ERROR_SUCCESS)) << profile.reason;
  const sim::EapUserDataParse credentials = sim::ProfileStore::parseEapUserData(eap.get());
  ASSERT_EQ(credentials.error, static_cast<DWORD>(ERROR_SUCCESS));
  const sim::EapUserCredentials& read = *credentials.credentials;
  const std::string got = field == "Identity"         ? read.routingIdentity
                          : field == "TunnelIdentity" ? read.username
                          : field == "TunnelPassword" ? read.password
                                                      : profile.profile->oneX->eap->peapServerValidation->serverNames;
  EXPECT_EQ(got, v.value);
}

// An XML parser turns a raw carriage return, and a carriage return with its line feed, into a
// single line feed, but leaves a numeric reference alone. The cases place it in the middle, before
// a line feed and at the very end. The last one has a tab and a line feed, which survive
// unescaped.
INSTANTIATE_TEST_SUITE_P(Fields, TypedValueTest,
                         testing::Values(TypedValue{"Identity", "corp\rdesk"},
                                         TypedValue{"TunnelIdentity", "m.okafor\r\n@meridian"},
                                         TypedValue{"TunnelPassword", "Quartz\rHarbor7"},
                                         TypedValue{"TunnelPassword", "ends with\r"},
                                         TypedValue{"ServerName", "radius\r.meridian.example"},
                                         TypedValue{"ServerName", "tab\tand line\nfeed"}),
                         testsupport::PrintedCaseName());

// The buffer size counts the terminator. When ok is false, the expected text equals the input.
struct EscapeCase {
  std::string in;
  std::size_t buffer;
  bool ok;
  std::string out;  // the text afterwards
};

TEST(EscapeXmlTextTest, EntitiesInOrderAndBoundedByTheBuffer) {
  // The sizes at the limit follow from the entity lengths. Two ampersands become 10 characters and
  // need 11 with the terminator; a carriage return becomes 5, so with a letter on each side the
  // text is 7 long and needs 8.
  const EscapeCase cases[] = {
      {"plain", 16, true, "plain"},
      {"a&b", 16, true, "a&amp;b"},
      {"&lt;", 16, true, "&amp;lt;"},  // an existing entity is escaped once, not decoded
      {"x y", 16, true, "x&#32;y"},
      {"<\"'>", 32, true, "&lt;&quot;&apos;&gt;"},
      {"&&", 11, true, "&amp;&amp;"},  // exactly fits with its terminator
      {"&&", 10, false, "&&"},         // one short: left untouched
      {"tab\tok", 16, true, "tab\tok"},
      // A raw carriage return would reach every reader as a line feed.
      {"line\rend", 16, true, "line&#13;end"},
      {"\r\n", 16, true, "&#13;\n"},
      {"a\rb", 8, true, "a&#13;b"},  // exactly fits with its terminator
      {"a\rb", 7, false, "a\rb"},   // one short: left untouched
      {"bell\x07", 16, false, "bell\x07"},
  };
  for (const EscapeCase& t : cases) {
    // The function works in place, so the vector is longer than the size it is told, and the 8
    // bytes beyond that size reveal a write past the end.
    std::vector<char> buffer(t.buffer + 8, '#');  // guard bytes behind the buffer
    std::memcpy(buffer.data(), t.in.c_str(), t.in.size() + 1);
    // Comparing with FALSE accepts any nonzero BOOL as success.
    EXPECT_EQ(EscapeXmlText(buffer.data(), t.buffer) != FALSE, t.ok) << t.in;
    EXPECT_EQ(std::string(buffer.data()), t.out) << t.in;
    // Checked for the failing cases too: a text that does not fit must not spill over before it is
    // rejected.
    for (std::size_t i = t.buffer; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '#') << t.in;
  }
}

}  // namespace
}  // namespace profilexml_test
