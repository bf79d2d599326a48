/*
 * Turns a stored certificate's DER bytes into the CERT_CONTEXT that callers hold, and keeps a
 * registry from each such pointer to the object owning it. Creation decodes first and registers
 * last, so a failed decode leaves no entry. Lookup, duplicate and release search the registry by
 * address without dereferencing the pointer, all under one lock that also guards the reference
 * counts. The structures handed out point into buffers of the same object and live as long as it
 * does.
 */
#include "platform/certstore/CertContextObject.h"

#include <openssl/asn1.h>
#include <openssl/bn.h>
#include <openssl/objects.h>

#include <algorithm>
#include <ctime>
#include <mutex>
#include <unordered_map>

#include "platform/kernel/Time.h"

namespace {

std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}

// Callers must hold RegistryLock() for as long as they use the map or an iterator into it.
std::unordered_map<PCCERT_CONTEXT, std::shared_ptr<CertContextObject>>& Registry() {
  static std::unordered_map<PCCERT_CONTEXT, std::shared_ptr<CertContextObject>> live;
  return live;
}

FILETIME FileTimeOf(const ASN1_TIME* time) {
  std::tm tm{};
  if (time == nullptr || ASN1_TIME_to_tm(time, &tm) != 1) return FILETIME{0, 0};
  const long long seconds = ::timegm(&tm);
  // This is 1601-01-01, where FILETIME starts; earlier dates have no value and become zero. For
  // later dates before 1970 the product is negative, wraps as unsigned, and adding the epoch
  // offset brings it back into range.
  if (seconds < -11644473600LL) return FILETIME{0, 0};
  return plat::MakeFileTime(static_cast<ULONGLONG>(seconds * 10000000LL) + plat::kFileTimeUnixEpoch);
}

std::vector<BYTE> NameDer(const X509_NAME* name) {
  unsigned char* der = nullptr;
  const int length = i2d_X509_NAME(name, &der);
  std::vector<BYTE> out;
  if (length > 0) out.assign(der, der + length);
  OPENSSL_free(der);
  return out;
}

// Borrows the vector's storage: resizing or destroying the vector leaves the blob dangling.
DATA_BLOB BlobOf(std::vector<BYTE>& bytes) {
  return DATA_BLOB{static_cast<DWORD>(bytes.size()), bytes.empty() ? nullptr : bytes.data()};
}

}  // namespace

CertContextObject::~CertContextObject() { X509_free(x509_); }

bool CertContextObject::decode() {
  encoded_ = entry_->der;
  const unsigned char* cursor = encoded_.data();
  // d2i_X509 advances the pointer it is given, hence the separate cursor.
  x509_ = d2i_X509(nullptr, &cursor, static_cast<long>(encoded_.size()));
  if (x509_ == nullptr) return false;

  // The platform keeps the serial number least significant byte first.
  const ASN1_INTEGER* serial = X509_get0_serialNumber(x509_);
  if (serial != nullptr) {
    serial_.assign(ASN1_STRING_get0_data(serial), ASN1_STRING_get0_data(serial) + ASN1_STRING_length(serial));
    std::reverse(serial_.begin(), serial_.end());
  }
  issuer_ = NameDer(X509_get_issuer_name(x509_));
  subject_ = NameDer(X509_get_subject_name(x509_));
  char oid[128] = {};
  // The final 1 asks for the dotted number even where OpenSSL knows a name for the algorithm.
  OBJ_obj2txt(oid, sizeof oid, OBJ_nid2obj(X509_get_signature_nid(x509_)), 1);
  algorithm_ = oid;

  info_.dwVersion = static_cast<DWORD>(X509_get_version(x509_));
  info_.SerialNumber = BlobOf(serial_);
  info_.SignatureAlgorithm.pszObjId = algorithm_.data();
  info_.SignatureAlgorithm.Parameters = DATA_BLOB{0, nullptr};
  info_.Issuer = BlobOf(issuer_);
  info_.NotBefore = FileTimeOf(X509_get0_notBefore(x509_));
  info_.NotAfter = FileTimeOf(X509_get0_notAfter(x509_));
  info_.Subject = BlobOf(subject_);

  context_.dwCertEncodingType = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;
  context_.pbCertEncoded = encoded_.data();
  context_.cbCertEncoded = static_cast<DWORD>(encoded_.size());
  context_.pCertInfo = &info_;
  return true;
}

PCCERT_CONTEXT CertContextObject::create(const std::shared_ptr<StoreContents>& contents,
                                         std::size_t index, HCERTSTORE store) {
  std::shared_ptr<CertContextObject> object(new CertContextObject());
  object->contents_ = contents;
  object->entry_ = contents->at(index);
  object->index_ = index;
  if (!object->entry_ || !object->decode()) return nullptr;
  object->context_.hCertStore = store;
  PCCERT_CONTEXT handle = &object->context_;
  std::lock_guard<std::mutex> hold(RegistryLock());
  // The registry's shared_ptr stands for all counted references together; the count itself is in
  // references_.
  Registry()[handle] = std::move(object);
  return handle;
}

// The returned shared_ptr keeps the object alive even if another thread releases the last
// reference meanwhile.
std::shared_ptr<CertContextObject> CertContextObject::lookup(PCCERT_CONTEXT context) {
  std::lock_guard<std::mutex> hold(RegistryLock());
  auto it = Registry().find(context);
  return it == Registry().end() ? nullptr : it->second;
}

PCCERT_CONTEXT CertContextObject::duplicate(PCCERT_CONTEXT context) {
  std::lock_guard<std::mutex> hold(RegistryLock());
  auto it = Registry().find(context);
  if (it == Registry().end()) return nullptr;
  ++it->second->references_;
  return context;
}

bool CertContextObject::release(PCCERT_CONTEXT context) {
  // Declared before the guard so that it is destroyed after it, which puts X509_free outside the
  // lock.
  std::shared_ptr<CertContextObject> last;
  std::lock_guard<std::mutex> hold(RegistryLock());
  auto it = Registry().find(context);
  if (it == Registry().end()) return false;
  if (--it->second->references_ == 0) {
    last = std::move(it->second);  // destroyed once the lock is released
    Registry().erase(it);
  }
  return true;
}
