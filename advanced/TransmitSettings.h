// The transmit settings the advanced page keeps and the action processor sends: the CCX control
// word, the HT transmit word, the HT phy record, the TX configuration block and the rate sets.
#pragma once

#include <array>

#include "platform/Platform.h"

// Bits 0-3 mode, 4-10 MCS (33 Auto), 11 bandwidth (1 Auto), 12 guard interval (1 Auto), 13 STBC
// (1 Auto), 14-15 transmit mode (always 2), 16 HT mode (1 greenfield), 17-18 extension channel.
extern DWORD g_TransmitSetting;
// The transmit configuration block of OID 0xFFF10111.
extern BYTE g_TxConfigBlock[32];

inline int TransmitSettingMcs(DWORD setting) { return static_cast<int>((setting >> 4) & 0x7F); }

inline constexpr int kMcsAuto = 33;

// The HT choices of the advanced page, as the transmit word and the HT phy record carry them.
struct HtChoices {
  int bandwidth = 1;      // 0 20 MHz, 1 Auto
  int guardInterval = 1;  // 0 long, 1 Auto
  int stbc = 1;           // 0 None, 1 Auto
  int htMode = 0;         // 0 mixed, 1 greenfield
  int extChannel = 0;     // 0 none, 1 above, 2 below
  int mcs = kMcsAuto;
};
DWORD PackTransmitSetting(int wirelessMode, const HtChoices& ht);
HtChoices UnpackTransmitSetting(DWORD setting);

// The HT phy record (query 0xFF0C0028, set 0xFF8C0028, little-endian). Its two reserved
// bytes keep what the driver reported.
#pragma pack(push, 1)
struct HtPhyModeRecord {
  DWORD WirelessMode;
  BYTE TransmitMode;   // 2
  BYTE HtMode;         // 0 mixed, 1 greenfield
  BYTE Reserved6;      // kept as queried
  BYTE Mcs;            // 33 = Auto
  BYTE Bandwidth;      // 0 20 MHz, 1 Auto
  BYTE Stbc;           // 0 None, 1 Auto
  BYTE GuardInterval;  // 0 long, 1 Auto
  BYTE Reserved11;     // kept as queried
};
#pragma pack(pop)
static_assert(sizeof(HtPhyModeRecord) == 12);
void FillHtPhyModeRecord(HtPhyModeRecord* record, int wirelessMode, const HtChoices& ht);

// The CCX control word ("CCX2Control", OID 0xFFF1011E).
struct CcxChoices {
  int ccx = 0;
  int cckm = 0;
  int radioMeasurements = 0;
  int nonServing = 0;
  int qos = 0;
  int fastRoaming = 0;
  int roamingThreshold = -70;  // dBm
  int nonServingLimit = 250;   // ms
};
inline constexpr DWORD kCcxBaseWord = 0x00FA4600;
// Non-serving measurements need radio measurements: without them the choice is cleared.
DWORD BuildCcxWord(CcxChoices* choices);
// Out-of-range thresholds and limits come back as their defaults.
CcxChoices ParseCcxWord(DWORD word);

// Words of the TX configuration block the page sets.
inline constexpr int kTxWordBurst = 0;
inline constexpr int kTxWordBgProtection = 2;
inline constexpr int kTxWordAdhocMode = 4;
inline constexpr int kTxWordCleared = 6;
DWORD TxBlockWord(const BYTE* block, int word);
void SetTxBlockWord(BYTE* block, int word, DWORD value);

// OID 0x0DF10127: count, 12 rates, extended count, 12 extended rates (500 kb/s, 0x80 basic).
struct SupportedRateSets {
  BYTE bytes[26];
};
SupportedRateSets SupportedRateSetsForMode(int wirelessMode);

// The desired-rate set (OID_802_11_DESIRED_RATES) for a mode and the page's TX-rate index; HT
// modes follow the MCS instead.
std::array<BYTE, 8> DesiredRatesForTxRate(int wirelessMode, int txRateIndex, int mcs);

bool IsHtWirelessMode(int mode);
