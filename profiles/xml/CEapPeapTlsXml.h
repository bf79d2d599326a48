// PEAP with EAP-TLS (certificate or smart card): the EapHostConfig text for the profile's
// OneX element and, without a smart card, the EapHost user-credentials document. The PEAP
// frame around the inner method is shared with the EAP-MSCHAP v2 builder.
#pragma once

#include "profiles/xml/CXmlWideText.h"
#include "profiles/xml/EapValueTexts.h"

struct StationConfig;

class CEapPeapTlsXml {
 public:
  static BOOL Build(const StationConfig& config, CXmlWideText& oneX, CXmlWideText& credentials);
  static void WriteConfig(const EapValueTexts& values, CXmlWideText& oneX);
  static void WriteCredentials(const EapValueTexts& values, CXmlWideText& credentials);

  // The PEAP configuration up to where the inner method's baseEap:Eap goes, and after it.
  static void WritePeapConfigStart(const EapValueTexts& values, bool innerTls, CXmlWideText& out);
  static void WritePeapConfigEnd(CXmlWideText& out);
  // The PEAP credentials up to the inner method, and after it.
  static void WritePeapCredentialsStart(const EapValueTexts& values, bool innerTls, CXmlWideText& out);
  static void WritePeapCredentialsEnd(CXmlWideText& out);
  // eapTls:CredentialsSource: an empty SmartCard, or the certificate store without simple
  // selection.
  static void WriteCredentialsSource(const EapValueTexts& values, CXmlWideText& out);
};
