/*
 * Works out how a connect attempt will end before any of it is played out. The profile or the
 * request fixes the SSID and BSS type, the strongest matching access point is picked, and the
 * security and key checks then settle the outcome and reason. KeyCheck and ServerValidation judge
 * the secrets and the server; this code only turns their answers into reason codes. It keeps no
 * state between calls.
 */
#include "sim/wlan/ConnectPlanner.h"

#include <algorithm>

#include "sim/wlan/KeyCheck.h"
#include "sim/wlan/ServerValidation.h"
#include "sim/wlan/WlanCodes.h"

namespace sim {

namespace {

using namespace sim::wlan;

struct AuthRow {
  const char* authentication;
  DWORD algorithm;
};
constexpr AuthRow kAuthRows[] = {
    {"open", kAuthOpen}, {"shared", kAuthSharedKey}, {"WPA", kAuthWpa},
    {"WPAPSK", kAuthWpaPsk}, {"WPA2", kAuthRsna}, {"WPA2PSK", kAuthRsnaPsk},
};

// Knows only the WPA ciphers; compatible() deals with "none" and "WEP" before it gets here.
bool cipherOffered(const std::string& encryption, const ApSecurity& s) {
  if (encryption == "TKIP") return s.tkip;
  if (encryption == "AES") return s.ccmp;
  return false;
}

bool matchesRequest(const AccessPoint& ap, const Bytes& ssid, int bssType, bool mayBeHidden,
                    const std::vector<MacAddress>& bssids) {
  if (ap.ssid != ssid) return false;
  if (ap.adhoc != (bssType == kBssIndependent)) return false;
  if (ap.hidden && !mayBeHidden) return false;
  // An empty BSSID list means no restriction.
  if (!bssids.empty() && std::find(bssids.begin(), bssids.end(), ap.bssid) == bssids.end()) return false;
  return true;
}

}  // namespace

// A connection type other than "IBSS" or "ESS" rules nothing out here. NetworkLists uses the same
// test to tell whether a profile's network is in sight.
bool ConnectPlanner::compatible(const ParsedProfile& p, const AccessPoint& ap) {
  const ApSecurity& s = ap.security;
  if (p.connectionType == "IBSS" && !ap.adhoc) return false;
  if (p.connectionType == "ESS" && ap.adhoc) return false;
  const std::string& a = p.authentication;
  const std::string& e = p.encryption;
  if (e == "none") return a == "open" && !s.privacy() && !p.useOneX;
  if (e == "WEP") {
    if (!s.wep || p.useOneX) return false;
    // The authentication must agree exactly: a "shared" profile does not fit an open WEP access
    // point, nor the reverse.
    return a == "shared" ? s.auth == ApAuth::SharedKey : (a == "open" && s.auth == ApAuth::Open);
  }
  if (a == "WPAPSK" || a == "WPA2PSK") {
    // An access point that offers both elements fits either kind of profile, as long as it also
    // offers the cipher. With wpa, wpa2 and only ccmp set, WPAPSK with AES fits and WPA2PSK with
    // TKIP does not.
    bool element = a == "WPAPSK" ? s.wpa : s.wpa2;
    return s.auth == ApAuth::Personal && element && cipherOffered(e, s);
  }
  if (a == "WPA" || a == "WPA2") {
    bool element = a == "WPA" ? s.wpa : s.wpa2;
    return s.auth == ApAuth::Enterprise && element && p.useOneX && cipherOffered(e, s);
  }
  return false;
}

// Fills only the algorithms, oneX and securityEnabled, so NetworkLists can call it on a blank plan
// to describe a profile.
void ConnectPlanner::securityAttributes(const ParsedProfile& p, ConnectPlan& plan) {
  // Stays in force when no row matches; the names compare with regard to case.
  plan.authAlgorithm = kAuthOpen;
  for (const AuthRow& row : kAuthRows) {
    if (p.authentication == row.authentication) plan.authAlgorithm = row.algorithm;
  }
  plan.oneX = p.useOneX;
  plan.securityEnabled = p.encryption != "none";
  if (p.encryption == "TKIP") {
    plan.cipherAlgorithm = kCipherTkip;
  } else if (p.encryption == "AES") {
    plan.cipherAlgorithm = kCipherCcmp;
  } else if (p.encryption == "WEP") {
    std::optional<Bytes> key = p.sharedKey ? KeyCheck::wepKey(*p.sharedKey) : std::nullopt;
    // wepKey() returns 5 or 13 bytes or nothing, so a key that is not 5 bytes long is the 13-byte
    // one. A missing, protected or malformed key gives the general WEP cipher.
    plan.cipherAlgorithm = !key ? kCipherWep : key->size() == 5 ? kCipherWep40 : kCipherWep104;
  } else {
    plan.cipherAlgorithm = kCipherNone;
  }
}

ConnectPlan ConnectPlanner::plan(const ParsedProfile* profile,
                                 const std::optional<EapUserCredentials>& credentials,
                                 const WlanConnectRequest& request,
                                 const std::vector<AccessPoint>& inRange) {
  ConnectPlan plan;
  plan.bssType = request.bssType;
  if (profile) {
    plan.bssType = profile->connectionType == "IBSS" ? kBssIndependent : kBssInfrastructure;
    // An SSID in the request takes precedence over the profile's own, while the BSS type comes
    // from the profile.
    plan.ssid = request.ssid ? *request.ssid : profile->ssid;
    securityAttributes(*profile, plan);
  } else {
    plan.ssid = request.ssid.value_or(Bytes{});
  }
  // A hidden network is found by probing for it: a profile says so with nonBroadcast (the
  // hidden-network flag is ignored then), a discovery connect with the flag.
  bool discovery = request.mode == kModeDiscoverySecure || request.mode == kModeDiscoveryUnsecure;
  bool mayBeHidden = (profile && profile->nonBroadcast) || (discovery && (request.flags & kFlagHiddenNetwork));

  const AccessPoint* best = nullptr;
  for (const AccessPoint& ap : inRange) {
    if (!matchesRequest(ap, plan.ssid, plan.bssType, mayBeHidden, request.bssids)) continue;
    // The strict comparison keeps the earlier access point on a tie. Signals are in dBm, so -55
    // beats -70.
    if (!best || ap.signalDbm > best->signalDbm) best = &ap;
  }
  if (!best) {
    // An ad hoc profile may start the cell itself, unless the caller only wants to join.
    if (plan.bssType == kBssIndependent && profile && !(request.flags & kFlagAdhocJoinOnly) &&
        request.bssids.empty()) {
      plan.outcome = ConnectPlan::Outcome::FormAdhoc;
      return plan;
    }
    plan.outcome = ConnectPlan::Outcome::NoAssociation;
    plan.reason = kReasonNetworkNotAvailable;
    return plan;
  }
  // A copy, so the plan does not depend on inRange. It stays set when a later check fails the
  // attempt.
  plan.ap = *best;

  if (!profile) {
    // Discovery without a profile: an open network can be joined as it is; a secured one needs
    // a key from the user, and there is nobody to ask.
    if (best->security.privacy()) {
      plan.outcome = ConnectPlan::Outcome::NoAssociation;
      plan.reason = request.mode == kModeDiscoverySecure ? kReasonUserNotRespond : kReasonNetworkNotCompatible;
      return plan;
    }
    // A secure discovery connect refuses an open network instead of joining it unprotected.
    if (request.mode == kModeDiscoverySecure) {
      plan.outcome = ConnectPlan::Outcome::NoAssociation;
      plan.reason = kReasonNetworkNotCompatible;
      return plan;
    }
    plan.outcome = ConnectPlan::Outcome::Connect;
    return plan;
  }

  // Tested on the strongest match alone; a weaker access point with fitting security is not tried
  // in its place.
  if (!compatible(*profile, *best)) {
    plan.outcome = ConnectPlan::Outcome::NoAssociation;
    plan.reason = kReasonNetworkNotCompatible;
    return plan;
  }

  // Assumes success from here on; the checks below can only turn it into KeyFailure. An open
  // profile without encryption meets none of them.
  plan.outcome = ConnectPlan::Outcome::Connect;
  const std::string& a = profile->authentication;
  if (profile->encryption == "WEP") {
    // No key at all and a wrong key end the same way but carry different reasons.
    if (!profile->sharedKey || profile->sharedKey->keyMaterial.empty()) {
      plan.outcome = ConnectPlan::Outcome::KeyFailure;
      plan.reason = kReasonKeyMismatch;
    } else if (!KeyCheck::wepMatches(*best, *profile->sharedKey, profile->keyIndex.value_or(0))) {
      plan.outcome = ConnectPlan::Outcome::KeyFailure;
      plan.reason = kReasonSecurityFailure;
    }
  } else if (a == "WPAPSK" || a == "WPA2PSK") {
    if (!profile->sharedKey || !KeyCheck::pskMatches(*best, *profile->sharedKey)) {
      plan.outcome = ConnectPlan::Outcome::KeyFailure;
      plan.reason = kReasonPskMismatchSuspected;
    }
  } else if (profile->useOneX) {
    // The client checks the server before it hands over any credential.
    if (!KeyCheck::enterpriseAccepted(*best, *profile, credentials) ||
        !ServerValidation::accepts(best->security, *profile->oneX->eap)) {
      // enterpriseAccepted() is asked first and returns false when the profile has no oneX or no
      // eap, which is what makes the dereference in the second test valid.
      plan.outcome = ConnectPlan::Outcome::KeyFailure;
      plan.reason = kReasonSecurityFailure;
    }
  }
  return plan;
}

}  // namespace sim
