/*
 * Checks a OneX element against fixed tables of child rules and fills the settings the service
 * keeps. The children are first sorted into slots, one per rule, and then the slots are checked in
 * turn. Only the authentication mode and the EAP configuration are stored; the other values are
 * validated and dropped. The single EapHostConfig inside EAPConfig goes to EapConfigParser, whose
 * own reason is passed on when it refuses.
 */
#include "sim/wlanprofiles/OneXParser.h"

#include <libxml/tree.h>

#include "sim/wlanprofiles/EapConfigParser.h"
#include "sim/wlanprofiles/Namespaces.h"
#include "sim/wlanprofiles/WlanReason.h"
#include "sim/wlanprofiles/XmlSequence.h"
#include "sim/wlanprofiles/XmlValue.h"

namespace sim {
namespace {

using namespace sim::wlanreason;

constexpr const char* kNs = xmlns::kOneXV1;

constexpr XmlChildRule kOneXRules[] = {
    {kNs, "cacheUserData", 0, 1}, {kNs, "heldPeriod", 0, 1},      {kNs, "authPeriod", 0, 1},
    {kNs, "startPeriod", 0, 1},   {kNs, "maxStart", 0, 1},        {kNs, "maxAuthFailures", 0, 1},
    {kNs, "supplicantMode", 0, 1}, {kNs, "authMode", 0, 1},       {kNs, "singleSignOn", 0, 1},
    {kNs, "EAPConfig", 1, 1},     {kNs, nullptr, 0, kUnbounded},
};
// Positions in kOneXRules, so the two must change together: EAPConfig is the tenth rule and
// kEapConfig is 9. The closing wildcard is not read and has no name here.
enum { kCacheUserData, kHeldPeriod, kAuthPeriod, kStartPeriod, kMaxStart, kMaxAuthFailures,
       kSupplicantMode, kAuthMode, kSingleSignOn, kEapConfig };

constexpr XmlChildRule kSingleSignOnRules[] = {
    {kNs, "type", 1, 1}, {kNs, "maxDelay", 0, 1}, {kNs, "allowAdditionalDialogs", 0, 1},
    {kNs, "userBasedVirtualLan", 0, 1}};
// A rule without a name takes in foreign elements, which is how EapHostConfig, from another
// namespace, lands in slot 0.
constexpr XmlChildRule kEapConfigRules[] = {{kNs, nullptr, 1, kUnbounded}};

constexpr const char* kSupplicantModes[] = {"inhibitTransmission", "includeLearning", "compliant"};
constexpr const char* kAuthModes[] = {"machineOrUser", "machine", "user", "guest"};
constexpr const char* kSsoTypes[] = {"preLogon", "postLogon"};

// Optional integer elements of OneX and their published ranges.
struct Range {
  int slot;
  long long min;
  long long max;
};
// A heldPeriod of 3601 or a maxStart of 0 refuses the whole element.
constexpr Range kRanges[] = {{kHeldPeriod, 1, 3600},   {kAuthPeriod, 1, 3600},
                             {kStartPeriod, 1, 3600},  {kMaxStart, 1, 100},
                             {kMaxAuthFailures, 1, 100}};

bool singleSignOnValid(const xmlNode* sso) {
  auto slots = XmlSequence::match(sso, kSingleSignOnRules);
  if (!slots) return false;
  // The rule requires one type, so its slot has a front once match succeeds; the optional slots
  // may be empty and go through first and a null test instead.
  if (!xmlvalue::enumeration((*slots)[0].front(), kSsoTypes)) return false;
  if (const xmlNode* n = XmlSequence::first((*slots)[1]); n && !xmlvalue::integer(n, 0, 120))
    return false;
  for (int i : {2, 3}) {
    if (const xmlNode* n = XmlSequence::first((*slots)[i]); n && !xmlvalue::boolean(n)) return false;
  }
  return true;
}

}  // namespace

DWORD OneXParser::parse(const _xmlNode* oneX, OneXSettings& out) {
  auto slots = XmlSequence::match(oneX, kOneXRules);
  if (!slots) return kInvalidProfileSchema;
  const auto& s = *slots;
  if (const xmlNode* n = XmlSequence::first(s[kCacheUserData]); n && !xmlvalue::boolean(n))
    return kInvalidProfileSchema;
  for (const Range& range : kRanges) {
    const xmlNode* n = XmlSequence::first(s[range.slot]);
    if (n && !xmlvalue::integer(n, range.min, range.max)) return kInvalidProfileSchema;
  }
  if (const xmlNode* n = XmlSequence::first(s[kSupplicantMode]);
      n && !xmlvalue::enumeration(n, kSupplicantModes))
    return kInvalidProfileSchema;
  if (const xmlNode* n = XmlSequence::first(s[kAuthMode])) {
    auto mode = xmlvalue::enumeration(n, kAuthModes);
    if (!mode) return kInvalidProfileSchema;
    // Written before the later checks, so a refused element can leave a mode in out; ProfileParser
    // drops its settings on failure.
    out.authMode = *mode;
  }
  if (const xmlNode* n = XmlSequence::first(s[kSingleSignOn]); n && !singleSignOnValid(n))
    return kInvalidProfileSchema;

  // EAPConfig holds the method configuration; only the EapHost form names a method this
  // service can run.
  auto eap = XmlSequence::match(s[kEapConfig].front(), kEapConfigRules);
  if (!eap) return kInvalidProfileSchema;
  const xmlNode* hostConfig = nullptr;
  for (const xmlNode* child : (*eap)[0]) {
    if (XmlSequence::is(child, xmlns::kEapHostConfig, "EapHostConfig")) {
      // A second EapHostConfig is refused rather than chosen between; other children are passed
      // over.
      if (hostConfig) return kInvalidProfileSchema;
      hostConfig = child;
    }
  }
  if (!hostConfig) return kInvalidProfileSchema;
  // Parsed into a local first, so out.eap is set only when the whole configuration was accepted.
  EapConfig config;
  if (DWORD why = EapConfigParser::parse(hostConfig, config); why != kSuccess) return why;
  out.eap = std::move(config);
  return kSuccess;
}

}  // namespace sim
