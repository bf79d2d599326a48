// The two scan lists: the latest from Native Wifi and the aged one that keeps an entry for a
// while after it stops appearing, on allowed channels only. Each is a 64 KB NDIS BSSID list
// block (a ULONG count, then NDIS_WLAN_BSSID_EX records back to back).
#pragma once

#include "platform/Platform.h"

inline constexpr SIZE_T kBssListBufferSize = 64 * 1024;
inline constexpr int kAgedBssSlots = 1024;

extern BYTE* g_pBssList;
extern BYTE* g_pAgedBssList;
// Last-seen stamps of the aged entries, by position.
extern FILETIME g_AgedBssLastSeen[kAgedBssSlots];

// Movable, zero-filled, locked; freed with the controller window.
void AllocateScanLists();
void FreeScanLists();
BOOL AgedBssListIsEmpty();

// Merges a fresh list into the aged one as of `now`: the fresh entries in their order, then
// the older entries not seen again, younger than ageSeconds and on an allowed channel.
void MergeIntoAgedList(const BYTE* fresh, const BYTE* agedIn, const FILETIME* stampsIn,
                       const FILETIME& now, int ageSeconds, const BYTE* allowedChannels,
                       int allowedCount, BYTE* agedOut, FILETIME* stampsOut);

// Keeps, in their order, only the entries of a list block whose DSConfig is the frequency of
// one of the allowed channels; the block is rewritten in place (the rest zeroed).
void FilterBssListByChannels(BYTE* list, const BYTE* allowedChannels, int allowedCount);

// HT flag of the first entry of g_pBssList with that MAC address; FALSE when none.
BOOL IsHtBss(const BYTE mac[6]);
