/*
 * Encrypts and decrypts secrets with AES-256-GCM under one key file in the machine's wlansvc
 * folder, either as bare strings or in place inside a profile's sharedKey element. The XML path
 * parses the document, swaps the key material, flips the protected flag and writes the document
 * out again. Every route gets the key from the same function, under one lock, and that function
 * creates the key file on first use. Buffers that held the key or clear text are wiped at many
 * steps, so keep those steps when changing an exit path.
 */
#include "sim/wlanprofiles/KeyAtRest.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "sim/core/ErrorLine.h"
#include "sim/core/MachineRoot.h"
#include "sim/wlanprofiles/LibXml.h"

namespace sim::keyatrest {
namespace {

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
// First byte of every sealed blob. Open refuses other values, so a change here makes existing
// blobs unreadable unless Open learns both.
constexpr unsigned char kVersion = 1;
using Key = std::array<unsigned char, kKeySize>;

std::mutex g_keyLock;
// Guarded by g_keyLock: Report is called from ServiceKey while that lock is held, and must not
// take it again.
std::set<std::string> g_reported;

// Once per problem and process: a store read again and again says it once.
void Report(const std::string& line) {
  if (g_reported.insert(line).second) WriteErrorLine(line);
}

// The service's key, made on first use with mode 0600 and never replaced: a key file that
// is there but is no key leaves every protected key unreadable rather than quietly new.
// Beside it, the record that it was made ("keyatrest.key.issued"): a key that is gone while
// the record is there took every sealed profile along, and a new one would let the service
// take them for absent and write them again beside the old; none is made then.
std::optional<Key> ServiceKey() {
  // Held through both reading and creating, so two threads cannot each make a key on first use.
  std::lock_guard lock(g_keyLock);
  const std::filesystem::path file = MachineRoot::folder("wlansvc") / "keyatrest.key";
  std::filesystem::path record = file;
  record += ".issued";
  std::error_code ec;
  if (auto bytes = ReadWholeFile(file)) {
    if (bytes->size() != kKeySize) {
      OPENSSL_cleanse(bytes->data(), bytes->size());
      Report("skylet: wlan service key " + file.string() +
             " is damaged (wrong size); it is left as it is, and the profiles it protects are "
             "kept unchanged");
      return std::nullopt;
    }
    Key key;
    std::memcpy(key.data(), bytes->data(), kKeySize);
    OPENSSL_cleanse(bytes->data(), bytes->size());
    // A key made before records were kept gets its record now.
    if (!std::filesystem::exists(record, ec)) WriteFileAtomic(record, "", 0600);
    return key;
  }
  if (std::filesystem::exists(record, ec)) {
    Report("skylet: wlan service key " + file.string() +
           " is missing, and profiles protected with it may exist; no new key is made and the "
           "profile store is kept as it is. Restore the key, or remove " + record.string() +
           " to start over with a new one");
    return std::nullopt;
  }
  Key key;
  if (RAND_bytes(key.data(), static_cast<int>(kKeySize)) != 1) return std::nullopt;
  // O_EXCL makes this fail if the file exists after all, for example when another process has just
  // made it, so an existing key is not overwritten.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::nullopt;
  // The key has to be on disk before anything is sealed with it, so a short write or a failed
  // fsync counts as no key.
  const bool written = ::write(fd, key.data(), kKeySize) == static_cast<ssize_t>(kKeySize) &&
                       ::fsync(fd) == 0;
  ::close(fd);
  // A partial file left behind would be taken for a key of the wrong size on the next call.
  if (!written) {
    ::unlink(file.c_str());
    return std::nullopt;
  }
  // Written after the key on purpose. A stop between the two steps leaves a key without a record,
  // which the next call completes; the other order would leave a record without a key, and no key
  // would be made.
  WriteFileAtomic(record, "", 0600);
  return key;
}

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// High half of the byte first: 0xAB gives index 10 and then 11, so "AB".
std::string Hex(const std::vector<unsigned char>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0F]);
  }
  return out;
}

