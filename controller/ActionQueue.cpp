/*
 * Keeps a queue of scans, station configurations and single SSID or BSSID settings, and carries
 * them out against the driver one after another. EnqueueAction takes over the data it is given,
 * drops queued entries that the new one makes stale, and tells the caller whether to call
 * ProcessActions now, as RequestScan does. ProcessActions works from the head and stops after a
 * scan, so what lies behind waits for a later call. Each queued configuration is also copied in
 * depth to g_pActiveStationConfig, which therefore outlives the queued record. g_ActiveConfigLock
 * covers the exchange of that pointer, not the queue.
 */
#include "controller/ActionQueue.h"

#include "advanced/TransmitSettings.h"
#include "controller/AdapterPreparation.h"
#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/StationConfig.h"
#include "controller/WpsCredential.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"

CArray<_ACTION_DATA, _ACTION_DATA&> g_arrActionData;
StationConfig* g_pActiveStationConfig = NULL;
std::mutex g_ActiveConfigLock;
BOOL g_bWepError = FALSE;

namespace {

constexpr int kSetRetries = 3;
constexpr DWORD kCcxMaskClear = 0x520;
constexpr DWORD kCcxMaskSet = 0xFA00;
constexpr int kInnerMethodPromptsForPassword = 6;

// The block is zero-filled and stays locked for its whole life, so callers keep only the pointer;
// FreeLocked gets the handle back from it with GlobalHandle. It must therefore be given the start
// of a block made here.
void* AllocLocked(SIZE_T size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  return memory ? GlobalLock(memory) : NULL;
}

void FreeLocked(void* block) {
  if (block == NULL) return;
  HGLOBAL memory = GlobalHandle(block);
  GlobalUnlock(memory);
  GlobalFree(memory);
}

// A key block holds its total size at offset 0 and its key length at offset 8, as AllocKeyBlock
// writes them.
ULONG KeyLengthOf(const BYTE* block) {
  ULONG length = 0;
  memcpy(&length, block + 8, sizeof length);
  return length;
}

// The amount copied follows from the key length at offset 8, not from the total at offset 0, so
// that length must be true to the block. NULL gives NULL, as does a failed allocation.
BYTE* DuplicateKeyBlock(const BYTE* block) {
  if (block == NULL) return NULL;
  ULONG keyLength = KeyLengthOf(block);
  BYTE* copy = AllocKeyBlock(keyLength);
  if (copy) memcpy(copy, block, keyLength + kKeyBlockOverhead);
  return copy;
}

// Copying and freeing both ask this test, so they agree on which records own WEP blocks.
bool UsesWepBlocks(const StationConfig* c) {
  return c->AuthMode == kAuthShared || c->Encryption == kEncryptionWep;
}

// Returns nothing, so a caller goes on to its next step whatever SetOid reports.
void Set(ULONG oid, const void* data, ULONG length) {
  ULONG returned = 0;
  SetOid(oid, const_cast<void*>(data), length, &returned, kSetRetries);
}

// The type decides how the data is released: a configuration may own key blocks, while other data
// is one block and must come from the same global allocator. Clearing the pointer makes a second
// call harmless.
void FreeActionData(_ACTION_DATA& action) {
  if (action.Type == kActionStationConfig) {
    FreeStationConfig(static_cast<StationConfig*>(action.Data));
  } else if (action.Data) {
    FreeLocked(action.Data);
  }
  action.Data = NULL;
}

void SendSupportedRates(int mode) {
  SupportedRateSets sets = SupportedRateSetsForMode(mode);
  Set(OID_VENDOR2_SUPPORTED_RATES_SET, sets.bytes, sizeof sets.bytes);
}

// Reads 32 bytes from the block. Bytes 24 to 27 are zeroed in a local copy, so the caller's block
// keeps its own values.
void SendTxBlock(const BYTE* block) {
  BYTE copy[32];
  memcpy(copy, block, sizeof copy);
  memset(copy + 24, 0, 4);
  Set(OID_VENDOR2_TX_CONFIG_SET, copy, sizeof copy);
}

void SendRegion(ULONG region) {
  if (!(g_bRegionEditable || g_bABandRegionEditable)) return;
  DWORD word = region;
  Set(OID_VENDOR_COUNTRY_REGION, &word, sizeof word);
  CheckChannelForRegion();
}

// The HT phy record follows the advanced page's transmit setting.
void SendHtPhyMode() {
  // The driver's current record is read first, so that members not assigned below go back as they
  // were.
  HtPhyModeRecord record = {};
  ULONG returned = 0;
  QueryOid(OID_VENDOR_HT_PHY_MODE, &record, sizeof record, &returned);
  // The setting is a packed word: mode in bits 0-3, MCS 4-10, bandwidth 11, guard interval 12,
  // STBC 13, transmit mode 14-15, HT mode 16. For example 0x8875 gives mode 5, MCS 7, bandwidth 1,
  // transmit mode 2 and zero for the rest.
  const DWORD s = g_TransmitSetting;
  record.WirelessMode = s & 0x0F;
  record.TransmitMode = static_cast<BYTE>((s >> 14) & 0x03);
  record.HtMode = static_cast<BYTE>((s >> 16) & 0x01);
  record.Mcs = static_cast<BYTE>((s >> 4) & 0x7F);
  record.Bandwidth = static_cast<BYTE>((s >> 11) & 0x01);
  record.Stbc = static_cast<BYTE>((s >> 13) & 0x01);
  record.GuardInterval = static_cast<BYTE>((s >> 12) & 0x01);
  Set(OID_VENDOR_HT_PHY_MODE, &record, sizeof record);
}

// Sends the radio settings, from the configuration if it carries them and otherwise from the
// globals, and only then connects. The record is only read here; ProcessActions frees it
// afterwards.
void ApplyStationConfig(CHideDlg* controller, StationConfig* c) {
  if (g_b11nFamily) SendHtPhyMode();
  if (c->RadioSettingsPresent) {
    if (!c->SkipWirelessModeSet) {
      DWORD mode = static_cast<DWORD>(g_nWirelessMode);
      Set(OID_VENDOR_WIRELESS_MODE, &mode, sizeof mode);
    }
    SendTxBlock(c->TxBlock);
    SendRegion(c->CountryRegion);
    if (!IsHtWirelessMode(g_nWirelessMode)) {
      Set(OID_802_11_DESIRED_RATES_CODE, c->Rates, sizeof c->Rates);
      SendSupportedRates(g_nWirelessMode);
    }
    SetCcxControlOid(c->UseBssid == 1 ? 1 : 0, c->Ccx2Control);
    DWORD band = static_cast<DWORD>(g_nWpsBand);
    Set(OID_VENDOR2_WPS_BAND_SET, &band, sizeof band);
  } else {
    SendTxBlock(g_TxConfigBlock);
    SendRegion(static_cast<ULONG>(g_nCountryRegion));
    // The MCS field of the transmit word decides the rates of the HT modes.
    const std::array<BYTE, 8> desired =
        DesiredRatesForTxRate(g_nWirelessMode, 0, TransmitSettingMcs(g_TransmitSetting));
    Set(OID_802_11_DESIRED_RATES_CODE, desired.data(), static_cast<ULONG>(desired.size()));
    if (!IsHtWirelessMode(g_nWirelessMode)) SendSupportedRates(g_nWirelessMode);
  }
  if (c->ConnectThroughNativeWifi == 1 && c->Ssid.SsidLength != 0) {
    // Only an ad hoc configuration (mode 0) can join: TRUE when its SSID is already in the scan
    // list, FALSE when it is not.
    BOOL join = c->InfrastructureMode == 0
                    ? controller->IsAdhocSsidInBssList(c->Ssid.SsidLength, c->Ssid.Ssid)
                    : FALSE;
    controller->m_NativeWifi.ConnectProfile(g_bWscActive, c, join);
    // This replaces the control word that the radio settings above may have sent.
    DWORD word = 0;
    ReadCcx2Control(&word);
    SetCcxControlOid(1, word);
  }
  g_bWepError = FALSE;
  // The link check timer is started only for WEP with open or shared authentication on an
  // infrastructure network, after the error flag of the previous attempt has been cleared.
  if ((c->AuthMode == kAuthOpen || c->AuthMode == kAuthShared) &&
      c->Encryption == kEncryptionWep && c->InfrastructureMode == 1) {
    controller->SetTimer(IDT_LINK_CHECK, kLinkCheckMs, NULL);
  }
}

}  // namespace

