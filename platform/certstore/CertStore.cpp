/*
 * Implements the certificate store calls over folders of certificate files. Opening turns a store
 * name into a folder, has the user's folders seeded if they are not yet, loads the folder's
 * contents and wraps them in a handle. Later calls look the object up again from the handle or
 * context. Enumeration and search share one loop that moves on by index from the previous context,
 * which they free. Names and properties are reached through the contents a context refers to, not
 * through the store handle.
 */
#include "platform/certstore/CertStore.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cwchar>

#include "platform/certstore/CertContextObject.h"
#include "platform/certstore/CertName.h"
#include "platform/certstore/CertSeeder.h"
#include "platform/certstore/CertStoreObject.h"
#include "sim/core/MachineRoot.h"
#include "sim/os/OsFacts.h"

namespace {

// A store or user name as one folder name: letters, digits, '-', '_' and '.' (not leading)
// pass, anything else is escaped, so no name reaches outside the stores' folder.
std::string FolderName(const std::string& name) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // '%' is itself escaped, so two different names cannot end up as the same folder name. "a/b"
    // becomes "a%2Fb" ('/' is 0x2F: 2, then F), and ".." becomes "%2E.", as only the leading dot
    // is escaped.
    if (std::isalnum(c) || c == '-' || c == '_' || (c == '.' && i > 0)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
    }
  }
  return out;
}

// System store names are not case-sensitive ("my" is "MY").
std::string CanonicalStoreName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

std::filesystem::path UserFolder(const sim::OsFacts& facts) {
  return sim::MachineRoot::folder("certstores/" + FolderName(facts.userName));
}

template <class T>
T Fail(DWORD error, T result) {
  SetLastError(error);
  return result;
}

HCERTSTORE OpenUserStore(const std::string& name, DWORD flags) {
  if (name.empty()) return Fail<HCERTSTORE>(ERROR_INVALID_PARAMETER, nullptr);
  const sim::OsFacts facts = sim::OsFacts::current();
  const std::filesystem::path user = UserFolder(facts);
  // Seeding comes before the existence test, so a seeded store such as MY already counts as
  // existing on a user's first open, and CERT_STORE_CREATE_NEW_FLAG is refused for it.
  CertSeeder::ensureSeeded(user, facts.userName, facts.computerName);
  const std::filesystem::path folder = user / FolderName(CanonicalStoreName(name));
  std::error_code ec;
  const bool exists = std::filesystem::is_directory(folder, ec);
  // With neither flag a missing store is created. With both flags the open cannot succeed: one of
  // the two tests fails whichever way exists turns out.
  if ((flags & CERT_STORE_OPEN_EXISTING_FLAG) && !exists) {
    return Fail<HCERTSTORE>(ERROR_FILE_NOT_FOUND, nullptr);
  }
  if ((flags & CERT_STORE_CREATE_NEW_FLAG) && exists) {
    return Fail<HCERTSTORE>(ERROR_ALREADY_EXISTS, nullptr);
  }
  if (!exists && !sim::MakePrivateFolders(folder, ec)) {
    return Fail<HCERTSTORE>(ERROR_ACCESS_DENIED, nullptr);
  }
  auto store = std::make_shared<CertStoreObject>(StoreContents::load(folder),
                                                 (flags & CERT_STORE_READONLY_FLAG) != 0);
  return plat::NewHandle(store);
}

std::shared_ptr<CertStoreObject> StoreOf(HCERTSTORE h) {
  return plat::LookupHandleAs<CertStoreObject>(h);
}

// The next decodable certificate at or after index, or NULL with CRYPT_E_NOT_FOUND.
PCCERT_CONTEXT ContextFrom(HCERTSTORE h, const CertStoreObject& store, std::size_t index,
                           const BYTE* sha1) {
  // With a hash, findSha1 picks the next index to try; without one, the entries are taken in turn.
  // If create gives null for entry 2, the search goes on at 3, so an undecodable entry is passed
  // over instead of ending the enumeration.
  const auto& contents = store.contents();
  for (;;) {
    if (sha1 != nullptr) {
      const std::optional<std::size_t> found = contents->findSha1(sha1, index);
      if (!found) break;
      index = *found;
    }
    if (index >= contents->size()) break;
    if (PCCERT_CONTEXT context = CertContextObject::create(contents, index, h)) return context;
    ++index;  // not a certificate after all: the next one
  }
  return Fail<PCCERT_CONTEXT>(static_cast<DWORD>(CRYPT_E_NOT_FOUND), nullptr);
}

// A previous context at index 4 makes the search resume at 5. No previous context, one that cannot
// be looked up, or one from other contents starts it at 0. Contents are compared by pointer, so a
// duplicated store handle still resumes.
std::size_t StartAfter(const CertStoreObject& store, PCCERT_CONTEXT previous) {
  if (previous == nullptr) return 0;
  const auto object = CertContextObject::lookup(previous);
  if (!object || object->contents() != store.contents()) return 0;
  return object->index() + 1;
}

