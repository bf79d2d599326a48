/*
 * Turns the UTF-8 text of a WLAN profile into a ParsedProfile, or into a bad-profile error with
 * one reason code. The read functions walk down the tree, from the root through SSIDConfig and MSM
 * to security and OneX, sharing one Reader that keeps the first reason and one ParsedProfile that
 * fills as they go. A false or empty result ends the walk. Once the structure has passed, the
 * rules that weigh several values together are applied, ending with SecurityRules; a partly filled
 * profile is not handed out.
 */
#include "sim/wlanprofiles/ProfileParser.h"

#include <libxml/tree.h>

#include <array>
#include <climits>

#include "platform/base/WinError.h"
#include "sim/wlanprofiles/Namespaces.h"
#include "sim/wlanprofiles/OneXParser.h"
#include "sim/wlanprofiles/SchemaValues.h"
#include "sim/wlanprofiles/SecurityRules.h"
#include "sim/wlanprofiles/WideText.h"
#include "sim/wlanprofiles/WlanReason.h"
#include "sim/wlanprofiles/XmlDocument.h"
#include "sim/wlanprofiles/XmlSequence.h"

namespace sim {
namespace {

using namespace sim::wlanreason;
using Slots = std::vector<std::vector<const xmlNode*>>;

constexpr const char* kV1 = xmlns::kWlanProfileV1;

// The sequences of the WLAN profile schema, in schema order. Indices below name the slots.
constexpr XmlChildRule kProfileRules[] = {
    {kV1, "name", 1, 1},        {kV1, "SSIDConfig", 1, 256}, {kV1, "Hotspot2", 0, 1},
    {kV1, "connectionType", 1, 1}, {kV1, "connectionMode", 0, 1}, {kV1, "autoSwitch", 0, 1},
    {kV1, nullptr, 0, kUnbounded}, {kV1, "MSM", 0, 1},       {kV1, "IHV", 0, 1},
    {kV1, nullptr, 0, kUnbounded},
};
// Slot numbers follow kProfileRules entry by entry. kAny1 is not read but must stay, or kMsm would
// become 6 instead of 7; the closing wildcard has no name.
enum { kName, kSsidConfig, kHotspot2, kConnectionType, kConnectionMode, kAutoSwitch, kAny1, kMsm, kIhv };

constexpr XmlChildRule kSsidConfigRules[] = {
    {kV1, "SSID", 1, 256}, {kV1, "nonBroadcast", 0, 1}, {kV1, nullptr, 0, kUnbounded}};
// Both forms are optional in the sequence; readSsid refuses an SSID that has neither.
constexpr XmlChildRule kSsidRules[] = {
    {kV1, "hex", 0, 1}, {kV1, "name", 0, 1}, {kV1, nullptr, 0, kUnbounded}};
constexpr XmlChildRule kMsmRules[] = {
    {kV1, "connectivity", 0, 1}, {kV1, "security", 0, 1}, {kV1, nullptr, 0, kUnbounded}};
constexpr XmlChildRule kConnectivityRules[] = {
    {kV1, "phyType", 0, 4}, {kV1, nullptr, 0, kUnbounded}};
constexpr XmlChildRule kSecurityRules[] = {
    {kV1, "authEncryption", 1, 1}, {kV1, "sharedKey", 0, 1},    {kV1, "keyIndex", 0, 1},
    {kV1, "PMKCacheMode", 0, 1},   {kV1, "PMKCacheTTL", 0, 1},  {kV1, "PMKCacheSize", 0, 1},
    {kV1, "preAuthMode", 0, 1},    {kV1, "preAuthThrottle", 0, 1}, {kV1, nullptr, 0, kUnbounded},
};
enum { kAuthEncryption, kSharedKey, kKeyIndex, kPmkCacheMode, kPmkCacheTtl, kPmkCacheSize,
       kPreAuthMode, kPreAuthThrottle, kSecurityAny };
constexpr XmlChildRule kAuthEncryptionRules[] = {
    {kV1, "authentication", 1, 1}, {kV1, "encryption", 1, 1}, {kV1, "useOneX", 0, 1},
    {kV1, nullptr, 0, kUnbounded}};
constexpr XmlChildRule kSharedKeyRules[] = {
    {kV1, "keyType", 1, 1}, {kV1, "protected", 1, 1}, {kV1, "keyMaterial", 1, 1},
    {kV1, nullptr, 0, kUnbounded}};

constexpr const char* kConnectionTypes[] = {"IBSS", "ESS"};
constexpr const char* kConnectionModes[] = {"auto", "manual"};
constexpr const char* kAuthentications[] = {"open", "shared", "WPA", "WPAPSK", "WPA2", "WPA2PSK"};
constexpr const char* kEncryptions[] = {"none", "WEP", "TKIP", "AES"};
constexpr const char* kKeyTypes[] = {"networkKey", "passPhrase"};
constexpr const char* kPhyTypes[] = {"a", "b", "g", "n"};
constexpr const char* kEnabledDisabled[] = {"disabled", "enabled"};

constexpr std::size_t kMaxNameLength = 255;  // WLAN_MAX_NAME_LENGTH less the terminator
// Applied to bytes for the SSID itself and to characters for its name; readSsid tests both.
constexpr std::size_t kMaxSsidLength = 32;

// Walks the document, keeping the first reason it finds.
class Reader {
 public:
  DWORD reason = kSuccess;