StationConfig* AllocStationConfig() {
  return static_cast<StationConfig*>(AllocLocked(sizeof(StationConfig)));
}

// Bytes 4 to 7 and the key itself stay zero for the caller to fill. The block must be released
// with FreeLocked.
BYTE* AllocKeyBlock(ULONG keyLength) {
  BYTE* block = static_cast<BYTE*>(AllocLocked(keyLength + kKeyBlockOverhead));
  if (block == NULL) return NULL;
  ULONG size = keyLength + kKeyBlockOverhead;
  memcpy(block, &size, sizeof size);
  memcpy(block + 8, &keyLength, sizeof keyLength);
  return block;
}

void FreeStationConfig(StationConfig* config) {
  if (config == NULL) return;
  // Both conditions are checked apart: a WPA-None record that also says WEP must not leak
  // its WEP blocks (a copy holds none, and freeing NULL is nothing).
  if (config->AuthMode == kAuthWpaNone) FreeLocked(config->WpaNoneKey);
  if (UsesWepBlocks(config)) {
    for (int i = 0; i < 4; ++i) {
      // A WEP pointer counts only when its size is not zero; the copy routine follows the same
      // rule.
      if (config->WepKeySize[i] != 0) FreeLocked(config->WepKey[i]);
    }
  }
  FreeLocked(config);
}