// pcbData must not be null; the property getter checks that. A 20-byte hash asked for with
// *pcbData at 16 copies nothing, sets *pcbData to 20 and fails with ERROR_MORE_DATA, so the caller
// can retry with the right size.
BOOL CopyProperty(const void* data, DWORD size, void* pvData, DWORD* pcbData) {
  if (pvData == nullptr) {
    *pcbData = size;
    return TRUE;
  }
  if (*pcbData < size) {
    *pcbData = size;
    return Fail<BOOL>(ERROR_MORE_DATA, FALSE);
  }
  std::memcpy(pvData, data, size);
  *pcbData = size;
  return TRUE;
}

}  // namespace

namespace plat {

void SetHostCaBundle(const std::string& hostPath) { CertSeeder::setHostBundle(hostPath); }

// Does not seed. Making the folder here does not hold back a later seeding, which looks only for
// the marker. A failure to create it is not reported, and the path is returned all the same.
std::filesystem::path CertStoreFolder(const std::string& storeName) {
  const std::filesystem::path folder =
      UserFolder(sim::OsFacts::current()) / FolderName(CanonicalStoreName(storeName));
  std::error_code ec;
  sim::MakePrivateFolders(folder, ec);
  return folder;
}

}  // namespace plat

HCERTSTORE CertOpenSystemStoreA(HCRYPTPROV_LEGACY hProv, LPCSTR szSubsystemProtocol) {
  (void)hProv;
  if (szSubsystemProtocol == nullptr) return Fail<HCERTSTORE>(ERROR_INVALID_PARAMETER, nullptr);
  return OpenUserStore(szSubsystemProtocol, 0);
}

HCERTSTORE CertOpenStore(LPCSTR lpszStoreProvider, DWORD dwEncodingType,
                         HCRYPTPROV_LEGACY hCryptProv, DWORD dwFlags, const void* pvPara) {
  (void)dwEncodingType;
  (void)hCryptProv;
  if (pvPara == nullptr) return Fail<HCERTSTORE>(ERROR_INVALID_PARAMETER, nullptr);
  // Masking leaves only the location, so other flags do not disturb the test: 0x00018000 (current
  // user, read-only) gives 0x00010000 and passes, while 0x00020000 is refused.
  if ((dwFlags & CERT_SYSTEM_STORE_LOCATION_MASK) != CERT_SYSTEM_STORE_CURRENT_USER) {
    return Fail<HCERTSTORE>(static_cast<DWORD>(E_INVALIDARG), nullptr);
  }
  if (lpszStoreProvider == CERT_STORE_PROV_SYSTEM_A) {
    return OpenUserStore(static_cast<const char*>(pvPara), dwFlags);
  }
  if (lpszStoreProvider == CERT_STORE_PROV_SYSTEM_W) {
    return OpenUserStore(CertName::fromWide(static_cast<const wchar_t*>(pvPara)), dwFlags);
  }
  return Fail<HCERTSTORE>(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), nullptr);
}

HCERTSTORE CertDuplicateStore(HCERTSTORE hCertStore) {
  const auto store = StoreOf(hCertStore);
  if (!store) return Fail<HCERTSTORE>(static_cast<DWORD>(E_INVALIDARG), nullptr);
  // The new handle refers to the same object, so contents and read-only state are shared, and each
  // handle has to be closed on its own.
  return plat::NewHandle(store);
}

BOOL CertCloseStore(HCERTSTORE hCertStore, DWORD dwFlags) {
  (void)dwFlags;
  if (hCertStore == nullptr) return TRUE;
  if (!StoreOf(hCertStore)) return Fail<BOOL>(static_cast<DWORD>(E_INVALIDARG), FALSE);
  plat::ReleaseHandle(hCertStore);
  return TRUE;
}

PCCERT_CONTEXT CertEnumCertificatesInStore(HCERTSTORE hCertStore, PCCERT_CONTEXT pPrevCertContext) {
  return CertFindCertificateInStore(hCertStore, X509_ASN_ENCODING, 0, CERT_FIND_ANY, nullptr,
                                    pPrevCertContext);
}

