#include "controller/WpsCredential.h"

#include <algorithm>
#include <iterator>

#include "controller/StationConfig.h"

namespace {

// One row per WPS authentication type the driver reports; any other is open.
struct AuthTypeRow {
  ULONG authType;
  ULONG authMode;
  int algorithm;  // DOT11_AUTH_ALGORITHM
};
constexpr AuthTypeRow kAuthTypes[] = {
    {0x02, kAuthWpaPsk, 4}, {0x22, kAuthWpaPsk, 4}, {0x04, kAuthShared, 2},
    {0x08, kAuthWpa, 3},    {0x10, kAuthWpa2, 6},   {0x20, kAuthWpa2Psk, 7},
};
constexpr AuthTypeRow kOtherAuthType = {0, kAuthOpen, 1};

// One row per WPS encryption type; any other is no encryption.
struct EncrTypeRow {
  ULONG encrType;
  ULONG encryption;
  int cipher;  // DOT11_CIPHER_ALGORITHM
};
constexpr int kCipherWep40 = 0x01, kCipherWep104 = 0x05, kCipherWep = 0x101;
constexpr EncrTypeRow kEncrTypes[] = {
    {0x02, kEncryptionWep, kCipherWep},
    {0x04, kEncryptionTkip, 2},
    {0x0C, kEncryptionTkip, 2},
    {0x08, kEncryptionAes, 4},
};
constexpr EncrTypeRow kOtherEncrType = {0, kEncryptionDisabled, 0};

constexpr ULONG kWpsEncrWep = 0x02;
// Lengths of a WEP key text: 5 or 13 characters, 10 or 26 hex digits. A WEP credential without
// a key cannot connect either: applying it would only wait for a connection that never comes.
constexpr ULONG kWepKeyTextLengths[] = {5, 10, 13, 26};

const AuthTypeRow& AuthRow(ULONG authType) {
  for (const AuthTypeRow& row : kAuthTypes) {
    if (row.authType == authType) return row;
  }
  return kOtherAuthType;
}

const EncrTypeRow& EncrRow(ULONG encrType) {
  for (const EncrTypeRow& row : kEncrTypes) {
    if (row.encrType == encrType) return row;
  }
  return kOtherEncrType;
}

}  // namespace

ULONG WpsCredentialCount(const WpsCredentialTable& table) {
  return std::min<ULONG>(table.Count, kWpsCredentialCapacity);
}

ULONG WpsSsidLength(const WpsCredential& credential) {
  return std::min<ULONG>(credential.SsidLength, sizeof credential.Ssid);
}

ULONG WpsKeyLength(const WpsCredential& credential) {
  return std::min<ULONG>(credential.KeyLength, sizeof credential.Key);
}

void ClampWpsCredentials(WpsCredentialTable* table) {
  table->Count = WpsCredentialCount(*table);
  for (WpsCredential& c : table->Credentials) {
    c.SsidLength = WpsSsidLength(c);
    c.KeyLength = WpsKeyLength(c);
  }
}

BOOL WpsCredentialUsable(const WpsCredential& credential) {
  if (credential.EncrType != kWpsEncrWep) return TRUE;
  const ULONG length = WpsKeyLength(credential);
  return std::find(std::begin(kWepKeyTextLengths), std::end(kWepKeyTextLengths), length) !=
         std::end(kWepKeyTextLengths);
}

BOOL AnyUsableWpsCredential(const WpsCredentialTable& table) {
  const ULONG count = WpsCredentialCount(table);
  for (ULONG i = 0; i < count; ++i) {
    if (WpsCredentialUsable(table.Credentials[i])) return TRUE;
  }
  return FALSE;
}

ULONG WpsAuthMode(ULONG authType) { return AuthRow(authType).authMode; }
ULONG WpsEncryption(ULONG encrType) { return EncrRow(encrType).encryption; }
int WpsExpectedAuthAlgorithm(ULONG authType) { return AuthRow(authType).algorithm; }
BOOL WpsCipherMatches(ULONG encrType, int cipher) {
  const int expected = EncrRow(encrType).cipher;
  if (cipher == expected) return TRUE;
  // The service names a WEP connection by its key size as often as plain WEP; taking only
  // the latter would judge a working WEP credential unconnected and replace it every 10 s.
  return expected == kCipherWep && (cipher == kCipherWep40 || cipher == kCipherWep104);
}
