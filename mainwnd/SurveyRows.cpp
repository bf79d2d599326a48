#include "mainwnd/SurveyRows.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>
#include <string>

#include "controller/CHideDlg.h"
#include "controller/ChannelTable.h"
#include "controller/CoreGlobals.h"
#include "mainwnd/CSortIntArray.h"
#include "mainwnd/CSortStringArray.h"
#include "platform/ndis/BssidListCursor.h"

namespace {

constexpr SIZE_T kFixedLength = offsetof(NDIS_WLAN_BSSID_EX, IEs);
// Items of the decoder's descriptions that the rows read.
constexpr int kWpsPresentItem = 8;
constexpr int kHtPresentItem = 54;

NDIS_WLAN_BSSID_EX Fields(std::span<const BYTE> record) { return SurveyEntryFields(record.data(), record.size()); }

// A record that holds its fixed fields and the elements it announces.
bool WellFormed(std::span<const BYTE> record) {
  if (record.size() < kFixedLength) return false;
  const NDIS_WLAN_BSSID_EX e = Fields(record);
  return e.Length >= kFixedLength + e.IELength;
}

const NDIS_WLAN_BSSID_EX* Raw(std::span<const BYTE> record) {
  return reinterpret_cast<const NDIS_WLAN_BSSID_EX*>(record.data());
}

// Whether item `item` of a description reads "TRUE", the items counted as SplitString cuts
// them (empty pieces left out; no items at all in a text without a separator), but walked in
// place: a survey refresh reads one item of three descriptions for each of up to a thousand
// rows, and building every piece as a string of its own was a third of its time.
BOOL ItemIsTrue(const CString& description, int item) {
  const char* text = description;
  if (strchr(text, ';') == NULL) return FALSE;
  int index = 0;
  for (const char* piece = text;;) {
    const char* end = strchr(piece, ';');
    if (end == NULL) end = piece + strlen(piece);
    if (end != piece) {
      if (index == item) return end - piece == 4 && memcmp(piece, "TRUE", 4) == 0;
      ++index;
    }
    if (*end == '\0') return FALSE;
    piece = end + 1;
  }
}

}  // namespace

NDIS_WLAN_BSSID_EX SurveyEntryFields(const BYTE* record, SIZE_T size) {
  NDIS_WLAN_BSSID_EX e{};
  memcpy(&e, record, std::min<SIZE_T>(size, kFixedLength));
  e.IEs[0] = 0;
  return e;
}

CString SurveySsidText(const NDIS_WLAN_BSSID_EX& entry) {
  const ULONG length = std::min<ULONG>(entry.Ssid.SsidLength, sizeof entry.Ssid.Ssid);
  const BYTE* bytes = entry.Ssid.Ssid;
  const BYTE* end = std::find(bytes, bytes + length, 0);
  return CString(reinterpret_cast<const char*>(bytes), static_cast<int>(end - bytes));
}

int SurveyChannelNumber(ULONG frequencyKHz) {
  for (int i = 0; i < g_nChannelFreqCount; ++i) {
    if (g_ChannelFreqTable[i].uFreqKHz == frequencyKHz) return g_ChannelFreqTable[i].nChannel;
  }
  return 0;
}

CString SurveyChannelText(ULONG frequencyKHz) {
  const int channel = SurveyChannelNumber(frequencyKHz);
  if (channel == 0) return CString();
  CString text;
  if (channel == g_nJapanChannelBase + 8) {
    text = "J8";
  } else if (channel == g_nJapanChannelBase + 12) {
    text = "J12";
  } else if (channel == g_nJapanChannelBase + 16) {
    text = "J16";
  } else {
    text.Format("%u", static_cast<unsigned>(channel));
  }
  return text;
}

CString ChannelAndFrequencyText(int channel, int mhz) {
  CString text;
  if (channel == g_nJapanChannelBase + 8) {
    text.Format("J8 <--> %d MHz", mhz);
  } else if (channel == g_nJapanChannelBase + 12) {
    text.Format("J12 <--> %d MHz", mhz);
  } else if (channel == g_nJapanChannelBase + 16) {
    text.Format("J16 <--> %d MHz", mhz);
  } else {
    text.Format("%u <--> %d MHz", static_cast<unsigned>(channel), mhz);
  }
  return text;
}

