/*
 * Puts the EAP-MSCHAP v2 inner method inside the PEAP frame that CEapPeapTlsXml writes. Build
 * collects the values once, then writes the configuration and the credentials from them. Each
 * frame start must be paired with its end, with the inner baseEap:Eap between.
 */
#include "profiles/xml/CEapPeapMschapXml.h"

#include "profiles/xml/CEapPeapTlsXml.h"
#include "profiles/xml/EapNamespaces.h"

void CEapPeapMschapXml::WriteConfig(const EapValueTexts& values, CXmlWideText& out) {
  CEapPeapTlsXml::WritePeapConfigStart(values, /*innerTls=*/false, out);
  WriteXmlStartTag(L"baseEap:Eap", L"", out);
  WriteXmlElementAlways(L"baseEap:Type", L"", kEapTypeMsChapV2, out);
  WriteXmlStartTag(L"msChapV2:EapType", L"", out);
  // With Windows logon credentials off, the name and password come from the credentials document.
  WriteXmlElementAlways(L"msChapV2:UseWinLogonCredentials", L"", L"false", out);
  WriteXmlEndTag(L"msChapV2:EapType", out);
  WriteXmlEndTag(L"baseEap:Eap", out);
  CEapPeapTlsXml::WritePeapConfigEnd(out);
}

void CEapPeapMschapXml::WriteCredentials(const EapValueTexts& values, CXmlWideText& out) {
  CEapPeapTlsXml::WritePeapCredentialsStart(values, /*innerTls=*/false, out);
  WriteXmlStartTag(L"baseEap:Eap", L"", out);
  WriteXmlElementAlways(L"baseEap:Type", L"", kEapTypeMsChapV2, out);
  // XML prefixes are case-sensitive: this document uses MsChapV2 where the configuration uses
  // msChapV2, and each must match what its frame declares.
  WriteXmlStartTag(L"MsChapV2:EapType", L"", out);
  WriteXmlElementAlways(L"MsChapV2:Username", L"", values.tunnelIdentity, out);
  WriteXmlElementAlways(L"MsChapV2:Password", L"", values.tunnelPassword, out);
  WriteXmlElementAlways(L"MsChapV2:LogonDomain", L"", L"", out);
  WriteXmlEndTag(L"MsChapV2:EapType", out);
  WriteXmlEndTag(L"baseEap:Eap", out);
  CEapPeapTlsXml::WritePeapCredentialsEnd(out);
}

BOOL CEapPeapMschapXml::Build(const StationConfig& config, CXmlWideText& oneX, CXmlWideText& credentials) {
  EapValueTexts values;
  if (!values.Collect(config)) return FALSE;
  WriteConfig(values, oneX);
  WriteCredentials(values, credentials);
  return !oneX.Overflowed() && !credentials.Overflowed();
}
