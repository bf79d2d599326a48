// The NDIS 802.11 records the program exchanges with the adapter's driver and keeps in its scan
// lists. They are laid out exactly as the 32-bit platform lays them out (4-byte enums and ULONGs,
// natural alignment), because the driver, the scan-list block and the sim all agree on byte
// offsets, not on C++ types: the static_asserts below pin those offsets.
#pragma once

#include <cstddef>

#include "platform/base/WinTypes.h"

using NDIS_802_11_MAC_ADDRESS = UCHAR[6];
using NDIS_802_11_RATES = UCHAR[8];
using NDIS_802_11_RATES_EX = UCHAR[16];
using NDIS_802_11_KEY_INDEX = ULONG;
using NDIS_802_11_KEY_RSC = ULONGLONG;
using NDIS_802_11_RSSI = LONG;      // dBm
using NDIS_802_11_TX_POWER_LEVEL = ULONG;  // mW
using NDIS_802_11_FRAGMENTATION_THRESHOLD = ULONG;
using NDIS_802_11_RTS_THRESHOLD = ULONG;
using NDIS_802_11_ANTENNA = ULONG;
using NDIS_802_11_MEDIA_STREAM_MODE = INT;

enum NDIS_802_11_NETWORK_TYPE : INT {
  Ndis802_11FH = 0,
  Ndis802_11DS = 1,
  Ndis802_11OFDM5 = 2,
  Ndis802_11OFDM24 = 3,
  Ndis802_11Automode = 4,
  Ndis802_11NetworkTypeMax = 5,
};

enum NDIS_802_11_NETWORK_INFRASTRUCTURE : INT {
  Ndis802_11IBSS = 0,
  Ndis802_11Infrastructure = 1,
  Ndis802_11AutoUnknown = 2,
  Ndis802_11InfrastructureMax = 3,
};

enum NDIS_802_11_AUTHENTICATION_MODE : INT {
  Ndis802_11AuthModeOpen = 0,
  Ndis802_11AuthModeShared = 1,
  Ndis802_11AuthModeAutoSwitch = 2,
  Ndis802_11AuthModeWPA = 3,
  Ndis802_11AuthModeWPAPSK = 4,
  Ndis802_11AuthModeWPANone = 5,
  Ndis802_11AuthModeWPA2 = 6,
  Ndis802_11AuthModeWPA2PSK = 7,
  Ndis802_11AuthModeMax = 8,
};

enum NDIS_802_11_ENCRYPTION_STATUS : INT {
  Ndis802_11Encryption1Enabled = 0,
  Ndis802_11WEPEnabled = Ndis802_11Encryption1Enabled,
  Ndis802_11EncryptionDisabled = 1,
  Ndis802_11WEPDisabled = Ndis802_11EncryptionDisabled,
  Ndis802_11Encryption1KeyAbsent = 2,
  Ndis802_11WEPKeyAbsent = Ndis802_11Encryption1KeyAbsent,
  Ndis802_11EncryptionNotSupported = 3,
  Ndis802_11WEPNotSupported = Ndis802_11EncryptionNotSupported,
  Ndis802_11Encryption2Enabled = 4,  // TKIP
  Ndis802_11Encryption2KeyAbsent = 5,
  Ndis802_11Encryption3Enabled = 6,  // AES-CCMP
  Ndis802_11Encryption3KeyAbsent = 7,
};
using NDIS_802_11_WEP_STATUS = NDIS_802_11_ENCRYPTION_STATUS;

enum NDIS_802_11_POWER_MODE : INT {
  Ndis802_11PowerModeCAM = 0,
  Ndis802_11PowerModeMAX_PSP = 1,
  Ndis802_11PowerModeFast_PSP = 2,
  Ndis802_11PowerModeMax = 3,
};

enum NDIS_802_11_PRIVACY_FILTER : INT {
  Ndis802_11PrivFilterAcceptAll = 0,
  Ndis802_11PrivFilter8021xWEP = 1,
};

struct NDIS_802_11_SSID {
  ULONG SsidLength;  // bytes of Ssid in use, 0..32
  UCHAR Ssid[32];
};

struct NDIS_802_11_CONFIGURATION_FH {
  ULONG Length;
  ULONG HopPattern;
  ULONG HopSet;
  ULONG DwellTime;  // Kusec
};

struct NDIS_802_11_CONFIGURATION {
  ULONG Length;
  ULONG BeaconPeriod;  // Kusec
  ULONG ATIMWindow;    // Kusec
  ULONG DSConfig;      // centre frequency, kHz
  NDIS_802_11_CONFIGURATION_FH FHConfig;
};