// The new copy is complete before the old one is released, so `from` may even be the active record
// itself. If the allocation fails, the active configuration becomes NULL.
void CopyStationConfig(StationConfig** active, const StationConfig* from) {
  StationConfig* copy = AllocStationConfig();
  if (copy) {
    memcpy(copy, from, sizeof *copy);
    // The copy owns blocks of its own; fields it does not own are cleared so that freeing it
    // never touches the original's memory.
    copy->WpaNoneKey = NULL;
    for (int i = 0; i < 4; ++i) copy->WepKey[i] = NULL;
    if (from->AuthMode == kAuthWpaNone) {
      copy->WpaNoneKey = DuplicateKeyBlock(from->WpaNoneKey);
    } else if (UsesWepBlocks(from)) {
      for (int i = 0; i < 4; ++i) {
        if (from->WepKeySize[i] != 0) copy->WepKey[i] = DuplicateKeyBlock(from->WepKey[i]);
      }
    }
  }
  StationConfig* old;
  {
    std::lock_guard lock(g_ActiveConfigLock);
    old = *active;
    *active = copy;
  }
  // Freed after the lock is released, when the shared pointer no longer leads to it.
  FreeStationConfig(old);
}

// With raw equal to 1 the word goes out as it is. Otherwise the clear mask is applied first and
// the set mask second: 0x0521 loses 0x0520, leaving 0x0001, and is sent as 0xFA01.
void SetCcxControlOid(int raw, DWORD word) {
  if (raw != 1) word = (word & ~kCcxMaskClear) | kCcxMaskSet;
  Set(OID_VENDOR2_CCX_CONTROL_SET, &word, sizeof word);
}

