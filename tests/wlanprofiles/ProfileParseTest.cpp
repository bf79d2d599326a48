// The documents the program writes are accepted and read back as written; variants that break
// the schema or the service's rules are refused with the reason the service gives.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "platform/base/WinError.h"
#include "sim/wlanprofiles/ProfileStore.h"
#include "sim/wlanprofiles/WideText.h"
#include "tests/wlanprofiles/ProfileDocuments.h"

namespace wlanprofiles_test {
namespace {

using namespace sim::wlanreason;

// Shared entry for the two table-driven suites. ProfileStore::parse takes wide text while the
// builders return UTF-8, so the conversion sits here. A document that UTF-8 cannot carry, such as
// one with a lone surrogate, has to go to ProfileStore::parse directly.
sim::ProfileParse parse(const std::string& utf8) {
  return sim::ProfileStore::parse(sim::widetext::fromUtf8(utf8));
}

// Text for failure messages. A reason for which reasonCodeName has no name is printed as its
// decimal number, so an unexpected code still shows up.
std::string describe(DWORD reason) {
  const auto name = reasonCodeName(reason);
  return name.empty() ? std::to_string(reason) : std::string(name);
}

// Shared-key WEP profile. transmitIndex counts from zero, so the fourth key is 3, and 4 is the
// first value refused. The key is placed in the document as given: a key holding markup characters
// has to go through escapeXmlText first.
WriterProfile wep(int transmitIndex, std::string hexKey) {
  WriterProfile p;
  p.authentication = "shared";
  p.encryption = "WEP";
  p.keyType = "networkKey";
  p.keyProtected = "false";
  p.keyMaterial = std::move(hexKey);
  p.keyIndex = std::to_string(transmitIndex);
  return p;
}

// Pre-shared key profile whose key type follows from the key length: exactly 64 characters make a
// networkKey, everything else a passPhrase. Cases that need the other pairing, such as a
// 64-character passphrase, overwrite keyType afterwards.
WriterProfile personal(const char* auth, const char* cipher, std::string key) {
  WriterProfile p;
  p.authentication = auth;
  p.encryption = cipher;
  // The length has to be read before the key is moved from two lines further down; after the move
  // its size is unspecified.
  p.keyType = key.size() == 64 ? "networkKey" : "passPhrase";
  p.keyProtected = "false";
  p.keyMaterial = std::move(key);
  return p;
}

// Profile with 802.1X switched on, WPA2 with AES unless told otherwise. The argument becomes the
// content of the OneX element; an empty string leaves that element out while useOneX stays true,
// which is how the missing-OneX case is made.
WriterProfile enterprise(std::string oneX, const char* auth = "WPA2", const char* cipher = "AES") {
  WriterProfile p;
  p.authentication = auth;
  p.encryption = cipher;
  p.useOneX = true;
  p.oneXContent = std::move(oneX);
  return p;
}

// Takes the profile by value and returns the altered copy, so it can wrap any of the builders
// above. Setting this one flag also changes the connection type, connection mode and nonBroadcast
// the writer produces, as the AdhocOpen case checks.
WriterProfile adhoc(WriterProfile p) {
  p.adhoc = true;
  return p;
}

WriterEap eap(bool serverValidation, bool smartCard) {
  WriterEap e;
  e.serverValidation = serverValidation;
  e.smartCard = smartCard;
  return e;
}

// One document that must be accepted, with the checks on what was read back. The document is a
// function, so it is built inside the running test and a failed replacement is reported against
// that case.
struct Accepted {
  const char* name;
  std::function<std::string()> document;
  std::function<void(const sim::ParsedProfile&)> check;
};
// googletest finds this by argument-dependent lookup when it prints a parameter. Without it, the
// struct would appear as a dump of its raw bytes.
void PrintTo(const Accepted& c, std::ostream* os) { *os << c.name; }

// For cases where acceptance itself is the point. The test body calls check unconditionally, and
// calling an empty std::function throws, so the field must not be left unset.
void noCheck(const sim::ParsedProfile&) {}

// FIPS mode (the second namespace's element inside authEncryption), on or off.
std::string withFips(const std::string& doc, const char* value) {
  // FIPSMode declares its own default namespace because the surrounding elements belong to the v1
  // profile namespace. The value is inserted as text, which lets cases use both boolean spellings,
  // "true" and "1". The tables accept true for WPA2 with AES on infrastructure networks and refuse
  // it for WPA, TKIP, shared WEP and ad hoc, while false passes even on WPA with TKIP.
  return replaced(doc, "</useOneX>",
                  std::string("</useOneX><FIPSMode xmlns=\"http://www.microsoft.com/networking/WLAN/profile/v2\">") +
                      value + "</FIPSMode>");
}

// PMK caching and pre-authentication settings, where the schema puts them: after the shared
// key of a personal profile, after authEncryption of an enterprise one (its OneX follows).
std::string withCaching(const std::string& doc, const std::string& pmkCache, const std::string& preAuth) {
  // An empty argument leaves its element out, which differs from "disabled": pre-authentication is
  // accepted when PMKCacheMode is absent but refused when it is explicitly disabled. PMKCacheMode
  // is appended first, and since the schema is sensitive to element order the two lines should
  // keep their sequence.
  std::string settings;
  if (!pmkCache.empty()) settings += "<PMKCacheMode>" + pmkCache + "</PMKCacheMode>";
  if (!preAuth.empty()) settings += "<preAuthMode>" + preAuth + "</preAuthMode>";
  // The kind of profile is read from the document itself: a closing sharedKey tag means a personal
  // one. Its settings must then follow the key, because anchoring on authEncryption would put them
  // in front of sharedKey.
  const bool personal = doc.find("</sharedKey>") != std::string::npos;
  const std::string after = personal ? "</sharedKey>" : "</authEncryption>";
  return replaced(doc, after, after + settings);
}

// An enterprise profile whose EAP method configuration is the opaque blob given.
std::string withConfigBlob(const std::string& blob) {
  // Starts from a complete PEAP profile so that the method type and everything around the
  // configuration stay valid, then swaps the whole Config element for a ConfigBlob.
  const std::string doc = profileXml(enterprise(peapMschapConfig(eap(false, false))));
  const std::size_t from = doc.find("<Config>");
  const std::size_t to = doc.find("</Config>");
  // EXPECT is used because googletest's ASSERT macros return without a value and do not compile in
  // a function that returns a string.
  EXPECT_NE(from, std::string::npos);
  EXPECT_NE(to, std::string::npos);
  // The 9 is the length of "</Config>", so the tail starts just behind the closing tag that was
  // cut out.
  return doc.substr(0, from) + "<ConfigBlob>" + blob + "</ConfigBlob>" + doc.substr(to + 9);
}

// Several entries sit on a limit whose other side is in kRefused: passphrases of 8 and 63
// characters are accepted here, 7 and 64 refused there; key index 3 is accepted here, 4 refused
// there. When a limit changes, both tables need to change.
const Accepted kAccepted[] = {
    {"Open", [] { return profileXml({}); },
     [](const sim::ParsedProfile& p) {
       EXPECT_EQ(p.name, L"HomeNet");
       // These are the bytes of the hex element 486f6d654e6574, decoded pair by pair: 48 is 'H',
       // 6f is 'o', and so on.
       EXPECT_EQ(p.ssid, std::vector<uint8_t>({'H', 'o', 'm', 'e', 'N', 'e', 't'}));
       EXPECT_TRUE(p.ssidFromHex);
       EXPECT_EQ(p.connectionType, "ESS");
       EXPECT_EQ(p.connectionMode, "auto");
       EXPECT_TRUE(p.nonBroadcast);
       EXPECT_EQ(p.authentication, "open");
       EXPECT_EQ(p.encryption, "none");
       // An open network without encryption has no key, so both optionals must be empty rather
       // than hold default values; for the index, a default of 0 would look like the first WEP
       // key.
       EXPECT_FALSE(p.sharedKey);
       EXPECT_FALSE(p.keyIndex);
     }},
    {"SharedWepKey1", [] { return profileXml(wep(0, "0102030405")); },
     [](const sim::ParsedProfile& p) { EXPECT_EQ(p.keyIndex, 0); }},
    {"SharedWepKey2", [] { return profileXml(wep(1, "0102030405")); },
     [](const sim::ParsedProfile& p) { EXPECT_EQ(p.keyIndex, 1); }},
    {"SharedWepKey3Of13Bytes",
     [] { return profileXml(wep(2, "0102030405060708090A0B0C0D")); },
     [](const sim::ParsedProfile& p) {
       // The case name counts keys from one, the document from zero. The 26 hex digits stand for
       // 13 bytes, the longer of the two WEP hex lengths used here; the other cases use 10 digits
       // for 5 bytes.
       EXPECT_EQ(p.keyIndex, 2);
       EXPECT_EQ(p.sharedKey->keyMaterial, "0102030405060708090A0B0C0D");
     }},
    {"SharedWepKey4", [] { return profileXml(wep(3, "A1B2C3D4E5")); },
     [](const sim::ParsedProfile& p) { EXPECT_EQ(p.keyIndex, 3); }},
    {"OpenWepAsciiKey",
     [] {
       // The key has five characters once read, but its escaped form in the document is longer.
       // The case passes only if the key length is judged after entities have been resolved.
       WriterProfile p = wep(0, "ab&cd");
       p.authentication = "open";
       p.keyMaterial = escapeXmlText("ab&cd");
       return profileXml(p);
     },
     [](const sim::ParsedProfile& p) { EXPECT_EQ(p.sharedKey->keyMaterial, "ab&cd"); }},
    {"WpaPskPassphrase", [] { return profileXml(personal("WPAPSK", "TKIP", "8chars!!")); },
     noCheck},
    {"Wpa2PskPassphrase63",
     [] { return profileXml(personal("WPA2PSK", "AES", std::string(63, 'p'))); }, noCheck},
    {"Wpa2PskPassphraseWithBlanksAndEntities",
     [] {
       // The builder gets an empty key so that keyType becomes passPhrase regardless of how long
       // the escaped text turns out; the real key is filled in afterwards.
       WriterProfile p = personal("WPA2PSK", "AES", "");
       p.keyMaterial = escapeXmlText("a \"quoted\" & <odd> pass");
       return profileXml(p);
     },
     [](const sim::ParsedProfile& p) {
       EXPECT_EQ(p.sharedKey->keyType, "passPhrase");
       EXPECT_EQ(p.sharedKey->keyMaterial, "a \"quoted\" & <odd> pass");
     }},
    {"WpaPsk64Hex",
     [] { return profileXml(personal("WPAPSK", "AES", std::string(64, 'a'))); },
     [](const sim::ParsedProfile& p) { EXPECT_EQ(p.sharedKey->keyType, "networkKey"); }},
    {"Wpa2Psk64Hex",
     [] { return profileXml(personal("WPA2PSK", "TKIP", std::string(32, 'F') + std::string(32, '0'))); },
     noCheck},
    {"AdhocOpen", [] { return profileXml(adhoc({})); },
     [](const sim::ParsedProfile& p) {
       // The writer gives ad hoc profiles a manual connection and no nonBroadcast setting. Both
       // matter, since the refused table shows that automatic connection and nonBroadcast are each
       // rejected for an ad hoc network.
       EXPECT_EQ(p.connectionType, "IBSS");
       EXPECT_EQ(p.connectionMode, "manual");
       EXPECT_FALSE(p.nonBroadcast);
     }},
    {"AdhocWep",
     [] {
       WriterProfile p = adhoc(wep(1, "0102030405"));
       // The WEP builder sets shared authentication, which is refused for ad hoc networks, so it
       // is changed to open here.
       p.authentication = "open";
       return profileXml(p);
     },
     noCheck},
    {"AdhocWpa2Psk", [] { return profileXml(adhoc(personal("WPA2PSK", "AES", "adhoc-pass"))); },
     noCheck},
    {"PeapMschapV2WithoutServerValidation",
     [] { return profileXml(enterprise(peapMschapConfig(eap(false, false)))); },
     [](const sim::ParsedProfile& p) {
       // ASSERT rather than EXPECT, because the lines below dereference both optionals and must
       // not run when either is empty.
       ASSERT_TRUE(p.oneX && p.oneX->eap);
       EXPECT_EQ(p.oneX->authMode, "user");
       const sim::EapConfig& e = *p.oneX->eap;
       // EAP method numbers as registered with IANA: 25 is PEAP and 26 is MS-CHAP v2, which runs
       // inside the PEAP tunnel.
       EXPECT_EQ(e.methodType, 25u);
       EXPECT_EQ(e.innerMethodType, 26u);
       // With validation off, the whole validation block reads back as absent, not as a block with
       // empty fields.
       EXPECT_FALSE(e.peapServerValidation);
       EXPECT_TRUE(e.fastReconnect);
       EXPECT_FALSE(e.innerEapOptional);
       EXPECT_FALSE(e.useWinLogonCredentials);
     }},
    {"PeapMschapV2WithServerValidation",
     [] { return profileXml(enterprise(peapMschapConfig(eap(true, false)), "WPA", "TKIP")); },
     [](const sim::ParsedProfile& p) {
       const sim::EapConfig& e = *p.oneX->eap;
       ASSERT_TRUE(e.peapServerValidation);
       EXPECT_TRUE(e.peapServerValidation->disableUserPrompt);
       EXPECT_EQ(e.peapServerValidation->serverNames, "radius.example.net");
       EXPECT_EQ(e.peapServerValidation->trustedRootCAs,
                 std::vector<std::string>({"05a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3"}));
     }},
    {"PeapMschapV2WithEmptyServerNameAndHash",
     [] {
       // Emptying the strings does not remove their elements, because the EAP writer emits them
       // regardless. The empty hash is therefore read as a list with one empty string, not as an
       // empty list, and must still be accepted.
       WriterEap e = eap(true, false);
       e.serverName.clear();
       e.trustedRootCa.clear();
       return profileXml(enterprise(peapMschapConfig(e)));
     },
     [](const sim::ParsedProfile& p) {
       EXPECT_EQ(p.oneX->eap->peapServerValidation->trustedRootCAs, std::vector<std::string>({""}));
     }},
    {"PeapTlsCertificateStore",
     [] { return profileXml(enterprise(peapTlsConfig(eap(true, false)))); },
     [](const sim::ParsedProfile& p) {
       const sim::EapConfig& e = *p.oneX->eap;
       // 13 is EAP-TLS, used here as the inner method, so its settings are found in tls while
       // peapServerValidation belongs to the outer tunnel.
       EXPECT_EQ(e.innerMethodType, 13u);
       ASSERT_TRUE(e.tls);
       EXPECT_FALSE(e.tls->smartCard);
       EXPECT_FALSE(e.tls->simpleCertSelection);
     }},
    {"PeapTlsSmartCard", [] { return profileXml(enterprise(peapTlsConfig(eap(false, true)))); },
     [](const sim::ParsedProfile& p) { EXPECT_TRUE(p.oneX->eap->tls->smartCard); }},
    {"EapTlsCertificateStore", [] { return profileXml(enterprise(eapTlsConfig(eap(false, false)))); },
     [](const sim::ParsedProfile& p) {
       const sim::EapConfig& e = *p.oneX->eap;
       // Here 13 is the outer method. Server validation then lives inside the tls settings and not
       // in peapServerValidation, which is where the PEAP cases look.
       EXPECT_EQ(e.methodType, 13u);
       EXPECT_FALSE(e.tls->smartCard);
       EXPECT_FALSE(e.tls->serverValidation);
     }},
    {"EapTlsSmartCardWithServerValidation",
     [] {
       WriterEap e = eap(true, true);
       e.serverName.clear();
       return profileXml(enterprise(eapTlsConfig(e)));
     },
     [](const sim::ParsedProfile& p) {
       const sim::EapTlsConfig& tls = *p.oneX->eap->tls;
       EXPECT_TRUE(tls.smartCard);
       // Validation is present even though the server name is empty: an empty name is a setting of
       // the validation block and does not switch it off.
       ASSERT_TRUE(tls.serverValidation);
       EXPECT_EQ(tls.serverValidation->serverNames, "");
     }},
    {"DynamicWepWith8021X",
     [] { return profileXml(enterprise(peapMschapConfig(eap(false, false)), "open", "WEP")); },
     noCheck},
    {"SsidWithBlanksAmpersandsAndQuotes",
     [] {
       WriterProfile p;
       p.ssid = "Cafe & \"Bar\" 'x'";
       return profileXml(p);
     },
     [](const sim::ParsedProfile& p) {
       // The same SSID travels by three routes: the CDATA profile name, the escaped SSID name and
       // the hex bytes. Each must come back unchanged, so an escaping mistake in one route cannot
       // be hidden by another.
       EXPECT_EQ(p.name, L"Cafe & \"Bar\" 'x'");
       EXPECT_EQ(p.ssidName, L"Cafe & \"Bar\" 'x'");
       EXPECT_EQ(std::string(p.ssid.begin(), p.ssid.end()), "Cafe & \"Bar\" 'x'");
     }},
    {"SsidByteBelow0x10InHex",
     [] {
       // The name goes away together with the hex because byte 0x0b has no legal form in XML 1.0
       // text. The leading zeros count: 0a0b must give two bytes.
       return replaced(profileXml({}), "<hex>486f6d654e6574</hex><name>HomeNet</name>",
                       "<hex>0a0b</hex>");
     },
     [](const sim::ParsedProfile& p) { EXPECT_EQ(p.ssid, std::vector<uint8_t>({0x0a, 0x0b})); }},
    {"HexWinsOverADifferentName",
     [] { return replaced(profileXml({}), "<name>HomeNet</name>", "<name>Elsewhere</name>"); },
     [](const sim::ParsedProfile& p) {
       // When the two disagree, the hex decides the SSID bytes and the name is merely kept as
       // ssidName.
       EXPECT_EQ(std::string(p.ssid.begin(), p.ssid.end()), "HomeNet");
       EXPECT_EQ(p.ssidName, L"Elsewhere");
     }},
    {"NameOnlySsid",
     [] { return replaced(profileXml({}), "<hex>486f6d654e6574</hex>", ""); },
     [](const sim::ParsedProfile& p) {
       // Without a hex element the SSID bytes come from the name, and ssidFromHex records which of
       // the two sources was used.
       EXPECT_FALSE(p.ssidFromHex);
       EXPECT_EQ(std::string(p.ssid.begin(), p.ssid.end()), "HomeNet");
     }},
    {"CdataEndEscapedProperly",
     [] {
       WriterProfile p;
       // The sequence ]]> ends a CDATA section. The replacement closes the first section after
       // "]]" and opens a second one starting with ">", so the reader joins them back into a]]>b.
       // The unsplit form appears in the refused table.
       p.ssid = "a]]>b";
       return replaced(profileXml(p), "<name><![CDATA[a]]>b]]></name>",
                       "<name><![CDATA[a]]]]><![CDATA[>b]]></name>");
     },
     [](const sim::ParsedProfile& p) {
       EXPECT_EQ(p.name, L"a]]>b");
       EXPECT_EQ(p.ssidName, L"a]]>b");
     }},
    {"ControlCharactersAsReferencesWhereXmlAllowsThem",
     [] {
       // Matching the plain name element hits the one inside SSID, as the profile name is wrapped
       // in CDATA. Tab and line feed may be written as character references, and they must arrive
       // as those characters without being trimmed.
       return replaced(profileXml({}), "<name>HomeNet</name>", "<name>Home&#9;Net&#10;</name>");
     },
     [](const sim::ParsedProfile& p) { EXPECT_EQ(p.ssidName, L"Home\tNet\n"); }},
    {"ForeignExtensionsAreTolerated",
     [] {
       // An element from a foreign namespace is accepted at the end of the profile. The bogus
       // element in kRefused sits at the same spot but inherits the profile namespace, and that
       // one is refused.
       return replaced(profileXml({}), "</security>",
                       "</security><x:extra xmlns:x=\"urn:example\">1</x:extra>");
     },
     noCheck},
    {"FipsModeOfTheSecondNamespace",
     [] {
       return replaced(profileXml(personal("WPA2PSK", "AES", "fips-pass-1")), "</useOneX>",
                       "</useOneX><FIPSMode "
                       "xmlns=\"http://www.microsoft.com/networking/WLAN/profile/v2\">false</FIPSMode>");
     },
     noCheck},
    {"EmptyConfigBlobIsValidHexBinary", [] { return withConfigBlob(""); },
     [](const sim::ParsedProfile& p) {
       ASSERT_TRUE(p.oneX && p.oneX->eap);
       EXPECT_EQ(p.oneX->eap->methodType, 25u);
     }},
    {"ConfigBlobOfBytes", [] { return withConfigBlob("0A1b2C"); }, noCheck},
    {"FipsModeOnWpa2Personal", [] { return withFips(profileXml(personal("WPA2PSK", "AES", "fips-pass-1")), "true"); },
     [](const sim::ParsedProfile& p) { EXPECT_TRUE(p.fipsMode); }},
    {"FipsModeOnWpa2Enterprise",
     [] { return withFips(profileXml(enterprise(peapMschapConfig(eap(false, false)))), "1"); },
     [](const sim::ParsedProfile& p) { EXPECT_TRUE(p.fipsMode); }},
    {"FipsModeOffAnywhere", [] { return withFips(profileXml(personal("WPAPSK", "TKIP", "fips-pass-1")), "false"); },
     noCheck},
    {"PmkCachingAndPreAuthenticationOnWpa2Enterprise",
     [] { return withCaching(profileXml(enterprise(peapMschapConfig(eap(false, false)))), "enabled", "enabled"); },
     [](const sim::ParsedProfile& p) {
       EXPECT_EQ(p.pmkCacheMode, "enabled");
       EXPECT_EQ(p.preAuthMode, "enabled");
     }},
    {"PreAuthenticationWithTheDefaultPmkCaching",
     [] { return withCaching(profileXml(enterprise(peapMschapConfig(eap(false, false)))), "", "enabled"); },
     noCheck},
    {"CachingDisabledOnAPersonalProfile",
     [] { return withCaching(profileXml(personal("WPA2PSK", "AES", "good-passphrase")), "disabled", "disabled"); },
     noCheck},
    {"IndentedWithComments",
     [] {
       std::string doc = profileXml({});
       // Puts white space and a comment between elements, which the writer never does but a
       // hand-edited document may.
       doc = replaced(doc, "<SSIDConfig>", "\n  <!-- the network -->\n  <SSIDConfig>\n    ");
       return replaced(doc, "</MSM>", "</MSM>\n");
     },
     noCheck},
};

class AcceptedDocument : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedDocument, IsAcceptedAndReadBack) {
  const sim::ProfileParse result = parse(GetParam().document());
  // These assertions stop the test before the profile is dereferenced below, and a refusal is
  // reported with its reason name.
  ASSERT_EQ(result.error, ERROR_SUCCESS) << describe(result.reason);
  EXPECT_EQ(result.reason, kSuccess);
  ASSERT_TRUE(result.profile);
  GetParam().check(*result.profile);
}

// The case name becomes part of the test name, so googletest needs it to be unique within the
// table and made of characters valid in a test name, without blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(WriterOutput, AcceptedDocument, ::testing::ValuesIn(kAccepted),
                         [](const auto& info) { return std::string(info.param.name); });

