// PEAP with EAP-MSCHAP v2: the EapHostConfig text that goes inside the profile's OneX element
// and the EapHost user-credentials document.
#pragma once

#include "profiles/xml/CXmlWideText.h"
#include "profiles/xml/EapValueTexts.h"

struct StationConfig;

class CEapPeapMschapXml {
 public:
  // Appends both texts; FALSE when a value cannot be written or a buffer would overflow
  // (the caller then discards both).
  static BOOL Build(const StationConfig& config, CXmlWideText& oneX, CXmlWideText& credentials);
  static void WriteConfig(const EapValueTexts& values, CXmlWideText& oneX);
  static void WriteCredentials(const EapValueTexts& values, CXmlWideText& credentials);
};
