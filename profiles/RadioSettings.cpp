/*
 * Builds the radio part of a station configuration by layering registry values over what the
 * driver reports. LoadRadioSettings reads the key, lets ReadRadioBlock fill the configuration and
 * the shared globals when asked, then reopens the key to store word 4 of the transmit block. The
 * wireless mode must be settled first, because the transmit setting, the protection word and the
 * rates all depend on it. A registry value that cannot be read generally leaves the driver's word
 * or the earlier global in force.
 */
#include "profiles/RadioSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "advanced/TransmitSettings.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "controller/StationConfig.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "profiles/TransRateTable.h"

namespace {

constexpr int kTxBurstWord = 0;
constexpr int kTurboRateWord = 1;
constexpr int kBgProtectionWord = 2;
constexpr int kShortSlotWord = 3;
constexpr int kAdhocOfdmWord = 4;

// Transmit-setting bits taken from the stored value, kept from the old word, and the fixed
// bits set alongside; with no stored value the defaults take the stored bits' place.
constexpr DWORD kStoredSettingBits = 0x13FF0;
// The masks do not overlap the mode in bits 0-3 or the driver's two bits at 17-18, so the parts
// can be joined with OR. Bit 14 is in none of them and comes out clear.
constexpr DWORD kKeptSettingBits = 0xFFF88000;
constexpr DWORD kFixedSettingBits = 0x8000;
constexpr DWORD kKeptWithoutStoredBits = 0xFFF8BA10;
constexpr DWORD kDefaultSettingBits = 0xBA10;
constexpr int kHtExtraShift = 17;

// The whole value's bytes, however long; empty when it cannot be read.
bool ReadValueBytes(HKEY key, LPCSTR name, std::vector<BYTE>* out) {
  DWORD type = 0;
  DWORD size = 0;
  // The first call only asks for the size, the second fetches the data. An empty value counts as
  // read and leaves the vector empty.
  if (RegQueryValueExA(key, name, NULL, &type, NULL, &size) != ERROR_SUCCESS) return false;
  out->assign(size, 0);
  if (size == 0) return true;
  return RegQueryValueExA(key, name, NULL, &type, out->data(), &size) == ERROR_SUCCESS;
}

// A value kept as its first four bytes (zero-filled when it is shorter).
bool ReadWordValue(HKEY key, LPCSTR name, DWORD* out) {
  std::vector<BYTE> bytes;
  if (!ReadValueBytes(key, name, &bytes)) return false;
  *out = 0;
  std::memcpy(out, bytes.data(), std::min<std::size_t>(bytes.size(), sizeof *out));
  return true;
}

// A value kept as decimal text.
bool ReadDecimalValue(HKEY key, LPCSTR name, int* out) {
  std::vector<BYTE> bytes;
  if (!ReadValueBytes(key, name, &bytes)) return false;
  // Registry text need not end in a terminator, so one is added before atoi runs. An empty value
  // therefore reads as 0 and still reports success.
  bytes.push_back(0);
  *out = std::atoi(reinterpret_cast<const char*>(bytes.data()));
  return true;
}

void SetTxWord(BYTE* block, int word, DWORD value) {
  // Words are four bytes wide, so word 4 starts at byte 16. Copying bytes avoids any demand on the
  // block's alignment.
  std::memcpy(block + 4 * word, &value, sizeof value);
}

// A value that cannot be read leaves the word as it was, which is how the driver's own setting
// survives.
void ReadTxWord(HKEY key, LPCSTR name, BYTE* block, int word) {
  int value = 0;
  if (ReadDecimalValue(key, name, &value)) SetTxWord(block, word, static_cast<DWORD>(value));
}

void UpdateTransmitSetting(HKEY key) {
  HtPhyModeRecord record = {};
  ULONG returned = 0;
  QueryOid(OID_VENDOR_HT_PHY_MODE, &record, sizeof record, &returned);
  // The two low bits land in bits 17-18: a 2 becomes 0x40000. The record starts zeroed, so bits
  // the query does not fill add nothing.
  const DWORD extra = static_cast<DWORD>(record.Reserved6 & 3) << kHtExtraShift;
  const DWORD mode = static_cast<DWORD>(g_nWirelessMode) & 0xF;
  const DWORD old = g_TransmitSetting;
  DWORD stored = 0;
  if (ReadWordValue(key, "TransmitSetting", &stored)) {
    // With nothing from the driver or the old word, a stored 0x210 in mode 9 gives 0x8219.
    g_TransmitSetting = extra | (stored & kStoredSettingBits) | (old & kKeptSettingBits) | mode |
                        kFixedSettingBits;
  } else {
    // The low 16 bits are always the defaults plus the mode here, for example 0xBA19 in mode 9.
    // Their MCS field is 0x210, which RatesForTransRate takes as a request for the legacy rates.
    g_TransmitSetting = extra | (old & kKeptWithoutStoredBits) | mode | kDefaultSettingBits;
  }
}

void ReadRadioBlock(HKEY key, StationConfig* config, int skipWirelessModeSet) {
  config->SkipWirelessModeSet = static_cast<ULONG>(skipWirelessModeSet);
  config->RadioSettingsPresent = 1;
  int mode = 0;
  if (ReadDecimalValue(key, "WirelessMode", &mode)) g_nWirelessMode = mode;
  // Normalizing comes before the first use of the mode, whether it was just read or is left from
  // earlier.
  NormalizeWirelessMode(&g_nWirelessMode);
  DesiredRates rates = DefaultRatesForMode(g_nWirelessMode);

  // This must run before the rates are chosen, since RatesForTransRate looks at the word it
  // updates.
  if (g_b11nFamily) UpdateTransmitSetting(key);

  ULONG returned = 0;
  // The driver's block is fetched first so that the registry words below replace single entries of
  // it; querying later would overwrite them.
  QueryOid(OID_VENDOR2_TX_CONFIG, config->TxBlock, sizeof config->TxBlock, &returned);
  int region = 0;
  if (ReadDecimalValue(key, "CountryRegion", &region)) {
    int aBandRegion = 0;
    ReadDecimalValue(key, "CountryRegionABand", &aBandRegion);
    // The A band region goes in the second byte: region 1 with A band region 7 gives 1793. Without
    // "CountryRegion" the A band value is not read and the field stays as it was.
    config->CountryRegion = static_cast<ULONG>(region + 256 * aBandRegion);
  }
  ReadTxWord(key, "TXBurst", config->TxBlock, kTxBurstWord);
  ReadTxWord(key, "TurboRate", config->TxBlock, kTurboRateWord);
  int protection = 0;
  if (ReadDecimalValue(key, "BGProtection", &protection)) {
    // Protection only means something where 802.11b and 802.11g stations mix.
    const bool mixed = g_nWirelessMode == 0 || g_nWirelessMode == 3;
    // Other modes get an explicit 0, but only when the value exists; otherwise the driver's word
    // remains.
    SetTxWord(config->TxBlock, kBgProtectionWord, mixed ? static_cast<DWORD>(protection) : 0);
  }
  ReadTxWord(key, "ShortSlot", config->TxBlock, kShortSlotWord);
  int transRate = 0;
  if (ReadDecimalValue(key, "TransRate", &transRate)) {
    rates = RatesForTransRate(g_nWirelessMode, transRate, g_TransmitSetting);
  }
  std::memcpy(config->Rates, rates.data(), sizeof config->Rates);
  // Before word 4 is replaced below: the copy the processor sends without radio settings
  // keeps what the driver reported.
  std::memcpy(g_TxConfigBlock, config->TxBlock, sizeof g_TxConfigBlock);
}

}  // namespace