// One document that must be refused, with the single reason expected. When a document breaks
// several rules at once, the expected reason also pins down which check comes first.
struct Refused {
  const char* name;
  std::function<std::string()> document;
  DWORD reason;
};
void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

// The plain open profile that most schema cases edit. It is constant and replaced returns a new
// string, so cases cannot affect one another.
const std::string kOpen = profileXml({});

const Refused kRefused[] = {
    {"ElementsOutOfOrder",
     [] {
       return replaced(kOpen, "<connectionType>ESS</connectionType><connectionMode>auto</connectionMode>",
                       "<connectionMode>auto</connectionMode><connectionType>ESS</connectionType>");
     },
     kInvalidProfileSchema},
    {"UnknownEncryption",
     [] { return profileXml(personal("WPA2PSK", "CCMP", "good-passphrase")); },
     kInvalidProfileSchema},
    {"UnknownAuthenticationCase",
     [] { return profileXml(personal("wpa2psk", "AES", "good-passphrase")); },
     kInvalidProfileSchema},
    {"BooleanNotABoolean",
     [] { return replaced(kOpen, "<autoSwitch>false</autoSwitch>", "<autoSwitch>no</autoSwitch>"); },
     kInvalidProfileSchema},
    {"UnknownElementInProfileNamespace",
     [] { return replaced(kOpen, "</security>", "</security><bogus>1</bogus>"); },
     kInvalidProfileSchema},
    {"AttributeOnProfileElement",
     [] { return replaced(kOpen, "<connectionType>", "<connectionType kind=\"x\">"); },
     kInvalidProfileSchema},
    {"TwoNameElements",
     [] { return replaced(kOpen, "<SSIDConfig>", "<name>again</name><SSIDConfig>"); },
     kInvalidProfileSchema},
    {"MissingConnectionType",
     [] { return replaced(kOpen, "<connectionType>ESS</connectionType>", ""); },
     kInvalidProfileSchema},
    {"RootInAnotherNamespace",
     [] { return replaced(kOpen, "WLAN/profile/v1", "WLAN/profile/v9"); },
     kInvalidProfileSchema},
    {"NotWellFormed", [] { return kOpen.substr(0, kOpen.size() - 5); }, kInvalidProfileSchema},
    {"Empty", [] { return std::string(); }, kInvalidProfileSchema},
    {"UndeclaredPrefix",
     [] { return replaced(kOpen, "<autoSwitch>false</autoSwitch>", "<p:autoSwitch>false</p:autoSwitch>"); },
     kInvalidProfileSchema},
    {"DocumentTypeDeclaration",
     [] {
       // The entity is declared but never used: the mere presence of a document type declaration
       // is enough for a refusal.
       return replaced(kOpen, "<?xml version=\"1.0\"?>",
                       "<?xml version=\"1.0\"?><!DOCTYPE WLANProfile [<!ENTITY e \"x\">]>");
     },
     kInvalidProfileSchema},
    {"WriterCdataNameBreaksOnCdataEnd",
     [] {
       WriterProfile p;
       // The profile name's CDATA section ends after the "a", which leaves "b]]>" as ordinary
       // text, and XML does not allow ]]> there. The document is therefore not well formed
       // although its hex SSID is fine.
       p.ssid = "a]]>b";
       return profileXml(p);
     },
     kInvalidProfileSchema},
    {"RawControlCharacterInSsidName",
     [] {
       WriterProfile p;
       // U+0001 is not a legal XML 1.0 character even as a reference, so escaping could not rescue
       // this name.
       p.ssid = "bad\x01name";
       return profileXml(p);
     },
     kInvalidProfileSchema},
    {"SsidHexOddLength",
     [] { return replaced(kOpen, "<hex>486f6d654e6574</hex>", "<hex>486f6d654e657</hex>"); },
     kInvalidProfileSchema},
    {"SsidHexLongerThan32Bytes",
     [] { return replaced(kOpen, "<hex>486f6d654e6574</hex>", "<hex>" + std::string(66, 'a') + "</hex>"); },
     kInvalidProfileSchema},
    {"SsidWithNeitherHexNorName",
     [] { return replaced(kOpen, "<hex>486f6d654e6574</hex><name>HomeNet</name>", ""); },
     kProfileSsidInvalid},
    {"SsidNameOver32BytesOfUtf8",
     [] {
       // The limit counts UTF-8 bytes, not characters. The hex element is removed so that the name
       // supplies the SSID. An overlong name is reported as a bad SSID, whereas 33 bytes of hex
       // already fail the schema.
       const std::string name = "\xc3\xa9" + std::string(31, 'e');  // 32 characters, 33 bytes
       return replaced(kOpen, "<hex>486f6d654e6574</hex><name>HomeNet</name>",
                       "<name>" + name + "</name>");
     },
     kProfileSsidInvalid},
    {"NoSsidAtAll",  // what the writer makes when no open network was found
     [] {
       // Two faults in one document, an empty profile name and a missing SSID element. The
       // expected reason shows that the schema is judged first; the empty name alone, in the next
       // case, gives kInvalidProfileName.
       return replaced(replaced(kOpen, "<![CDATA[HomeNet]]>", "<![CDATA[]]>"),
                       "<SSID><hex>486f6d654e6574</hex><name>HomeNet</name></SSID>", "");
     },
     kInvalidProfileSchema},
    {"EmptyProfileName",
     [] { return replaced(kOpen, "<![CDATA[HomeNet]]>", "<![CDATA[]]>"); },
     kInvalidProfileName},
    {"Wpa2PskWithWep", [] { return profileXml(personal("WPA2PSK", "WEP", "0102030405")); },
     kMsmSecProfileInvalidAuthCipher},
    {"OpenWithTkip", [] { return profileXml(personal("open", "TKIP", "good-passphrase")); },
     kMsmSecProfileInvalidAuthCipher},
    {"AdhocWpa2Enterprise",
     [] { return profileXml(adhoc(enterprise(peapMschapConfig(eap(false, false))))); },
     kMsmSecProfileInvalidAuthCipher},
    {"AdhocWpaNoneAsWriterMakesIt",
     [] { return profileXml(adhoc(personal("WPAPSK", "TKIP", "adhoc-pass"))); },
     kMsmSecProfileInvalidAuthCipher},
    {"AdhocSharedWep",
     [] { return profileXml(adhoc(wep(0, "0102030405"))); },
     kMsmSecProfileInvalidAuthCipher},
    {"AdhocAutoConnection",
     [] { return replaced(profileXml(adhoc({})), "<connectionMode>manual</connectionMode>",
                          "<connectionMode>auto</connectionMode>"); },
     kInvalidAdhocConnectionMode},
    {"AdhocNonBroadcast",
     [] { return replaced(profileXml(adhoc({})), "</SSID>", "</SSID><nonBroadcast>true</nonBroadcast>"); },
     kNonBroadcastSetForAdhoc},
    {"AutoSwitchOnManualConnection",
     [] {
       // Both edits are needed, since the base profile connects automatically and has autoSwitch
       // off; the rule concerns the combination of manual and true.
       return replaced(replaced(kOpen, "<connectionMode>auto</connectionMode>",
                                "<connectionMode>manual</connectionMode>"),
                       "<autoSwitch>false</autoSwitch>", "<autoSwitch>true</autoSwitch>");
     },
     kAutoSwitchSetForManualConnection},
    {"Passphrase7", [] { return profileXml(personal("WPA2PSK", "AES", "7chars!")); },
     kMsmSecProfilePskLength},
    {"Passphrase64",
     [] {
       WriterProfile p = personal("WPA2PSK", "AES", std::string(64, 'z'));
       // The builder chose networkKey for 64 characters. Forcing passPhrase tests the upper
       // passphrase limit, one past the accepted 63.
       p.keyType = "passPhrase";
       return profileXml(p);
     },
     kMsmSecProfilePskLength},
    {"PassphraseNotAscii",
     [] { return profileXml(personal("WPAPSK", "TKIP", "caf\xc3\xa9-passphrase")); },
     kMsmSecProfilePassphraseChar},
    {"NetworkKey63Hex",
     [] {
       WriterProfile p = personal("WPA2PSK", "AES", std::string(63, 'a'));
       // The reverse of the previous override: 63 characters would become a passphrase, so
       // networkKey is forced to test that a hex key needs its full 64 digits.
       p.keyType = "networkKey";
       return profileXml(p);
     },
     kMsmSecProfilePskLength},
    {"NetworkKey64NotHex",
     [] { return profileXml(personal("WPA2PSK", "AES", std::string(63, 'a') + "g")); },
     kMsmSecProfileKeyMaterialChar},
    {"WepKeyOf6Characters", [] { return profileXml(wep(0, "abcdef")); }, kMsmSecProfileKeyLength},
    {"WepHexKeyNotHex", [] { return profileXml(wep(0, "01020304ZZ")); },
     kMsmSecProfileKeyMaterialChar},
    {"WepWithPassphraseKeyType",
     [] {
       WriterProfile p = wep(0, "0102030405");
       p.keyType = "passPhrase";
       return profileXml(p);
     },
     kMsmSecProfileWrongKeyType},
    {"WepKeyIndex4", [] { return profileXml(wep(4, "0102030405")); },
     kMsmSecProfileInvalidKeyIndex},
    {"WepWithoutTransmitKeyAsWriterMakesIt",  // sharedKey with keyType and protected only
     [] {
       // An empty key drops the keyMaterial element, but the builder still fills in index 0, so
       // keyIndex has to be cleared separately.
       WriterProfile p = wep(0, "");
       p.keyIndex.clear();
       return profileXml(p);
     },
     kInvalidProfileSchema},
    {"ProtectedKeyThisMachineNeverWrote",
     [] {
       WriterProfile p = personal("WPA2PSK", "AES", "good-passphrase");
       // The material is plain text marked as protected, so it cannot be unprotected into a key,
       // and the failure is reported as invalid raw data.
       p.keyProtected = "true";
       return profileXml(p);
     },
     kMsmSecProfileRawDataInvalid},
    {"SharedKeyOnOpenNetwork",
     [] {
       WriterProfile p = personal("open", "none", "good-passphrase");
       return profileXml(p);
     },
     kMsmSecProfilePskPresent},
    {"SharedKeyWith8021X",
     [] {
       WriterProfile p = enterprise(peapMschapConfig(eap(false, false)));
       p.keyType = "passPhrase";
       p.keyProtected = "false";
       p.keyMaterial = "good-passphrase";
       return profileXml(p);
     },
     kMsmSecProfilePskPresent},
    {"UseOneXWithoutOneX", [] { return profileXml(enterprise("")); }, kSecurityMissing},
    {"Wpa2EnterpriseWithoutUseOneX",
     [] {
       WriterProfile p = enterprise(peapMschapConfig(eap(false, false)));
       // The OneX element stays in the document; it is the flag alone that contradicts WPA2
       // enterprise. Compare UseOneXWithoutOneX, where the flag is set but the element is missing.
       p.useOneX = false;
       return profileXml(p);
     },
     kMsmSecProfileOnexDisabled},
    {"PskWithUseOneX",
     [] {
       WriterProfile p = personal("WPA2PSK", "AES", "good-passphrase");
       // There is no OneX element either, yet the reason names the flag and not missing security,
       // so the conflict with pre-shared key authentication is reported first.
       p.useOneX = true;
       return profileXml(p);
     },
     kMsmSecProfileOnexEnabled},
    {"OneXOnAPersonalProfile",
     [] {
       WriterProfile p = personal("WPA2PSK", "AES", "good-passphrase");
       // The opposite mix: useOneX stays false while a OneX element is present, which is reported
       // as conflicting security settings.
       p.oneXContent = peapMschapConfig(eap(false, false));
       return profileXml(p);
     },
     kConflictSecurity},
    {"NoSecurityAtAll",
     [] { return replaced(kOpen, kOpen.substr(kOpen.find("<MSM>"), kOpen.find("</MSM>") + 6 - kOpen.find("<MSM>")), ""); },
     kMsmSecurityMissing},
    {"IhvSettings",
     [] {
       return replaced(kOpen, "</MSM>",
                       "</MSM><IHV><OUIHeader><OUI>00a0f8</OUI><type>01</type></OUIHeader></IHV>");
     },
     kIhvSecurityNotSupported},
    {"PeapWithGenericTokenCardInside",
     [] {
       // Changes just the inner type from 26 to 6 and leaves the MS-CHAP v2 configuration in
       // place.
       std::string onex = peapMschapConfig(eap(false, false));
       onex = replaced(onex, "<baseEap:Type>26</baseEap:Type>", "<baseEap:Type>6</baseEap:Type>");
       return profileXml(enterprise(onex));
     },
     kInvalidProfileSchema},
    {"MethodNotInstalled",
     [] {
       std::string onex = eapTlsConfig(eap(false, false));
       onex = replaced(onex, "<eapCommon:Type>13</eapCommon:Type>", "<eapCommon:Type>21</eapCommon:Type>");
       return profileXml(enterprise(onex));
     },
     kInvalidProfileSchema},
    {"EapTypeDisagreesWithMethod",
     [] {
       std::string onex = eapTlsConfig(eap(false, false));
       // The outer method still says 13 while the configuration below it now claims 25. The two
       // numbers describe the same method and have to agree.
       onex = replaced(onex, "<baseEap:Type>13</baseEap:Type>", "<baseEap:Type>25</baseEap:Type>");
       return profileXml(enterprise(onex));
     },
     kInvalidProfileSchema},
    {"SmartCardAndCertificateStoreTogether",
     [] {
       // The shape already selects the smart card, so adding a CertificateStore element yields
       // both credential sources where the schema allows one choice.
       std::string onex = eapTlsConfig(eap(false, true));
       onex = replaced(onex, "<eapTls:SmartCard></eapTls:SmartCard>",
                       "<eapTls:SmartCard></eapTls:SmartCard><eapTls:CertificateStore></eapTls:CertificateStore>");
       return profileXml(enterprise(onex));
     },
     kInvalidProfileSchema},
    {"TrustedRootNotHex",
     [] {
       WriterEap e = eap(true, false);
       e.trustedRootCa = "not-a-hash";
       return profileXml(enterprise(peapMschapConfig(e)));
     },
     kInvalidProfileSchema},
    {"FipsModeOnWpaPersonal",
     [] { return withFips(profileXml(personal("WPAPSK", "AES", "good-passphrase")), "true"); },
     kMsmSecProfileSafeMode},
    {"FipsModeWithTkip",
     [] { return withFips(profileXml(personal("WPA2PSK", "TKIP", "good-passphrase")), "true"); },
     kMsmSecProfileSafeMode},
    {"FipsModeOnAdhoc",
     [] { return withFips(profileXml(adhoc(personal("WPA2PSK", "AES", "good-passphrase"))), "true"); },
     kMsmSecProfileSafeMode},
    {"FipsModeOnSharedWep", [] { return withFips(profileXml(wep(0, "0102030405")), "true"); },
     kMsmSecProfileSafeMode},
    {"PmkCachingOnWpa2Personal",
     [] { return withCaching(profileXml(personal("WPA2PSK", "AES", "good-passphrase")), "enabled", ""); },
     kMsmSecProfileInvalidPmkCacheMode},
    {"PmkCachingOnWpaEnterprise",
     [] {
       // WPA with AES, so the protocol version is the one thing that separates this from the
       // accepted WPA2 enterprise case.
       return withCaching(profileXml(enterprise(peapMschapConfig(eap(false, false)), "WPA", "AES")), "enabled", "");
     },
     kMsmSecProfileInvalidPmkCacheMode},
    {"PreAuthenticationOnWpa2Personal",
     [] { return withCaching(profileXml(personal("WPA2PSK", "AES", "good-passphrase")), "", "enabled"); },
     kMsmSecProfileInvalidPreAuthMode},
    {"PreAuthenticationWithPmkCachingOff",
     [] { return withCaching(profileXml(enterprise(peapMschapConfig(eap(false, false)))), "disabled", "enabled"); },
     kMsmSecProfilePreAuthOnlyEnabled},
    {"OneXWithoutEapConfig",
     [] { return profileXml(enterprise("<authMode>user</authMode>")); }, kInvalidProfileSchema},
    {"OneXAuthModeUnknown",
     [] {
       return profileXml(enterprise(replaced(peapMschapConfig(eap(false, false)),
                                             "<authMode>user</authMode>", "<authMode>anyone</authMode>")));
     },
     kInvalidProfileSchema},
};

