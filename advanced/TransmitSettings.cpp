/*
 * Converts the wireless and CCX choices to and from the packed words, records and rate lists that
 * hold them. PackTransmitSetting and UnpackTransmitSetting share one bit layout, as do
 * BuildCcxWord and ParseCcxWord, so a shift changed in one must change in its partner.
 */
#include "advanced/TransmitSettings.h"

#include <cstdlib>
#include <cstring>

#include "profiles/TransRateTable.h"

DWORD g_TransmitSetting = 0;
BYTE g_TxConfigBlock[32] = {0};

namespace {

constexpr DWORD kTransmitModeBits = 2u << 14;

DWORD Bit(int value, int shift) { return static_cast<DWORD>(value & 1) << shift; }
int Field(DWORD word, int shift, DWORD mask) { return static_cast<int>((word >> shift) & mask); }

constexpr DWORD kFastRoamingBit = 0x20;

}  // namespace

// With mode 9, MCS 7, bandwidth 1 and the rest 0, the parts are 0x9, 0x70, 0x800 and the fixed
// 0x8000, together 0x8879. Values too wide for their field are cut by the masks.
DWORD PackTransmitSetting(int wirelessMode, const HtChoices& ht) {
  return (static_cast<DWORD>(wirelessMode) & 0x0F) | ((static_cast<DWORD>(ht.mcs) & 0x7F) << 4) |
         Bit(ht.bandwidth, 11) | Bit(ht.guardInterval, 12) | Bit(ht.stbc, 13) | kTransmitModeBits |
         Bit(ht.htMode, 16) | ((static_cast<DWORD>(ht.extChannel) & 3) << 17);
}

// The wireless mode in the low four bits is not returned.
HtChoices UnpackTransmitSetting(DWORD setting) {
  HtChoices ht;
  ht.mcs = Field(setting, 4, 0x7F);
  ht.bandwidth = Field(setting, 11, 1);
  ht.guardInterval = Field(setting, 12, 1);
  ht.stbc = Field(setting, 13, 1);
  ht.htMode = Field(setting, 16, 1);
  ht.extChannel = Field(setting, 17, 3);
  return ht;
}

void FillHtPhyModeRecord(HtPhyModeRecord* record, int wirelessMode, const HtChoices& ht) {
  record->WirelessMode = static_cast<DWORD>(wirelessMode);
  record->TransmitMode = 2;
  record->HtMode = static_cast<BYTE>(ht.htMode);
  record->Mcs = static_cast<BYTE>(ht.mcs);
  record->Bandwidth = static_cast<BYTE>(ht.bandwidth);
  record->Stbc = static_cast<BYTE>(ht.stbc);
  record->GuardInterval = static_cast<BYTE>(ht.guardInterval);
}

DWORD BuildCcxWord(CcxChoices* c) {
  DWORD word = kCcxBaseWord;
  if (c->ccx) {
    // This changes the caller's struct as well, so it agrees with the word returned.
    if (!c->radioMeasurements) c->nonServing = 0;
    word |= Bit(c->ccx, 0) | Bit(c->cckm, 1) | Bit(c->radioMeasurements, 2) | Bit(c->nonServing, 3) |
            Bit(c->qos, 4);
    word = (word & 0x0000FFFF) | (static_cast<DWORD>(c->nonServingLimit) << 16);
  }
  if (c->fastRoaming) {
    word |= kFastRoamingBit;
    // The threshold is stored without its sign: -70 becomes 0x46 in bits 8 to 15, and ParseCcxWord
    // negates it again.
    word = (word & ~0x0000FF00u) | ((static_cast<DWORD>(std::abs(c->roamingThreshold)) & 0xFF) << 8);
  }
  return word;
}

CcxChoices ParseCcxWord(DWORD word) {
  CcxChoices c;
  c.ccx = Field(word, 0, 1);
  c.cckm = Field(word, 1, 1);
  c.radioMeasurements = Field(word, 2, 1);
  c.nonServing = Field(word, 3, 1);
  c.qos = Field(word, 4, 1);
  c.fastRoaming = Field(word, 5, 1);
  c.roamingThreshold = -Field(word, 8, 0xFF);
  // A word with no threshold gives 0, which is out of range and becomes -70. Bad values are
  // replaced by the default, not moved to the nearest limit.
  if (c.roamingThreshold < -90 || c.roamingThreshold > -60) c.roamingThreshold = -70;
  c.nonServingLimit = Field(word, 16, 0xFFFF);
  if (c.nonServingLimit > 2000) c.nonServingLimit = 250;
  return c;
}

// The index counts DWORDs, so a 32-byte block has words 0 to 7. Copying bytes avoids any alignment
// demand on the block.
DWORD TxBlockWord(const BYTE* block, int word) {
  DWORD value = 0;
  std::memcpy(&value, block + 4 * word, sizeof value);
  return value;
}

void SetTxBlockWord(BYTE* block, int word, DWORD value) { std::memcpy(block + 4 * word, &value, sizeof value); }

SupportedRateSets SupportedRateSetsForMode(int mode) {
  struct Row {
    BYTE count;
    BYTE rates[12];
    BYTE extendedCount;
    BYTE extended[12];
  };
  static constexpr Row kCck = {4, {0x82, 0x84, 0x8B, 0x96}, 0, {}};
  static constexpr Row kOfdm = {8, {0x8C, 0x12, 0x98, 0x24, 0xB0, 0x48, 0x60, 0x6C}, 0, {}};
  static constexpr Row kMixed = {8, {0x82, 0x84, 0x8B, 0x96, 0x12, 0x24, 0x48, 0x6C}, 4, {0x8C, 0x98, 0xB0, 0x60}};
  const Row& row = mode == 1 ? kCck : (mode == 2 || mode == 4) ? kOfdm : kMixed;
  SupportedRateSets sets = {};
  // Each list has a count byte followed by twelve rate bytes, the unused ones zero: the first
  // fills bytes 0 to 12, the second 13 to 25.
  sets.bytes[0] = row.count;
  std::memcpy(sets.bytes + 1, row.rates, sizeof row.rates);
  sets.bytes[13] = row.extendedCount;
  std::memcpy(sets.bytes + 14, row.extended, sizeof row.extended);
  return sets;
}

std::array<BYTE, 8> DesiredRatesForTxRate(int wirelessMode, int txRateIndex, int mcs) {
  // The profile path reads the same choice from the driver key; one table serves both.
  return RatesForTransRate(wirelessMode, txRateIndex, (static_cast<DWORD>(mcs) & 0x7F) << 4);
}

bool IsHtWirelessMode(int mode) { return mode == 5 || mode == 6 || mode == 8 || mode == 9; }
