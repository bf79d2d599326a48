/*
 * Turns a certificate file into a list of DER byte strings. read checks the size and loads the
 * file, and parse decides by the first byte between a single DER certificate and a run of PEM
 * blocks. Nothing here decodes the certificates, so callers must expect entries that turn out not
 * to be one.
 */
#include "platform/certstore/CertificateFile.h"

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/pem.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>

#include "sim/core/MachineRoot.h"

namespace {

// Larger than any bundle of CA certificates a host carries; a bigger file is not read.
constexpr std::size_t kLargestStoreFile = 64u << 20;

bool IsCertificateBlock(const char* name) {
  return std::strcmp(name, "CERTIFICATE") == 0 || std::strcmp(name, "TRUSTED CERTIFICATE") == 0 ||
         std::strcmp(name, "X509 CERTIFICATE") == 0;
}

struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};

}  // namespace

bool CertificateFile::isCertificateFile(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".cer" || ext == ".crt" || ext == ".der" || ext == ".pem";
}

std::vector<CertificateFile::Der> CertificateFile::read(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // Checked before loading, so an oversized file never fills memory; the limit of 67,108,864 bytes
  // also fits the int that parse hands to OpenSSL.
  if (ec || size > kLargestStoreFile) return {};
  const std::optional<std::string> bytes = sim::ReadWholeFile(file);
  if (!bytes) return {};
  return parse(*bytes);
}

std::vector<CertificateFile::Der> CertificateFile::parse(std::string_view bytes) {
  std::vector<Der> out;
  if (bytes.empty()) return out;
  // DER starts with the SEQUENCE tag; PEM is text.
  if (static_cast<unsigned char>(bytes.front()) == 0x30) {
    out.emplace_back(bytes.begin(), bytes.end());
    return out;
  }
  std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
  if (!bio) return out;
  for (;;) {
    char* name = nullptr;
    char* header = nullptr;
    unsigned char* data = nullptr;
    long length = 0;
    // Stops at the end of the text or at the first block that cannot be read; certificates found
    // before it are kept.
    if (PEM_read_bio(bio.get(), &name, &header, &data, &length) != 1) break;
    if (IsCertificateBlock(name) && length > 0) out.emplace_back(data, data + length);
    // PEM_read_bio allocates all three for each block, so skipped blocks need freeing too.
    OPENSSL_free(name);
    OPENSSL_free(header);
    OPENSSL_free(data);
  }
  return out;
}
