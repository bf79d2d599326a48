/*
 * Decides whether an authentication server passes a profile's checks. The profile's EAP method
 * picks the validation settings, the certificate stores on disk give the machine's roots, and then
 * the root and the server's name are tested in that order. Roots are compared as lower-case SHA-1
 * hex and names without regard to case.
 */
#include "sim/wlan/ServerValidation.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

#include "sim/core/MachineRoot.h"

namespace sim {

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string sha1Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha1(), nullptr) != 1) return {};
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += kDigits[digest[i] >> 4];
    out += kDigits[digest[i] & 15];
  }
  return out;
}

// Returns a reference, so the case without settings needs a static empty optional that outlives
// the call.
const std::optional<EapServerValidation>& validationOf(const EapConfig& eap) {
  static const std::optional<EapServerValidation> kNone;
  if (eap.methodType == 25) return eap.peapServerValidation;
  if (eap.methodType == 13 && eap.tls) return eap.tls->serverValidation;
  return kNone;
}

}  // namespace

std::vector<std::string> ServerValidation::machineRootHashes() {
  std::vector<std::string> hashes;
  std::error_code ec;
  const std::filesystem::path stores = MachineRoot::path() / "certstores";
  // The error_code overloads keep an absent directory from throwing: the loop ends at once, the
  // list stays empty, and accepts then refuses the server.
  for (std::filesystem::directory_iterator it(stores, ec), end; !ec && it != end; it.increment(ec)) {
    std::ifstream file(it->path() / "ROOT" / "machine-root.cer", std::ios::binary);
    if (!file) continue;
    const std::string der{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!der.empty()) hashes.push_back(sha1Hex(der));
  }
  return hashes;
}

bool ServerValidation::nameMatches(const std::string& names, const std::string& serverName) {
  const std::string server = lower(serverName);
  std::size_t start = 0;
  while (start <= names.size()) {
    // After the last name end is the string's length, so start moves past it and the loop stops.
    const std::size_t end = std::min(names.find(';', start), names.size());
    const std::string name = lower(trimmed(names.substr(start, end - start)));
    // A domain matches only at a label boundary: example.org fits radius.example.org, but
    // ample.org does not, because the character before it is an x and not a dot. Empty parts, as
    // in "a;;b", match nothing.
    if (!name.empty() &&
        (server == name || (server.size() > name.size() && server.compare(server.size() - name.size(), name.size(), name) == 0 &&
                            server[server.size() - name.size() - 1] == '.'))) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

bool ServerValidation::accepts(const ApSecurity& server, const EapServerValidation& validation,
                               const std::vector<std::string>& machineRoots) {
  if (!server.serverIssuedByMachineRoot || machineRoots.empty()) return false;
  // An empty TrustedRootCA names no root: "any trusted authority" of the machine.
  bool namesARoot = false;
  bool trusted = false;
  for (const std::string& hash : validation.trustedRootCAs) {
    if (hash.empty()) continue;
    namesARoot = true;
    trusted = trusted || std::find(machineRoots.begin(), machineRoots.end(), lower(hash)) != machineRoots.end();
  }
  // Named roots narrow the choice: at least one of them must be a machine root. A list of empty
  // entries leaves namesARoot false and passes.
  if (namesARoot && !trusted) return false;
  return trimmed(validation.serverNames).empty() || server.serverName.empty() ||
         nameMatches(validation.serverNames, server.serverName);
}

bool ServerValidation::accepts(const ApSecurity& server, const EapConfig& eap) {
  const std::optional<EapServerValidation>& validation = validationOf(eap);
  // The stores are read from disk only when the profile has validation settings.
  return !validation || accepts(server, *validation, machineRootHashes());
}

}  // namespace sim
