// EAP-TLS (certificate or smart card): the EapHostConfig text for the profile's OneX element
// and, without a smart card, the EapHost user-credentials document.
#pragma once

#include "profiles/xml/CXmlWideText.h"
#include "profiles/xml/EapValueTexts.h"

struct StationConfig;

class CEapTlsXml {
 public:
  static BOOL Build(const StationConfig& config, CXmlWideText& oneX, CXmlWideText& credentials);
  static void WriteConfig(const EapValueTexts& values, CXmlWideText& oneX);
  static void WriteCredentials(const EapValueTexts& values, CXmlWideText& credentials);
};
