/*
 * Picks readable names out of a certificate's subject or issuer and converts text between UTF-8,
 * wide characters and the ANSI code page. The name lookups work in UTF-8 and return an empty
 * string when nothing is found, which is what lets them fall through from one source to the next.
 * Conversion to ANSI goes through wide characters and comes last, since it may shorten the text.
 */
#include "platform/certstore/CertName.h"

#include <openssl/asn1.h>
#include <openssl/objects.h>
#include <openssl/x509v3.h>

#include <vector>

#include "platform/kernel/CodePage.h"

namespace {

// A failed conversion gives a negative length and ends as an empty string, the same as an empty
// value.
std::string Utf8Of(const ASN1_STRING* value) {
  unsigned char* text = nullptr;
  const int length = ASN1_STRING_to_UTF8(&text, value);
  std::string out;
  if (length > 0) out.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
  OPENSSL_free(text);
  return out;
}

std::string FirstOf(const X509_NAME* name, int nid) {
  // Starting at -1 searches from the first entry, so the first of several equal attributes wins.
  const int at = X509_NAME_get_index_by_NID(name, nid, -1);
  if (at < 0) return {};
  return Utf8Of(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, at)));
}

std::string FirstAltEmail(X509* certificate, bool issuer) {
  auto* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(
      certificate, issuer ? NID_issuer_alt_name : NID_subject_alt_name, nullptr, nullptr));
  std::string out;
  // A certificate without the extension yields null, which skips the loop.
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

}  // namespace

std::string CertName::simpleDisplay(X509* certificate, bool issuer) {
  const X509_NAME* name = issuer ? X509_get_issuer_name(certificate) : X509_get_subject_name(certificate);
  // The order is the preference: a common name beats an organization. An attribute that is present
  // but empty is passed over.
  for (int nid : {NID_commonName, NID_organizationalUnitName, NID_organizationName,
                  NID_pkcs9_emailAddress}) {
    std::string text = FirstOf(name, nid);
    if (!text.empty()) return text;
  }
  std::string email = FirstAltEmail(certificate, issuer);
  if (!email.empty()) return email;
  // Last resort: the first attribute of whatever kind.
  if (X509_NAME_entry_count(name) > 0) return Utf8Of(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, 0)));
  return {};
}

// The alternative name goes first; the address inside the distinguished name is the fallback.
std::string CertName::email(X509* certificate, bool issuer) {
  std::string email = FirstAltEmail(certificate, issuer);
  if (!email.empty()) return email;
  return FirstOf(issuer ? X509_get_issuer_name(certificate) : X509_get_subject_name(certificate),
                 NID_pkcs9_emailAddress);
}

std::string CertName::toAnsi(const std::string& utf8, std::size_t maxBytes) {
  // Character by character, so that a cut never leaves half a character behind.
  std::string out;
  for (const wchar_t c : toWide(utf8)) {
    char bytes[8];
    const int n = WideCharToMultiByte(CP_ACP, 0, &c, 1, bytes, sizeof bytes, nullptr, nullptr);
    // With maxBytes 3, two one-byte characters followed by a two-byte one give 2 bytes. The limit
    // covers text only, so a caller needing a terminator must reserve room for it.
    if (n <= 0 || out.size() + static_cast<std::size_t>(n) > maxBytes) break;
    out.append(bytes, static_cast<std::size_t>(n));
  }
  return out;
}

std::wstring CertName::toWide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // The explicit size means no terminator is counted or written.
  const int chars = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  if (chars <= 0) return {};
  std::wstring out(static_cast<std::size_t>(chars), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), chars);
  return out;
}

std::string CertName::fromWide(const wchar_t* text) {
  if (text == nullptr || *text == L'\0') return {};
  // Length -1 reads up to the NUL and counts it: L"ab" gives 3, cut back to 2 below. A result of 1
  // is the terminator alone.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return {};
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), bytes, nullptr, nullptr);
  out.resize(static_cast<std::size_t>(bytes) - 1);  // without the terminator
  return out;
}
