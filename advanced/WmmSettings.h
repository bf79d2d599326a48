// Wi-Fi Multimedia settings as the driver and its key keep them: the APSD word, the
// direct-link entry, the three switches in the driver key and the OIDs that set them. The WMM
// page uses them, and so does applying the advanced settings.
#pragma once

#include "platform/Platform.h"

// The APSD word (OID_VENDOR2_APSD_FLAGS): bit 0 power save, then one bit per access category.
using ApsdFlags = DWORD;
inline constexpr ApsdFlags kApsdPowerSave = 1u << 0;
inline constexpr ApsdFlags kApsdAcBe = 1u << 1;
inline constexpr ApsdFlags kApsdAcBk = 1u << 2;
inline constexpr ApsdFlags kApsdAcVi = 1u << 3;
inline constexpr ApsdFlags kApsdAcVo = 1u << 4;
// Bits 1-6: what a switch of WMM or of power save keeps of the word.
inline constexpr ApsdFlags kApsdKeptBits = 0x7E;

#pragma pack(push, 1)
// One direct link (OID_VENDOR2_DLS_TABLE holds four; OID_VENDOR2_DLS_ENTRY_SET takes one).
struct DlsEntry {
  WORD TimeoutSeconds;
  WORD Reserved;
  BYTE Peer[6];
  BYTE Status;  // 2: the driver reports the link established; 0 in what the program sends
  BYTE Valid;   // 1 set up, 0 tear down
};
static_assert(sizeof(DlsEntry) == 12);
#pragma pack(pop)
inline constexpr int kDlsTableEntries = 4;
inline constexpr BYTE kDlsEstablished = 2;

// "WMMCapable", "APSDCapable" and "DLSCapable" of the driver key; a missing value leaves its
// out-value as it was. FALSE when the key does not open.
BOOL ReadWmmRegistry(BOOL* powerSave, BOOL* directLink, BOOL* wmm);
// Writes the values whose apply flag is set, as decimal text. FALSE when the key does not open.
BOOL WriteWmmRegistry(BOOL applyPowerSave, BOOL applyDirectLink, BOOL applyWmm, BOOL powerSave, BOOL directLink,
                      BOOL wmm);
// Writes one decimal REG_SZ value of the driver key.
BOOL WriteWmmValue(LPCSTR name, int value);
// Sets the APSD word, the direct-link switch and the WMM switch, each only when its apply
// flag is set.
void SetWmmOids(BOOL applyFlags, BOOL applyDirectLink, BOOL applyWmm, ApsdFlags flags, BOOL directLink, BOOL wmm);
// The APSD word; FALSE when the driver did not answer.
BOOL QueryApsdFlags(ApsdFlags* flags);
void SetApsdFlags(ApsdFlags flags);