PCCERT_CONTEXT CertFindCertificateInStore(HCERTSTORE hCertStore, DWORD dwCertEncodingType,
                                          DWORD dwFindFlags, DWORD dwFindType,
                                          const void* pvFindPara, PCCERT_CONTEXT pPrevCertContext) {
  (void)dwCertEncodingType;
  (void)dwFindFlags;
  const auto store = StoreOf(hCertStore);
  // The position is taken from the previous context before it is released, because the release may
  // destroy the object that holds the index. The release happens for an invalid store too, so
  // callers must not touch that context afterwards.
  const std::size_t start = store ? StartAfter(*store, pPrevCertContext) : 0;
  // The previous context is freed whatever happens next, as the platform does.
  if (pPrevCertContext != nullptr) CertContextObject::release(pPrevCertContext);
  if (!store) return Fail<PCCERT_CONTEXT>(static_cast<DWORD>(E_INVALIDARG), nullptr);
  switch (dwFindType) {
    case CERT_FIND_ANY:
      return ContextFrom(hCertStore, *store, start, nullptr);
    case CERT_FIND_SHA1_HASH: {
      const auto* hash = static_cast<const CRYPT_HASH_BLOB*>(pvFindPara);
      // findSha1 is given a bare pointer, so the 20-byte length of a SHA-1 hash has to be checked
      // here; a blob of another size counts as not found.
      if (hash == nullptr || hash->pbData == nullptr || hash->cbData != 20) {
        return Fail<PCCERT_CONTEXT>(static_cast<DWORD>(CRYPT_E_NOT_FOUND), nullptr);
      }
      return ContextFrom(hCertStore, *store, start, hash->pbData);
    }
    default:
      return Fail<PCCERT_CONTEXT>(static_cast<DWORD>(E_INVALIDARG), nullptr);
  }
}

PCCERT_CONTEXT CertDuplicateCertificateContext(PCCERT_CONTEXT pCertContext) {
  if (pCertContext == nullptr) return nullptr;
  return CertContextObject::duplicate(pCertContext);
}

BOOL CertFreeCertificateContext(PCCERT_CONTEXT pCertContext) {
  if (pCertContext == nullptr) return TRUE;
  if (!CertContextObject::release(pCertContext)) {
    return Fail<BOOL>(static_cast<DWORD>(E_INVALIDARG), FALSE);
  }
  return TRUE;
}

BOOL CertAddEncodedCertificateToStore(HCERTSTORE hCertStore, DWORD dwCertEncodingType,
                                      const BYTE* pbCertEncoded, DWORD cbCertEncoded,
                                      DWORD dwAddDisposition, PCCERT_CONTEXT* ppCertContext) {
  (void)dwCertEncodingType;
  // Cleared first, so a failing call leaves null there and not the caller's old pointer.
  if (ppCertContext != nullptr) *ppCertContext = nullptr;
  const auto store = StoreOf(hCertStore);
  if (!store || pbCertEncoded == nullptr) return Fail<BOOL>(static_cast<DWORD>(E_INVALIDARG), FALSE);
  if (dwAddDisposition < CERT_STORE_ADD_NEW || dwAddDisposition > CERT_STORE_ADD_REPLACE_EXISTING) {
    return Fail<BOOL>(static_cast<DWORD>(E_INVALIDARG), FALSE);
  }
  if (store->readOnly()) return Fail<BOOL>(static_cast<DWORD>(E_ACCESSDENIED), FALSE);
  const unsigned char* cursor = pbCertEncoded;
  // Decoding serves as a check and finds the end: d2i_X509 moves cursor past the certificate, so
  // bytes after it are left out. An 880-byte certificate in a 900-byte buffer is added as 880
  // bytes.
  X509* decoded = d2i_X509(nullptr, &cursor, static_cast<long>(cbCertEncoded));
  if (decoded == nullptr) return Fail<BOOL>(static_cast<DWORD>(CRYPT_E_ASN1_BADTAG), FALSE);
  X509_free(decoded);
  const std::vector<BYTE> der(pbCertEncoded, cursor);
  std::size_t index = 0;
  switch (store->contents()->add(der, &index)) {
    case StoreContents::AddResult::Failed:
      return Fail<BOOL>(ERROR_ACCESS_DENIED, FALSE);
    // Only CERT_STORE_ADD_NEW objects to a certificate already there; the other two dispositions
    // carry on with the index add reported.
    case StoreContents::AddResult::Existing:
      if (dwAddDisposition == CERT_STORE_ADD_NEW) {
        return Fail<BOOL>(static_cast<DWORD>(CRYPT_E_EXISTS), FALSE);
      }
      break;
    case StoreContents::AddResult::Added:
      break;
  }
  if (ppCertContext != nullptr) {
    *ppCertContext = CertContextObject::create(store->contents(), index, hCertStore);
  }
  return TRUE;
}