class RefusedDocument : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedDocument, IsRefusedWithTheServicesReason) {
  const sim::ProfileParse result = parse(GetParam().document());
  // The error is the same for every refusal in the table; the reason is what tells the cases
  // apart, and no partly filled profile may be returned.
  EXPECT_EQ(result.error, ERROR_BAD_PROFILE);
  EXPECT_EQ(result.reason, GetParam().reason)
      << "got " << describe(result.reason) << ", want " << describe(GetParam().reason);
  EXPECT_FALSE(result.profile);
}

INSTANTIATE_TEST_SUITE_P(Variants, RefusedDocument, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileParse, WideTextThatIsNotUnicodeIsRefused) {
  std::wstring doc = sim::widetext::fromUtf8(profileXml({}));
  // 0xD800 is a high surrogate and the following 'H' is no low surrogate, so the text is invalid.
  // Searching for the name together with its closing tag finds the SSID name, because the profile
  // name is followed by the end of its CDATA section.
  doc.insert(doc.find(L"HomeNet</name>"), 1, static_cast<wchar_t>(0xD800));
  const sim::ProfileParse result = sim::ProfileStore::parse(doc);
  EXPECT_EQ(result.error, ERROR_BAD_PROFILE);
  EXPECT_EQ(result.reason, kInvalidProfileSchema);
}

TEST(ProfileParse, DeclaredEncodingDoesNotOverrideTheWideText) {
  // Profiles exported by the platform declare UTF-16; the text handed over is wide either way.
  const std::string doc = replaced(profileXml({}), "<?xml version=\"1.0\"?>",
                                   "<?xml version=\"1.0\" encoding=\"UTF-16\"?>");
  EXPECT_EQ(parse(doc).error, ERROR_SUCCESS);
}

}  // namespace
}  // namespace wlanprofiles_test
