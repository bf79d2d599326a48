// Certificates made on the spot for the tests: real keys, real signatures.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/WinTypes.h"

struct TestCertificate {
  std::vector<BYTE> der;
  std::shared_ptr<EVP_PKEY> key;
  std::shared_ptr<X509> x509;

  std::string pem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, x509.get());
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<std::size_t>(n));
    BIO_free(bio);
    return text;
  }
  std::vector<BYTE> sha1() const {
    std::vector<BYTE> out(20);
    unsigned int n = 0;
    EVP_Digest(der.data(), der.size(), out.data(), &n, EVP_sha1(), nullptr);
    return out;
  }
};

struct CertificateRecipe {
  // Attributes of the subject name, in order: {"CN", "name"}, {"OU", ...}, {"O", ...},
  // {"emailAddress", ...}, {"C", "US"}.
  std::vector<std::pair<std::string, std::string>> subject;
  std::string altEmail;  // an e-mail address in the subject's alternative name
  std::time_t notAfter = 1924905600;  // 31 December 2030 00:00:00 UTC
  const TestCertificate* issuer = nullptr;  // self-signed when null
};

inline TestCertificate MakeCertificate(const CertificateRecipe& recipe) {
  TestCertificate cert;
  cert.key.reset(EVP_EC_gen("P-256"), EVP_PKEY_free);
  cert.x509.reset(X509_new(), X509_free);
  X509* x = cert.x509.get();
  X509_set_version(x, 2);
  static long serial = 1000;
  ASN1_INTEGER_set(X509_get_serialNumber(x), ++serial);
  std::time_t start = 1262304000;  // 2010-01-01
  X509_time_adj_ex(X509_getm_notBefore(x), 0, 0, &start);
  std::time_t end = recipe.notAfter;
  X509_time_adj_ex(X509_getm_notAfter(x), 0, 0, &end);
  X509_NAME* name = X509_get_subject_name(x);
  for (const auto& [field, value] : recipe.subject) {
    X509_NAME_add_entry_by_txt(name, field.c_str(), MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(value.c_str()), -1, -1, 0);
  }
  X509* issuerCert = recipe.issuer != nullptr ? recipe.issuer->x509.get() : x;
  EVP_PKEY* issuerKey = recipe.issuer != nullptr ? recipe.issuer->key.get() : cert.key.get();
  X509_set_issuer_name(x, X509_get_subject_name(issuerCert));
  X509_set_pubkey(x, cert.key.get());
  if (!recipe.altEmail.empty()) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuerCert, x, nullptr, nullptr, 0);
    const std::string value = "email:" + recipe.altEmail;
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, value.c_str());
    X509_add_ext(x, ext, -1);
    X509_EXTENSION_free(ext);
  }
  X509_sign(x, issuerKey, EVP_sha256());
  unsigned char* der = nullptr;
  const int n = i2d_X509(x, &der);
  cert.der.assign(der, der + n);
  OPENSSL_free(der);
  return cert;
}
