/*
 * Keeps two blocks of scan records, the latest scan and an aged list, plus an array of last-seen
 * stamps that runs parallel to the aged records. A scan from Native Wifi or the driver fills the
 * fresh block, then a merge rebuilds the aged block from it and from the older entries that still
 * qualify. Lookups by MAC or SSID walk a block with a cursor. AllocateScanLists has to succeed
 * before scans are kept, and nothing here locks the shared lists, so calls on them must not
 * overlap.
 */
#include "controller/ScanLists.h"

#include <strings.h>

#include <algorithm>
#include <span>
#include <vector>

#include "controller/CHideDlg.h"
#include "controller/ChannelTable.h"
#include "controller/CoreGlobals.h"
#include "driver/DriverTransport.h"
#include "advanced/CPageWPSDlg.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "nativewifi/ies/BssSecurityIEs.h"
#include "platform/ndis/BssidListCursor.h"
#include "profiles/AllowedChannels.h"

BYTE* g_pBssList = NULL;
BYTE* g_pAgedBssList = NULL;
FILETIME g_AgedBssLastSeen[kAgedBssSlots] = {};

namespace {

// Byte offsets into an NDIS_WLAN_BSSID_EX record: the MAC follows the 4-byte Length, and the SSID
// bytes follow their own length field at 12.
constexpr size_t kMacOffset = 4;
constexpr size_t kSsidOffset = 16;
constexpr size_t kDsConfigOffset = 72;
constexpr size_t kInfrastructureModeOffset = 92;
constexpr DWORD kDefaultFrequencyKHz = 2412000;
constexpr int kMaxChannelBytes = 64;

BYTE* AllocateList() {
  // Movable memory has no address until it is locked, so the block stays locked for its whole
  // life. Zero filling makes it a valid empty list, as its count is 0.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kBssListBufferSize);
  return memory ? static_cast<BYTE*>(GlobalLock(memory)) : NULL;
}

void FreeList(BYTE*& list) {
  if (list == NULL) return;
  // Only the locked pointer was kept, so the handle is recovered from it. Clearing the caller's
  // pointer lets the NULL checks elsewhere notice that the list is gone.
  HGLOBAL memory = GlobalHandle(list);
  GlobalUnlock(memory);
  GlobalFree(memory);
  list = NULL;
}

std::span<const BYTE> Block(const BYTE* list) {
  return std::span<const BYTE>(list, kBssListBufferSize);
}

// A record too short for the field reads as 0, so a caller for whom 0 has a meaning must check the
// length first. The copy avoids an unaligned read, since a record may start at any byte.
DWORD ReadLe32(std::span<const BYTE> record, size_t offset) {
  if (offset + 4 > record.size()) return 0;
  DWORD value;
  memcpy(&value, record.data() + offset, sizeof value);
  return value;
}

// A record's MAC as one number (48 bits); false when the record is too short to hold one.
bool MacKey(std::span<const BYTE> record, ULONGLONG* key) {
  if (record.size() < kMacOffset + 6) return false;
  ULONGLONG k = 0;
  for (size_t i = 0; i < 6; ++i) k = (k << 8) | record[kMacOffset + i];
  *key = k;
  return true;
}

// The MACs of a list, sorted once, so that each aged record is looked up in log time rather
// than by a walk of the whole fresh list (a full list against a full list is a million
// record compares otherwise).
class MacSet {
 public:
  explicit MacSet(const BYTE* list) {
    BssidListCursor cursor(Block(list));
    ULONGLONG key = 0;
    for (std::span<const BYTE> record; cursor.next(record);) {
      if (MacKey(record, &key)) keys_.push_back(key);
    }
    std::sort(keys_.begin(), keys_.end());
  }
  // A record too short for a MAC is never found, so the merge treats it as not seen again.
  bool contains(std::span<const BYTE> record) const {
    ULONGLONG key = 0;
    return MacKey(record, &key) && std::binary_search(keys_.begin(), keys_.end(), key);
  }

