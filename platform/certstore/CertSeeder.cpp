/*
 * Generates the certificates a user starts with and writes them below the user's folder.
 * ensureSeeded makes two P-256 keys, has Issue build the self-signed authority and then the client
 * certificate that needs it as issuer, and writes the files, the marker last. The client's key is
 * sealed before it reaches the disk; the authority's key is not written and is gone when the call
 * returns. One mutex covers the whole run and also guards the bundle path that setHostBundle
 * changes. The caller gets no error: a failed run leaves no marker.
 */
#include "platform/certstore/CertSeeder.h"

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <mutex>

#include "platform/certstore/CertificateFile.h"
#include "platform/crypt/DataProtection.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/Time.h"
#include "sim/core/MachineRoot.h"

namespace {

constexpr const char* kMarker = "seeded";
constexpr long kYearSeconds = 365L * 24 * 3600;
// Counted in 365-day years without leap days: 10 * 31,536,000 = 315,360,000 seconds, which still
// fits a 32-bit long.
constexpr long kAuthorityLifetime = 10 * kYearSeconds;

std::mutex& SeedLock() {
  static std::mutex lock;
  return lock;
}

std::string& HostBundle() {
  static std::string path = "/etc/ssl/certs/ca-certificates.crt";
  return path;
}

struct KeyFree { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };
struct CertFree { void operator()(X509* x) const { X509_free(x); } };
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

Key NewKey() { return Key(EVP_EC_gen("P-256")); }

// Seconds since 1970 of the machine clock, so certificates are valid in the machine's time.
long long ClockSeconds() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  // FILETIME counts 100-nanosecond steps, so 10,000,000 of them make a second; the fraction is
  // dropped.
  return static_cast<long long>((plat::FileTimeValue(now) - plat::kFileTimeUnixEpoch) / 10000000ull);
}

// The context names issuer and subject because a value such as "hash" is worked out from the
// subject's public key, so that key must be set first. X509_add_ext stores a copy, hence the free
// on both outcomes.
bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (ext == nullptr) return false;
  const bool added = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return added;
}

bool SetName(X509_NAME* name, const std::string& commonName, const std::string& organization) {
  auto add = [name](const char* field, const std::string& value) {
    // An empty value counts as done and adds no attribute, which is how the client certificate
    // gets a name with only a CN.
    return value.empty() ||
           X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8,
                                      reinterpret_cast<const unsigned char*>(value.c_str()), -1, -1,
                                      0) == 1;
  };
  return add("O", organization) && add("CN", commonName);
}

bool RandomSerial(X509* cert) {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return false;
  bytes[0] &= 0x7F;  // a positive number
  BIGNUM* bn = BN_bin2bn(bytes, sizeof bytes, nullptr);
  const bool set = bn != nullptr && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert)) != nullptr;
  BN_free(bn);
  return set;
}

