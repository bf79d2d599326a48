#include "sim/wlanprofiles/SecurityRules.h"

#include <string_view>

#include "sim/wlanprofiles/SchemaValues.h"
#include "sim/wlanprofiles/WideText.h"
#include "sim/wlanprofiles/WlanReason.h"

namespace sim {
namespace {

using namespace sim::wlanreason;

enum class OneX { Forbidden, Optional, Required };
enum class Key { None, Wep, Psk };

struct AuthCipherPair {
  const char* connectionType;
  const char* authentication;
  const char* encryption;
  OneX oneX;
  Key key;
};

// Infrastructure pairs follow the profile schema's keyMaterial table and the enterprise/personal
// split of WPA and WPA2; open WEP may be dynamic (802.1X) or static. Ad hoc networks take only
// the three pairs published for them: open, open WEP and WPA2-Personal with AES.
constexpr AuthCipherPair kPairs[] = {
    {"ESS", "open", "none", OneX::Forbidden, Key::None},
    {"ESS", "open", "WEP", OneX::Optional, Key::Wep},
    {"ESS", "shared", "WEP", OneX::Forbidden, Key::Wep},
    {"ESS", "WPA", "TKIP", OneX::Required, Key::None},
    {"ESS", "WPA", "AES", OneX::Required, Key::None},
    {"ESS", "WPAPSK", "TKIP", OneX::Forbidden, Key::Psk},
    {"ESS", "WPAPSK", "AES", OneX::Forbidden, Key::Psk},
    {"ESS", "WPA2", "TKIP", OneX::Required, Key::None},
    {"ESS", "WPA2", "AES", OneX::Required, Key::None},
    {"ESS", "WPA2PSK", "TKIP", OneX::Forbidden, Key::Psk},
    {"ESS", "WPA2PSK", "AES", OneX::Forbidden, Key::Psk},
    {"IBSS", "open", "none", OneX::Forbidden, Key::None},
    {"IBSS", "open", "WEP", OneX::Forbidden, Key::Wep},
    {"IBSS", "WPA2PSK", "AES", OneX::Forbidden, Key::Psk},
};

const AuthCipherPair* findPair(const ParsedProfile& p) {
  for (const AuthCipherPair& pair : kPairs) {
    if (p.connectionType == pair.connectionType && p.authentication == pair.authentication &&
        p.encryption == pair.encryption)
      return &pair;
  }
  return nullptr;
}

bool allHex(const std::u32string& chars) {
  for (const char32_t c : chars) {
    if (!schemavalue::isHexDigit(c)) return false;
  }
  return true;
}

// A WEP key: 5 or 13 characters (40/104-bit keys as text), or 10 or 26 hexadecimal digits.
DWORD checkWepKey(const std::u32string& key) {
  switch (key.size()) {
    case 5:
    case 13:
      for (const char32_t c : key) {
        if (c < 0x20 || c == 0x7F) return kMsmSecProfileKeyMaterialChar;
        if (c > 0xFF) return kMsmSecProfileKeyUnmappedChar;  // no single ANSI character
      }
      return kSuccess;
    case 10:
    case 26:
      return allHex(key) ? kSuccess : kMsmSecProfileKeyMaterialChar;
    default:
      return kMsmSecProfileKeyLength;
  }
}

// A WPA/WPA2-Personal key: a passphrase of 8 to 63 printable ASCII characters, or the PSK
// itself as 64 hexadecimal digits.
DWORD checkPsk(const SharedKey& sk, const std::u32string& key) {
  if (sk.keyType == "passPhrase") {
    if (key.size() < 8 || key.size() > 63) return kMsmSecProfilePskLength;
    for (const char32_t c : key) {
      if (c < 0x20 || c > 0x7E) return kMsmSecProfilePassphraseChar;
    }
    return kSuccess;
  }
  if (key.size() != 64) return kMsmSecProfilePskLength;
  return allHex(key) ? kSuccess : kMsmSecProfileKeyMaterialChar;
}

DWORD checkSharedKey(const ParsedProfile& p, Key kind) {
  const SharedKey& sk = *p.sharedKey;
  if (kind == Key::Wep && sk.keyType != "networkKey") return kMsmSecProfileWrongKeyType;
  // Protected key material is a blob only the machine that protected it can open; this
  // machine keeps no such blobs, so it cannot be a key this service wrote.
  if (sk.isProtected) return kMsmSecProfileRawDataInvalid;
  const auto key = widetext::codePoints(sk.keyMaterial);
  if (!key) return kMsmSecProfileKeyMaterialChar;
  return kind == Key::Wep ? checkWepKey(*key) : checkPsk(sk, *key);
}

// The settings that only some pairs may carry: FIPS mode only on infrastructure WPA2 or
// WPA2-Personal with AES; PMK caching and pre-authentication only for WPA2 with 802.1X, and
// pre-authentication only with PMK caching on. A setting given as disabled asks for nothing
// and is accepted anywhere.
DWORD checkPairSettings(const ParsedProfile& p) {
  const bool fipsAllowed = p.connectionType == "ESS" && p.encryption == "AES" &&
                           (p.authentication == "WPA2" || p.authentication == "WPA2PSK");
  if (p.fipsMode && !fipsAllowed) return kMsmSecProfileSafeMode;
  const bool wpa2Enterprise = p.authentication == "WPA2" && p.useOneX;
  if (p.pmkCacheMode == "enabled" && !wpa2Enterprise) return kMsmSecProfileInvalidPmkCacheMode;
  if (p.preAuthMode == "enabled") {
    if (!wpa2Enterprise) return kMsmSecProfileInvalidPreAuthMode;
    if (p.pmkCacheMode == "disabled") return kMsmSecProfilePreAuthOnlyEnabled;
  }
  return kSuccess;
}

}  // namespace

DWORD SecurityRules::check(ParsedProfile& p, bool oneXPresent) {
  const AuthCipherPair* pair = findPair(p);
  if (!pair) return kMsmSecProfileInvalidAuthCipher;
  if (pair->oneX == OneX::Forbidden && p.useOneX) return kMsmSecProfileOnexEnabled;
  if (pair->oneX == OneX::Required && !p.useOneX) return kMsmSecProfileOnexDisabled;
  if (p.useOneX && !oneXPresent) return kSecurityMissing;
  if (!p.useOneX && oneXPresent) return kConflictSecurity;
  if (DWORD why = checkPairSettings(p); why != kSuccess) return why;

  // With 802.1X the keys come from the authentication, never from the profile.
  const Key kind = p.useOneX ? Key::None : pair->key;
  if (p.sharedKey) {
    if (kind == Key::None) return kMsmSecProfilePskPresent;
    if (DWORD why = checkSharedKey(p, kind); why != kSuccess) return why;
  }
  // Without a shared key a WEP or personal profile is still valid: the key is asked for when
  // the profile is used.
  if (kind == Key::Wep) {
    if (!p.keyIndex) p.keyIndex = 0;
  } else {
    p.keyIndex.reset();
  }
  return kSuccess;
}

}  // namespace sim
