/*
 * Seals data with AES-256-GCM under a key loaded for the user or the machine, and opens it again.
 * Protecting packs the description and data into one clear buffer, writes the header, and
 * authenticates header, owner and entropy along with the ciphertext. Unprotecting takes the scope
 * from the blob's header, rebuilds the same additional data and reads the clear part only once the
 * tag has matched. Both directions must therefore agree byte for byte on the layout and on the
 * additional data. Key and clear buffers are wiped before return, and the outputs are allocated
 * for the caller.
 */
#include "platform/crypt/DataProtection.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/WinError.h"
#include "platform/crypt/ProtectionKey.h"
#include "platform/kernel/GlobalMemory.h"
#include "sim/os/OsFacts.h"

namespace {

// Blob: "SKDP", version, scope, two reserved bytes, the nonce, the ciphertext, the GCM tag.
// The header, the owner and the entropy are authenticated with it, so a blob moved to another
// user, scope or entropy fails its tag instead of decrypting to something.
constexpr BYTE kMagic[4] = {'S', 'K', 'D', 'P'};
constexpr BYTE kVersion = 1;
constexpr BYTE kScopeUser = 0;
constexpr BYTE kScopeMachine = 1;
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
// 8 + 12 + 16 = 36 bytes around the ciphertext, which is as long as the clear part.
constexpr std::size_t kOverhead = kHeaderSize + kNonceSize + kTagSize;
// The clear part starts with the description's length in characters, then its characters
// as 32-bit units.
constexpr std::size_t kUnitSize = 4;

// The result both selects the key and enters the additional data, so changing its form makes
// existing blobs unreadable.
std::string OwnerOf(BYTE scope) {
  if (scope == kScopeMachine) return "machine";
  return "user:" + sim::OsFacts::current().userName;
}

std::vector<BYTE> AdditionalData(const BYTE* header, const std::string& owner,
                                 const DATA_BLOB* entropy) {
  std::vector<BYTE> aad(header, header + kHeaderSize);
  aad.insert(aad.end(), owner.begin(), owner.end());
  // The zero byte marks where the owner ends; without it "user:a" with entropy "bc" and "user:ab"
  // with entropy "c" would give the same bytes. Null and empty entropy give the same result.
  aad.push_back(0);
  if (entropy != nullptr && entropy->pbData != nullptr) {
    aad.insert(aad.end(), entropy->pbData, entropy->pbData + entropy->cbData);
  }
  return aad;
}

// Lowest byte first whatever the host's own order: 0x01020304 is stored as 04 03 02 01.
void PutU32(std::vector<BYTE>& out, DWORD v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

DWORD GetU32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
         (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// Wipes the vector's bytes when the scope ends, on early returns too. The vector must be declared
// before this object, so that it is still alive when the destructor runs.
class Cleansed {
 public:
  explicit Cleansed(std::vector<BYTE>& v) : v_(v) {}
  ~Cleansed() { OPENSSL_cleanse(v_.data(), v_.size()); }

 private:
  std::vector<BYTE>& v_;
};

// The nonce length must be set before the key and nonce are given, the additional data must go in
// before the clear bytes, and the tag exists only after the final call. The chain stops at the
// first step that fails.
bool Seal(const ProtectionKey::Bytes& key, const BYTE* nonce, const std::vector<BYTE>& aad,
          const std::vector<BYTE>& clear, BYTE* cipher, BYTE* tag) {
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  int n = 0;
  return ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
         EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce) == 1 &&
         EVP_EncryptUpdate(ctx.get(), nullptr, &n, aad.data(), static_cast<int>(aad.size())) == 1 &&
         EVP_EncryptUpdate(ctx.get(), cipher, &n, clear.data(), static_cast<int>(clear.size())) == 1 &&
         EVP_EncryptFinal_ex(ctx.get(), cipher + n, &n) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
}

// Mirrors Seal, but the tag is handed over before the final call, which is where a mismatch shows.
// By then clear already holds decrypted bytes, so a caller must not use them when this returns
// false.
bool Open(const ProtectionKey::Bytes& key, const BYTE* nonce, const std::vector<BYTE>& aad,
          const BYTE* cipher, std::size_t length, const BYTE* tag, std::vector<BYTE>& clear) {
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  clear.assign(length, 0);
  int n = 0;
  return ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
         EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce) == 1 &&
         EVP_DecryptUpdate(ctx.get(), nullptr, &n, aad.data(), static_cast<int>(aad.size())) == 1 &&
         EVP_DecryptUpdate(ctx.get(), clear.data(), &n, cipher, static_cast<int>(length)) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, const_cast<BYTE*>(tag)) == 1 &&
         EVP_DecryptFinal_ex(ctx.get(), clear.data() + n, &n) == 1;
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Output memory the caller frees with LocalFree; at least one byte so an empty result still
// has a pointer.
BYTE* AllocateOutput(const BYTE* bytes, std::size_t length) {
  BYTE* out = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, length != 0 ? length : 1));
  if (out != nullptr && length != 0) std::memcpy(out, bytes, length);
  return out;
}

