// Display names of a certificate's subject or issuer, as CertGetNameString finds them.
#pragma once

#include <openssl/x509.h>

#include <cstddef>
#include <string>

class CertName {
 public:
  // CERT_NAME_SIMPLE_DISPLAY_TYPE: the first common name, organisational unit, organisation or
  // e-mail attribute (in that order of preference), then the first e-mail address of the
  // alternative name, then the name's first attribute; UTF-8, empty when there is none.
  static std::string simpleDisplay(X509* certificate, bool issuer);
  // CERT_NAME_EMAIL_TYPE: the alternative name's first e-mail address, else the name's
  // e-mail attribute.
  static std::string email(X509* certificate, bool issuer);
  // The ANSI text of UTF-8 (the machine's ANSI code page), at most maxBytes long and cut only
  // between characters.
  static std::string toAnsi(const std::string& utf8, std::size_t maxBytes);
  static std::wstring toWide(const std::string& utf8);
  static std::string fromWide(const wchar_t* text);
};
