#include "platform/certstore/CertName.h"

#include <openssl/asn1.h>
#include <openssl/objects.h>
#include <openssl/x509v3.h>

#include <vector>

namespace {

std::string Utf8Of(const ASN1_STRING* value) {
  unsigned char* text = nullptr;
  const int length = ASN1_STRING_to_UTF8(&text, value);
  std::string out;
  if (length > 0) out.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
  OPENSSL_free(text);
  return out;
}

std::string FirstOf(const X509_NAME* name, int nid) {
  const int at = X509_NAME_get_index_by_NID(name, nid, -1);
  if (at < 0) return {};
  return Utf8Of(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, at)));
}

std::string FirstAltEmail(X509* certificate, bool issuer) {
  auto* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(
      certificate, issuer ? NID_issuer_alt_name : NID_subject_alt_name, nullptr, nullptr));
  std::string out;
  for (int i = 0; names != nullptr && i < sk_GENERAL_NAME_num(names); ++i) {
    const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, i);
    if (name->type == GEN_EMAIL) {
      out = Utf8Of(name->d.rfc822Name);
      break;
    }
  }
  GENERAL_NAMES_free(names);
  return out;
}

// Code points of UTF-8 text, read through its bounds; a malformed sequence is U+FFFD and
// reading resumes at the next byte.
std::vector<char32_t> CodePoints(const std::string& utf8) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    int extra = -1;
    if (lead < 0x80) extra = 0;
    else if ((lead & 0xE0) == 0xC0) extra = 1;
    else if ((lead & 0xF0) == 0xE0) extra = 2;
    else if ((lead & 0xF8) == 0xF0) extra = 3;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= utf8.size() + (extra == 0 ? 1u : 0u)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? lead : static_cast<char32_t>(lead & (0x3F >> extra));
    bool good = true;
    for (int k = 1; k <= extra && good; ++k) {
      const unsigned char next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      good = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.push_back(good ? cp : 0xFFFD);
    i += good ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

}  // namespace

std::string CertName::simpleDisplay(X509* certificate, bool issuer) {
  const X509_NAME* name = issuer ? X509_get_issuer_name(certificate) : X509_get_subject_name(certificate);
  for (int nid : {NID_commonName, NID_organizationalUnitName, NID_organizationName,
                  NID_pkcs9_emailAddress}) {
    std::string text = FirstOf(name, nid);
    if (!text.empty()) return text;
  }
  std::string email = FirstAltEmail(certificate, issuer);
  if (!email.empty()) return email;
  if (X509_NAME_entry_count(name) > 0) return Utf8Of(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, 0)));
  return {};
}

std::string CertName::email(X509* certificate, bool issuer) {
  std::string email = FirstAltEmail(certificate, issuer);
  if (!email.empty()) return email;
  return FirstOf(issuer ? X509_get_issuer_name(certificate) : X509_get_subject_name(certificate),
                 NID_pkcs9_emailAddress);
}

std::string CertName::toAnsi(const std::string& utf8) {
  std::string out;
  for (char32_t cp : CodePoints(utf8)) out += cp <= 0xFF ? static_cast<char>(cp) : '?';
  return out;
}

std::wstring CertName::toWide(const std::string& utf8) {
  std::wstring out;
  for (char32_t cp : CodePoints(utf8)) out += static_cast<wchar_t>(cp);
  return out;
}

std::string CertName::fromWide(const wchar_t* text) {
  std::string out;
  for (const wchar_t* p = text; p != nullptr && *p != L'\0'; ++p) {
    const char32_t cp = static_cast<char32_t>(*p);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}
