// Looks through every file under a folder for secrets standing in clear: each secret as its
// bytes, as hex text (either case) and as UTF-16LE of both, so a key kept in any of the forms
// the program, the platform or the simulated machine might write it in is found.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct Secret {
  std::string what;   // says what it is in a failure ("home passphrase")
  std::string bytes;  // the secret itself (a WEP key or a PSK as its raw bytes)
};

struct SecretForm {
  std::string form;  // "ascii", "hex", "HEX", "utf16le", "hex utf16le", "HEX utf16le"
  std::string bytes;
};
std::vector<SecretForm> FormsOf(const std::string& secret);

struct SecretFound {
  std::string file;  // relative to the folder
  std::string what;
  std::string form;
};
// skip: files not to look at (relative path), e.g. pictures.
std::vector<SecretFound> FindSecrets(const std::filesystem::path& folder, const std::vector<Secret>& secrets,
                                     const std::function<bool(const std::filesystem::path&)>& skip = {});

}  // namespace testsupport
