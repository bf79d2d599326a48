// The certificates a store file holds: one DER certificate, or any number of PEM blocks
// ("CERTIFICATE", "TRUSTED CERTIFICATE", "X509 CERTIFICATE"; other blocks such as keys are
// passed over). Only the encoding is read here; a certificate is decoded when it is used.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

class CertificateFile {
 public:
  using Der = std::vector<BYTE>;

  static bool isCertificateFile(const std::filesystem::path& file);
  static std::vector<Der> read(const std::filesystem::path& file);
  static std::vector<Der> parse(std::string_view bytes);
  // The store's file names for a certificate added to it.
  static std::string fileNameFor(const std::string& sha1Hex) { return sha1Hex + ".cer"; }
};
