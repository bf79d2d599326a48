#include "profiles/store/ProfileSecret.h"
#include "profiles/store/ProfileSecretRead.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypt/DataProtection.h"
#include "platform/kernel/GlobalMemory.h"
#include "profiles/store/HexText.h"

namespace {

// What every blob of the platform's data protection starts with: "SKDP" and version 1. A
// blob is never shorter than its header, nonce and tag (36 bytes), which is longer than any
// clear key an older file holds (a 64-digit pre-shared key is 32 bytes), so a clear value
// can never pass for a blob.
constexpr BYTE kBlobMagic[5] = {'S', 'K', 'D', 'P', 1};
constexpr std::size_t kSmallestBlob = 36;
// The same start as the hex text the file keeps: "534b445001", in either case.
constexpr std::string_view kBlobMagicHex = "534b445001";

// Stored text that is, or was, one of our blobs: it starts like one. A blob whose text was
// damaged (a digit lost, a character changed) still starts so, and must never be taken for a
// key typed in clear.
bool LooksLikeOurBlobText(std::string_view text) {
  if (text.size() < kBlobMagicHex.size()) return false;
  for (std::size_t i = 0; i < kBlobMagicHex.size(); ++i) {
    const char c = text[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != kBlobMagicHex[i]) return false;
  }
  return true;
}

bool LooksLikeOurBlob(const std::vector<BYTE>& bytes) {
  return bytes.size() >= kSmallestBlob &&
         std::memcmp(bytes.data(), kBlobMagic, sizeof kBlobMagic) == 0;
}

void Wipe(void* data, std::size_t size) {
  volatile BYTE* p = static_cast<volatile BYTE*>(data);
  for (std::size_t i = 0; i < size; ++i) p[i] = 0;
}

}  // namespace

CString ProtectProfileValue(LPCSTR clearText) {
  if (clearText == nullptr || *clearText == '\0') return CString();
  DATA_BLOB in{static_cast<DWORD>(std::strlen(clearText)),
               reinterpret_cast<BYTE*>(const_cast<char*>(clearText))};
  DATA_BLOB out{0, nullptr};
  if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                        &out)) {
    return CString();
  }
  const std::string hex = hextext::Encode(std::span<const BYTE>(out.pbData, out.cbData));
  LocalFree(out.pbData);
  return CString(std::string_view(hex));
}

CString UnprotectProfileValue(LPCSTR storedText) { return UnprotectProfileValue(storedText, nullptr); }

CString UnprotectProfileValue(LPCSTR storedText, bool* unreadable) {
  bool ignored = false;
  bool& lost = unreadable != nullptr ? *unreadable : ignored;
  lost = false;
  if (storedText == nullptr || *storedText == '\0') return CString();
  std::vector<BYTE> blob = hextext::DecodeAll(storedText);
  if (blob.empty()) {
    lost = LooksLikeOurBlobText(storedText);
    return lost ? CString() : CString(storedText);
  }
  DATA_BLOB in{static_cast<DWORD>(blob.size()), blob.data()};
  DATA_BLOB out{0, nullptr};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &out)) {
    // A blob of ours that does not open is a secret we cannot read, not a key typed by hand:
    // handing its hex text on as the key would send garbage to the network.
    // A blob cut short is still ours when it starts as ours do.
    lost = LooksLikeOurBlob(blob) || LooksLikeOurBlobText(storedText);
    return lost ? CString() : CString(storedText);
  }
  CString clear(reinterpret_cast<LPCSTR>(out.pbData), static_cast<int>(out.cbData));
  Wipe(out.pbData, out.cbData);
  LocalFree(out.pbData);
  return clear;
}