DWORD CertGetNameStringA(PCCERT_CONTEXT pCertContext, DWORD dwType, DWORD dwFlags,
                         void* pvTypePara, LPSTR pszNameString, DWORD cchNameString) {
  (void)pvTypePara;
  const auto object = CertContextObject::lookup(pCertContext);
  std::string utf8;
  const bool issuer = (dwFlags & CERT_NAME_ISSUER_FLAG) != 0;
  // An unusable context or an unsupported type leaves utf8 empty, so the call returns 1 and, given
  // a buffer, writes just the NUL.
  if (object) {
    switch (dwType) {
      case CERT_NAME_FRIENDLY_DISPLAY_TYPE:
        if (!issuer) {
          if (auto name = object->contents()->friendlyName(object->entry().sha1Hex)) {
            utf8 = *name;
            break;
          }
        }
        utf8 = CertName::simpleDisplay(object->x509(), issuer);
        break;
      case CERT_NAME_SIMPLE_DISPLAY_TYPE:
        utf8 = CertName::simpleDisplay(object->x509(), issuer);
        break;
      case CERT_NAME_EMAIL_TYPE:
        utf8 = CertName::email(object->x509(), issuer);
        break;
      default:
        break;
    }
  }
  if (pszNameString == nullptr || cchNameString == 0) {
    return static_cast<DWORD>(CertName::toAnsi(utf8, std::string::npos).size()) + 1;
  }
  // One place is kept for the NUL, and cchNameString is at least 1 here, so the subtraction cannot
  // wrap. A 12-character ASCII name with room for 8 is cut to 7 characters and the call returns 8.
  const std::string text = CertName::toAnsi(utf8, cchNameString - 1);
  const DWORD count = static_cast<DWORD>(text.size());
  std::memcpy(pszNameString, text.data(), count);
  pszNameString[count] = '\0';
  return count + 1;
}

BOOL CertGetCertificateContextProperty(PCCERT_CONTEXT pCertContext, DWORD dwPropId, void* pvData,
                                       DWORD* pcbData) {
  const auto object = CertContextObject::lookup(pCertContext);
  if (!object || pcbData == nullptr) return Fail<BOOL>(static_cast<DWORD>(E_INVALIDARG), FALSE);
  switch (dwPropId) {
    case CERT_SHA1_HASH_PROP_ID:
      return CopyProperty(object->entry().sha1, 20, pvData, pcbData);
    case CERT_MD5_HASH_PROP_ID: {
      BYTE md5[16];
      unsigned int length = 0;
      const auto& der = object->entry().der;
      if (EVP_Digest(der.data(), der.size(), md5, &length, EVP_md5(), nullptr) != 1) {
        return Fail<BOOL>(static_cast<DWORD>(CRYPT_E_NOT_FOUND), FALSE);
      }
      return CopyProperty(md5, sizeof md5, pvData, pcbData);
    }
    case CERT_FRIENDLY_NAME_PROP_ID: {
      const auto name = object->contents()->friendlyName(object->entry().sha1Hex);
      if (!name) return Fail<BOOL>(static_cast<DWORD>(CRYPT_E_NOT_FOUND), FALSE);
      const std::wstring wide = CertName::toWide(*name);
      // The size is in bytes and counts the terminator: "abc" has 4 units, 16 bytes where WCHAR
      // takes 4.
      return CopyProperty(wide.c_str(), static_cast<DWORD>((wide.size() + 1) * sizeof(WCHAR)),
                          pvData, pcbData);
    }
    default:
      return Fail<BOOL>(static_cast<DWORD>(CRYPT_E_NOT_FOUND), FALSE);
  }
}

BOOL CertSetCertificateContextProperty(PCCERT_CONTEXT pCertContext, DWORD dwPropId, DWORD dwFlags,
                                       const void* pvData) {
  (void)dwFlags;
  const auto object = CertContextObject::lookup(pCertContext);
  if (!object) return Fail<BOOL>(static_cast<DWORD>(E_INVALIDARG), FALSE);
  if (dwPropId != CERT_FRIENDLY_NAME_PROP_ID) return Fail<BOOL>(static_cast<DWORD>(E_INVALIDARG), FALSE);
  std::optional<std::string> name;
  if (const auto* blob = static_cast<const CRYPT_DATA_BLOB*>(pvData)) {
    if (blob->pbData == nullptr) return Fail<BOOL>(static_cast<DWORD>(E_INVALIDARG), FALSE);
    // Bounded by the blob's size, whether or not the string carries its terminator.
    const auto* text = reinterpret_cast<const WCHAR*>(blob->pbData);
    const std::size_t units = blob->cbData / sizeof(WCHAR);
    std::size_t length = 0;
    while (length < units && text[length] != L'\0') ++length;
    // The copy adds a terminator for fromWide, which gets no length, as the blob's text may lack
    // one.
    name = CertName::fromWide(std::wstring(text, length).c_str());
  }
  // Keyed by the SHA-1, not the index, so entries holding the same certificate share one name.
  if (!object->contents()->setFriendlyName(object->entry().sha1Hex, name)) {
    return Fail<BOOL>(ERROR_ACCESS_DENIED, FALSE);
  }
  return TRUE;
}
