// Certificate stores of the current user ("MY", "ROOT", any other system store name) over
// real X.509 files read with OpenSSL.
//
// A store is the folder MachineRoot/certstores/<user>/<name>: every file in it ending in
// .cer, .crt, .der or .pem holds certificates, DER (one) or PEM (any number of blocks), listed
// in the order of the file names and, inside a file, in file order. Friendly names live beside
// them in "friendlynames.txt" (one "<SHA-1 hex> <UTF-8 name>" a line), as the platform keeps
// properties apart from the encoded certificate. An open store is a snapshot of the folder.
//
// The first open of a store of a user seeds that user's stores once: "ROOT" gets a machine
// root authority generated on the spot and the host's CA certificates (a copy of the host's
// bundle), "MY" a client certificate for the user name (common name = the user name) issued
// by that authority, valid one year from the machine clock's date, with its private key kept
// under the user's data protection.
//
// Choices where the documentation leaves room:
// - CERT_FRIENDLY_NAME_PROP_ID is a NUL-terminated WCHAR string (WCHAR is this platform's
//   wide character), its size in bytes including the terminator.
// - CERT_NAME_FRIENDLY_DISPLAY_TYPE with CERT_NAME_ISSUER_FLAG gives the issuer's simple
//   display name: the friendly-name property belongs to the certificate's own subject.
// - Names are converted to the ANSI code page character by character, '?' for a character
//   outside the 8-bit range.
// Not done: CRLs and CTLs, physical stores, the local-machine and service locations, key
// containers (CERT_KEY_PROV_INFO_PROP_ID), chain building.
#pragma once

#include <filesystem>
#include <string>

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"
#include "platform/certstore/DateFormat.h"
#include "platform/crypt/DataProtection.h"

using HCERTSTORE = void*;
using HCRYPTPROV = ULONG_PTR;
using HCRYPTPROV_LEGACY = ULONG_PTR;

using CRYPT_HASH_BLOB = DATA_BLOB;
using CRYPT_DATA_BLOB = DATA_BLOB;
using CRYPT_OBJID_BLOB = DATA_BLOB;
using CERT_NAME_BLOB = DATA_BLOB;
using PCRYPT_HASH_BLOB = DATA_BLOB*;
using PCRYPT_DATA_BLOB = DATA_BLOB*;

struct CRYPT_ALGORITHM_IDENTIFIER {
  LPSTR pszObjId;
  CRYPT_OBJID_BLOB Parameters;
};

// The leading members of the platform's record; the public key, the unique ids and the
// extensions are not given out.
struct CERT_INFO {
  DWORD dwVersion;                      // 0 for v1, 2 for v3
  CRYPT_INTEGER_BLOB SerialNumber;      // little-endian, as the platform keeps it
  CRYPT_ALGORITHM_IDENTIFIER SignatureAlgorithm;
  CERT_NAME_BLOB Issuer;                // DER of the name
  FILETIME NotBefore;
  FILETIME NotAfter;
  CERT_NAME_BLOB Subject;
};
using PCERT_INFO = CERT_INFO*;

struct CERT_CONTEXT {
  DWORD dwCertEncodingType;
  BYTE* pbCertEncoded;
  DWORD cbCertEncoded;
  PCERT_INFO pCertInfo;
  HCERTSTORE hCertStore;
};
using PCERT_CONTEXT = CERT_CONTEXT*;
using PCCERT_CONTEXT = const CERT_CONTEXT*;

#define X509_ASN_ENCODING 0x00000001u
#define PKCS_7_ASN_ENCODING 0x00010000u

// Store providers (CertOpenStore's lpszStoreProvider is a small number in a pointer).
#define CERT_STORE_PROV_SYSTEM_A (reinterpret_cast<LPCSTR>(9))
#define CERT_STORE_PROV_SYSTEM_W (reinterpret_cast<LPCSTR>(10))
#define CERT_STORE_PROV_SYSTEM CERT_STORE_PROV_SYSTEM_W

#define CERT_SYSTEM_STORE_LOCATION_MASK 0x00FF0000u
#define CERT_SYSTEM_STORE_CURRENT_USER 0x00010000u
#define CERT_SYSTEM_STORE_LOCAL_MACHINE 0x00020000u
#define CERT_STORE_CREATE_NEW_FLAG 0x00002000u
#define CERT_STORE_OPEN_EXISTING_FLAG 0x00004000u
#define CERT_STORE_READONLY_FLAG 0x00008000u
#define CERT_CLOSE_STORE_FORCE_FLAG 0x00000001u
#define CERT_CLOSE_STORE_CHECK_FLAG 0x00000002u

// CertFindCertificateInStore.
#define CERT_COMPARE_SHIFT 16
#define CERT_FIND_ANY 0u
#define CERT_FIND_SHA1_HASH (1u << CERT_COMPARE_SHIFT)
#define CERT_FIND_HASH CERT_FIND_SHA1_HASH

