/*
 * Converts between the driver's packed block-ack records, the DWORD kept in the registry and the
 * rows of the two block-ack panes. Peers travel from the driver query through a candidate list
 * into rows of text, and the chosen row's text is decoded back into the address of a request. A
 * pane is set up once, filled each time it is shown, and on OK goes through PrepareBlockAckRequest
 * and then SendBlockAckRequest. The scan list is reached through the shared g_pBssList, which may
 * be NULL.
 */
#include "advanced/BlockAckRecords.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "controller/ScanLists.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"

namespace {

// Where each field of the capability record sits in "BACapability": bit offset and width.
struct CapabilityBits {
  // A member pointer lets packing and unpacking walk the same table, so the bit layout is stated
  // in one place.
  BYTE BaCapabilityRecord::*field;
  int shift;
  int width;
};
// The rows follow the bit order of the DWORD, not the order of the record's fields. The widths add
// up to 26, so bits 26 to 31 are zero when packed and ignored when unpacked.
constexpr CapabilityBits kCapabilityBits[] = {
    {&BaCapabilityRecord::Byte0, 0, 8},          {&BaCapabilityRecord::Byte1, 8, 8},
    {&BaCapabilityRecord::BaSetup, 16, 1},       {&BaCapabilityRecord::MpduAggregation, 17, 2},
    {&BaCapabilityRecord::MpduDensity, 19, 3},   {&BaCapabilityRecord::AmsduEnable, 22, 1},
    {&BaCapabilityRecord::AmsduSize, 23, 1},     {&BaCapabilityRecord::SmPowerSave, 24, 2},
};

constexpr ULONG kInfrastructure = 1;  // Ndis802_11Infrastructure
constexpr int kBlockAckSetAttempts = 3;
constexpr UINT kChooseBssidText = 5266;

}  // namespace

// Example: BaSetup 1, MpduAggregation 1, MpduDensity 5, SmPowerSave 3 and the rest 0 give 0x10000
// + 0x20000 + 0x280000 + 0x3000000 = 0x32B0000.
DWORD PackBaCapabilityWord(const BaCapabilityRecord& record) {
  DWORD word = 0;
  for (const CapabilityBits& b : kCapabilityBits) {
    // Width 3 gives mask 7. A value too wide for its field loses its high bits instead of spilling
    // into the next field: a density of 9 would be stored as 1.
    const DWORD mask = (1u << b.width) - 1;
    word |= (static_cast<DWORD>(record.*b.field) & mask) << b.shift;
  }
  return word;
}

BaCapabilityRecord UnpackBaCapabilityWord(DWORD word) {
  BaCapabilityRecord record{};
  for (const CapabilityBits& b : kCapabilityBits) {
    record.*b.field = static_cast<BYTE>((word >> b.shift) & ((1u << b.width) - 1));
  }
  return record;
}

CString FormatMacText(const BYTE mac[6]) {
  CString text;
  text.Format("%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
  return text;
}

BOOL MacTextToBytes(LPCSTR text, BYTE out[6]) {
  if (text == NULL) return FALSE;
  char digits[13] = {};
  int n = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '-') continue;
    // The thirteenth digit is refused before it is stored, so digits[12] stays the terminating
    // null. On every FALSE path out is left untouched.
    if (n == 12 || HexDigitValue(*p) == 255) return FALSE;
    digits[n++] = *p;
  }
  if (n != 12) return FALSE;
  HexToBytes(digits, out, 6);
  return TRUE;
}

BOOL GetBaPeers(const std::vector<std::vector<BYTE>>& exclusion, std::vector<std::vector<BYTE>>* out) {
  BaPeerList peers{};
  ULONG returned = 0;
  if (!QueryOid(OID_VENDOR_BA_PEERS, &peers, sizeof peers, &returned)) return FALSE;
  // Cleared only once the query has succeeded; after a failure the caller still has its earlier
  // contents.
  out->clear();
  // The count comes from the driver, so it is limited to the array's size before it is used as a
  // loop bound.
  const ULONG count = std::min<ULONG>(peers.Count, kBaMaxPeers);
  for (ULONG i = 0; i < count; ++i) {
    if (FindMac(exclusion, peers.Peers[i].Mac) >= 0) continue;
    out->emplace_back(peers.Peers[i].Mac, peers.Peers[i].Mac + 6);
  }
  return TRUE;
}

// Compares six bytes from each element, so every element must hold at least six.
int FindMac(const std::vector<std::vector<BYTE>>& list, const BYTE mac[6]) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (std::memcmp(list[i].data(), mac, 6) == 0) return static_cast<int>(i);
  }
  return -1;
}

// The caller moves on to the next row only on TRUE, so a skipped address leaves no gap in the
// list.
BOOL InsertMacRow(CListCtrl& list, int row, const BYTE mac[6]) {
  static const BYTE kZero[6] = {};
  if (std::memcmp(mac, kZero, 6) == 0) return FALSE;
  list.InsertItem(row, FormatMacText(mac));
  return TRUE;
}