// Takes ownership of data and returns TRUE when the caller should run the queue now. The copy for
// the active configuration is made first, because the queued record is freed once it has been
// applied.
BOOL CHideDlg::EnqueueAction(int type, void* data) {
  if (type == kActionStationConfig && data != NULL) {
    CopyStationConfig(&g_pActiveStationConfig, static_cast<StationConfig*>(data));
  }
  bool placed = false;
  if (type == kActionScan || type == kActionStationConfig) {
    bool metNewestConfig = false;
    // Walking from the tail keeps RemoveAt from shifting entries not yet visited. Older scans are
    // removed and the new one goes to the end, whereas a new configuration takes the place of the
    // newest queued one: C1, scan, C2 plus C3 becomes scan, C3.
    for (INT_PTR i = g_arrActionData.GetSize() - 1; i >= 0; --i) {
      _ACTION_DATA& entry = g_arrActionData[i];
      if (entry.Type != type) continue;
      if (type == kActionScan) {
        g_arrActionData.RemoveAt(i);
      } else if (!metNewestConfig) {
        FreeStationConfig(static_cast<StationConfig*>(entry.Data));
        entry.Data = data;
        metNewestConfig = true;
        placed = true;
      } else {
        FreeStationConfig(static_cast<StationConfig*>(entry.Data));
        g_arrActionData.RemoveAt(i);
      }
    }
  }
  if (!placed) {
    _ACTION_DATA entry = {type, data};
    g_arrActionData.Add(entry);
  }

  INT_PTR count = g_arrActionData.GetSize();
  if (count == 0) return FALSE;
  if (count == 1) return TRUE;
  const _ACTION_DATA& head = g_arrActionData[0];
  // With more than one entry, a scan at the head holds the queue back, while a single SSID or
  // BSSID setting there may run at once.
  if (head.Type == kActionScan) return FALSE;
  if (head.Type == kActionSetSsid || head.Type == kActionSetBssid) return TRUE;
  if (g_arrActionData[1].Type != kActionScan) return TRUE;
  // A configuration that will prompt for its password waits for the scan behind it.
  const StationConfig* active = g_pActiveStationConfig;
  if (active && active->PasswordMode == 0 && active->InnerMethod == kInnerMethodPromptsForPassword) {
    return FALSE;
  }
  return TRUE;
}

void CHideDlg::ProcessActions() {
  while (g_arrActionData.GetSize() > 0) {
    // The entry is taken off the queue before it runs, so an action queued meanwhile (by a
    // nested message loop) can neither free nor replace the record in use.
    _ACTION_DATA action = g_arrActionData[0];
    g_arrActionData.RemoveAt(0);
    switch (action.Type) {
      case kActionScan:
        // Raised before the call, so that here only a refusal lowers it again.
        g_bScanInProgress = TRUE;
        // A scan the service refuses (the radio is off, say) is never completed by a
        // notification; waiting for it would stop every page that waits for scans.
        if (!m_NativeWifi.Scan()) g_bScanInProgress = FALSE;
        // Entries behind the scan stay queued until ProcessActions is called again.
        return;
      case kActionStationConfig:
        if (action.Data != NULL) ApplyStationConfig(this, static_cast<StationConfig*>(action.Data));
        break;
      case kActionSetSsid: {
        g_bWepError = FALSE;
        // The data must be a whole NDIS_802_11_SSID; it is released after the switch.
        Set(OID_802_11_SSID_CODE, action.Data, sizeof(NDIS_802_11_SSID));
        DWORD word = 0;
        ReadCcx2Control(&word);
        SetCcxControlOid(1, word);
        break;
      }
      case kActionSetBssid: {
        g_bWepError = FALSE;
        Set(OID_802_11_BSSID_CODE, action.Data, 6);
        DWORD word = 0;
        ReadCcx2Control(&word);
        SetCcxControlOid(0, word);
        break;
      }
      default:
        break;
    }
    FreeActionData(action);
  }
}

void CHideDlg::RequestScan() {
  if (EnqueueAction(kActionScan, NULL)) ProcessActions();
}

// Nothing is carried out here. Each entry leaves the queue before its data is freed, so the array
// never holds a dangling pointer.
void FreeActionQueue() {
  while (g_arrActionData.GetSize() > 0) {
    _ACTION_DATA action = g_arrActionData[0];
    g_arrActionData.RemoveAt(0);
    FreeActionData(action);
  }
}

// The pointer is cleared under the lock and the record freed outside it. A second call finds NULL
// and does nothing.
void FreeActiveStationConfig() {
  StationConfig* old;
  {
    std::lock_guard lock(g_ActiveConfigLock);
    old = g_pActiveStationConfig;
    g_pActiveStationConfig = NULL;
  }
  FreeStationConfig(old);
}
