/*
 * Checks an EapHostConfig element and copies the settings it uses into an EapConfig. The outer
 * method is read first, then either the opaque blob or the Config element, where the PEAP or
 * EAP-TLS reader takes over; PEAP can lead on to an inner method. Elements with children are
 * matched against rule tables, and the matches come back as slots in table order, so a table and
 * its indexes must change together. Nodes are borrowed from the caller's libxml2 tree. A refusal
 * can leave the output partly filled, so use it only on success.
 */
#include "sim/wlanprofiles/EapConfigParser.h"

#include <libxml/tree.h>

#include "sim/wlanprofiles/Namespaces.h"
#include "sim/wlanprofiles/SchemaValues.h"
#include "sim/wlanprofiles/WlanReason.h"
#include "sim/wlanprofiles/XmlSequence.h"
#include "sim/wlanprofiles/XmlValue.h"

namespace sim {
namespace {

using namespace sim::wlanreason;
using Slots = std::vector<std::vector<const xmlNode*>>;

constexpr const char* kHost = xmlns::kEapHostConfig;
constexpr const char* kCommon = xmlns::kEapCommon;
constexpr const char* kBase = xmlns::kBaseEapConnectionPropertiesV1;
constexpr const char* kPeapNs = xmlns::kMsPeapConnectionPropertiesV1;
constexpr const char* kChapNs = xmlns::kMsChapV2ConnectionPropertiesV1;
constexpr const char* kTlsNs = xmlns::kEapTlsConnectionPropertiesV1;

constexpr const char* kPeapV2 = xmlns::kMsPeapConnectionPropertiesV2;
constexpr const char* kTlsV2 = xmlns::kEapTlsConnectionPropertiesV2;

// Config and ConfigBlob are both optional here because a rule counts one name at a time; parse
// itself checks that exactly one of them is present.
constexpr XmlChildRule kHostConfigRules[] = {
    {kHost, "EapMethod", 1, 1}, {kHost, "Config", 0, 1}, {kHost, "ConfigBlob", 0, 1},
    {kHost, nullptr, 0, kUnbounded}};
// EapMethodType: Type and AuthorId are required, the vendor pair optional.
constexpr XmlChildRule kEapMethodRules[] = {
    {kCommon, "Type", 1, 1}, {kCommon, "VendorId", 0, 1}, {kCommon, "VendorType", 0, 1},
    {kCommon, "AuthorId", 1, 1}};
constexpr XmlChildRule kConfigRules[] = {{kBase, "Eap", 1, 1}};
// The second rule names no element: it takes the single method element beside Type, and readEap
// hands that on for its caller to identify.
constexpr XmlChildRule kEapRules[] = {{kBase, "Type", 1, 1}, {kBase, nullptr, 1, 1}};

constexpr XmlChildRule kPeapRules[] = {
    {kPeapNs, "ServerValidation", 0, 1},  {kPeapNs, "IdentityPrivacy", 0, 1},
    {kPeapNs, "FastReconnect", 0, 1},     {kPeapNs, "InnerEapOptional", 0, 1},
    {kBase, "Eap", 0, kUnbounded},        {kPeapNs, "EnableQuarantineChecks", 0, 1},
    {kPeapNs, "RequireCryptoBinding", 0, 1}, {kPeapNs, "PeapExtensions", 0, 1}};
// Slot numbers for kPeapRules, so the order must stay that of the table: kPeapInnerEap is 4, the
// fifth rule. A rule inserted in one place alone would make readPeap read a neighbouring element.
enum { kPeapServerValidation, kPeapIdentityPrivacy, kPeapFastReconnect, kPeapInnerOptional,
       kPeapInnerEap, kPeapQuarantine, kPeapCryptoBinding, kPeapExtensions };

// PeapExtensionsType: the Windows 7 elements, each in the V2 namespace; its own extension
// point (PeapExtensionsV2) takes elements of any other namespace.
constexpr XmlChildRule kPeapExtensionsRules[] = {
    {kPeapV2, "PerformServerValidation", 0, 1}, {kPeapV2, "AcceptServerName", 0, 1},
    {kPeapV2, "IdentityPrivacy", 0, 1}, {kPeapV2, "PeapExtensionsV2", 0, 1}};
constexpr XmlChildRule kIdentityPrivacyV2Rules[] = {
    {kPeapV2, "EnableIdentityPrivacy", 0, 1}, {kPeapV2, "AnonymousUserName", 0, 1}};
constexpr XmlChildRule kPeapExtensionsV2Rules[] = {{kPeapV2, nullptr, 0, kUnbounded}};

constexpr XmlChildRule kChapRules[] = {{kChapNs, "UseWinLogonCredentials", 0, 1},
                                       {kChapNs, nullptr, 0, kUnbounded}};

// The EAP-TLS method element: the V1 settings, then the Windows 7 ones in the V2 namespace.
constexpr XmlChildRule kTlsRules[] = {
    {kTlsNs, "CredentialsSource", 0, 1},       {kTlsNs, "ServerValidation", 0, 1},
    {kTlsNs, "DifferentUsername", 0, 1},       {kTlsV2, "PerformServerValidation", 0, 1},
    {kTlsV2, "AcceptServerName", 0, 1},        {kTlsV2, "TLSExtensions", 0, 1}};
// The same pairing for kTlsRules: kTlsExtensions is 5, the sixth rule.
enum { kTlsSource, kTlsServerValidation, kTlsDifferentUsername, kTlsPerformServerValidation,
       kTlsAcceptServerName, kTlsExtensions };
constexpr XmlChildRule kTlsExtensionsRules[] = {{kTlsV2, nullptr, 0, kUnbounded}};
constexpr XmlChildRule kCredentialsSourceRules[] = {
    {kTlsNs, "SmartCard", 0, 1}, {kTlsNs, "CertificateStore", 0, 1}};
constexpr XmlChildRule kCertificateStoreRules[] = {{kTlsNs, "SimpleCertSelection", 0, 1}};

// ServerValidation has the same shape in PEAP and in EAP-TLS, each in its own namespace.
std::optional<EapServerValidation> serverValidation(const xmlNode* element, const char* ns) {
  // Built on each call because the namespace is a parameter; slots 0, 1 and 2 below follow this
  // order.
  const XmlChildRule rules[] = {{ns, "DisableUserPromptForServerValidation", 0, 1},
                                {ns, "ServerNames", 0, 1},
                                {ns, "TrustedRootCA", 0, kUnbounded}};
  auto slots = XmlSequence::match(element, rules);
  if (!slots) return std::nullopt;
  EapServerValidation out;
  if (const xmlNode* n = XmlSequence::first((*slots)[0])) {
    auto v = xmlvalue::boolean(n);
    if (!v) return std::nullopt;
    out.disableUserPrompt = *v;
  }
  if (const xmlNode* n = XmlSequence::first((*slots)[1])) {
    auto v = xmlvalue::text(n);
    if (!v) return std::nullopt;
    out.serverNames = *v;
  }
  // One entry per element, with order and repeats kept. Decoding and writing the hash again
  // removes differences in spelling: the bytes AB 0C are stored as "ab0c".
  for (const xmlNode* n : (*slots)[2]) {
    auto bytes = xmlvalue::hexBinary(n, false);
    if (!bytes) return std::nullopt;
    out.trustedRootCAs.push_back(schemavalue::lowerHex(*bytes));
  }
  return out;
}

// Returns false only for an element that is present but is no boolean. An absent one returns true
// and leaves out untouched, so the default already in the caller's variable stands.
bool optionalBool(const std::vector<const xmlNode*>& slot, bool& out) {
  const xmlNode* n = XmlSequence::first(slot);
  if (!n) return true;
  auto v = xmlvalue::boolean(n);
  if (!v) return false;
  out = *v;
  return true;
}

// Serves both plain EAP-TLS and EAP-TLS inside PEAP. The caller has to check the element's name
// and namespace first, since only the children are checked here.
DWORD readTls(const xmlNode* eapType, EapTlsConfig& out) {
  auto slots = XmlSequence::match(eapType, kTlsRules);
  if (!slots) return kInvalidProfileSchema;
  const auto& s = *slots;
  if (const xmlNode* source = XmlSequence::first(s[kTlsSource])) {
    auto choice = XmlSequence::match(source, kCredentialsSourceRules);
    if (!choice) return kInvalidProfileSchema;
    const xmlNode* smartCard = XmlSequence::first((*choice)[0]);
    const xmlNode* store = XmlSequence::first((*choice)[1]);
    // Exactly one source must be given. With both or neither the two tests are equal and the
    // element is refused. A missing CredentialsSource does not get this far and keeps the
    // defaults.
    if ((smartCard != nullptr) == (store != nullptr)) return kInvalidProfileSchema;
    if (smartCard) {
      // The element's presence is the whole setting, so content inside it is refused.
      if (!xmlvalue::empty(smartCard)) return kInvalidProfileSchema;
      out.smartCard = true;
    } else {
      auto storeSlots = XmlSequence::match(store, kCertificateStoreRules);
      if (!storeSlots || !optionalBool((*storeSlots)[0], out.simpleCertSelection))
        return kInvalidProfileSchema;
    }
  }
  if (const xmlNode* sv = XmlSequence::first(s[kTlsServerValidation])) {
    // An empty result means a malformed element, because its presence was tested first. An absent
    // element is no error and leaves the optional as it was.
    out.serverValidation = serverValidation(sv, kTlsNs);
    if (!out.serverValidation) return kInvalidProfileSchema;
  }
  // Takes values that must be valid booleans but are not kept.
  bool ignored = false;
  if (!optionalBool(s[kTlsDifferentUsername], out.differentUsername) ||
      !optionalBool(s[kTlsPerformServerValidation], ignored) ||
      !optionalBool(s[kTlsAcceptServerName], ignored))
    return kInvalidProfileSchema;
  if (const xmlNode* extensions = XmlSequence::first(s[kTlsExtensions]);
      extensions && !XmlSequence::match(extensions, kTlsExtensionsRules))
    return kInvalidProfileSchema;
  return kSuccess;
}

// PeapExtensions, checked against PeapExtensionsType (its settings are not used here).
bool peapExtensionsValid(const xmlNode* extensions) {
  // Slots 0 and 1 are booleans, 2 is the nested IdentityPrivacy and 3 the further extension point.
  // Each may be absent, but whatever is present has to be valid.
  auto slots = XmlSequence::match(extensions, kPeapExtensionsRules);
  if (!slots) return false;
  bool ignored = false;
  if (!optionalBool((*slots)[0], ignored) || !optionalBool((*slots)[1], ignored)) return false;
  if (const xmlNode* privacy = XmlSequence::first((*slots)[2])) {
    auto fields = XmlSequence::match(privacy, kIdentityPrivacyV2Rules);
    if (!fields || !optionalBool((*fields)[0], ignored)) return false;
    if (const xmlNode* name = XmlSequence::first((*fields)[1]); name && !xmlvalue::text(name)) return false;
  }
  if (const xmlNode* v2 = XmlSequence::first((*slots)[3]); v2 && !XmlSequence::match(v2, kPeapExtensionsV2Rules))
    return false;
  return true;
}

// baseEap:Eap: its Type and the method's own EapType element.
struct EapElement {
  DWORD type = 0;
  // Points into the libxml2 tree and owns nothing, so it must not outlive the document.
  const xmlNode* methodConfig = nullptr;
};

// Does not look at which method element it found. The caller must compare its name and namespace
// with what the type calls for before reading it.
std::optional<EapElement> readEap(const xmlNode* eap) {
  auto slots = XmlSequence::match(eap, kEapRules);
  if (!slots) return std::nullopt;
  // front() relies on the rule's minimum of 1, by which a successful match leaves a node in the
  // slot. An EAP type is one byte, hence the limit of 255.
  auto type = xmlvalue::integer((*slots)[0].front(), 0, 255);
  if (!type) return std::nullopt;
  return EapElement{static_cast<DWORD>(*type), (*slots)[1].front()};
}

// Reads the method that runs inside PEAP. Its EAP-TLS settings go into the same out.tls that plain
// EAP-TLS uses, so the two cases are told apart by methodType: 25 with innerMethodType 13, against
// 13 alone.
DWORD readInner(const xmlNode* eap, EapConfig& out) {
  auto inner = readEap(eap);
  if (!inner) return kInvalidProfileSchema;
  out.innerMethodType = inner->type;
  if (inner->type == EapConfigParser::kMsChapV2) {
    // Type number and element must agree: type 26 around an EAP-TLS element is refused.
    if (!XmlSequence::is(inner->methodConfig, kChapNs, "EapType")) return kInvalidProfileSchema;
    auto slots = XmlSequence::match(inner->methodConfig, kChapRules);
    if (!slots || !optionalBool((*slots)[0], out.useWinLogonCredentials))
      return kInvalidProfileSchema;
    return kSuccess;
  }
  if (inner->type == EapConfigParser::kEapTls) {
    if (!XmlSequence::is(inner->methodConfig, kTlsNs, "EapType")) return kInvalidProfileSchema;
    // Filled separately so that out.tls is set only once the whole element has been accepted.
    EapTlsConfig tls;
    if (DWORD why = readTls(inner->methodConfig, tls); why != kSuccess) return why;
    out.tls = std::move(tls);
    return kSuccess;
  }
  return kInvalidProfileSchema;  // no other inner method is installed
}

// Reads PEAP's own settings and ends with the inner method, whose result becomes this one's.
// Checks on the other elements must therefore come before that last step.
DWORD readPeap(const xmlNode* eapType, EapConfig& out) {
  auto slots = XmlSequence::match(eapType, kPeapRules);
  if (!slots) return kInvalidProfileSchema;
  const auto& s = *slots;
  if (const xmlNode* sv = XmlSequence::first(s[kPeapServerValidation])) {
    out.peapServerValidation = serverValidation(sv, kPeapNs);
    if (!out.peapServerValidation) return kInvalidProfileSchema;
  }
  bool ignored = false;
  if (!optionalBool(s[kPeapFastReconnect], out.fastReconnect) ||
      !optionalBool(s[kPeapInnerOptional], out.innerEapOptional) ||
      !optionalBool(s[kPeapQuarantine], ignored) || !optionalBool(s[kPeapCryptoBinding], ignored))
    return kInvalidProfileSchema;
  if (const xmlNode* extensions = XmlSequence::first(s[kPeapExtensions]);
      extensions && !peapExtensionsValid(extensions))
    return kInvalidProfileSchema;
  // PEAP tries its inner methods in order; the first is the one used here.
  if (const xmlNode* inner = XmlSequence::first(s[kPeapInnerEap])) return readInner(inner, out);
  // PEAP without an inner Eap element is accepted, and innerMethodType keeps the value it had.
  return kSuccess;
}

// Has to run before the rest of parse, which branches on out.methodType and counts on it being 25
// or 13.
DWORD readMethod(const xmlNode* eapMethod, EapConfig& out) {
  auto slots = XmlSequence::match(eapMethod, kEapMethodRules);
  if (!slots) return kInvalidProfileSchema;
  auto type = xmlvalue::integer((*slots)[0].front(), 0, 255);
  if (!type) return kInvalidProfileSchema;
  out.methodType = static_cast<DWORD>(*type);
  // Indexed like the slots. Entry 0 is null because Type has been read above, so the loop must
  // start at 1; slot 3 goes to authorId.
  DWORD* fields[] = {nullptr, &out.vendorId, &out.vendorType, &out.authorId};
  for (int i = 1; i <= 3; ++i) {
    if (const xmlNode* n = XmlSequence::first((*slots)[i])) {
      // The upper bound is the largest DWORD, so the cast below loses nothing. An absent vendor
      // element leaves its field alone.
      auto v = xmlvalue::integer(n, 0, 0xFFFFFFFFll);
      if (!v) return kInvalidProfileSchema;
      *fields[i] = static_cast<DWORD>(*v);
    }
  }
  // Only the built-in PEAP and EAP-TLS (author 0, no vendor) are installed.
  const bool known = out.methodType == EapConfigParser::kPeap || out.methodType == EapConfigParser::kEapTls;
  if (!known || out.vendorId != 0 || out.vendorType != 0 || out.authorId != 0)
    return kInvalidProfileSchema;
  return kSuccess;
}

}  // namespace

// For PEAP around EAP-MSCHAP v2 the walk meets EapMethod/Type 25, Config/Eap/Type 25 and the inner
// Eap/Type 26, which gives methodType 25 and innerMethodType 26.
DWORD EapConfigParser::parse(const _xmlNode* eapHostConfig, EapConfig& out) {
  auto slots = XmlSequence::match(eapHostConfig, kHostConfigRules);
  if (!slots) return kInvalidProfileSchema;
  if (DWORD why = readMethod((*slots)[0].front(), out); why != kSuccess) return why;
  const xmlNode* config = XmlSequence::first((*slots)[1]);
  const xmlNode* blob = XmlSequence::first((*slots)[2]);
  if ((config != nullptr) == (blob != nullptr)) return kInvalidProfileSchema;  // xs:choice
  if (blob) {
    // A method's opaque configuration: valid as hexBinary (which an empty one is), read with
    // the method's defaults.
    auto bytes = xmlvalue::hexBinary(blob, false);
    if (!bytes) return kInvalidProfileSchema;
    // Sets out.tls as the Config path does, so plain EAP-TLS has a value there in either form.
    if (out.methodType == kEapTls) out.tls = EapTlsConfig{};
    return kSuccess;
  }
  auto configSlots = XmlSequence::match(config, kConfigRules);
  if (!configSlots) return kInvalidProfileSchema;
  auto eap = readEap((*configSlots)[0].front());
  // The type is stated twice and must agree: EapMethod 25 with an Eap of type 13 is refused.
  if (!eap || eap->type != out.methodType) return kInvalidProfileSchema;
  if (out.methodType == kPeap) {
    if (!XmlSequence::is(eap->methodConfig, kPeapNs, "EapType")) return kInvalidProfileSchema;
    return readPeap(eap->methodConfig, out);
  }
  // Only EAP-TLS is left at this point, since readMethod accepts no types but 25 and 13.
  if (!XmlSequence::is(eap->methodConfig, kTlsNs, "EapType")) return kInvalidProfileSchema;
  EapTlsConfig tls;
  if (DWORD why = readTls(eap->methodConfig, tls); why != kSuccess) return why;
  out.tls = std::move(tls);
  return kSuccess;
}

}  // namespace sim
