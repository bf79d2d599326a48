// Process-wide state of the adapter control core. Pages read the adapter's facts from here;
// the device path stays private to the driver transport.
#pragma once

#include "platform/Platform.h"

// Start-up switches and adapter state.
extern int g_nControlMode;
extern BOOL g_bRadioOn;
extern int g_nWirelessMode;
extern int g_nBssAgeSeconds;
extern BOOL g_bRegionEditable;
extern BOOL g_bABandRegionEditable;
extern BOOL g_bWpsRunning;
extern int g_nWpsBand;
extern int g_nJapanChannelBase;
extern BOOL g_b8021xEnabled;
extern BOOL g_bScanInProgress;

// Discovery results.
extern int g_nOsVersionCode;
extern BOOL g_bWow64;
extern BOOL g_bIsAdmin;
extern BOOL g_bABandSupported;
extern int g_nChipFamily;
extern BOOL g_bUsbAdapter;
extern BOOL g_bPciAdapter;
extern BOOL g_bLegacyFamily;
extern BOOL g_b11nFamily;
extern int g_n11nVariant;
extern BOOL g_bEepromBit9Off;
extern BOOL g_bEepromBit8Off;
extern char g_szAdapterName[256];
extern char g_szHardwareId[22];
extern CString g_strNetCfgInstanceId;
extern CString g_strDriverKeyPath;

// Association.
extern NDIS_802_11_SSID g_CurrentSsid;
extern BYTE g_CurrentBssid[6];
// The SSID the link-status view shows; the tray menu marks the profile of this SSID.
extern CString g_strLinkStatusSsid;

// The authentication-status texts.
inline constexpr int kAuthStatusRingSize = 200;
inline constexpr int kAuthStatusTextSize = 256;
extern char g_AuthStatusRing[kAuthStatusRingSize][kAuthStatusTextSize];

// The check mark of the connected profile in the tray menu (bitmap 311).
extern CBitmap g_bmpTrayConnected;
void LoadTrayConnectedBitmap();

// Looked up by name at start; NULL where the system lacks them.
using IsWow64ProcessFn = BOOL (*)(HANDLE, PBOOL);
using Wow64EnableWow64FsRedirectionFn = BOOLEAN (*)(BOOLEAN);
extern IsWow64ProcessFn g_pfnIsWow64Process;
extern Wow64EnableWow64FsRedirectionFn g_pfnWow64EnableWow64FsRedirection;

BOOL IsWow64();
BOOL EnableWow64FsRedirection();
BOOL DisableWow64FsRedirection();
