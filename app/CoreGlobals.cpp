// Initial values of the adapter control core's process-wide state.
#include "controller/CoreGlobals.h"

int g_nControlMode = 2;
BOOL g_bRadioOn = 1;
int g_nWirelessMode = 5;
int g_nBssAgeSeconds = 15;
BOOL g_bRegionEditable = 1;
BOOL g_bABandRegionEditable = 1;
BOOL g_bWpsRunning = 1;
int g_nWpsBand = 2;
int g_nJapanChannelBase = 200;
BOOL g_b8021xEnabled = 0;
BOOL g_bScanInProgress = 0;

int g_nOsVersionCode = 0;
BOOL g_bWow64 = 0;
BOOL g_bIsAdmin = 0;
BOOL g_bABandSupported = 0;
int g_nChipFamily = -1;
BOOL g_bUsbAdapter = 0;
BOOL g_bPciAdapter = 0;
BOOL g_bLegacyFamily = 0;
BOOL g_b11nFamily = 0;
int g_n11nVariant = 0;
BOOL g_bEepromBit9Off = 0;
BOOL g_bEepromBit8Off = 0;
char g_szAdapterName[256] = {0};
char g_szHardwareId[22] = {0};
CString g_strNetCfgInstanceId;
CString g_strDriverKeyPath;

NDIS_802_11_SSID g_CurrentSsid = {};
BYTE g_CurrentBssid[6] = {0};

char g_AuthStatusRing[kAuthStatusRingSize][kAuthStatusTextSize] = {};

CBitmap g_bmpTrayConnected;
void LoadTrayConnectedBitmap() { g_bmpTrayConnected.LoadBitmap(311); }

// Looked up on first use rather than by a static initialiser, so the lookup sees the system
// the program runs on and not whatever was there when the image was loaded.
IsWow64ProcessFn g_pfnIsWow64Process = NULL;
Wow64EnableWow64FsRedirectionFn g_pfnWow64EnableWow64FsRedirection = NULL;
