// The certificates a user's stores start with: a machine root authority and the host's CA
// certificates in "ROOT", a client certificate for the user in "MY". Done once per user; a
// marker file in the user's store folder records it.
#pragma once

#include <filesystem>
#include <string>

class CertSeeder {
 public:
  static void ensureSeeded(const std::filesystem::path& userFolder, const std::string& userName,
                           const std::string& computerName);
  static void setHostBundle(const std::string& hostPath);
};
