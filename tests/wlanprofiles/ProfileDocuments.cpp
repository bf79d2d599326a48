/*
 * Builds WLAN profiles, EAP configurations and EAP credential documents as text by nesting small
 * string helpers, for the parser and store tests to read or damage. A configuration from the PEAP
 * or EAP-TLS builder becomes the OneX content of a WriterProfile, which profileXml() wraps into a
 * whole profile; credentials are documents of their own. Profile parts with empty content
 * disappear, while the EAP builders keep theirs. Tests edit the results by exact text through
 * replaced(), so prefixes, element order and even single blanks matter. Apart from constants, the
 * builders share no state.
 */
#include "tests/wlanprofiles/ProfileDocuments.h"

#include <gtest/gtest.h>

namespace wlanprofiles_test {
namespace {

const std::string kProv = "http://www.microsoft.com/provisioning/";

// Leaves the element out when its content is empty, and the effect climbs: a parent whose children
// are all empty disappears too. The content is inserted as markup, so plain text must be escaped
// beforehand.
std::string element(const std::string& tag, const std::string& content,
                    const std::string& attributes = "") {
  if (content.empty()) return "";
  return "<" + tag + (attributes.empty() ? "" : " " + attributes) + ">" + content + "</" + tag + ">";
}

// The EAP builders write every element, empty or not.
std::string always(const std::string& tag, const std::string& content,
                   const std::string& attributes = "") {
  return "<" + tag + (attributes.empty() ? "" : " " + attributes) + ">" + content + "</" + tag + ">";
}

// An empty prefix gives a default namespace declaration; a prefix such as msPeap gives
// xmlns:msPeap. Only schemas under the common provisioning address can be named this way.
std::string ns(const std::string& prefix, const std::string& schema) {
  return "xmlns" + (prefix.empty() ? "" : ":" + prefix) + "=\"" + kProv + schema + "\"";
}

std::string lowerHex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // The unsigned type matters: a byte of 0x80 or more held in a signed char would turn the shift
  // into a negative index. Cafe becomes 43616665.
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

// The server names are escaped, but the root hash is written as given, so a test can pass one with
// blanks and see it judged.
std::string peapServerValidation(const WriterEap& s) {
  if (!s.serverValidation) return "";
  return always("msPeap:ServerValidation",
                always("msPeap:DisableUserPromptForServerValidation", "true") +
                    always("msPeap:ServerNames", escapeXmlText(s.serverName)) +
                    always("msPeap:TrustedRootCA", s.trustedRootCa));
}

// Exactly one source is written, the smart card or the certificate store. EAP-TLS uses this both
// by itself and inside PEAP.
std::string credentialsSource(const WriterEap& s) {
  return always("eapTls:CredentialsSource",
                s.smartCard ? always("eapTls:SmartCard", "")
                            : always("eapTls:CertificateStore",
                                     always("eapTls:SimpleCertSelection", "false")));
}

// EapMethod itself stays in the EapHostConfig namespace, the default where it is inserted. Its
// children belong to EapCommon, so each one redeclares the default. EapSchemaTest.cpp searches for
// these children with their declarations.
std::string eapMethod25() {
  const std::string common = ns("", "EapCommon");
  return always("EapMethod", always("Type", "25", common) + always("VendorId", "0", common) +
                                 always("VendorType", "0", common) +
                                 always("AuthorId", "0", common));
}

// Nests two Eap elements: the outer one of type 25 holds PEAP's EapType, whose last child is the
// inner one, type 13 for TLS or 26 for MS-CHAP v2. All prefixes except EapCommon's are declared
// once, on EapHostConfig.
std::string peapConfig(const WriterEap& s, bool innerTls) {
  std::string decls = ns("", "EapHostConfig") + " " + ns("baseEap", "BaseEapConnectionPropertiesV1") +
                      " " + ns("msPeap", "MsPeapConnectionPropertiesV1");
  // Needed only when the inner method writes eapTls elements; without the declaration their prefix
  // would be unbound and the XML rejected.
  if (innerTls) decls += " " + ns("eapTls", "EapTlsConnectionPropertiesV1");
  decls += " " + ns("msChapV2", "MsChapV2ConnectionPropertiesV1") + " " +
           ns("msChapV3", "MsChapV3ConnectionPropertiesV1");
  const std::string inner =
      innerTls ? always("baseEap:Eap",
                        always("baseEap:Type", "13") +
                            always("eapTls:EapType", credentialsSource(s) +
                                                         always("eapTls:DifferentUsername", "false")))
               : always("baseEap:Eap",
                        always("baseEap:Type", "26") +
                            always("msChapV2:EapType",
                                   always("msChapV2:UseWinLogonCredentials", "false")));
  // The schema is a sequence, so the order counts: ServerValidation if present, FastReconnect,
  // InnerEapOptional, then the inner Eap.
  const std::string peapType =
      always("msPeap:EapType", peapServerValidation(s) + always("msPeap:FastReconnect", "true") +
                                   always("msPeap:InnerEapOptional", "0") + inner);
  return always("authMode", "user") +
         always("EAPConfig",
                always("EapHostConfig",
                       eapMethod25() +
                           always("Config", always("baseEap:Eap",
                                                   always("baseEap:Type", "25") + peapType)),
                       decls));
}


// The type given here must agree with the one in the body, since a document whose outer type is
// changed is refused. The root binds baseEap to one namespace, and credentialDecls() binds the
// same prefix to another on Credentials, so within the body the latter applies.
std::string userCredentials(const std::string& type, const std::string& credentialDecls,
                            const std::string& body) {
  const std::string decls = ns("", "EapHostUserCredentials") + " " + ns("eapCommon", "EapCommon") +
                            " " + ns("baseEap", "BaseEapMethodUserCredentials");
  return "<?xml version=\"1.0\"?>" +
         always("EapHostUserCredentials",
                always("EapMethod", always("eapCommon:Type", type) +
                                        always("eapCommon:AuthorId", "0")) +
                    always("Credentials", body, credentialDecls),
                decls);
}

// With peap set, the MsChapV2 prefix is declared even if the inner method is TLS; an unused
// declaration does no harm in XML. The prefixes differ in case from those of the configurations.
std::string credentialDecls(bool peap, bool tls) {
  std::string d = ns("eapUser", "EapUserPropertiesV1") +
                  " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" " +
                  ns("baseEap", "BaseEapUserPropertiesV1");
  if (peap) d += " " + ns("MsPeap", "MsPeapUserPropertiesV1") + " " + ns("MsChapV2", "MsChapV2UserPropertiesV1");
  if (tls) d += " " + ns("eapTls", "EapTlsUserPropertiesV1");
  return d;
}

// Shared by EAP-TLS alone and inside PEAP, so both carry the same user fields. The certificate
// hash is not escaped and must already be hex text.
std::string tlsUser(const WriterEap& s) {
  return always("baseEap:Eap",
                always("baseEap:Type", "13") +
                    always("eapTls:EapType", always("eapTls:Username", escapeXmlText(s.tunnelIdentity)) +
                                                 always("eapTls:UserCert", s.userCert)));
}

}  // namespace

// Works character by character, so the ampersand of an inserted reference is not escaped again. A
// carriage return must be written as a reference, because an XML parser turns a literal one into a
// line feed. A blank written as a reference reads back as the same blank.
std::string escapeXmlText(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case ' ': out += "&#32;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      case '\r': out += "&#13;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Apart from the SSID, the fields are inserted as given: authentication, key material and OneX
// content must already be valid XML.
std::string profileXml(const WriterProfile& p) {
  const std::string ssid = element("SSID", element("hex", lowerHex(p.ssid)) +
                                               element("name", escapeXmlText(p.ssid)));
  // An infrastructure profile always says nonBroadcast is true, for visible networks too; an ad
  // hoc profile leaves the element out.
  const std::string ssidConfig =
      element("SSIDConfig", ssid + (p.adhoc ? "" : element("nonBroadcast", "true")));
  const std::string authEncryption =
      element("authEncryption", element("authentication", p.authentication) +
                                    element("encryption", p.encryption) +
                                    element("useOneX", p.useOneX ? "true" : "false"));
  // Disappears as a whole when key type, protection flag and key material are all empty, as for a
  // profile without a shared key.
  const std::string sharedKey =
      element("sharedKey", element("keyType", p.keyType) + element("protected", p.keyProtected) +
                               element("keyMaterial", p.keyMaterial));
  const std::string security =
      element("security", authEncryption + sharedKey + element("keyIndex", p.keyIndex) +
                              element("OneX", p.oneXContent,
                                      "xmlns=\"http://www.microsoft.com/networking/OneX/v1\""));
  // CDATA lets the name hold ampersands and angle brackets unescaped, unlike the SSID name above.
  // The SSID must not contain the sequence that closes a CDATA section.
  const std::string body = element("name", "<![CDATA[" + p.ssid + "]]>") + ssidConfig +
                           element("connectionType", p.adhoc ? "IBSS" : "ESS") +
                           element("connectionMode", p.adhoc ? "manual" : "auto") +
                           element("autoSwitch", "false") + element("MSM", security);
  return "<?xml version=\"1.0\"?>" +
         element("WLANProfile", body,
                 "xmlns=\"http://www.microsoft.com/networking/WLAN/profile/v1\"");
}

std::string peapMschapConfig(const WriterEap& s) { return peapConfig(s, false); }
std::string peapTlsConfig(const WriterEap& s) { return peapConfig(s, true); }

// LogonDomain is written although it is empty, and reads back as an empty domain.
std::string peapMschapCredentials(const WriterEap& s) {
  const std::string inner =
      always("baseEap:Eap",
             always("baseEap:Type", "26") +
                 always("MsChapV2:EapType",
                        always("MsChapV2:Username", escapeXmlText(s.tunnelIdentity)) +
                            always("MsChapV2:Password", escapeXmlText(s.tunnelPassword)) +
                            always("MsChapV2:LogonDomain", "")));
  return userCredentials(
      "25", credentialDecls(true, false),
      always("baseEap:Eap", always("baseEap:Type", "25") +
                                always("MsPeap:EapType",
                                       always("MsPeap:RoutingIdentity", escapeXmlText(s.identity)) +
                                           inner)));
}

std::string peapTlsCredentials(const WriterEap& s) {
  // With a smart card no document is written. The parser refuses empty text, so a caller must not
  // pass this result on as credentials.
  if (s.smartCard) return "";
  return userCredentials(
      "25", credentialDecls(true, true),
      always("baseEap:Eap", always("baseEap:Type", "25") +
                                always("MsPeap:EapType",
                                       always("MsPeap:RoutingIdentity", escapeXmlText(s.identity)) +
                                           tlsUser(s))));
}

// Unlike the PEAP configuration, this one uses the eapCommon prefix for the method and writes no
// vendor elements. Here too baseEap is bound twice: the declaration on Config overrides the one on
// EapHostConfig for everything inside it.
std::string eapTlsConfig(const WriterEap& s) {
  const std::string decls = ns("", "EapHostConfig") + " " + ns("eapCommon", "EapCommon") + " " +
                            ns("baseEap", "BaseEapMethodConfig");
  const std::string configDecls = ns("baseEap", "BaseEapConnectionPropertiesV1") + " " +
                                  ns("eapTls", "EapTlsConnectionPropertiesV1");
  // The writer leaves one blank before the ">" of ServerValidation's start tag.
  const std::string validation =
      s.serverValidation
          ? "<eapTls:ServerValidation >" +
                always("eapTls:DisableUserPromptForServerValidation", "true") +
                always("eapTls:ServerNames", escapeXmlText(s.serverName)) +
                always("eapTls:TrustedRootCA", s.trustedRootCa) + "</eapTls:ServerValidation>"
          : "";
  // The order is credentials source, optional validation, DifferentUsername. Tests add later
  // elements directly behind DifferentUsername, so it has to stay last.
  const std::string eapType = always(
      "eapTls:EapType",
      credentialsSource(s) + validation + always("eapTls:DifferentUsername", "false"));
  return always("authMode", "user") +
         always("EAPConfig",
                always("EapHostConfig",
                       always("EapMethod", always("eapCommon:Type", "13") +
                                               always("eapCommon:AuthorId", "0")) +
                           always("Config",
                                  always("baseEap:Eap", always("baseEap:Type", "13") + eapType),
                                  configDecls),
                       decls));
}

std::string eapTlsCredentials(const WriterEap& s) {
  if (s.smartCard) return "";
  return userCredentials("13", credentialDecls(false, true), tlsUser(s));
}

// Changes the first occurrence only. A missing search text fails the running test; otherwise an
// outdated search would return the document unchanged, and a row expecting success would pass
// without testing its edit.
std::string replaced(const std::string& text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "missing: " << from;
  if (at == std::string::npos) return text;
  std::string out = text;
  out.replace(at, from.size(), to);
  return out;
}

}  // namespace wlanprofiles_test
