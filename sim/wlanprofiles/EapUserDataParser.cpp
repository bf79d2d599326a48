/*
 * Turns the text of an EapHostUserCredentials document into an EapUserCredentials, or into one
 * fixed error for every kind of refusal. The document is parsed, its root and outer method are
 * checked, and the credentials are then read by the PEAP or EAP-TLS reader; PEAP passes its first
 * inner method on to the EAP-MSCHAP v2 or EAP-TLS one. The readers return a plain bool and fill a
 * shared structure as they go, which is handed out only if all of them succeed. Slot numbers
 * follow the order of the rule tables.
 */
#include "sim/wlanprofiles/EapUserDataParser.h"

#include <libxml/tree.h>

#include "platform/base/WinError.h"
#include "sim/wlanprofiles/EapConfigParser.h"
#include "sim/wlanprofiles/Namespaces.h"
#include "sim/wlanprofiles/SchemaValues.h"
#include "sim/wlanprofiles/WlanReason.h"
#include "sim/wlanprofiles/XmlDocument.h"
#include "sim/wlanprofiles/XmlSequence.h"
#include "sim/wlanprofiles/XmlValue.h"

namespace sim {
namespace {

constexpr const char* kRootNs = xmlns::kEapHostUserCredentials;
constexpr const char* kCommon = xmlns::kEapCommon;
constexpr const char* kBase = xmlns::kBaseEapUserPropertiesV1;
constexpr const char* kPeapNs = xmlns::kMsPeapUserPropertiesV1;
constexpr const char* kChapNs = xmlns::kMsChapV2UserPropertiesV1;
constexpr const char* kTlsNs = xmlns::kEapTlsUserPropertiesV1;

constexpr XmlChildRule kRootRules[] = {
    {kRootNs, "EapMethod", 1, 1}, {kRootNs, "Credentials", 0, 1},
    {kRootNs, "CredentialsBlob", 0, 1}, {kRootNs, nullptr, 0, kUnbounded}};
// EapMethodType: Type and AuthorId are required, the vendor pair optional.
constexpr XmlChildRule kEapMethodRules[] = {
    {kCommon, "Type", 1, 1}, {kCommon, "VendorId", 0, 1}, {kCommon, "VendorType", 0, 1},
    {kCommon, "AuthorId", 1, 1}};
constexpr XmlChildRule kCredentialsRules[] = {{kBase, "Eap", 1, 1}};
constexpr XmlChildRule kEapRules[] = {{kBase, "Type", 1, 1}, {kBase, nullptr, 1, 1}};
// PEAP's user properties: the outer identity (as the published samples give it), the inner
// methods in order of preference, and the extension point, which takes elements of other
// namespaces only.
constexpr XmlChildRule kPeapRules[] = {
    {kPeapNs, "RoutingIdentity", 0, 1}, {kBase, "Eap", 0, kUnbounded}, {kPeapNs, "PeapExtensions", 0, 1}};
constexpr XmlChildRule kPeapExtensionsRules[] = {{kPeapNs, nullptr, 0, kUnbounded}};
// EAP-MSCHAP v2 takes what it lacks from the logon session, so every field is optional.
constexpr XmlChildRule kChapRules[] = {{kChapNs, "Username", 0, 1},
                                       {kChapNs, "Password", 0, 1},
                                       {kChapNs, "LogonDomain", 0, 1},
                                       {kChapNs, nullptr, 0, kUnbounded}};
// Username and UserCert are both required here, which is what lets readTls take the certificate
// with front().
constexpr XmlChildRule kTlsRules[] = {
    {kTlsNs, "Username", 1, 1}, {kTlsNs, "UserCert", 1, 1}, {kTlsNs, nullptr, 0, kUnbounded}};

struct EapElement {
  DWORD type = 0;
  // Borrowed from the parsed document, which parse keeps alive while the readers run.
  const xmlNode* methodData = nullptr;
};

// Leaves the method element unidentified; readTls, readChap and readPeap each check its name and
// namespace before reading it.
std::optional<EapElement> readEap(const xmlNode* eap) {
  auto slots = XmlSequence::match(eap, kEapRules);
  if (!slots) return std::nullopt;
  auto type = xmlvalue::integer((*slots)[0].front(), 0, 255);
  if (!type) return std::nullopt;
  return EapElement{static_cast<DWORD>(*type), (*slots)[1].front()};
}

// Fails only on an element that is present but cannot be read as text. An absent one succeeds and
// leaves out unchanged, which for these fields means empty.
bool optionalText(const std::vector<const xmlNode*>& slot, std::string& out) {
  const xmlNode* n = XmlSequence::first(slot);
  if (!n) return true;
  auto v = xmlvalue::text(n);
  if (!v) return false;
  out = std::move(*v);
  return true;
}

// Used for EAP-TLS alone and inside PEAP, and fills the same two fields in both cases.
bool readTls(const xmlNode* eapType, EapUserCredentials& out) {
  if (!XmlSequence::is(eapType, kTlsNs, "EapType")) return false;
  auto slots = XmlSequence::match(eapType, kTlsRules);
  if (!slots || !optionalText((*slots)[0], out.tlsUsername)) return false;
  auto cert = xmlvalue::hexBinary((*slots)[1].front(), false);
  if (!cert) return false;
  // Goes through bytes so that the stored form does not depend on how the document spelled the
  // hash: "AB0C" and "ab0c" both end as "ab0c".
  out.userCertHash = schemavalue::lowerHex(*cert);
  return true;
}

bool readChap(const xmlNode* eapType, EapUserCredentials& out) {
  if (!XmlSequence::is(eapType, kChapNs, "EapType")) return false;
  auto slots = XmlSequence::match(eapType, kChapRules);
  return slots && optionalText((*slots)[0], out.username) &&
         optionalText((*slots)[1], out.password) && optionalText((*slots)[2], out.logonDomain);
}

bool readPeap(const xmlNode* eapType, EapUserCredentials& out) {
  if (!XmlSequence::is(eapType, kPeapNs, "EapType")) return false;
  auto slots = XmlSequence::match(eapType, kPeapRules);
  if (!slots || !optionalText((*slots)[0], out.routingIdentity)) return false;
  // Checked ahead of the inner method because the branches below return at once.
  if (const xmlNode* extensions = XmlSequence::first((*slots)[2]);
      extensions && !XmlSequence::match(extensions, kPeapExtensionsRules))
    return false;
  // PEAP tries its inner methods in order; the first is the one used here.
  const xmlNode* innerNode = XmlSequence::first((*slots)[1]);
  // Valid without an inner method: innerMethodType stays 0 and only the outer identity may be set.
  if (!innerNode) return true;
  auto inner = readEap(innerNode);
  if (!inner) return false;
  out.innerMethodType = inner->type;
  if (inner->type == EapConfigParser::kMsChapV2) return readChap(inner->methodData, out);
  if (inner->type == EapConfigParser::kEapTls) return readTls(inner->methodData, out);
  // Any other type ends here, including 25, so PEAP cannot be nested in PEAP.
  return false;
}

// Accepts types 25 and 13 with author 0. read relies on this when it chooses between its two
// readers.
bool readMethod(const xmlNode* eapMethod, EapUserCredentials& out) {
  auto slots = XmlSequence::match(eapMethod, kEapMethodRules);
  if (!slots) return false;
  auto type = xmlvalue::integer((*slots)[0].front(), 0, 255);
  if (!type) return false;
  out.methodType = static_cast<DWORD>(*type);
  for (int i = 1; i <= 3; ++i) {
    if (const xmlNode* n = XmlSequence::first((*slots)[i])) {
      auto v = xmlvalue::integer(n, 0, 0xFFFFFFFFll);
      if (!v) return false;
      // Slot 3 is AuthorId, kept for the test at the end. Slots 1 and 2 are the vendor pair, which
      // may be present only with the value 0.
      if (i == 3) out.authorId = static_cast<DWORD>(*v);
      else if (*v != 0) return false;  // no vendor methods are installed
    }
  }
  return (out.methodType == EapConfigParser::kPeap || out.methodType == EapConfigParser::kEapTls) &&
         out.authorId == 0;
}

bool read(const xmlNode* root, EapUserCredentials& out) {
  if (!XmlSequence::is(root, kRootNs, "EapHostUserCredentials")) return false;
  auto slots = XmlSequence::match(root, kRootRules);
  if (!slots || !readMethod((*slots)[0].front(), out)) return false;
  const xmlNode* credentials = XmlSequence::first((*slots)[1]);
  const xmlNode* blob = XmlSequence::first((*slots)[2]);
  if ((credentials != nullptr) == (blob != nullptr)) return false;  // xs:choice
  if (blob) {
    // The method's own opaque form: valid as hexBinary (which an empty one is); it holds
    // nothing this service reads, so the method asks for what it needs at connect time.
    return xmlvalue::hexBinary(blob, false).has_value();
  }
  auto cs = XmlSequence::match(credentials, kCredentialsRules);
  if (!cs) return false;
  auto eap = readEap((*cs)[0].front());
  // Both statements of the type must match: an EapMethod of 13 around an Eap of type 25 is
  // refused.
  if (!eap || eap->type != out.methodType) return false;
  return out.methodType == EapConfigParser::kPeap ? readPeap(eap->methodData, out)
                                                   : readTls(eap->methodData, out);
}

}  // namespace

EapUserDataParse EapUserDataParser::parse(std::string_view utf8) {
  const auto doc = XmlDocument::parse(utf8);
  EapUserCredentials credentials;
  // A document that does not parse is caught before root() is used. Fields read before a failure
  // stay in the local structure and are not returned.
  if (!doc || !read(doc->root(), credentials))
    return EapUserDataParse{ERROR_BAD_PROFILE, wlanreason::kInvalidProfileSchema, std::nullopt};
  return EapUserDataParse{ERROR_SUCCESS, wlanreason::kSuccess, std::move(credentials)};
}

}  // namespace sim
