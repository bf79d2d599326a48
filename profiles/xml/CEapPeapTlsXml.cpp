/*
 * Builds the PEAP texts with EAP-TLS inside, and the PEAP frame that another inner method can
 * share. Build collects the values, then WriteConfig and WriteCredentials each open the frame, add
 * the inner baseEap:Eap and close the frame. The start methods leave elements open on purpose, so
 * each start needs its matching end on the same buffer. Overflow is looked at once, after both
 * texts are written, so the writers themselves return nothing.
 */
#include "profiles/xml/CEapPeapTlsXml.h"

#include "profiles/xml/EapNamespaces.h"

// Shared with the plain EAP-TLS builder. The eapTls prefix must already be declared by an
// enclosing element.
void CEapPeapTlsXml::WriteCredentialsSource(const EapValueTexts& values, CXmlWideText& out) {
  WriteXmlStartTag(L"eapTls:CredentialsSource", L"", out);
  if (values.smartCard) {
    WriteXmlElementAlways(L"eapTls:SmartCard", L"", L"", out);
  } else {
    WriteXmlStartTag(L"eapTls:CertificateStore", L"", out);
    WriteXmlElementAlways(L"eapTls:SimpleCertSelection", L"", L"false", out);
    WriteXmlEndTag(L"eapTls:CertificateStore", out);
  }
  WriteXmlEndTag(L"eapTls:CredentialsSource", out);
}

// Leaves five elements open, from EAPConfig down to msPeap:EapType; WritePeapConfigEnd closes the
// same five in reverse. A new element left open here needs its end tag there.
void CEapPeapTlsXml::WritePeapConfigStart(const EapValueTexts& values, bool innerTls, CXmlWideText& out) {
  WriteXmlElementAlways(L"authMode", L"", L"user", out);
  WriteXmlStartTag(L"EAPConfig", L"", out);
  out.Append(L"<EapHostConfig ");
  out.Append(kXmlnsEapHostConfig);
  out.Append(L" ");
  out.Append(kXmlnsBaseEapConnection);
  out.Append(L" ");
  out.Append(kXmlnsMsPeapConnection);
  // The eapTls prefix is declared only when the inner method uses it; passing false and then
  // writing eapTls elements would leave the prefix undeclared, which a namespace-aware parser
  // refuses.
  if (innerTls) {
    out.Append(L" ");
    out.Append(kXmlnsEapTlsConnection);
  }
  out.Append(L" ");
  out.Append(kXmlnsMsChapV2Connection);
  out.Append(L" ");
  out.Append(kXmlnsMsChapV3Connection);
  out.Append(L">");
  WriteXmlStartTag(L"EapMethod", L"", out);
  WriteXmlElementAlways(L"Type", kXmlnsEapCommon, kEapTypePeap, out);
  WriteXmlElementAlways(L"VendorId", kXmlnsEapCommon, L"0", out);
  WriteXmlElementAlways(L"VendorType", kXmlnsEapCommon, L"0", out);
  WriteXmlElementAlways(L"AuthorId", kXmlnsEapCommon, L"0", out);
  WriteXmlEndTag(L"EapMethod", out);
  WriteXmlStartTag(L"Config", L"", out);
  WriteXmlStartTag(L"baseEap:Eap", L"", out);
  WriteXmlElementAlways(L"baseEap:Type", L"", kEapTypePeap, out);
  WriteXmlStartTag(L"msPeap:EapType", L"", out);
  // Without validation the whole block is absent, and serverName and trustedRootCa are not used.
  if (values.serverValidation) {
    WriteXmlStartTag(L"msPeap:ServerValidation", L"", out);
    // With the prompt off, a server that does not pass is refused instead of being put to the
    // user.
    WriteXmlElementAlways(L"msPeap:DisableUserPromptForServerValidation", L"", L"true", out);
    WriteXmlElementAlways(L"msPeap:ServerNames", L"", values.serverName, out);
    WriteXmlElementAlways(L"msPeap:TrustedRootCA", L"", values.trustedRootCa, out);
    WriteXmlEndTag(L"msPeap:ServerValidation", out);
  }
  WriteXmlElementAlways(L"msPeap:FastReconnect", L"", L"true", out);
  WriteXmlElementAlways(L"msPeap:InnerEapOptional", L"", L"0", out);
}

void CEapPeapTlsXml::WritePeapConfigEnd(CXmlWideText& out) {
  WriteXmlEndTag(L"msPeap:EapType", out);
  WriteXmlEndTag(L"baseEap:Eap", out);
  WriteXmlEndTag(L"Config", out);
  WriteXmlEndTag(L"EapHostConfig", out);
  WriteXmlEndTag(L"EAPConfig", out);
}

