// Wi-Fi Protected Setup credentials as the driver hands them over (little-endian, packed).
#pragma once

#include "platform/Platform.h"

#pragma pack(push, 1)
struct WpsCredential {
  ULONG SsidLength;
  BYTE Ssid[32];
  ULONG AuthType;
  ULONG EncrType;
  ULONG KeyIndex;
  ULONG KeyLength;
  BYTE Key[64];
  BYTE MacAddress[6];
  BYTE Padding[2];
};

inline constexpr int kWpsCredentialCapacity = 8;
struct WpsCredentialTable {
  ULONG Count;
  WpsCredential Credentials[kWpsCredentialCapacity];
};
#pragma pack(pop)
static_assert(sizeof(WpsCredential) == 124);
static_assert(sizeof(WpsCredentialTable) == 996);

extern WpsCredentialTable g_WpsCredentials;
extern BYTE g_WpsBssid[6];
extern BOOL g_bWscActive;
extern int g_nWpsCredentialIndex;
extern int g_nWpsNextCredential;
extern int g_nWpsConfigMode;
extern ULONG g_nWpsPinCode;
