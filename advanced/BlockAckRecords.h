// The records the 802.11n page and the block-ack panes exchange with the driver, and the
// helpers both panes use to list the peers and to read a peer address back from its row.
#pragma once

#include <vector>

#include "controls/CShadeButtonST.h"
#include "platform/Platform.h"

#pragma pack(push, 1)
// The block-ack capability (query OID_VENDOR_BA_CAPABILITY, set with the marker).
struct BaCapabilityRecord {
  BYTE Byte0;            // the driver's; carried unchanged
  BYTE Byte1;            // the driver's; carried unchanged
  BYTE MpduAggregation;  // 1 on, 2 off
  BYTE MpduDensity;      // 0..7
  BYTE AmsduEnable;
  BYTE AmsduSize;        // 0: 3839 bytes, 1: 7935 bytes
  BYTE SmPowerSave;      // the HT capability codes: 3 disabled, 0 static, 1 dynamic
  BYTE BaSetup;          // 1 automatic, 0 manual
};
static_assert(sizeof(BaCapabilityRecord) == 8);

struct BaSessionEntry {
  BYTE Peer[6];
  BYTE TidBitmap;  // bit n: a session on TID n
  BYTE Reserved;
  BYTE TidValue[8];
  DWORD TidWord[8];
};
static_assert(sizeof(BaSessionEntry) == 48);

inline constexpr int kBaEntriesPerSide = 32;
struct BaSessionTable {
  BaSessionEntry Originator[kBaEntriesPerSide];
  BaSessionEntry Recipient[kBaEntriesPerSide];
  BYTE OriginatorCount;
  BYTE RecipientCount;
  BYTE Reserved[2];
};
static_assert(sizeof(BaSessionTable) == 3076);

inline constexpr int kBaMaxPeers = 32;
struct BaPeerEntry {
  BYTE Mac[6];
  BYTE Unused[4];
};
struct BaPeerList {
  ULONG Count;
  BaPeerEntry Peers[kBaMaxPeers];
};
static_assert(sizeof(BaPeerList) == 324);

// ADDBA (OID_VENDOR_BA_SESSIONS set) and DELBA (OID_VENDOR_DELBA set).
struct BlockAckRequest {
  BYTE Side;  // 0 originator, 1 recipient
  BYTE Peer[6];
  BYTE Tid;
  BYTE WindowSize;  // ADDBA only
  BYTE Reserved9;
  WORD Reserved10;
  BYTE AllSessions;  // DELBA only
  BYTE Reserved13;
};
static_assert(sizeof(BlockAckRequest) == 14);
#pragma pack(pop)

// One TID of a session entry, as the page keeps it.
struct BaRecord {
  BYTE Side;
  BYTE Mac[6];
  BYTE Tid;
  BYTE TidValue;
  WORD TidWordLow;
  WORD Zero;
  DWORD Active;
};

// "BACapability": the record's fields packed into one DWORD, and back.
DWORD PackBaCapabilityWord(const BaCapabilityRecord& record);
BaCapabilityRecord UnpackBaCapabilityWord(DWORD word);

// "%02X-%02X-%02X-%02X-%02X-%02X".
CString FormatMacText(const BYTE mac[6]);
// The dashes removed, exactly 12 hex digits decoded; FALSE for any other text.
BOOL MacTextToBytes(LPCSTR text, BYTE out[6]);

// The driver's block-ack peers that are not in the exclusion list, in the driver's order
// (at most 32); FALSE when the query failed.
BOOL GetBaPeers(const std::vector<std::vector<BYTE>>& exclusion, std::vector<std::vector<BYTE>>* out);
// The position of mac in the list, -1 when absent.
int FindMac(const std::vector<std::vector<BYTE>>& list, const BYTE mac[6]);
// Writes a candidate as row `row`; an all-zero address is not listed. TRUE when inserted.
BOOL InsertMacRow(CListCtrl& list, int row, const BYTE mac[6]);
// The BSSIDs of the infrastructure entries among the first `count` entries of the scan list.
std::vector<std::vector<BYTE>> CollectInfraBssids(int count);
// The number of entries of the scan list.
int BssListCount();

// The peer list of both panes: the current BSSID first when it is a candidate, then the
// others in order, the first row selected.
void FillBlockAckPeerList(CListCtrl& list);
// The address of the selected row; FALSE with no selected row or a row that is no address.
BOOL SelectedPeer(CListCtrl& list, BYTE out[6]);
// The TID items "0".."7" of a pane's combo, the first selected.
void FillTidCombo(CComboBox& combo);
// The decimal value of the combo's current item text (0 without one).
int SelectedTid(CComboBox& combo);

// The columns and TID items both panes start with, and the shading of their two buttons.
void SetUpBlockAckPane(CListCtrl& peers, CComboBox& tid, CShadeButtonST& ok, CShadeButtonST& cancel);
// A zero-filled request for the peer of the selected row on the TID of the pane's combo,
// from the originator side or the recipient side; FALSE (and "Please choose BSSID") when no
// row is selected.
BOOL PrepareBlockAckRequest(CListCtrl& peers, CComboBox& tid, BOOL originator, BlockAckRequest* request);
// Sends an ADDBA or DELBA request with three attempts and closes the drawer.
void SendBlockAckRequest(ULONG oid, BlockAckRequest& request);