 private:
  std::vector<ULONGLONG> keys_;
};

// The channel of a centre frequency, or -1 when the table lacks it.
int ChannelOfFrequency(DWORD kHz) {
  for (int i = 0; i < g_nChannelFreqCount; ++i) {
    if (g_ChannelFreqTable[i].uFreqKHz == kHz) return g_ChannelFreqTable[i].nChannel;
  }
  return -1;
}

ULONGLONG FileTimeTicks(const FILETIME& t) {
  return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

}  // namespace

void AllocateScanLists() {
  g_pBssList = AllocateList();
  g_pAgedBssList = AllocateList();
}

void FreeScanLists() {
  FreeList(g_pBssList);
  FreeList(g_pAgedBssList);
}

BOOL AgedBssListIsEmpty() {
  if (g_pAgedBssList == NULL) return TRUE;
  return BssidListCursor(Block(g_pAgedBssList)).count() == 0;
}

// Fresh records go in first, so when space runs out it is the older ones that are lost. An older
// record survives if its MAC is not in the fresh list, its age is below the limit and its channel
// is allowed; fresh records get no channel check here. The result is built in local buffers, which
// lets the output arrays be the same as the input ones.
void MergeIntoAgedList(const BYTE* fresh, const BYTE* agedIn, const FILETIME* stampsIn,
                       const FILETIME& now, int ageSeconds, const BYTE* allowedChannels,
                       int allowedCount, BYTE* agedOut, FILETIME* stampsOut) {
  std::vector<BYTE> out(kBssListBufferSize, 0);
  std::vector<FILETIME> stamps;
  size_t used = sizeof(ULONG);
  ULONG count = 0;
  auto append = [&](std::span<const BYTE> record, const FILETIME& stamp) {
    // Record and stamp are added together or not at all, which keeps stamp i belonging to record
    // i. A record that does not fit is skipped, and a shorter one after it may still go in.
    if (count >= static_cast<ULONG>(kAgedBssSlots)) return;
    if (used + record.size() > kBssListBufferSize) return;
    memcpy(out.data() + used, record.data(), record.size());
    used += record.size();
    stamps.push_back(stamp);
    ++count;
  };

  BssidListCursor freshCursor(Block(fresh));
  for (std::span<const BYTE> record; freshCursor.next(record);) append(record, now);

  // The age is taken on the whole stamps: their low 32 bits alone wrap every 429.5 s, and a
  // network last seen that long ago would look young again and come back to the list. A stamp
  // ahead of now (the clock set back) gives a huge unsigned age, so that entry goes too.
  const ULONGLONG maxAge = static_cast<ULONGLONG>(ageSeconds) * 10000000u;
  const ULONGLONG nowTicks = FileTimeTicks(now);
  const MacSet freshMacs(fresh);
  BssidListCursor agedCursor(Block(agedIn));
  for (std::span<const BYTE> record; agedCursor.next(record);) {
    // The cursor's index is already one past the record just read. Positions beyond the stamp
    // array get a zero stamp, which makes the entry far too old to keep.
    ULONG position = agedCursor.index() - 1;
    if (freshMacs.contains(record)) continue;
    const FILETIME& seen = position < static_cast<ULONG>(kAgedBssSlots)
                               ? stampsIn[position]
                               : FILETIME{0, 0};
    const ULONGLONG age = nowTicks - FileTimeTicks(seen);
    // With 30 seconds the limit is 300,000,000 ticks of 100 ns, and an entry exactly that old is
    // dropped.
    if (age >= maxAge) continue;
    int channel = ChannelOfFrequency(ReadLe32(record, kDsConfigOffset));
    if (channel < 0 ||
        std::find(allowedChannels, allowedChannels + allowedCount, channel) ==
            allowedChannels + allowedCount) {
      continue;
    }
    append(record, seen);
  }
  // The count is known only now, so it goes into the space left free at the front. Stamps past the
  // count keep old values, which no record refers to.
  memcpy(out.data(), &count, sizeof count);
  memcpy(agedOut, out.data(), kBssListBufferSize);
  for (size_t i = 0; i < stamps.size(); ++i) stampsOut[i] = stamps[i];
}

void CHideDlg::MergeBssList() {
  if (g_pBssList == NULL || g_pAgedBssList == NULL) return;
  m_NativeWifi.GetBssList(g_pBssList, kBssListBufferSize);
  MergeFreshBssList();
}

void CHideDlg::MergeFreshBssList() {
  // Both list pointers must be non-null here; the callers check them.
  BYTE allowed[kMaxChannelBytes] = {0};
  int allowedCount = 0;
  BuildChannelList(kNetworkTypeInfrastructure, g_nWirelessMode, g_nWirelessMode, allowed,
                   &allowedCount);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  MergeIntoAgedList(g_pBssList, g_pAgedBssList, g_AgedBssLastSeen, now, g_nBssAgeSeconds,
                    allowed, allowedCount, g_pAgedBssList, g_AgedBssLastSeen);
}

// An unknown address gets the default of 2412000 kHz, so the answer alone does not tell whether
// the network was found.
DWORD CHideDlg::GetBssFrequency(const BYTE bssid[6]) {
  if (g_pAgedBssList == NULL) return kDefaultFrequencyKHz;
  BssidListCursor cursor(Block(g_pAgedBssList));
  for (std::span<const BYTE> record; cursor.next(record);) {
    if (record.size() >= kMacOffset + 6 && memcmp(record.data() + kMacOffset, bssid, 6) == 0) {
      return ReadLe32(record, kDsConfigOffset);
    }
  }
  return kDefaultFrequencyKHz;
}

BOOL CHideDlg::IsAdhocSsidInBssList(ULONG length, const BYTE ssid[32]) {
  if (g_pAgedBssList == NULL || length > 32) return FALSE;
  BssidListCursor cursor(Block(g_pAgedBssList));
  for (std::span<const BYTE> record; cursor.next(record);) {
    // The length is checked first because ReadLe32 would give 0 for a short record, and 0 is the
    // ad hoc mode tested next.
    if (record.size() < kInfrastructureModeOffset + 4) continue;
    if (ReadLe32(record, kInfrastructureModeOffset) != 0) continue;
    if (memcmp(record.data() + kSsidOffset, ssid, length) == 0) return TRUE;
  }
  return FALSE;
}

// Replaces the aged list instead of merging: older entries vanish at once, and each stamped entry
// starts its age from now.
void CHideDlg::CopyBssListToAged() {
  if (g_pBssList == NULL || g_pAgedBssList == NULL) return;
  m_NativeWifi.GetBssList(g_pBssList, kBssListBufferSize);
  memcpy(g_pAgedBssList, g_pBssList, kBssListBufferSize);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const ULONG count = std::min<ULONG>(BssidListCursor(Block(g_pAgedBssList)).count(), kAgedBssSlots);
  for (ULONG i = 0; i < count; ++i) g_AgedBssLastSeen[i] = now;
}

void FilterBssListByChannels(BYTE* list, const BYTE* allowedChannels, int allowedCount) {
  if (list == NULL) return;
  std::vector<BYTE> out(kBssListBufferSize, 0);
  size_t used = sizeof(ULONG);
  ULONG count = 0;
  BssidListCursor cursor(Block(list));
  for (std::span<const BYTE> record; cursor.next(record);) {
    const int channel = ChannelOfFrequency(ReadLe32(record, kDsConfigOffset));
    if (channel < 0 || std::find(allowedChannels, allowedChannels + allowedCount, channel) ==
                           allowedChannels + allowedCount) {
      continue;
    }
    // No room check is needed, as the kept records are a subset of a block of the same size. With
    // no allowed channels the list ends up empty.
    memcpy(out.data() + used, record.data(), record.size());
    used += record.size();
    ++count;
  }
  memcpy(out.data(), &count, sizeof count);
  memcpy(list, out.data(), kBssListBufferSize);
}

namespace {

void EnableChildren(CWnd* page, BOOL enable, bool buttonsOnly) {
  if (page == NULL || !::IsWindow(page->GetSafeHwnd())) return;
  for (HWND child = ::GetWindow(page->GetSafeHwnd(), GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
    char className[16] = {};
    ::GetClassNameA(child, className, sizeof className);
    // The Button window class also covers check boxes, radio buttons and group boxes.
    if (buttonsOnly && strcasecmp(className, "Button") != 0) continue;
    ::EnableWindow(child, enable);
  }
}

// The enabled state of every child of a page, to put back after the page was greyed.
std::vector<std::pair<HWND, BOOL>> ChildStates(CWnd* page) {
  std::vector<std::pair<HWND, BOOL>> states;
  if (page == NULL || !::IsWindow(page->GetSafeHwnd())) return states;
  for (HWND child = ::GetWindow(page->GetSafeHwnd(), GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
    states.emplace_back(child, ::IsWindowEnabled(child));
  }
  return states;
}

void RestoreChildren(CWnd* page, const std::vector<std::pair<HWND, BOOL>>& states) {
  if (page == NULL || !::IsWindow(page->GetSafeHwnd())) return;
  for (const auto& [child, enabled] : states) {
    // The page may have been rebuilt since the states were taken, so a handle that died or now
    // belongs to another parent is skipped.
    if (::IsWindow(child) && ::GetParent(child) == page->GetSafeHwnd()) ::EnableWindow(child, enabled);
  }
}

void Repaint(CWnd* page) {
  if (page != NULL && ::IsWindow(page->GetSafeHwnd())) ::InvalidateRect(page->GetSafeHwnd(), NULL, TRUE);
}

}  // namespace

void CHideDlg::RefreshBssListByOid() {
  if (g_pBssList == NULL || g_pAgedBssList == NULL) return;
  CWnd* wpsPage = m_pMainDlg != NULL ? m_pMainDlg->GetWpsPage() : NULL;
  // The WPS page is greyed while the driver answers; afterwards each control gets back the
  // state the page had given it (a run greys Rescan, the page keeps Information off).
  const std::vector<std::pair<HWND, BOOL>> wpsStates = ChildStates(wpsPage);
  // The states must be read before this call, or every control would be remembered as disabled.
  EnableChildren(wpsPage, FALSE, false);
  ULONG returned = 0;
  // A list the driver could not give leaves both lists as they were.
  if (QueryOid(OID_802_11_BSSID_LIST, g_pBssList, static_cast<ULONG>(kBssListBufferSize), &returned) == TRUE) {
    BYTE allowed[kMaxChannelBytes] = {0};
    int allowedCount = 0;
    BuildChannelList(kNetworkTypeInfrastructure, g_nWirelessMode, g_nWirelessMode, allowed, &allowedCount);
    // Filtering comes before the merge because the merge takes fresh records on any channel.
    FilterBssListByChannels(g_pBssList, allowed, allowedCount);
    MergeFreshBssList();
  }
  // The page may have gone while the driver answered.
  CWnd* surveyPage = m_pMainDlg != NULL ? m_pMainDlg->GetSiteSurveyPage() : NULL;
  // This pair leaves every button of the survey page enabled, whatever its state before; only the
  // WPS page gets its earlier states back.
  EnableChildren(surveyPage, FALSE, true);
  EnableChildren(surveyPage, TRUE, true);
  wpsPage = m_pMainDlg != NULL ? m_pMainDlg->GetWpsPage() : NULL;
  RestoreChildren(wpsPage, wpsStates);
  Repaint(surveyPage);
  Repaint(wpsPage);
}

// Looks in the latest scan only, so a network that survives just in the aged list gives FALSE.
BOOL IsHtBss(const BYTE mac[6]) {
  if (g_pBssList == NULL || mac == NULL) return FALSE;
  BssidListCursor cursor(Block(g_pBssList));
  for (std::span<const BYTE> record; cursor.next(record);) {
    if (record.size() < kMacOffset + 6 || memcmp(record.data() + kMacOffset, mac, 6) != 0) continue;
    BssSecurityFlags flags;
    ParseSecurityIEs(record, flags);
    return flags.ht;
  }
  return FALSE;
}
