// The rows of the site survey, built from a scan list block (a ULONG count, then
// NDIS_WLAN_BSSID_EX records back to back), and the survey's re-sorting of the aged list.
#pragma once

#include <vector>

#include "platform/Platform.h"

struct SurveyRow {
  int Connected = 0;    // 1 on the row of the associated network
  int NetworkType = 0;  // InfrastructureMode: 0 ad hoc, 1 infrastructure, 2 automatic
  CString Ssid;
  int Phy = 0;          // NetworkTypeInUse: 0 FH, 1 DS, 2 OFDM 5 GHz, 3 OFDM 2.4 GHz
  CString Channel;
  int Secured = 0;
  int Wps = 0;
  int Ht = 0;
  int Rssi = 0;         // dBm
  // Where the row's record starts in the block it was built from, so a row finds its own
  // entry again however many malformed records lie before it.
  SIZE_T nEntryOffset = 0;
  BYTE Bssid[6] = {0};
};

// The fixed fields of a record (the elements left out) in a record of their own: records lie
// back to back in a list at any byte offset, so their fields are copied out, not read in place.
NDIS_WLAN_BSSID_EX SurveyEntryFields(const BYTE* record, SIZE_T size);

// The SSID bytes as text, up to the first zero byte and at most SsidLength (32) characters.
CString SurveySsidText(const NDIS_WLAN_BSSID_EX& entry);
// The channel text of a centre frequency: "J8", "J12", "J16" for the Japan channels, the
// number otherwise, empty for a frequency the channel table does not know.
CString SurveyChannelText(ULONG frequencyKHz);
// The channel number of a frequency, 0 when the table does not know it.
int SurveyChannelNumber(ULONG frequencyKHz);
// "6 <--> 2437 MHz", or "J8 <--> 5040 MHz" and the like for the Japan channels.
CString ChannelAndFrequencyText(int channel, int mhz);

// One row per well-formed record of the block (a record shorter than its fixed fields and
// elements is skipped).
void BuildSurveyRows(const BYTE* block, SIZE_T blockSize, std::vector<SurveyRow>* rows);

enum SurveySortMode { kSortBySsid = 0, kSortByChannel = 1, kSortBySignal = 2 };

// Rewrites the aged list and its last-seen stamps in the order of the mode: SSID ascending
// without regard to case, channel ascending, or signal strongest first; records with equal
// keys keep the order they had. An empty list is left alone.
void SortAgedBssList(BYTE* list, SIZE_T listSize, FILETIME* stamps, int stampSlots, int mode);