// A null pointer is accepted only with a length of zero.
bool ValidBlob(const DATA_BLOB* blob) {
  return blob != nullptr && (blob->pbData != nullptr || blob->cbData == 0);
}

}  // namespace

BOOL CryptProtectData(DATA_BLOB* pDataIn, LPCWSTR szDataDescr, DATA_BLOB* pOptionalEntropy,
                      PVOID pvReserved, CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags,
                      DATA_BLOB* pDataOut) {
  (void)pvReserved;
  (void)pPromptStruct;
  if (!ValidBlob(pDataIn) || pDataOut == nullptr ||
      (pOptionalEntropy != nullptr && !ValidBlob(pOptionalEntropy))) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  // The scope is written into the blob, so unprotecting needs no flag to find the right key.
  const BYTE scope = (dwFlags & CRYPTPROTECT_LOCAL_MACHINE) != 0 ? kScopeMachine : kScopeUser;
  const std::string owner = OwnerOf(scope);
  std::optional<ProtectionKey::Bytes> key = ProtectionKey::load(owner);
  if (!key) return Fail(static_cast<DWORD>(NTE_FAIL));

  std::vector<BYTE> clear;
  Cleansed cleanClear(clear);
  const std::size_t descLength = szDataDescr != nullptr ? std::wcslen(szDataDescr) : 0;
  // A null description is stored as length 0, the same as an empty one. The description "ab" with
  // 5 data bytes gives 4 + 8 + 5 = 17 clear bytes and a blob of 36 + 17 = 53.
  PutU32(clear, static_cast<DWORD>(descLength));
  for (std::size_t i = 0; i < descLength; ++i) PutU32(clear, static_cast<DWORD>(szDataDescr[i]));
  if (pDataIn->cbData != 0) clear.insert(clear.end(), pDataIn->pbData, pDataIn->pbData + pDataIn->cbData);

  // The vector starts zeroed, which gives the two reserved header bytes the value that
  // unprotecting demands.
  std::vector<BYTE> blob(kOverhead + clear.size());
  std::memcpy(blob.data(), kMagic, sizeof kMagic);
  blob[4] = kVersion;
  blob[5] = scope;
  BYTE* nonce = blob.data() + kHeaderSize;
  BYTE* cipher = nonce + kNonceSize;
  BYTE* tag = cipher + clear.size();
  // The header must be complete by now, since its 8 bytes are copied into the additional data.
  const std::vector<BYTE> aad = AdditionalData(blob.data(), owner, pOptionalEntropy);
  // GCM must not use a nonce twice with one key, so each call draws a new one.
  const bool sealed = RAND_bytes(nonce, kNonceSize) == 1 && Seal(*key, nonce, aad, clear, cipher, tag);
  // Wiped before the result is tested, so that the failure path is covered as well.
  OPENSSL_cleanse(key->data(), key->size());
  if (!sealed) return Fail(static_cast<DWORD>(NTE_FAIL));

  BYTE* out = AllocateOutput(blob.data(), blob.size());
  if (out == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  // The output is set only after everything has succeeded; a failed call leaves it untouched.
  pDataOut->pbData = out;
  pDataOut->cbData = static_cast<DWORD>(blob.size());
  return TRUE;
}

BOOL CryptUnprotectData(DATA_BLOB* pDataIn, LPWSTR* ppszDataDescr, DATA_BLOB* pOptionalEntropy,
                        PVOID pvReserved, CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags,
                        DATA_BLOB* pDataOut) {
  (void)pvReserved;
  (void)pPromptStruct;
  (void)dwFlags;  // the scope is the blob's own
  if (!ValidBlob(pDataIn) || pDataOut == nullptr ||
      (pOptionalEntropy != nullptr && !ValidBlob(pOptionalEntropy))) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  const BYTE* in = pDataIn->pbData;
  const std::size_t size = pDataIn->cbData;
  // The size test comes first because the others read the header. The smallest blob has 36 + 4 =
  // 40 bytes, so the clear part always holds its length unit.
  if (size < kOverhead + kUnitSize || std::memcmp(in, kMagic, sizeof kMagic) != 0 ||
      in[4] != kVersion || (in[5] != kScopeUser && in[5] != kScopeMachine) || in[6] != 0 ||
      in[7] != 0) {
    return Fail(ERROR_INVALID_DATA);
  }
  // A user blob is tried with the current user's key, whoever made it.
  const std::string owner = OwnerOf(in[5]);
  std::optional<ProtectionKey::Bytes> key = ProtectionKey::load(owner);
  if (!key) return Fail(static_cast<DWORD>(NTE_FAIL));

  const std::size_t cipherLength = size - kOverhead;
  const BYTE* nonce = in + kHeaderSize;
  const BYTE* cipher = nonce + kNonceSize;
  const BYTE* tag = cipher + cipherLength;
  const std::vector<BYTE> aad = AdditionalData(in, owner, pOptionalEntropy);
  std::vector<BYTE> clear;
  Cleansed cleanClear(clear);
  const bool opened = Open(*key, nonce, aad, cipher, cipherLength, tag, clear);
  OPENSSL_cleanse(key->data(), key->size());
  // Wrong entropy, another owner and altered bytes all end here with the same error.
  if (!opened) return Fail(static_cast<DWORD>(NTE_BAD_KEY_STATE));

  // Authenticated, so the layout is ours; still read it through its own lengths.
  const DWORD descLength = GetU32(clear.data());
  // Dividing avoids multiplying a length not yet checked. With 17 clear bytes at most (17 - 4) / 4
  // = 3 characters fit; a length of 2 puts the data at 4 + 8 = 12 and leaves 5 bytes.
  if (descLength > (clear.size() - kUnitSize) / kUnitSize) return Fail(ERROR_INVALID_DATA);
  const std::size_t dataOffset = kUnitSize + kUnitSize * static_cast<std::size_t>(descLength);
  if (ppszDataDescr != nullptr) {
    // The description becomes the caller's to release with LocalFree, with one more character for
    // the terminator.
    auto* desc = static_cast<LPWSTR>(LocalAlloc(LMEM_FIXED, (descLength + 1) * sizeof(WCHAR)));
    if (desc == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    for (DWORD i = 0; i < descLength; ++i) desc[i] = static_cast<WCHAR>(GetU32(clear.data() + kUnitSize * (1 + i)));
    desc[descLength] = 0;
    *ppszDataDescr = desc;
  }
  BYTE* out = AllocateOutput(clear.data() + dataOffset, clear.size() - dataOffset);
  if (out == nullptr) {
    // Takes the description back, so a failed call leaves the caller nothing to free.
    if (ppszDataDescr != nullptr) {
      LocalFree(*ppszDataDescr);
      *ppszDataDescr = nullptr;
    }
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  pDataOut->pbData = out;
  pDataOut->cbData = static_cast<DWORD>(clear.size() - dataOffset);
  return TRUE;
}