int BssListCount() {
  if (g_pBssList == NULL) return 0;
  const auto* list = reinterpret_cast<const NDIS_802_11_BSSID_LIST_EX*>(g_pBssList);
  ULONG count = 0;
  std::memcpy(&count, &list->NumberOfItems, sizeof count);
  return static_cast<int>(count);
}

// The entries are read through copies of their fixed fields: records in the list are not
// aligned.
std::vector<std::vector<BYTE>> CollectInfraBssids(int count) {
  std::vector<std::vector<BYTE>> out;
  if (g_pBssList == NULL) return out;
  count = std::min(count, BssListCount());
  SIZE_T offset = offsetof(NDIS_802_11_BSSID_LIST_EX, Bssid);
  // The whole fixed part of an entry must still lie inside the buffer before it is copied.
  for (int i = 0; i < count && offset + sizeof(NDIS_WLAN_BSSID_EX) <= kBssListBufferSize; ++i) {
    NDIS_WLAN_BSSID_EX entry;
    std::memcpy(&entry, g_pBssList + offset, sizeof entry);
    // A zero length would not advance the offset, and the same entry would be taken again for the
    // rest of the count.
    if (entry.Length == 0) break;
    if (static_cast<ULONG>(entry.InfrastructureMode) == kInfrastructure) {
      out.emplace_back(entry.MacAddress, entry.MacAddress + 6);
    }
    // Entries vary in size; Length leads from the start of one to the start of the next.
    offset += entry.Length;
  }
  return out;
}

void FillBlockAckPeerList(CListCtrl& list) {
  list.DeleteAllItems();
  // The scan list's part of the candidates is taken from none of its entries: only the
  // driver's peers are offered.
  std::vector<std::vector<BYTE>> candidates = CollectInfraBssids(0);
  std::vector<std::vector<BYTE>> peers;
  if (GetBaPeers(candidates, &peers)) candidates.insert(candidates.end(), peers.begin(), peers.end());
  int row = 0;
  // With candidates A, B, C and B as the current BSSID the rows become B, A, C; when it is absent
  // the index is -1 and the loop skips nothing.
  const int current = FindMac(candidates, g_CurrentBssid);
  if (current >= 0 && InsertMacRow(list, row, candidates[static_cast<std::size_t>(current)].data())) ++row;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (static_cast<int>(i) == current) continue;
    if (InsertMacRow(list, row, candidates[i].data())) ++row;
  }
  if (list.GetItemCount() > 0) list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// The address is recovered from the row's text, so what FormatMacText writes must remain readable
// by MacTextToBytes.
BOOL SelectedPeer(CListCtrl& list, BYTE out[6]) {
  if (list.GetItemCount() == 0) return FALSE;
  POSITION pos = list.GetFirstSelectedItemPosition();
  if (pos == NULL) return FALSE;
  const int row = list.GetNextSelectedItem(pos);
  return MacTextToBytes(list.GetItemText(row, 0), out);
}

void FillTidCombo(CComboBox& combo) {
  combo.ResetContent();
  for (int tid = 0; tid < 8; ++tid) {
    CString text;
    text.Format("%d", tid);
    combo.AddString(text);
  }
  combo.SetCurSel(0);
}

int SelectedTid(CComboBox& combo) {
  const int index = combo.GetCurSel();
  if (index < 0) return 0;
  CString text;
  combo.GetLBText(index, text);
  return std::atoi(text);
}

// Call it once per pane, after the controls are attached: a second call would insert another
// column.
void SetUpBlockAckPane(CListCtrl& peers, CComboBox& tid, CShadeButtonST& ok, CShadeButtonST& cancel) {
  for (CShadeButtonST* button : {&ok, &cancel}) {
    button->BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
  }
  CRect rect;
  peers.GetWindowRect(&rect);
  peers.InsertColumn(0, "BSSID", LVCFMT_LEFT, static_cast<int>(rect.Width() * 0.9));
  FillTidCombo(tid);
}

// The drawer closes whatever the result of the set.
void SendBlockAckRequest(ULONG oid, BlockAckRequest& request) {
  ULONG returned = 0;
  SetOid(oid, &request, sizeof request, &returned, kBlockAckSetAttempts);
  if (g_pHideDlg != NULL) g_pHideDlg->ShowLowerPane(0);
}

// The peer is read from the selected row only: with no selection there is no row to read.
BOOL PrepareBlockAckRequest(CListCtrl& peers, CComboBox& tid, BOOL originator, BlockAckRequest* request) {
  // Zeroing leaves WindowSize and AllSessions at 0 until the calling pane fills in the one it
  // uses.
  std::memset(request, 0, sizeof *request);
  if (!SelectedPeer(peers, request->Peer)) {
    CString text;
    text.LoadString(kChooseBssidText);
    ShowMessageBox(text);
    return FALSE;
  }
  // The comparison is with exactly 1, so callers pass TRUE or FALSE; another nonzero value would
  // select the recipient side.
  request->Side = originator == 1 ? 0 : 1;
  request->Tid = static_cast<BYTE>(SelectedTid(tid));
  return TRUE;
}
