#include "profiles/ProfileKeyBlocks.h"

#include <algorithm>
#include <cstring>

#include "controller/DialogHelpers.h"
#include "controller/StationConfig.h"
#include "controller/crypto/PassphraseToPsk.h"
#include "profiles/store/HexText.h"

namespace {

constexpr ULONG kShortWepKeyBytes = 5;
constexpr ULONG kLongWepKeyBytes = 13;
constexpr ULONG kWpaNoneKeyBytes = 32;
constexpr std::size_t kHexKeyChars = 2 * kWpaNoneKeyBytes;
constexpr DWORD kTransmitKeyBit = 0x80000000u;
constexpr std::size_t kKeyIndexOffset = 4;
constexpr std::size_t kBssidOffset = 12;

ULONG WepKeyBytesFor(std::size_t hexChars) {
  if (hexChars <= 1) return 0;
  return hexChars == 10 || hexChars == 11 ? kShortWepKeyBytes : kLongWepKeyBytes;
}

// A block for every station (BSSID FF:FF:FF:FF:FF:FF); the rest of the header stays zero.
BYTE* NewKeyBlock(ULONG keyLength, DWORD keyIndex) {
  BYTE* block = AllocKeyBlock(keyLength);
  if (block == NULL) return NULL;
  std::memcpy(block + kKeyIndexOffset, &keyIndex, sizeof keyIndex);
  std::memset(block + kBssidOffset, 0xFF, 6);
  return block;
}

void Wipe(void* bytes, std::size_t size) {
  volatile BYTE* p = static_cast<volatile BYTE*>(bytes);
  for (std::size_t i = 0; i < size; ++i) p[i] = 0;
}

}  // namespace

void SetProfileWepKey(StationConfig* config, int n, LPCSTR hexText, int transmitKey) {
  if (n < 1 || n > 4) return;
  const std::size_t chars = std::strlen(hexText);
  const ULONG keyLength = WepKeyBytesFor(chars);
  config->WepKey[n - 1] = NULL;
  config->WepKeySize[n - 1] = 0;
  if (keyLength == 0) return;
  // A damaged key (a digit short, a character that is no digit) would be half decoded into
  // another key; it is no key at all.
  if (!hextext::IsHex(std::string_view(hexText, chars))) return;
  DWORD keyIndex = static_cast<DWORD>(n - 1);
  if (transmitKey == n) keyIndex |= kTransmitKeyBit;
  BYTE* block = NewKeyBlock(keyLength, keyIndex);
  if (block == NULL) return;
  // The digits of a short text end in NULs, which decode as the program always has; the
  // copy keeps the decoder inside this buffer.
  char digits[2 * kLongWepKeyBytes + 1] = {0};
  std::memcpy(digits, hexText, std::min(chars, sizeof digits - 1));
  HexToBytes(digits, block + kKeyBlockKeyOffset, static_cast<int>(keyLength));
  Wipe(digits, sizeof digits);
  config->WepKey[n - 1] = block;
  config->WepKeySize[n - 1] = keyLength + kKeyBlockOverhead;
}

void SetProfileWpaNoneKey(StationConfig* config, LPCSTR pskText) {
  // 64 characters are a key in hex, never a passphrase: damaged hex gives no key.
  if (std::strlen(pskText) == kHexKeyChars &&
      !hextext::IsHex(std::string_view(pskText, kHexKeyChars))) {
    config->WpaNoneKey = NULL;
    config->WpaNoneKeySize = 0;
    return;
  }
  BYTE* block = NewKeyBlock(kWpaNoneKeyBytes, kTransmitKeyBit);
  if (block == NULL) return;
  if (std::strlen(pskText) == kHexKeyChars) {
    HexToBytes(pskText, block + kKeyBlockKeyOffset, static_cast<int>(kWpaNoneKeyBytes));
  } else {
    BYTE derived[kPskBufferSize] = {0};
    if (PassphraseToPsk(pskText, config->Ssid.Ssid, config->Ssid.SsidLength, derived)) {
      std::memcpy(block + kKeyBlockKeyOffset, derived, kWpaNoneKeyBytes);
    }
    Wipe(derived, sizeof derived);
  }
  config->WpaNoneKey = block;
  config->WpaNoneKeySize = kWpaNoneKeyBytes + kKeyBlockOverhead;
}
