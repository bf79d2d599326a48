// The value texts of the EAP documents, made from a station configuration: the user's texts
// escaped and widened, the certificate hashes as hexadecimal. Sized for the longest value the
// configuration can hold with every character expanded by the escape, so no legal value is
// ever cut; the texts are wiped when the object goes (the tunnel password is among them).
#pragma once

#include <cstddef>

#include "platform/base/WinTypes.h"

struct StationConfig;

// The longest escaped field: the 256-byte server name with every character a 6-byte entity.
inline constexpr std::size_t kEapValueChars = 256 * 6 + 1;
// At most 150 hash bytes are read (a SHA-1 hash is 20).
inline constexpr std::size_t kEapMaxHashBytes = 150;
inline constexpr std::size_t kEapHashChars = kEapMaxHashBytes * 2 + 1;

struct EapValueTexts {
  BOOL serverValidation = FALSE;
  BOOL smartCard = FALSE;
  WCHAR serverName[kEapValueChars] = {};
  WCHAR identity[kEapValueChars] = {};
  WCHAR tunnelIdentity[kEapValueChars] = {};
  WCHAR tunnelPassword[kEapValueChars] = {};
  WCHAR trustedRootCa[kEapHashChars] = {};
  WCHAR userCert[kEapHashChars] = {};

  EapValueTexts() = default;
  EapValueTexts(const EapValueTexts&) = delete;
  EapValueTexts& operator=(const EapValueTexts&) = delete;
  ~EapValueTexts();

  // FALSE when a text holds a character no XML document can carry.
  BOOL Collect(const StationConfig& config);
};

// Lower-case hexadecimal, two digits a byte, of at most kEapMaxHashBytes bytes.
void HashToHex(const BYTE* bytes, ULONG length, WCHAR* out, std::size_t capacity);