// Reverses Hex and also takes lower case: "4f" is 4 * 16 + 15 = 79. Odd lengths and other
// characters are refused, while empty text gives an empty vector.
std::optional<std::vector<unsigned char>> Unhex(std::string_view text) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<unsigned char> out;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = digit(text[i]);
    const int lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<unsigned char>(hi * 16 + lo));
  }
  return out;
}

// Version byte, nonce, cipher text, tag.
std::optional<std::string> Seal(const std::string& clear) {
  std::optional<Key> key = ServiceKey();
  if (!key) return std::nullopt;
  // For 8 bytes of clear text this is 1 + 12 + 8 + 16 = 37 bytes, with the nonce at 1, the cipher
  // text at 13 and the tag at 21, and 74 digits once in hex.
  std::vector<unsigned char> blob(1 + kNonceSize + clear.size() + kTagSize);
  blob[0] = kVersion;
  unsigned char* nonce = blob.data() + 1;
  unsigned char* cipher = nonce + kNonceSize;
  unsigned char* tag = cipher + clear.size();
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  int n = 0;
  // The order matters. Each call draws a fresh nonce, because GCM breaks down if one is used twice
  // with the same key. The update without an output buffer feeds the version byte in as
  // authenticated data, ahead of the text, and the tag can be fetched only after the final step.
  const bool ok =
      ctx && RAND_bytes(nonce, static_cast<int>(kNonceSize)) == 1 &&
      EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) == 1 &&
      EVP_EncryptUpdate(ctx.get(), nullptr, &n, blob.data(), 1) == 1 &&
      EVP_EncryptUpdate(ctx.get(), cipher, &n,
                        reinterpret_cast<const unsigned char*>(clear.data()),
                        static_cast<int>(clear.size())) == 1 &&
      EVP_EncryptFinal_ex(ctx.get(), cipher + n, &n) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
  OPENSSL_cleanse(key->data(), key->size());
  if (!ok) return std::nullopt;
  return Hex(blob);
}

std::optional<std::string> Open(std::string_view text) {
  const auto blob = Unhex(text);
  // The shortest blob is 29 bytes, which holds empty clear text. Testing the size first keeps the
  // read of byte 0 in range and the subtraction for length from wrapping.
  if (!blob || blob->size() < 1 + kNonceSize + kTagSize || (*blob)[0] != kVersion)
    return std::nullopt;
  std::optional<Key> key = ServiceKey();
  if (!key) return std::nullopt;
  const unsigned char* nonce = blob->data() + 1;
  const unsigned char* cipher = nonce + kNonceSize;
  const std::size_t length = blob->size() - 1 - kNonceSize - kTagSize;
  std::string clear(length, '\0');
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  int n = 0;
  // Mirrors Seal: the version byte must be fed in the same way or the tag will not match. The
  // expected tag is set before the final step, which does the comparison.
  const bool ok =
      ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), nonce) == 1 &&
      EVP_DecryptUpdate(ctx.get(), nullptr, &n, blob->data(), 1) == 1 &&
      EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(clear.data()), &n, cipher,
                        static_cast<int>(length)) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize,
                          const_cast<unsigned char*>(cipher + length)) == 1 &&
      EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(clear.data()) + n, &n) == 1;
  OPENSSL_cleanse(key->data(), key->size());
  if (!ok) {
    // GCM hands out decrypted bytes before the tag is checked, so after a failure the buffer may
    // hold text that was never authenticated.
    OPENSSL_cleanse(clear.data(), clear.size());
    return std::nullopt;
  }
  return clear;
}

struct DocFree {
  void operator()(xmlDoc* d) const { xml::Lib().freeDoc(d); }
};