// CertAddEncodedCertificateToStore.
#define CERT_STORE_ADD_NEW 1u
#define CERT_STORE_ADD_USE_EXISTING 2u
#define CERT_STORE_ADD_REPLACE_EXISTING 3u

// CertGetNameStringA.
#define CERT_NAME_EMAIL_TYPE 1u
#define CERT_NAME_RDN_TYPE 2u
#define CERT_NAME_ATTR_TYPE 3u
#define CERT_NAME_SIMPLE_DISPLAY_TYPE 4u
#define CERT_NAME_FRIENDLY_DISPLAY_TYPE 5u
#define CERT_NAME_ISSUER_FLAG 0x1u

// Context properties.
#define CERT_SHA1_HASH_PROP_ID 3u
#define CERT_HASH_PROP_ID CERT_SHA1_HASH_PROP_ID
#define CERT_MD5_HASH_PROP_ID 4u
#define CERT_FRIENDLY_NAME_PROP_ID 11u

HCERTSTORE CertOpenSystemStoreA(HCRYPTPROV_LEGACY hProv, LPCSTR szSubsystemProtocol);
// Only the system-store providers at CERT_SYSTEM_STORE_CURRENT_USER; pvPara is the store's
// name (char for the _A provider, WCHAR for the _W one). NULL with the last error set.
HCERTSTORE CertOpenStore(LPCSTR lpszStoreProvider, DWORD dwEncodingType,
                         HCRYPTPROV_LEGACY hCryptProv, DWORD dwFlags, const void* pvPara);
HCERTSTORE CertDuplicateStore(HCERTSTORE hCertStore);
// Contexts handed out stay valid after their store is closed, until they are freed.
BOOL CertCloseStore(HCERTSTORE hCertStore, DWORD dwFlags);

// Frees pPrevCertContext (when given) and returns the next certificate, or NULL with
// CRYPT_E_NOT_FOUND after the last.
PCCERT_CONTEXT CertEnumCertificatesInStore(HCERTSTORE hCertStore, PCCERT_CONTEXT pPrevCertContext);
// CERT_FIND_ANY and CERT_FIND_SHA1_HASH (pvFindPara: a CRYPT_HASH_BLOB).
PCCERT_CONTEXT CertFindCertificateInStore(HCERTSTORE hCertStore, DWORD dwCertEncodingType,
                                          DWORD dwFindFlags, DWORD dwFindType,
                                          const void* pvFindPara, PCCERT_CONTEXT pPrevCertContext);
PCCERT_CONTEXT CertDuplicateCertificateContext(PCCERT_CONTEXT pCertContext);
BOOL CertFreeCertificateContext(PCCERT_CONTEXT pCertContext);
// Decodes and adds a certificate to the store and its folder; the returned context (when
// asked for) is freed by the caller.
BOOL CertAddEncodedCertificateToStore(HCERTSTORE hCertStore, DWORD dwCertEncodingType,
                                      const BYTE* pbCertEncoded, DWORD cbCertEncoded,
                                      DWORD dwAddDisposition, PCCERT_CONTEXT* ppCertContext);

// The number of characters written including the NUL (1 and an empty string when the
// certificate has no such name); with cchNameString 0 the size needed.
DWORD CertGetNameStringA(PCCERT_CONTEXT pCertContext, DWORD dwType, DWORD dwFlags,
                         void* pvTypePara, LPSTR pszNameString, DWORD cchNameString);
// pvData NULL: *pcbData gets the size. A buffer too small: FALSE, ERROR_MORE_DATA, the size
// in *pcbData. A property the certificate lacks: FALSE, CRYPT_E_NOT_FOUND.
BOOL CertGetCertificateContextProperty(PCCERT_CONTEXT pCertContext, DWORD dwPropId,
                                       void* pvData, DWORD* pcbData);
// CERT_FRIENDLY_NAME_PROP_ID only: pvData a CRYPT_DATA_BLOB of a WCHAR string, or NULL to
// remove the name. Kept in the store's folder.
BOOL CertSetCertificateContextProperty(PCCERT_CONTEXT pCertContext, DWORD dwPropId,
                                       DWORD dwFlags, const void* pvData);

inline HCERTSTORE CertOpenSystemStore(HCRYPTPROV_LEGACY p, LPCSTR name) {
  return CertOpenSystemStoreA(p, name);
}
inline DWORD CertGetNameString(PCCERT_CONTEXT c, DWORD t, DWORD f, void* p, LPSTR s, DWORD n) {
  return CertGetNameStringA(c, t, f, p, s, n);
}

namespace plat {

// The host CA bundle the ROOT stores are seeded from (default the system's
// "/etc/ssl/certs/ca-certificates.crt"); empty seeds ROOT with the machine authority only.
void SetHostCaBundle(const std::string& hostPath);
// The folder of a store of the current user (created when missing).
std::filesystem::path CertStoreFolder(const std::string& storeName);

}  // namespace plat
