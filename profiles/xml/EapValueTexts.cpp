/*
 * Turns the fixed fields of a station configuration into texts ready for the EAP documents.
 * Collect reads the two flags, runs the four user fields through escaping and widening, and writes
 * the hashes as hexadecimal last. It stops at the first field that fails, so after FALSE the texts
 * are incomplete and not to be used.
 */
#include "profiles/xml/EapValueTexts.h"

#include <algorithm>
#include <cstring>

#include "controller/StationConfig.h"
#include "profiles/xml/AnsiConversion.h"
#include "profiles/xml/XmlEscape.h"

namespace {

template <std::size_t N>
void Wipe(WCHAR (&text)[N]) {
  // Written through volatile, as the compiler could drop plain stores to memory about to be
  // destroyed.
  volatile WCHAR* p = text;
  for (std::size_t i = 0; i < N; ++i) p[i] = 0;
}

// A fixed field of the configuration (not necessarily terminated), escaped and widened.
template <std::size_t Field>
BOOL EscapedField(const char (&field)[Field], WCHAR (&out)[kEapValueChars]) {
  char work[kEapValueChars] = {};
  const std::size_t length = strnlen(field, Field);
  std::memcpy(work, field, length);
  BOOL ok = EscapeXmlText(work, sizeof work);
  if (ok) ok = AnsiToWide(work, std::strlen(work), out, kEapValueChars) != kAnsiTextOverflow;
  volatile char* p = work;
  for (std::size_t i = 0; i < sizeof work; ++i) p[i] = 0;
  return ok;
}

}  // namespace

void HashToHex(const BYTE* bytes, ULONG length, WCHAR* out, std::size_t capacity) {
  static const wchar_t kDigits[] = L"0123456789abcdef";
  // Leaves room for whole digit pairs and the terminator: capacity 8 takes 3 bytes. Zero is tested
  // first because capacity - 1 would wrap.
  const std::size_t n = std::min<std::size_t>({length, kEapMaxHashBytes, capacity ? (capacity - 1) / 2 : 0});
  for (std::size_t i = 0; i < n; ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 15];
  }
  if (capacity) out[2 * n] = 0;
}

EapValueTexts::~EapValueTexts() {
  Wipe(serverName);
  Wipe(identity);
  Wipe(tunnelIdentity);
  Wipe(tunnelPassword);
}

BOOL EapValueTexts::Collect(const StationConfig& config) {
  // Only the value 1 counts as set; another non-zero value reads as off.
  serverValidation = config.UseServerCert == 1;
  smartCard = config.UseSmartCard == 1;
  if (!EscapedField(config.ServerName, serverName) || !EscapedField(config.Identity, identity) ||
      !EscapedField(config.TunnelIdentity, tunnelIdentity) ||
      !EscapedField(config.TunnelPassword, tunnelPassword)) {
    return FALSE;
  }
  // The stored length is capped at the field's size, so a larger one cannot read past it.
  HashToHex(config.ServerCertHash, std::min<ULONG>(config.ServerCertHashLength, sizeof config.ServerCertHash),
            trustedRootCa, kEapHashChars);
  HashToHex(config.ClientCertHash, std::min<ULONG>(config.ClientCertHashLength, sizeof config.ClientCertHash),
            userCert, kEapHashChars);
  return TRUE;
}