// Returns the first child element of that name, whatever its namespace. A null parent gives null,
// so calls can be chained without a test at each level.
xmlNode* Child(xmlNode* parent, const char* name) {
  for (xmlNode* c = parent ? parent->children : nullptr; c; c = c->next) {
    if (c->type == XML_ELEMENT_NODE && xml::Lib().strEqual(c->name, BAD_CAST name)) return c;
  }
  return nullptr;
}

// libxml2 returns a copy that the caller must free; it is wiped first because it may be a key.
std::string Text(xmlNode* node) {
  xmlChar* t = xml::Lib().nodeGetContent(node);
  std::string out = t ? reinterpret_cast<const char*>(t) : "";
  if (t) {
    OPENSSL_cleanse(t, std::strlen(reinterpret_cast<const char*>(t)));
    xml::Lib().free(t);
  }
  return out;
}

// Rewrites the shared key of the document: wantProtected false turns a clear key into its
// protected form, true the reverse. Unchanged text when there is nothing to rewrite.
std::optional<std::string> Rewrite(std::string_view utf8, bool toProtected) {
  // The parser takes its length as an int, so longer text is passed back unchanged, as empty text
  // is.
  if (utf8.empty() || utf8.size() > static_cast<std::size_t>(INT_MAX)) return std::string(utf8);
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
  std::unique_ptr<xmlDoc, DocFree> doc(
      xml::Lib().readMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8", options));
  if (!doc) return std::string(utf8);
  xmlNode* sharedKey =
      Child(Child(Child(xml::Lib().docGetRootElement(doc.get()), "MSM"), "security"), "sharedKey");
  xmlNode* isProtected = Child(sharedKey, "protected");
  xmlNode* material = Child(sharedKey, "keyMaterial");
  if (!isProtected || !material) return std::string(utf8);
  // Text already in the wanted state is returned as it came, so protecting a profile twice does
  // not seal it twice.
  const bool nowProtected = Text(isProtected) == "true";
  if (nowProtected == toProtected) return std::string(utf8);
  std::string clear = Text(material);
  std::optional<std::string> replaced = toProtected ? Seal(clear) : Open(clear);
  // Wiped before the result is looked at, so failure is covered too.
  OPENSSL_cleanse(clear.data(), clear.size());
  // Empty means the rewrite was needed but failed, unlike the unchanged text returned above.
  if (!replaced) return std::nullopt;
  // Cleared first and then added, because xmlNodeSetContent expects escaped text while
  // xmlNodeAddContent takes it raw: a revealed key such as "a&b" must go in by the second.
  xml::Lib().nodeSetContent(material, nullptr);
  xml::Lib().nodeAddContent(material, BAD_CAST replaced->c_str());
  OPENSSL_cleanse(replaced->data(), replaced->size());
  xml::Lib().nodeSetContent(isProtected, BAD_CAST(toProtected ? "true" : "false"));
  xmlChar* out = nullptr;
  int size = 0;
  xml::Lib().docDumpMemoryEnc(doc.get(), &out, &size, "UTF-8");
  if (!out) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(out), static_cast<std::size_t>(size));
  // After a reveal this buffer contains the clear key, so it is wiped before being freed.
  OPENSSL_cleanse(out, static_cast<std::size_t>(size));
  xml::Lib().free(out);
  return text;
}

}  // namespace

std::optional<std::string> protect(std::string_view utf8Xml) { return Rewrite(utf8Xml, true); }
std::optional<std::string> reveal(std::string_view utf8Xml) { return Rewrite(utf8Xml, false); }
std::optional<std::string> seal(std::string_view clear) { return Seal(std::string(clear)); }
std::optional<std::string> open(std::string_view sealedHex) { return Open(sealedHex); }
// Can create the key file, as any first use does. False means that sealing and opening would fail
// for lack of a key.
bool keyAvailable() {
  std::optional<Key> key = ServiceKey();
  if (!key) return false;
  OPENSSL_cleanse(key->data(), key->size());
  return true;
}

}  // namespace sim::keyatrest