BOOL LoadRadioSettings(StationConfig* config, BOOL withRadioSettings, int skipWirelessModeSet) {
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return FALSE;
  }
  DWORD ccx = 0;
  // A missing value leaves ccx at 0, so the configuration's word is cleared rather than kept.
  ReadWordValue(key, "CCX2Control", &ccx);
  config->Ccx2Control = ccx;
  if (withRadioSettings) {
    ReadRadioBlock(key, config, skipWirelessModeSet);
  } else {
    config->RadioSettingsPresent = 0;
  }
  RegCloseKey(key);

  // Writing needs a second handle with more access. If this open fails, the configuration and
  // globals have already been filled although the result is FALSE.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    return FALSE;
  }
  int ofdm = 0;
  if (MapWirelessModeIndex(g_nWirelessMode, &ofdm)) {
    // When the mode has no mapping, word 4 keeps its present content and that is what gets written
    // back below.
    SetTxWord(config->TxBlock, kAdhocOfdmWord, static_cast<DWORD>(ofdm));
  }
  DWORD word = 0;
  std::memcpy(&word, config->TxBlock + 4 * kAdhocOfdmWord, sizeof word);
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(word));
  // The size includes the terminator, as REG_SZ data should. An int needs at most 11 characters,
  // so 16 bytes hold it.
  RegSetValueExA(key, "AdhocOfdm", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                 static_cast<DWORD>(std::strlen(text) + 1));
  RegCloseKey(key);
  return TRUE;
}
