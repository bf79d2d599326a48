// WMM, its power save (APSD) and direct link (DLS) as the driver key keeps them and the driver
// takes them. The WMM page and the Advanced page both switch them.
#pragma once

#include "platform/Platform.h"

// Bit 0 power save on; bits 1-4 AC_BE, AC_BK, AC_VI, AC_VO.
using ApsdFlags = DWORD;
inline constexpr ApsdFlags kApsdCategoryBits = 0x7E;  // bits 1-6, kept across a switch

// The driver key's "WMMCapable", "APSDCapable" and "DLSCapable" (decimal text); a missing value
// leaves its out-value as it was. FALSE when the key does not open.
BOOL ReadWmmRegistry(int* powerSave, int* directLink, int* wmm);
// Writes the values whose apply flag is set. FALSE when the key does not open.
BOOL WriteWmmRegistry(BOOL applyPowerSave, BOOL applyDirectLink, BOOL applyWmm, int powerSave, int directLink,
                      int wmm);
// Sets the driver's APSD flags, direct-link switch and WMM switch, each when its apply flag is set.
void SetWmmOids(BOOL applyFlags, BOOL applyDirectLink, BOOL applyWmm, ApsdFlags flags, int directLink, int wmm);
// The driver's APSD flags; FALSE when the query failed.
BOOL QueryApsdFlags(ApsdFlags* flags);
