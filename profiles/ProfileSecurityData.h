// The security half of a station profile on its way from the editing tabs to its destination
// (the profile file, or the site survey's connect): the authentication and encryption choice,
// the WEP keys, the pre-shared key, the LEAP credentials and the 802.1X settings.
#pragma once

#include "platform/Platform.h"

class CPageAuthEncryDlg;
class CPage8021XDlg;

inline constexpr int kWepKeyCount = 4;
inline constexpr int kWepKeyRowBytes = 14;  // 13 key bytes and the zero behind them
inline constexpr int kWepKeyMaxBytes = kWepKeyRowBytes - 1;
inline constexpr int kCertHashMaxBytes = 150;

// EAP method types of the inner and provisioning tunnels.
inline constexpr UINT kEapTypeMschapV2 = 26;
inline constexpr UINT kEapTypeTls = 13;
inline constexpr UINT kEapTypeGtc = 6;

struct EapSettings {
  UINT EapMethod = 0;  // 0 PEAP, 1 TLS / smart card, 2 TTLS, 3 EAP-FAST, 4 MD5-Challenge
  UINT PeapInner = kEapTypeMschapV2;
  UINT FastInner = kEapTypeMschapV2;
  UINT TtlsInner = 3;  // 1 CHAP .. 5 EAP-MD5
  UINT SessionResumption = 0;
  CString Identity;
  CString Password;
  CString TunnelId;
  CString TunnelPassword;
  CString DomainName;
  UINT PasswordMode = 1;  // 0 soft token, 1 static password
  UINT UseClientCert = 0;
  UINT UseServerCert = 0;
  UINT UsePac = 0;
  UINT ProvisionMode = 1;
  CString PacFilePath;
  UINT IntermediateCert = 0;
  CString ServerName;
  UINT NameRule = 0;  // 0 exact server name, 1 domain must end in it
};

struct _PROFILE_SECURITY_DATA {
  UINT AuthIndex = 0;    // Open, Shared, LEAP, WPA, WPA-PSK, WPA2, WPA2-PSK, WPA-None
  UINT CipherIndex = 0;  // None, WEP, TKIP, AES
  UINT Use8021X = 0;
  CString Psk;
  UINT DefaultKeyIndex = 0;
  UINT KeyLength[kWepKeyCount] = {};
  BYTE Key[kWepKeyCount][kWepKeyRowBytes] = {};
  EapSettings Eap;
  UINT ServerCertLength = 0;
  BYTE ServerCert[kCertHashMaxBytes] = {};
  UINT ClientCertLength = 0;
  BYTE ClientCert[kCertHashMaxBytes] = {};
  UINT UseSmartCard = 0;
  CString LeapUser;
  CString LeapPassword;
  CString LeapDomain;
  UINT LeapCipher = 0;  // WEP, WPA-TKIP, WPA2-AES
};
using PROFILE_SECURITY_DATA = _PROFILE_SECURITY_DATA;

// Every field back to its reset value (every text empty).
void ResetProfileSecurity(_PROFILE_SECURITY_DATA& record);

// Copies a certificate hash into a record field of kCertHashMaxBytes bytes; a longer hash is
// cut there. Returns the length stored.
UINT StoreCertHash(BYTE (&field)[kCertHashMaxBytes], const BYTE* hash, DWORD length);

// One WEP key row from a key text in its format (0 hexadecimal, 1 ASCII): a text longer than
// the 13 key bytes a row holds is cut there, never written past the row.
void FillWepKeyRow(_PROFILE_SECURITY_DATA& record, int key, const CString& text, int format);

// The record from the Security tab and the 802.1X tab, after both have committed their
// controls; only the fields that apply to the chosen security are written.
void FillProfileSecurity(_PROFILE_SECURITY_DATA& record, CPageAuthEncryDlg& security,
                         CPage8021XDlg& eap);