void BuildSurveyRows(const BYTE* block, SIZE_T blockSize, std::vector<SurveyRow>* rows) {
  rows->clear();
  if (block == NULL) return;
  BssidListCursor cursor(std::span<const BYTE>(block, blockSize));
  for (std::span<const BYTE> record; cursor.next(record);) {
    if (!WellFormed(record)) continue;
    const NDIS_WLAN_BSSID_EX e = Fields(record);
    SurveyRow row;
    row.nEntryOffset = static_cast<SIZE_T>(record.data() - block);
    row.Ssid = SurveySsidText(e);
    row.NetworkType = static_cast<int>(e.InfrastructureMode);
    row.Phy = static_cast<int>(e.NetworkTypeInUse);
    row.Channel = SurveyChannelText(e.Configuration.DSConfig);
    row.Ht = ItemIsTrue(CHideDlg::DescribeBss(Raw(record), 3), kHtPresentItem);
    row.Wps = ItemIsTrue(CHideDlg::DescribeBss(Raw(record), 2), kWpsPresentItem);
    row.Secured = e.Privacy != 0 || CHideDlg::DescribeBss(Raw(record), 0) != "Unknown;None";
    // A reading outside what a receiver reports is clamped; reducing it modulo 101 would turn
    // -150 dBm into a strong -49.
    row.Rssi = std::clamp(static_cast<int>(e.Rssi), -100, 100);
    memcpy(row.Bssid, e.MacAddress, sizeof row.Bssid);
    rows->push_back(row);
  }
}

void SortAgedBssList(BYTE* list, SIZE_T listSize, FILETIME* stamps, int stampSlots, int mode) {
  if (list == NULL) return;
  std::vector<std::span<const BYTE>> records;
  BssidListCursor cursor(std::span<const BYTE>(list, listSize));
  if (cursor.count() == 0) return;
  for (std::span<const BYTE> record; cursor.next(record);) records.push_back(record);
  const int count = static_cast<int>(records.size());

  // The keys in list order, sorted; each sorted key then takes the first record not yet
  // placed whose key equals it, so equal keys keep the list's order.
  std::vector<int> order;
  order.reserve(records.size());
  if (mode == kSortBySsid) {
    CSortStringArray keys;
    std::map<std::string, std::vector<int>> bySsid;
    for (int i = 0; i < count; ++i) {
      CString ssid = records[i].size() >= kFixedLength ? SurveySsidText(Fields(records[i])) : CString();
      keys.Add(ssid);
      bySsid[std::string(ssid)].push_back(i);
    }
    keys.SortNoCase();
    std::map<std::string, std::size_t> taken;
    for (INT_PTR k = 0; k < keys.GetSize(); ++k) {
      std::string key(keys[k]);
      order.push_back(bySsid[key][taken[key]++]);
    }
  } else {
    CSortIntArray keys;
    std::map<int, std::vector<int>> byKey;
    for (int i = 0; i < count; ++i) {
      int key = 0;
      if (records[i].size() >= kFixedLength) {
        const NDIS_WLAN_BSSID_EX e = Fields(records[i]);
        key = mode == kSortByChannel ? SurveyChannelNumber(e.Configuration.DSConfig) : static_cast<int>(e.Rssi);
      }
      keys.Add(key);
      byKey[key].push_back(i);
    }
    keys.Sort();
    if (mode == kSortBySignal) keys.Reverse();
    std::map<int, std::size_t> taken;
    for (INT_PTR k = 0; k < keys.GetSize(); ++k) {
      const int key = keys[k];
      order.push_back(byKey[key][taken[key]++]);
    }
  }

  std::vector<BYTE> out(listSize, 0);
  std::vector<FILETIME> outStamps(static_cast<std::size_t>(stampSlots), FILETIME{});
  ULONG total = static_cast<ULONG>(count);
  memcpy(out.data(), &total, sizeof total);
  SIZE_T at = sizeof(ULONG);
  for (int position = 0; position < count; ++position) {
    const int source = order[static_cast<std::size_t>(position)];
    const std::span<const BYTE> record = records[static_cast<std::size_t>(source)];
    memcpy(out.data() + at, record.data(), record.size());
    at += record.size();
    if (stamps != NULL && position < stampSlots && source < stampSlots) outStamps[position] = stamps[source];
  }
  memcpy(list, out.data(), listSize);
  if (stamps != NULL) std::copy(outStamps.begin(), outStamps.end(), stamps);
}