// Leaves four elements open, EapHostUserCredentials, Credentials, baseEap:Eap and MsPeap:EapType,
// for WritePeapCredentialsEnd. innerTls decides the eapTls declaration, as in the configuration.
void CEapPeapTlsXml::WritePeapCredentialsStart(const EapValueTexts& values, bool innerTls, CXmlWideText& out) {
  out.Append(kXmlDeclaration);
  out.Append(L"<EapHostUserCredentials ");
  out.Append(kXmlnsEapHostUserCredentials);
  out.Append(L" ");
  out.Append(kXmlnsEapCommonPrefixed);
  out.Append(L" ");
  out.Append(kXmlnsBaseEapMethodUserCredentials);
  out.Append(L">");
  WriteXmlStartTag(L"EapMethod", L"", out);
  WriteXmlElementAlways(L"eapCommon:Type", L"", kEapTypePeap, out);
  WriteXmlElementAlways(L"eapCommon:AuthorId", L"", L"0", out);
  WriteXmlEndTag(L"EapMethod", out);
  out.Append(L"<Credentials ");
  out.Append(kXmlnsEapUser);
  out.Append(L" ");
  out.Append(kXmlnsXsi);
  out.Append(L" ");
  out.Append(kXmlnsBaseEapUser);
  out.Append(L" ");
  out.Append(kXmlnsMsPeapUser);
  out.Append(L" ");
  out.Append(kXmlnsMsChapV2User);
  if (innerTls) {
    out.Append(L" ");
    out.Append(kXmlnsEapTlsUser);
  }
  out.Append(L">");
  WriteXmlStartTag(L"baseEap:Eap", L"", out);
  WriteXmlElementAlways(L"baseEap:Type", L"", kEapTypePeap, out);
  WriteXmlStartTag(L"MsPeap:EapType", L"", out);
  // The outer identity goes in the frame; the inner method adds tunnelIdentity.
  WriteXmlElementAlways(L"MsPeap:RoutingIdentity", L"", values.identity, out);
}

void CEapPeapTlsXml::WritePeapCredentialsEnd(CXmlWideText& out) {
  WriteXmlEndTag(L"MsPeap:EapType", out);
  WriteXmlEndTag(L"baseEap:Eap", out);
  WriteXmlEndTag(L"Credentials", out);
  WriteXmlEndTag(L"EapHostUserCredentials", out);
}

void CEapPeapTlsXml::WriteConfig(const EapValueTexts& values, CXmlWideText& out) {
  WritePeapConfigStart(values, /*innerTls=*/true, out);
  WriteXmlStartTag(L"baseEap:Eap", L"", out);
  WriteXmlElementAlways(L"baseEap:Type", L"", kEapTypeTls, out);
  WriteXmlStartTag(L"eapTls:EapType", L"", out);
  WriteCredentialsSource(values, out);
  WriteXmlElementAlways(L"eapTls:DifferentUsername", L"", L"false", out);
  WriteXmlEndTag(L"eapTls:EapType", out);
  WriteXmlEndTag(L"baseEap:Eap", out);
  WritePeapConfigEnd(out);
}

void CEapPeapTlsXml::WriteCredentials(const EapValueTexts& values, CXmlWideText& out) {
  // Nothing is appended, so Build can succeed with an empty credentials text.
  if (values.smartCard) return;  // the card supplies the credentials at connect time
  WritePeapCredentialsStart(values, /*innerTls=*/true, out);
  WriteXmlStartTag(L"baseEap:Eap", L"", out);
  WriteXmlElementAlways(L"baseEap:Type", L"", kEapTypeTls, out);
  WriteXmlStartTag(L"eapTls:EapType", L"", out);
  WriteXmlElementAlways(L"eapTls:Username", L"", values.tunnelIdentity, out);
  WriteXmlElementAlways(L"eapTls:UserCert", L"", values.userCert, out);
  WriteXmlEndTag(L"eapTls:EapType", out);
  WriteXmlEndTag(L"baseEap:Eap", out);
  WritePeapCredentialsEnd(out);
}

BOOL CEapPeapTlsXml::Build(const StationConfig& config, CXmlWideText& oneX, CXmlWideText& credentials) {
  EapValueTexts values;
  // Collect runs before the first write, so a refused value leaves both buffers as they were; an
  // overflow may leave partial text for the caller to discard.
  if (!values.Collect(config)) return FALSE;
  WriteConfig(values, oneX);
  WriteCredentials(values, credentials);
  return !oneX.Overflowed() && !credentials.Overflowed();
}
