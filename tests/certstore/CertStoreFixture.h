// A machine of its own whose stores are seeded from a small bundle of test authorities.
#pragma once

#include <gtest/gtest.h>
#include <openssl/pem.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/certstore/CertStore.h"
#include "platform/kernel/Time.h"
#include "sim/core/Clock.h"
#include "tests/certstore/TestCertificates.h"
#include "tests/files/TempMachineRoot.h"

class CertStoreFixture : public ::testing::Test {
 protected:
  // 2027-01-15 12:00:00 UTC on the machine clock.
  static constexpr sim::Millis kNow = 1800013600000LL;

  void SetUp() override {
    sim::Clock::get().setVirtual(kNow);
    bundleA = MakeCertificate({{{"CN", "Test Bundle Authority A"}}});
    bundleB = MakeCertificate({{{"O", "Test Bundle Org B"}}});
    bundle = machine.root() / "host-bundle.pem";
    std::ofstream(bundle, std::ios::binary) << bundleA.pem() << "# a comment line\n" << bundleB.pem();
    plat::SetHostCaBundle(bundle.string());
  }
  void TearDown() override {
    plat::SetHostCaBundle("/etc/ssl/certs/ca-certificates.crt");
    sim::Clock::get().setReal();
  }

  // Every certificate of a store, in enumeration order, as its DER bytes.
  static std::vector<std::vector<BYTE>> Enumerate(const char* name) {
    std::vector<std::vector<BYTE>> out;
    HCERTSTORE store = CertOpenSystemStoreA(0, name);
    EXPECT_NE(store, nullptr);
    PCCERT_CONTEXT context = nullptr;
    while ((context = CertEnumCertificatesInStore(store, context)) != nullptr) {
      out.emplace_back(context->pbCertEncoded, context->pbCertEncoded + context->cbCertEncoded);
    }
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(CRYPT_E_NOT_FOUND));
    CertCloseStore(store, 0);
    return out;
  }

  // Adds a certificate to a store of the current user; the context is the caller's to free.
  static PCCERT_CONTEXT Add(const char* storeName, const TestCertificate& cert) {
    HCERTSTORE store = CertOpenSystemStoreA(0, storeName);
    PCCERT_CONTEXT context = nullptr;
    EXPECT_TRUE(CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, cert.der.data(),
                                                 static_cast<DWORD>(cert.der.size()),
                                                 CERT_STORE_ADD_REPLACE_EXISTING, &context));
    CertCloseStore(store, 0);
    return context;
  }

  static void SetFriendlyName(PCCERT_CONTEXT context, const std::wstring& name) {
    DATA_BLOB blob{static_cast<DWORD>((name.size() + 1) * sizeof(WCHAR)),
                   reinterpret_cast<BYTE*>(const_cast<wchar_t*>(name.c_str()))};
    ASSERT_TRUE(CertSetCertificateContextProperty(context, CERT_FRIENDLY_NAME_PROP_ID, 0, &blob));
  }

  static std::string Name(PCCERT_CONTEXT context, DWORD type, DWORD flags = 0) {
    char text[512];
    CertGetNameStringA(context, type, flags, nullptr, text, sizeof text);
    return text;
  }

  TempMachineRoot machine;
  std::filesystem::path bundle;
  TestCertificate bundleA;
  TestCertificate bundleB;
};
