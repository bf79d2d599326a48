// The transmit settings the advanced page keeps and the action processor sends.
#pragma once

#include "platform/Platform.h"

// Bits 0-3 mode, 4-10 MCS, 11 bandwidth, 12 guard interval, 13 STBC, 14-15 extension
// channel, 16 operation mode.
extern DWORD g_TransmitSetting;
// The transmit configuration block of OID 0xFFF10111.
extern BYTE g_TxConfigBlock[32];

inline int TransmitSettingMcs(DWORD setting) { return static_cast<int>((setting >> 4) & 0x7F); }
