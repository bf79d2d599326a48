#include "profiles/certs/CertDesc.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/afxcore/CString.h"
#include "profiles/xml/AnsiConversion.h"
#include "platform/kernel/Time.h"

namespace {

// A name of the certificate, asked for its size first, cut to the field.
void ReadName(PCCERT_CONTEXT context, DWORD flags, char (&out)[kCertDescTextSize]) {
  out[0] = '\0';
  const DWORD size = CertGetNameStringA(context, CERT_NAME_FRIENDLY_DISPLAY_TYPE, flags, nullptr,
                                        nullptr, 0);
  if (size < 1) return;
  // Read straight into the field: the store cuts a longer name between characters.
  CertGetNameStringA(context, CERT_NAME_FRIENDLY_DISPLAY_TYPE, flags, nullptr, out, kCertDescTextSize);
}

void ReadExpiry(PCCERT_CONTEXT context, char (&out)[kCertDescTextSize]) {
  out[0] = '\0';
  SYSTEMTIME expiry{};
  if (context->pCertInfo == nullptr || !FileTimeToSystemTime(&context->pCertInfo->NotAfter, &expiry)) {
    return;
  }
  const int size = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &expiry, nullptr, nullptr, 0);
  if (size < 1 || size > kCertDescTextSize) return;
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &expiry, nullptr, out, size);
}

// false when the certificate has the property but it cannot be read.
bool ReadFriendlyName(PCCERT_CONTEXT context, char (&out)[kCertDescTextSize]) {
  out[0] = '\0';
  DWORD size = 0;
  if (!CertGetCertificateContextProperty(context, CERT_FRIENDLY_NAME_PROP_ID, nullptr, &size) ||
      size == 0) {
    return true;
  }
  // Room for a terminator even when the stored name lacks one.
  std::vector<WCHAR> name(size / sizeof(WCHAR) + 1, L'\0');
  DWORD got = size;
  if (!CertGetCertificateContextProperty(context, CERT_FRIENDLY_NAME_PROP_ID, name.data(), &got)) {
    return false;
  }
  // The same ANSI conversion as every other text the program turns narrow; a longer name is
  // cut to the field.
  const std::string narrow = WideToAnsiCut(std::wstring_view(name.data()), kCertDescTextSize - 1);
  narrow.copy(out, narrow.size());
  out[narrow.size()] = 0;
  return true;
}

}  // namespace

void FillCertDesc(CertDesc* desc, PCCERT_CONTEXT context, int storeFlag) {
  (void)storeFlag;
  if (desc == nullptr) return;
  std::memset(desc, 0, sizeof *desc);
  if (context == nullptr) return;
  ReadName(context, 0, desc->IssuedTo);
  ReadName(context, CERT_NAME_ISSUER_FLAG, desc->IssuedBy);

  DWORD length = 0;
  CertGetCertificateContextProperty(context, CERT_HASH_PROP_ID, nullptr, &length);
  desc->HashLength = length;
  if (length != 0) {
    desc->Hash = static_cast<BYTE*>(std::malloc(length));
    DWORD got = length;
    if (desc->Hash == nullptr ||
        !CertGetCertificateContextProperty(context, CERT_HASH_PROP_ID, desc->Hash, &got)) {
      desc->IssuedTo[0] = '\0';
      return;
    }
  }
  ReadExpiry(context, desc->ExpirationDate);
  if (!ReadFriendlyName(context, desc->FriendlyName)) desc->IssuedTo[0] = '\0';
}

void FreeCertDesc(CertDesc* desc) {
  if (desc == nullptr || desc->Hash == nullptr) return;
  std::free(desc->Hash);
  desc->Hash = nullptr;
  desc->HashLength = 0;
}

void CopyCertDesc(CertDesc* to, const CertDesc& from) {
  if (to == nullptr) return;
  FreeCertDesc(to);
  std::memcpy(to, &from, sizeof *to);
  to->Hash = nullptr;
  to->HashLength = 0;
  if (from.Hash == nullptr || from.HashLength == 0) return;
  to->Hash = static_cast<BYTE*>(std::malloc(from.HashLength));
  if (to->Hash == nullptr) return;
  std::memcpy(to->Hash, from.Hash, from.HashLength);
  to->HashLength = from.HashLength;
}
