// The station configuration record and the controller's action queue.
#pragma once

#include <mutex>

#include "platform/Platform.h"

struct StationConfig {
  ULONG UseBssid;
  NDIS_802_11_SSID Ssid;
  BYTE Bssid[6];
  ULONG InfrastructureMode;
  ULONG Preamble;
  ULONG RtsThreshold;
  ULONG FragThreshold;
  ULONG AuthMode;
  ULONG Encryption;
  ULONG TxPower;
  BYTE* WpaNoneKey;
  ULONG WpaNoneKeySize;
  BYTE* WepKey[4];
  ULONG WepKeySize[4];
  ULONG PowerMode;
  ULONG AcPowerCam;
  ULONG AdhocFrequencyKHz;
  ULONG Valid;
  ULONG RadioSettingsPresent;
  BYTE Rates[8];
  BYTE TxBlock[32];
  ULONG Ccx2Control;
  ULONG CountryRegion;
  ULONG Use8021X;
  ULONG EapMethod;
  ULONG InnerMethod;
  ULONG ProvisioningTunnel;
  ULONG TtlsInner;
  ULONG SessionResumption;
  ULONG UseClientCert;
  ULONG UseSmartCard;
  ULONG UseServerCert;
  ULONG UsePac;
  ULONG ProvisionMode;
  char PacFilePath[256];
  ULONG IntermediateCert;
  ULONG NameRule;
  char Identity[128];
  char Password[128];
  char TunnelIdentity[128];
  char TunnelPassword[128];
  char ServerName[256];
  BYTE Psk[64];
  ULONG PskLength;
  ULONG PasswordMode;
  ULONG ServerCertHashLength;
  BYTE ServerCertHash[152];
  ULONG ClientCertHashLength;
  BYTE ClientCertHash[152];
  BYTE LeapEnabled;
  BYTE LeapFlag;
  char LeapUser[256];
  ULONG LeapUserLength;
  char LeapPassword[256];
  ULONG LeapPasswordLength;
  char LeapDomain[256];
  ULONG LeapDomainLength;
  ULONG ConnectThroughNativeWifi;
  ULONG SkipWirelessModeSet;
};

// NDIS 802.11 authentication modes and encryption states the record carries.
enum : ULONG {
  kAuthOpen = 0,
  kAuthShared = 1,
  kAuthWpa = 3,
  kAuthWpaPsk = 4,
  kAuthWpaNone = 5,
  kAuthWpa2 = 6,
  kAuthWpa2Psk = 7,
};
enum : ULONG {
  kEncryptionWep = 0,
  kEncryptionDisabled = 1,
  kEncryptionTkip = 4,
  kEncryptionAes = 6,
};

// Key blocks are NDIS_802_11_KEY records of KeyLength + 39 bytes.
inline constexpr ULONG kKeyBlockOverhead = 39;
inline constexpr size_t kKeyBlockKeyOffset = 32;

// One queued controller action.
struct _ACTION_DATA {
  int Type;  // 0 scan, 1 station configuration, 2 SSID, 3 BSSID
  void* Data;
};
enum : int {
  kActionScan = 0,
  kActionStationConfig = 1,
  kActionSetSsid = 2,
  kActionSetBssid = 3,
};

extern CArray<_ACTION_DATA, _ACTION_DATA&> g_arrActionData;
// The copy of the last configuration queued, with key blocks of its own. Replaced and freed
// only under g_ActiveConfigLock, which the WMI sink takes to read it from its own thread.
extern StationConfig* g_pActiveStationConfig;
extern std::mutex g_ActiveConfigLock;
extern BOOL g_bWepError;

// Movable zero-filled memory for a record or a key block, locked.
StationConfig* AllocStationConfig();
BYTE* AllocKeyBlock(ULONG keyLength);
void FreeStationConfig(StationConfig* config);
void CopyStationConfig(StationConfig** active, const StationConfig* from);
// When raw is not 1 the word becomes (word & ~0x520) | 0xFA00; then it is sent.
void SetCcxControlOid(int raw, DWORD word);
