// The security half of a station profile on its way from the editing tabs to its
// destination (the profile file, or the site survey's connect): a plain value record.
#pragma once

#include "platform/Platform.h"

inline constexpr int kWepKeyRowSize = 14;
inline constexpr int kCertHashFieldSize = 150;

// The 802.1X settings.
struct EapSettings {
  DWORD EapMethod = 0;  // 0 PEAP, 1 TLS / Smart Card, 2 TTLS, 3 EAP-FAST, 4 MD5-Challenge
  DWORD PeapInner = 26;  // EAP type inside PEAP: 26 EAP-MSCHAPv2, 13 EAP-TLS, 6 Generic Token Card
  DWORD FastInner = 26;  // EAP type of the EAP-FAST provisioning tunnel, the same codes
  DWORD TtlsInner = 3;   // 1 CHAP, 2 MS-CHAP, 3 MS-CHAP-V2, 4 PAP, 5 EAP-MD5
  DWORD SessionResumption = 0;
  CString Identity;
  CString Password;
  CString TunnelId;
  CString TunnelPassword;
  CString DomainName;
  DWORD PasswordMode = 1;  // 0 soft token, 1 static password
  DWORD UseClientCert = 0;
  DWORD UseServerCert = 0;
  DWORD UsePac = 0;
  DWORD ProvisionMode = 1;
  CString PacFilePath;
  DWORD IntermediateCert = 0;
  CString ServerName;
  DWORD NameRule = 0;  // 0 the server name must match exactly, 1 the domain must end in it
};

struct _PROFILE_SECURITY_DATA {
  DWORD AuthIndex = 0;
  DWORD CipherIndex = 0;
  DWORD Use8021X = 0;
  CString Psk;
  DWORD DefaultKeyIndex = 0;
  DWORD KeyLength[4] = {0, 0, 0, 0};
  BYTE Key[4][kWepKeyRowSize] = {};
  EapSettings Eap;
  DWORD ServerCertLength = 0;
  BYTE ServerCert[kCertHashFieldSize] = {};
  DWORD ClientCertLength = 0;
  BYTE ClientCert[kCertHashFieldSize] = {};
  DWORD UseSmartCard = 0;
  CString LeapUser;
  CString LeapPassword;
  CString LeapDomain;
  DWORD LeapCipher = 0;
};