// A null issuerCert makes a self-signed certificate; issuerKey must then be the subject's own key.
// Later steps are skipped once one fails, and the result is then null.
Cert Issue(EVP_PKEY* subjectKey, const std::string& commonName, const std::string& organization,
           X509* issuerCert, EVP_PKEY* issuerKey, long lifetime, bool authority) {
  Cert cert(X509_new());
  if (!cert) return nullptr;
  time_t now = static_cast<time_t>(ClockSeconds());
  // Version 2 is the encoding of X.509 v3, which extensions require. Both dates are offsets from
  // the same now, so they lie exactly lifetime seconds apart.
  bool ok = X509_set_version(cert.get(), 2) == 1 && RandomSerial(cert.get()) &&
            X509_time_adj_ex(X509_getm_notBefore(cert.get()), 0, 0, &now) != nullptr &&
            X509_time_adj_ex(X509_getm_notAfter(cert.get()), 0, lifetime, &now) != nullptr &&
            SetName(X509_get_subject_name(cert.get()), commonName, organization) &&
            X509_set_pubkey(cert.get(), subjectKey) == 1;
  X509* issuer = issuerCert != nullptr ? issuerCert : cert.get();
  // Comes after SetName, because a self-signed certificate copies its own subject here.
  ok = ok && X509_set_issuer_name(cert.get(), X509_get_subject_name(issuer)) == 1;
  if (authority) {
    ok = ok && AddExtension(cert.get(), issuer, NID_basic_constraints, "critical,CA:TRUE") &&
         AddExtension(cert.get(), issuer, NID_key_usage, "critical,keyCertSign,cRLSign") &&
         AddExtension(cert.get(), issuer, NID_subject_key_identifier, "hash");
  } else {
    ok = ok && AddExtension(cert.get(), issuer, NID_basic_constraints, "CA:FALSE") &&
         AddExtension(cert.get(), issuer, NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
         AddExtension(cert.get(), issuer, NID_ext_key_usage, "clientAuth");
  }
  // Signing is last since the signature covers the fields set above; X509_sign returns the
  // signature's size, or 0 on failure.
  ok = ok && X509_sign(cert.get(), issuerKey, EVP_sha256()) > 0;
  return ok ? std::move(cert) : nullptr;
}

std::string Der(X509* cert) {
  unsigned char* der = nullptr;
  const int length = i2d_X509(cert, &der);
  std::string out;
  if (length > 0) out.assign(reinterpret_cast<const char*>(der), static_cast<std::size_t>(length));
  OPENSSL_free(der);
  return out;
}

// The client's private key, kept only under the user's data protection.
bool SaveProtectedKey(EVP_PKEY* key, const std::filesystem::path& file) {
  unsigned char* der = nullptr;
  const int length = i2d_PrivateKey(key, &der);
  if (length <= 0) return false;
  DATA_BLOB in{static_cast<DWORD>(length), der};
  DATA_BLOB out{0, nullptr};
  const BOOL sealed = CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr,
                                       CRYPTPROTECT_UI_FORBIDDEN, &out);
  // Wipes the plain key before the result is looked at, so it is cleared on failure too.
  OPENSSL_clear_free(der, static_cast<std::size_t>(length));
  if (!sealed) return false;
  const bool saved = sim::WriteFileAtomic(
      file, std::string_view(reinterpret_cast<const char*>(out.pbData), out.cbData), 0600);
  LocalFree(out.pbData);
  return saved;
}

}  // namespace

void CertSeeder::setHostBundle(const std::string& hostPath) {
  std::lock_guard<std::mutex> hold(SeedLock());
  HostBundle() = hostPath;
}

void CertSeeder::ensureSeeded(const std::filesystem::path& userFolder, const std::string& userName,
                              const std::string& computerName) {
  std::lock_guard<std::mutex> hold(SeedLock());
  std::error_code ec;
  if (std::filesystem::exists(userFolder / kMarker, ec)) return;
  sim::MakePrivateFolders(userFolder / "ROOT", ec);
  sim::MakePrivateFolders(userFolder / "MY", ec);

  Key authorityKey = NewKey();
  Key clientKey = NewKey();
  if (!authorityKey || !clientKey) return;
  Cert authority = Issue(authorityKey.get(), computerName + " Root Authority", "Local machine",
                         nullptr, authorityKey.get(), kAuthorityLifetime, true);
  if (!authority) return;
  Cert client = Issue(clientKey.get(), userName, "", authority.get(), authorityKey.get(),
                      kYearSeconds, false);
  if (!client) return;

  bool ok = sim::WriteFileAtomic(userFolder / "ROOT" / "machine-root.cer", Der(authority.get()));
  // The host's CA certificates are copied as they are; the store reads each one when it is
  // enumerated.
  if (!HostBundle().empty()) {
    // A bundle that cannot be read is no failure: ROOT then holds just the machine authority and
    // the marker is still written, so a bundle appearing later is not picked up.
    if (const auto bundle = sim::ReadWholeFile(HostBundle())) {
      ok = ok && sim::WriteFileAtomic(userFolder / "ROOT" / "host-ca-certificates.pem", *bundle);
    }
  }
  // The .protected ending keeps the key out of the files isCertificateFile accepts.
  ok = ok && sim::WriteFileAtomic(userFolder / "MY" / "client.cer", Der(client.get())) &&
       SaveProtectedKey(clientKey.get(), userFolder / "MY" / "client.key.protected");
  // Without the marker the next open tries again; what was written is replaced.
  if (ok) sim::WriteFileAtomic(userFolder / kMarker, "");
}
