/*
 * Compares the secrets in a profile with those an access point is set up with. Both sides are
 * first brought to raw key bytes, from hex digits, plain characters or a derivation, and then
 * compared without an early exit. A key that is absent, protected or malformed becomes nullopt,
 * which the match functions treat as a refusal.
 */
#include "sim/wlan/KeyCheck.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>

namespace sim {

namespace {

// Writes out only on success, so a failed attempt leaves the caller's buffer as it was.
bool hexBytes(const std::string& s, Bytes& out) {
  if (s.size() % 2 != 0) return false;
  Bytes b;
  for (std::size_t i = 0; i < s.size(); i += 2) {
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      char c = s[i + static_cast<std::size_t>(k)];
      int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
              : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
              : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                          : -1;
      if (d < 0) return false;
      // "1F" gives 1 * 16 + 15 = 31.
      v = v * 16 + d;
    }
    b.push_back(static_cast<std::uint8_t>(v));
  }
  out = std::move(b);
  return true;
}

// Compares keys without an early exit, like any comparison of secrets should.
bool sameKey(const Bytes& a, const Bytes& b) {
  // The sizes are tested first because CRYPTO_memcmp reads the same length from both buffers.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool equalsIgnoreCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<Bytes> KeyCheck::derivePsk(const std::string& passphrase, const Bytes& ssid) {
  Bytes out(32);
  if (PKCS5_PBKDF2_HMAC_SHA1(passphrase.data(), static_cast<int>(passphrase.size()), ssid.data(),
                             static_cast<int>(ssid.size()), 4096, static_cast<int>(out.size()),
                             out.data()) != 1) {
    return std::nullopt;
  }
  return out;
}

std::optional<Bytes> KeyCheck::accessPointPsk(const AccessPoint& ap) {
  // A stored PSK of another length is passed over in favour of the passphrase.
  if (ap.security.psk.size() == 32) return ap.security.psk;
  if (ap.security.passphrase.empty()) return std::nullopt;
  return derivePsk(ap.security.passphrase, ap.ssid);
}

std::optional<Bytes> KeyCheck::profilePsk(const SharedKey& key, const Bytes& ssid) {
  if (key.keyMaterial.empty() || key.isProtected) return std::nullopt;
  Bytes raw;
  // 64 characters that are not all hex fall through and are used as a passphrase.
  if (key.keyMaterial.size() == 64 && hexBytes(key.keyMaterial, raw)) return raw;
  return derivePsk(key.keyMaterial, ssid);
}

std::optional<Bytes> KeyCheck::wepKey(const SharedKey& key) {
  if (key.keyMaterial.empty() || key.isProtected) return std::nullopt;
  const std::string& m = key.keyMaterial;
  Bytes raw;
  // 10 digits give 5 bytes and 26 give 13, the same lengths as the character forms below. Ten
  // characters that are not hex are no key.
  if ((m.size() == 10 || m.size() == 26) && hexBytes(m, raw)) return raw;
  if (m.size() == 5 || m.size() == 13) return Bytes(m.begin(), m.end());
  return std::nullopt;
}

bool KeyCheck::pskMatches(const AccessPoint& ap, const SharedKey& key) {
  auto theirs = accessPointPsk(ap);
  // Both sides are salted with the access point's SSID, so equal passphrases give equal keys.
  auto ours = profilePsk(key, ap.ssid);
  return theirs && ours && sameKey(*theirs, *ours);
}

bool KeyCheck::wepMatches(const AccessPoint& ap, const SharedKey& key, int keyIndex) {
  // Guards the index into wepKeys; the profile's key index counts from 0.
  if (keyIndex < 0 || keyIndex > 3) return false;
  auto ours = wepKey(key);
  const Bytes& theirs = ap.security.wepKeys[static_cast<std::size_t>(keyIndex)];
  return ours && !theirs.empty() && sameKey(theirs, *ours);
}

bool KeyCheck::enterpriseAccepted(const AccessPoint& ap, const ParsedProfile& profile,
                                  const std::optional<EapUserCredentials>& credentials) {
  if (!profile.oneX || !profile.oneX->eap) return false;
  const EapConfig& eap = *profile.oneX->eap;
  const ApSecurity& s = ap.security;
  // Method 13 counts on its own or as the inner method of 25; both are decided by the certificate
  // hash alone.
  bool tls = eap.methodType == 13 || (eap.methodType == 25 && eap.innerMethodType == 13);
  if (tls) {
    // A smart card or the certificate store: the credential is the client certificate.
    if (!credentials || s.certHash.empty()) return false;
    return equalsIgnoreCase(credentials->userCertHash, s.certHash);
  }
  if (eap.methodType == 25 && eap.innerMethodType == 26) {
    // The signed-in user's own logon credentials are not what the network knows.
    if (eap.useWinLogonCredentials || !credentials || s.identity.empty()) return false;
    std::string user = credentials->username;
    if (!credentials->logonDomain.empty()) user = credentials->logonDomain + "\\" + user;
    // The name may match with or without its domain: user "ann" in domain "LAB" fits the identity
    // "LAB\ann" or "ann". Case is ignored for the name but not for the password.
    bool userOk = equalsIgnoreCase(user, s.identity) || equalsIgnoreCase(credentials->username, s.identity);
    Bytes a(credentials->password.begin(), credentials->password.end());
    Bytes b(s.password.begin(), s.password.end());
    return userOk && sameKey(a, b);
  }
  return false;
}

}  // namespace sim
