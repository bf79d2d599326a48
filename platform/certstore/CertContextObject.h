// One certificate context handed out by a store: the platform's CERT_CONTEXT and CERT_INFO
// over a decoded certificate, counted by CertDuplicateCertificateContext and
// CertFreeCertificateContext. Every live context is registered, so a pointer that is no
// context of ours is refused instead of being followed.
#pragma once

#include <openssl/x509.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/certstore/CertStore.h"
#include "platform/certstore/StoreContents.h"

class CertContextObject {
 public:
  // A new context (count 1) for entry index of contents, or NULL when it does not decode.
  static PCCERT_CONTEXT create(const std::shared_ptr<StoreContents>& contents, std::size_t index,
                               HCERTSTORE store);
  // The object of a live context, or null; the caller holds a reference while it uses it.
  static std::shared_ptr<CertContextObject> lookup(PCCERT_CONTEXT context);
  static PCCERT_CONTEXT duplicate(PCCERT_CONTEXT context);
  static bool release(PCCERT_CONTEXT context);

  X509* x509() const { return x509_; }
  const StoreContents::Entry& entry() const { return *entry_; }
  const std::shared_ptr<StoreContents>& contents() const { return contents_; }
  std::size_t index() const { return index_; }

  ~CertContextObject();
  CertContextObject(const CertContextObject&) = delete;
  CertContextObject& operator=(const CertContextObject&) = delete;

 private:
  CertContextObject() = default;
  bool decode();

  CERT_CONTEXT context_{};
  CERT_INFO info_{};
  std::vector<BYTE> encoded_;
  std::vector<BYTE> serial_;
  std::vector<BYTE> issuer_;
  std::vector<BYTE> subject_;
  std::string algorithm_;
  X509* x509_ = nullptr;
  std::shared_ptr<StoreContents> contents_;
  std::shared_ptr<const StoreContents::Entry> entry_;
  std::size_t index_ = 0;
  long references_ = 1;  // guarded by the registry's lock
};
