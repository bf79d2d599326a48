// Whether the key or credentials a profile carries open an access point: the pre-shared key
// derived from a passphrase (IEEE 802.11i: PBKDF2-HMAC-SHA1, 4096 rounds, the SSID as salt)
// or given as 64 hex digits, static WEP keys, and the 802.1X credentials the network's
// authentication server accepts. Nothing here keeps or prints a key.
#pragma once

#include <optional>

#include "sim/wlanprofiles/EapUserCredentials.h"
#include "sim/wlanprofiles/ParsedProfile.h"
#include "sim/world/AccessPoint.h"

namespace sim {

class KeyCheck {
 public:
  // The 32-byte PSK of a passphrase for an SSID; nullopt when the derivation fails.
  static std::optional<Bytes> derivePsk(const std::string& passphrase, const Bytes& ssid);
  // The AP's PSK (its own hex key, else derived from its passphrase).
  static std::optional<Bytes> accessPointPsk(const AccessPoint& ap);
  // The profile's PSK for that SSID: 64 hex digits are the key itself, any other key
  // material is a passphrase.
  static std::optional<Bytes> profilePsk(const SharedKey& key, const Bytes& ssid);
  // A profile's WEP key: 10 or 26 hex digits, or 5 or 13 characters.
  static std::optional<Bytes> wepKey(const SharedKey& key);

  static bool pskMatches(const AccessPoint& ap, const SharedKey& key);
  static bool wepMatches(const AccessPoint& ap, const SharedKey& key, int keyIndex);
  // The credentials (EAP user data of the profile) against what the AP's server accepts.
  static bool enterpriseAccepted(const AccessPoint& ap, const ParsedProfile& profile,
                                 const std::optional<EapUserCredentials>& credentials);
};

}  // namespace sim
