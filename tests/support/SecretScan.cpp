/*
 * Searches files as raw bytes for several encodings of each secret. FormsOf builds the encodings
 * from Hex and Utf16Le, and FindSecrets reads a file whole and tries them in that order.
 */
#include "tests/support/SecretScan.h"

#include <fstream>
#include <iterator>

namespace testsupport {

namespace {

std::string Hex(const std::string& bytes, const char* digits) {
  std::string out;
  // Unsigned, because a byte above 0x7F could otherwise give a negative index. Byte 0xAB splits
  // into 10 and 11, giving "ab".
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 0x0F];
  }
  return out;
}

// Widens each byte with a zero high byte, which is true UTF-16LE for ASCII text such as the hex
// forms.
std::string Utf16Le(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    out += '\0';
  }
  return out;
}

}  // namespace

std::vector<SecretForm> FormsOf(const std::string& secret) {
  const std::string lower = Hex(secret, "0123456789abcdef");
  const std::string upper = Hex(secret, "0123456789ABCDEF");
  return {{"ascii", secret},          {"hex", lower},
          {"HEX", upper},             {"utf16le", Utf16Le(secret)},
          {"hex utf16le", Utf16Le(lower)}, {"HEX utf16le", Utf16Le(upper)}};
}

std::vector<SecretFound> FindSecrets(const std::filesystem::path& folder, const std::vector<Secret>& secrets,
                                     const std::function<bool(const std::filesystem::path&)>& skip) {
  std::vector<SecretFound> found;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::filesystem::path relative = std::filesystem::relative(it->path(), folder, ec);
    if (skip && skip(relative)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const Secret& secret : secrets) {
      for (const SecretForm& form : FormsOf(secret.bytes)) {
        // Secrets must not be empty, since an empty string is found in every file.
        if (content.find(form.bytes) != std::string::npos) {
          found.push_back({relative.string(), secret.what, form.form});
          // One report per secret and file, under the first form that matches: a digits-only hex
          // text counts as "hex", not "HEX".
          break;
        }
      }
    }
  }
  return found;
}

}  // namespace testsupport
