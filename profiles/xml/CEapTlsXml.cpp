/*
 * Writes plain EAP-TLS, with no PEAP layer: the host configuration holds one baseEap:Eap, and its
 * certificate or smart-card choice comes from CEapPeapTlsXml::WriteCredentialsSource. Build
 * collects the values first and feeds both writers from them. With a smart card only the
 * configuration is written. Every element opened in a writer is closed in the same writer, unlike
 * the split PEAP frame.
 */
#include "profiles/xml/CEapTlsXml.h"

#include "profiles/xml/CEapPeapTlsXml.h"
#include "profiles/xml/EapNamespaces.h"

void CEapTlsXml::WriteConfig(const EapValueTexts& values, CXmlWideText& out) {
  WriteXmlElementAlways(L"authMode", L"", L"user", out);
  WriteXmlStartTag(L"EAPConfig", L"", out);
  out.Append(L"<EapHostConfig ");
  out.Append(kXmlnsEapHostConfig);
  out.Append(L" ");
  // Declaring the eapCommon prefix here lets Type and AuthorId below use it; the PEAP
  // configuration instead repeats the namespace on each such element.
  out.Append(kXmlnsEapCommonPrefixed);
  out.Append(L" ");
  out.Append(kXmlnsBaseEapMethodConfig);
  out.Append(L">");
  WriteXmlStartTag(L"EapMethod", L"", out);
  WriteXmlElementAlways(L"eapCommon:Type", L"", kEapTypeTls, out);
  WriteXmlElementAlways(L"eapCommon:AuthorId", L"", L"0", out);
  WriteXmlEndTag(L"EapMethod", out);
  out.Append(L"<Config ");
  // These declarations cover everything inside Config, including the eapTls elements that
  // WriteCredentialsSource writes without declaring the prefix.
  out.Append(kXmlnsBaseEapConnection);
  out.Append(L" ");
  out.Append(kXmlnsEapTlsConnection);
  out.Append(L">");
  WriteXmlStartTag(L"baseEap:Eap", L"", out);
  WriteXmlElementAlways(L"baseEap:Type", L"", kEapTypeTls, out);
  WriteXmlStartTag(L"eapTls:EapType", L"", out);
  CEapPeapTlsXml::WriteCredentialsSource(values, out);
  // Without validation, the server names and root certificate are left out together.
  if (values.serverValidation) {
    // This method's validation block carries one blank after its start tag.
    out.Append(L"<eapTls:ServerValidation> ");
    WriteXmlElementAlways(L"eapTls:DisableUserPromptForServerValidation", L"", L"true", out);
    WriteXmlElementAlways(L"eapTls:ServerNames", L"", values.serverName, out);
    WriteXmlElementAlways(L"eapTls:TrustedRootCA", L"", values.trustedRootCa, out);
    WriteXmlEndTag(L"eapTls:ServerValidation", out);
  }
  WriteXmlElementAlways(L"eapTls:DifferentUsername", L"", L"false", out);
  WriteXmlEndTag(L"eapTls:EapType", out);
  WriteXmlEndTag(L"baseEap:Eap", out);
  WriteXmlEndTag(L"Config", out);
  WriteXmlEndTag(L"EapHostConfig", out);
  WriteXmlEndTag(L"EAPConfig", out);
}

void CEapTlsXml::WriteCredentials(const EapValueTexts& values, CXmlWideText& out) {
  // Returns before the XML declaration, so the text stays empty rather than holding a document
  // without credentials.
  if (values.smartCard) return;  // the card supplies the credentials at connect time
  out.Append(kXmlDeclaration);
  out.Append(L"<EapHostUserCredentials ");
  out.Append(kXmlnsEapHostUserCredentials);
  out.Append(L" ");
  out.Append(kXmlnsEapCommonPrefixed);
  out.Append(L" ");
  out.Append(kXmlnsBaseEapMethodUserCredentials);
  out.Append(L">");
  WriteXmlStartTag(L"EapMethod", L"", out);
  WriteXmlElementAlways(L"eapCommon:Type", L"", kEapTypeTls, out);
  WriteXmlElementAlways(L"eapCommon:AuthorId", L"", L"0", out);
  WriteXmlEndTag(L"EapMethod", out);
  out.Append(L"<Credentials ");
  out.Append(kXmlnsEapUser);
  out.Append(L" ");
  out.Append(kXmlnsXsi);
  out.Append(L" ");
  out.Append(kXmlnsBaseEapUser);
  out.Append(L" ");
  out.Append(kXmlnsEapTlsUser);
  out.Append(L">");
  WriteXmlStartTag(L"baseEap:Eap", L"", out);
  WriteXmlElementAlways(L"baseEap:Type", L"", kEapTypeTls, out);
  WriteXmlStartTag(L"eapTls:EapType", L"", out);
  // The user name is tunnelIdentity here as well; values.identity is not written by this class.
  WriteXmlElementAlways(L"eapTls:Username", L"", values.tunnelIdentity, out);
  WriteXmlElementAlways(L"eapTls:UserCert", L"", values.userCert, out);
  WriteXmlEndTag(L"eapTls:EapType", out);
  WriteXmlEndTag(L"baseEap:Eap", out);
  WriteXmlEndTag(L"Credentials", out);
  WriteXmlEndTag(L"EapHostUserCredentials", out);
}

BOOL CEapTlsXml::Build(const StationConfig& config, CXmlWideText& oneX, CXmlWideText& credentials) {
  EapValueTexts values;
  if (!values.Collect(config)) return FALSE;
  WriteConfig(values, oneX);
  WriteCredentials(values, credentials);
  // FALSE if either text ran out of room; BuildEapXml then clears both.
  return !oneX.Overflowed() && !credentials.Overflowed();
}