  // Returns false so that a reader can record a reason and leave in one statement; a later failure
  // does not replace the first reason. Helpers that return an optional use the comma operator to
  // record and then return nullopt.
  bool fail(DWORD why) {
    if (reason == kSuccess) reason = why;
    return false;
  }

  // Children of a v1 container, matched against its sequence.
  std::optional<Slots> children(const xmlNode* element, std::span<const XmlChildRule> rules) {
    // An attribute on an element read through children or text refuses the profile.
    if (XmlSequence::hasAttributes(element)) return fail(kInvalidProfileSchema), std::nullopt;
    auto slots = XmlSequence::match(element, rules);
    if (!slots) fail(kInvalidProfileSchema);
    return slots;
  }

  // The text of a v1 element of simple content.
  std::optional<std::string> text(const xmlNode* element) {
    if (XmlSequence::hasAttributes(element)) return fail(kInvalidProfileSchema), std::nullopt;
    auto value = XmlSequence::text(element);
    if (!value) fail(kInvalidProfileSchema);
    return value;
  }

  std::optional<std::string> enumeration(const xmlNode* element,
                                         std::span<const char* const> values) {
    auto value = text(element);
    if (value && !schemavalue::oneOf(*value, values)) return fail(kInvalidProfileSchema), std::nullopt;
    return value;
  }

  // The optional tells whether the read worked, the bool inside it what was read. Callers test for
  // presence before they dereference, because a written false is a successful read.
  std::optional<bool> boolean(const xmlNode* element) {
    auto value = text(element);
    if (!value) return std::nullopt;
    auto parsed = schemavalue::boolean(*value);
    if (!parsed) fail(kInvalidProfileSchema);
    return parsed;
  }