struct NDIS_WLAN_BSSID_EX {
  ULONG Length;  // of this whole record, elements included; the next record starts there
  NDIS_802_11_MAC_ADDRESS MacAddress;
  UCHAR Reserved[2];
  NDIS_802_11_SSID Ssid;
  ULONG Privacy;
  NDIS_802_11_RSSI Rssi;
  NDIS_802_11_NETWORK_TYPE NetworkTypeInUse;
  NDIS_802_11_CONFIGURATION Configuration;
  NDIS_802_11_NETWORK_INFRASTRUCTURE InfrastructureMode;
  NDIS_802_11_RATES_EX SupportedRates;
  ULONG IELength;
  UCHAR IEs[1];  // IELength bytes follow
};

struct NDIS_802_11_BSSID_LIST_EX {
  ULONG NumberOfItems;
  NDIS_WLAN_BSSID_EX Bssid[1];  // records of varying Length follow
};

// The fixed beacon fields a driver may put in front of the elements.
struct NDIS_802_11_FIXED_IEs {
  UCHAR Timestamp[8];
  USHORT BeaconInterval;
  USHORT Capabilities;
};

struct NDIS_802_11_VARIABLE_IEs {
  UCHAR ElementID;
  UCHAR Length;
  UCHAR data[1];
};

struct NDIS_802_11_WEP {
  ULONG Length;
  ULONG KeyIndex;  // bit 31 set: the transmit key
  ULONG KeyLength;
  UCHAR KeyMaterial[1];
};

struct NDIS_802_11_KEY {
  ULONG Length;
  ULONG KeyIndex;  // bit 31 transmit key, bit 30 pairwise, bit 29 KeyRSC valid
  ULONG KeyLength;
  NDIS_802_11_MAC_ADDRESS BSSID;
  alignas(8) NDIS_802_11_KEY_RSC KeyRSC;
  UCHAR KeyMaterial[1];
};

struct NDIS_802_11_REMOVE_KEY {
  ULONG Length;
  ULONG KeyIndex;
  NDIS_802_11_MAC_ADDRESS BSSID;
};

// Offset of the first element inside a scan record, and the size of the scan-list block the
// program reads and builds (one query of OID_802_11_BSSID_LIST, one Native Wifi rebuild).
inline constexpr std::size_t kNdisBssidExFixedSize = 116;
inline constexpr std::size_t kNdisBssListBufferSize = 65536;

static_assert(sizeof(NDIS_802_11_SSID) == 36);
static_assert(sizeof(NDIS_802_11_CONFIGURATION_FH) == 16);
static_assert(sizeof(NDIS_802_11_CONFIGURATION) == 32);
static_assert(sizeof(NDIS_802_11_NETWORK_TYPE) == 4);
static_assert(sizeof(NDIS_802_11_NETWORK_INFRASTRUCTURE) == 4);
static_assert(offsetof(NDIS_WLAN_BSSID_EX, MacAddress) == 4);
static_assert(offsetof(NDIS_WLAN_BSSID_EX, Ssid) == 12);
static_assert(offsetof(NDIS_WLAN_BSSID_EX, Privacy) == 48);
static_assert(offsetof(NDIS_WLAN_BSSID_EX, Rssi) == 52);
static_assert(offsetof(NDIS_WLAN_BSSID_EX, NetworkTypeInUse) == 56);
static_assert(offsetof(NDIS_WLAN_BSSID_EX, Configuration) == 60);
static_assert(offsetof(NDIS_WLAN_BSSID_EX, Configuration) + offsetof(NDIS_802_11_CONFIGURATION, BeaconPeriod) == 64);
static_assert(offsetof(NDIS_WLAN_BSSID_EX, Configuration) + offsetof(NDIS_802_11_CONFIGURATION, DSConfig) == 72);
static_assert(offsetof(NDIS_WLAN_BSSID_EX, InfrastructureMode) == 92);
static_assert(offsetof(NDIS_WLAN_BSSID_EX, SupportedRates) == 96);
static_assert(offsetof(NDIS_WLAN_BSSID_EX, IELength) == 112);
static_assert(offsetof(NDIS_WLAN_BSSID_EX, IEs) == kNdisBssidExFixedSize);
static_assert(sizeof(NDIS_WLAN_BSSID_EX) == 120);
static_assert(offsetof(NDIS_802_11_BSSID_LIST_EX, Bssid) == 4);
static_assert(sizeof(NDIS_802_11_FIXED_IEs) == 12);
static_assert(offsetof(NDIS_802_11_VARIABLE_IEs, data) == 2);
static_assert(offsetof(NDIS_802_11_WEP, KeyMaterial) == 12);
static_assert(offsetof(NDIS_802_11_KEY, BSSID) == 12);
static_assert(offsetof(NDIS_802_11_KEY, KeyRSC) == 24);
static_assert(offsetof(NDIS_802_11_KEY, KeyMaterial) == 32);
static_assert(sizeof(NDIS_802_11_REMOVE_KEY) == 16);