  std::optional<long long> integer(const xmlNode* element, long long min, long long max,
                                   DWORD outOfRange = kInvalidProfileSchema) {
    auto value = text(element);
    if (!value) return std::nullopt;
    // The text is parsed twice to tell two failures apart: text that is no integer breaks the
    // schema, while a number outside min and max gets outOfRange. For keyIndex, x gives
    // kInvalidProfileSchema and 4 gives kMsmSecProfileInvalidKeyIndex.
    if (!schemavalue::integer(*value, LLONG_MIN, LLONG_MAX)) return fail(kInvalidProfileSchema), std::nullopt;
    auto parsed = schemavalue::integer(*value, min, max);
    if (!parsed) fail(outOfRange);
    return parsed;
  }
};

bool readSsid(Reader& r, const xmlNode* ssid, ParsedProfile& p) {
  auto slots = r.children(ssid, kSsidRules);
  if (!slots) return false;
  std::optional<std::vector<std::uint8_t>> hexBytes;
  if (const xmlNode* hex = XmlSequence::first((*slots)[0])) {
    auto text = r.text(hex);
    if (!text) return false;
    hexBytes = schemavalue::hexBinary(*text);
    // One to 32 bytes, so at most 64 hexadecimal digits.
    if (!hexBytes || hexBytes->empty() || hexBytes->size() > kMaxSsidLength)
      return r.fail(kInvalidProfileSchema);
  }
  std::optional<std::string> name;
  if (const xmlNode* nameNode = XmlSequence::first((*slots)[1])) {
    name = r.text(nameNode);
    if (!name) return false;
    // This limit counts characters, not bytes. Twenty two-byte characters make 40 bytes and pass
    // here; the byte limit below refuses them only when no hex gives the SSID.
    const auto chars = widetext::codePoints(*name);
    if (!chars || chars->empty() || chars->size() > kMaxSsidLength)
      return r.fail(kInvalidProfileSchema);
    p.ssidName = widetext::fromUtf8(*name);
  }
  // The hexadecimal form is authoritative: it carries the SSID's exact bytes, whatever the
  // name says (the name is for people, and may not even be representable).
  if (hexBytes) {
    p.ssid = *hexBytes;
    p.ssidFromHex = true;
  } else if (name) {
    if (name->size() > kMaxSsidLength) return r.fail(kProfileSsidInvalid);
    // Without hex, the SSID is the name's UTF-8 bytes as they stand.
    p.ssid.assign(name->begin(), name->end());
  } else {
    return r.fail(kProfileSsidInvalid);
  }
  return true;
}

bool readSsidConfig(Reader& r, const xmlNode* config, ParsedProfile& p, bool first) {
  auto slots = r.children(config, kSsidConfigRules);
  if (!slots) return false;
  // Only the first SSIDConfig and its first SSID are used, but every one must be valid.
  bool firstSsid = first;
  for (const xmlNode* ssid : (*slots)[0]) {
    // Later SSIDs are read into a scratch profile that is thrown away, so they can refuse the
    // document but cannot overwrite the SSID already taken.
    ParsedProfile scratch;
    if (!readSsid(r, ssid, firstSsid ? p : scratch)) return false;
    firstSsid = false;
  }
  if (const xmlNode* nb = XmlSequence::first((*slots)[1])) {
    auto value = r.boolean(nb);
    if (!value) return false;
    // In a later SSIDConfig the value is checked but not used.
    if (first) p.nonBroadcast = *value;
  }
  return true;
}

bool readSharedKey(Reader& r, const xmlNode* sharedKey, ParsedProfile& p) {
  auto slots = r.children(sharedKey, kSharedKeyRules);
  if (!slots) return false;
  SharedKey key;
  // All three are read before any is tested; if several are wrong, the reason kept is that of the
  // first in this order. The calls to front rely on the rules requiring one of each.
  auto keyType = r.enumeration((*slots)[0].front(), kKeyTypes);
  auto isProtected = r.boolean((*slots)[1].front());
  auto material = r.text((*slots)[2].front());
  if (!keyType || !isProtected || !material) return false;
  key.keyType = *keyType;
  key.isProtected = *isProtected;
  key.keyMaterial = std::move(*material);
  p.sharedKey = std::move(key);
  return true;
}

// oneXPresent goes back to parse, which hands it to SecurityRules with the profile; whether it
// agrees with useOneX is not judged here.
bool readSecurity(Reader& r, const xmlNode* security, ParsedProfile& p, bool& oneXPresent) {
  auto slots = r.children(security, kSecurityRules);
  if (!slots) return false;
  {
    auto ae = r.children((*slots)[kAuthEncryption].front(), kAuthEncryptionRules);
    if (!ae) return false;
    auto auth = r.enumeration((*ae)[0].front(), kAuthentications);
    auto enc = r.enumeration((*ae)[1].front(), kEncryptions);
    if (!auth || !enc) return false;
    p.authentication = *auth;
    p.encryption = *enc;
    if (const xmlNode* onex = XmlSequence::first((*ae)[2])) {
      auto value = r.boolean(onex);
      if (!value) return false;
      p.useOneX = *value;
    }
    // FIPSMode is a v2 element, so it arrives in the wildcard slot of the v1 container. Other
    // extensions are passed over.
    for (const xmlNode* extra : (*ae)[3]) {
      if (XmlSequence::is(extra, xmlns::kWlanProfileV2, "FIPSMode")) {
        // Read through XmlSequence directly, so the Reader has recorded nothing and the reason
        // must be set below.
        auto fips = XmlSequence::text(extra);
        const auto value = fips ? schemavalue::boolean(*fips) : std::nullopt;
        if (!value) return r.fail(kInvalidProfileSchema);
        p.fipsMode = *value;
      }
    }
  }
  if (const xmlNode* sk = XmlSequence::first((*slots)[kSharedKey])) {
    if (!readSharedKey(r, sk, p)) return false;
  }
  if (const xmlNode* ki = XmlSequence::first((*slots)[kKeyIndex])) {
    auto value = r.integer(ki, 0, 3, kMsmSecProfileInvalidKeyIndex);
    if (!value) return false;
    p.keyIndex = static_cast<int>(*value);
  }
  if (const xmlNode* n = XmlSequence::first((*slots)[kPmkCacheMode])) {
    auto value = r.enumeration(n, kEnabledDisabled);
    if (!value) return false;
    p.pmkCacheMode = *value;
  }
  // Checked for range only; like PMKCacheSize and preAuthThrottle, the value is not kept. The test
  // is for an empty optional, not for a zero.
  if (const xmlNode* n = XmlSequence::first((*slots)[kPmkCacheTtl]); n && !r.integer(n, 5, 1400))
    return false;
  if (const xmlNode* n = XmlSequence::first((*slots)[kPmkCacheSize]); n && !r.integer(n, 1, 255))
    return false;
  if (const xmlNode* n = XmlSequence::first((*slots)[kPreAuthMode])) {
    auto value = r.enumeration(n, kEnabledDisabled);
    if (!value) return false;
    p.preAuthMode = *value;
  }
  if (const xmlNode* n = XmlSequence::first((*slots)[kPreAuthThrottle]); n && !r.integer(n, 1, 16))
    return false;
  for (const xmlNode* extra : (*slots)[kSecurityAny]) {
    if (!XmlSequence::is(extra, xmlns::kOneXV1, "OneX")) continue;  // lax: other extensions pass
    // A second OneX in the same security element is refused, not merged with the first.
    if (oneXPresent) return r.fail(kInvalidProfileSchema);
    oneXPresent = true;
    OneXSettings settings;
    const DWORD why = OneXParser::parse(extra, settings);
    // The reason is passed on unchanged, so a refusal from deep in the EAP configuration reaches
    // the caller of parse. The partly filled settings are dropped.
    if (why != kSuccess) return r.fail(why);
    p.oneX = std::move(settings);
  }
  return true;
}

bool readMsm(Reader& r, const xmlNode* msm, ParsedProfile& p, bool& securityPresent,
             bool& oneXPresent) {
  auto slots = r.children(msm, kMsmRules);
  if (!slots) return false;
  if (const xmlNode* conn = XmlSequence::first((*slots)[0])) {
    auto c = r.children(conn, kConnectivityRules);
    if (!c) return false;
    for (const xmlNode* phy : (*c)[0]) {
      if (!r.enumeration(phy, kPhyTypes)) return false;
    }
  }
  if (const xmlNode* security = XmlSequence::first((*slots)[1])) {
    // Set on presence alone, before the contents are read; parse uses it to refuse a profile
    // without security.
    securityPresent = true;
    if (!readSecurity(r, security, p, oneXPresent)) return false;
  }
  return true;
}

// The rules on ad hoc and manual profiles that the schema cannot say.
DWORD connectionRules(const ParsedProfile& p, bool modeGiven, bool autoSwitchGiven) {
  // The first rule broken is the reason reported: an ad hoc profile that is both non-broadcast and
  // auto gets kNonBroadcastSetForAdhoc.
  if (p.connectionType == "IBSS") {
    if (p.nonBroadcast) return kNonBroadcastSetForAdhoc;
    if (modeGiven && p.connectionMode == "auto") return kInvalidAdhocConnectionMode;
    if (autoSwitchGiven && p.autoSwitch) return kAutoSwitchSetForAdhoc;
  } else if (p.connectionMode == "manual" && p.autoSwitch) {
    // An ESS profile gets here only with manual written out, since its default mode is auto.
    return kAutoSwitchSetForManualConnection;
  }
  return kSuccess;
}

ProfileParse refused(DWORD reason) { return ProfileParse{ERROR_BAD_PROFILE, reason, std::nullopt}; }

}  // namespace

ProfileParse ProfileParser::parse(std::string_view utf8) {
  // The nodes used below belong to doc, so it must live until the walk ends; p receives values,
  // not nodes.
  const auto doc = XmlDocument::parse(utf8);
  if (!doc) return refused(kInvalidProfileSchema);
  const xmlNode* root = doc->root();
  if (!XmlSequence::is(root, kV1, "WLANProfile")) return refused(kInvalidProfileSchema);

  Reader r;
  ParsedProfile p;
  auto slots = r.children(root, kProfileRules);
  if (!slots) return refused(r.reason);

  // The text is read here but its length is judged after the whole structure has passed, so a
  // structural fault is reported ahead of a bad name.
  auto name = r.text((*slots)[kName].front());
  if (!name) return refused(r.reason);
  bool firstConfig = true;
  for (const xmlNode* config : (*slots)[kSsidConfig]) {
    if (!readSsidConfig(r, config, p, firstConfig)) return refused(r.reason);
    firstConfig = false;
  }
  auto type = r.enumeration((*slots)[kConnectionType].front(), kConnectionTypes);
  if (!type) return refused(r.reason);
  p.connectionType = *type;
  const xmlNode* mode = XmlSequence::first((*slots)[kConnectionMode]);
  // The default depends on the type, so connectionType must be read first: without a written mode,
  // IBSS is manual and ESS is auto.
  p.connectionMode = p.connectionType == "IBSS" ? "manual" : "auto";
  if (mode) {
    auto value = r.enumeration(mode, kConnectionModes);
    if (!value) return refused(r.reason);
    p.connectionMode = *value;
  }
  const xmlNode* autoSwitch = XmlSequence::first((*slots)[kAutoSwitch]);
  if (autoSwitch) {
    auto value = r.boolean(autoSwitch);
    if (!value) return refused(r.reason);
    p.autoSwitch = *value;
  }
  bool securityPresent = false;
  bool oneXPresent = false;
  if (const xmlNode* msm = XmlSequence::first((*slots)[kMsm])) {
    if (!readMsm(r, msm, p, securityPresent, oneXPresent)) return refused(r.reason);
  }

  // Past the schema: what the service itself insists on.
  const std::wstring wideName = widetext::fromUtf8(*name);
  // Counted in wide characters after conversion: 255 pass and 256 are refused.
  if (wideName.empty() || wideName.size() > kMaxNameLength) return refused(kInvalidProfileName);
  p.name = wideName;
  if (DWORD why = connectionRules(p, mode != nullptr, autoSwitch != nullptr); why != kSuccess)
    return refused(why);
  // This service has no IHV extension, so vendor security can never be honoured.
  if (XmlSequence::first((*slots)[kIhv])) return refused(kIhvSecurityNotSupported);
  // Reached with no MSM at all as well as with an MSM that has no security element.
  if (!securityPresent) return refused(kMsmSecurityMissing);
  // Comes last because it takes the profile as a whole, after every field has been read.
  if (DWORD why = SecurityRules::check(p, oneXPresent); why != kSuccess) return refused(why);
  return ProfileParse{ERROR_SUCCESS, kSuccess, std::move(p)};
}

}  // namespace sim
