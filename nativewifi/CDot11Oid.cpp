/*
 * Packs the arguments of a call into a record of fixed layout and hands it to the driver
 * transport, or reads such a record back into the caller's variables. The helpers at the top hold
 * the shared layouts: one 32-bit word, a row of words, a one-entry list whose entry starts at byte
 * 12, and a MAC list that can be sent without its entry. Apart from the BSS list, which is read
 * straight into the caller's buffer, a query copies its answer out only after the transport
 * reports success. No state is kept between calls, so the record sizes and byte offsets are the
 * whole contract with the driver.
 */
#include "nativewifi/CDot11Oid.h"

#include <algorithm>
#include <cstring>

#include "driver/DriverTransport.h"
#include "nativewifi/NativeRecord.h"

namespace {

constexpr int kSetAttempts = 3;

// Native 802.11 requests in the form the program passes them.
enum : ULONG {
  kOidDesiredBssidList = 0x0E01017E,
  kOidRtsThreshold = 0x0D01031F,
  kOidFragmentationThreshold = 0x0D010322,
  // Vendor settings that are both set and queried have two codes, and the set code is the query
  // code with bit 0x00800000 added: 0xFF0C0007 becomes 0xFF8C0007. The native 0x0D and 0x0E
  // requests used in both directions keep one code.
  kOidTxPowerSet = 0xFF8C0007,
  kOidTxPower = 0xFF0C0007,
  kOidChannel = 0xFF0C003B,
  kOidChannelSet = 0xFF8C003B,
  kOidWpsCredentialInUseSet = 0xFF8C0030,
  kOidDisconnectRequest = 0x0E01018E,
  kOidOperationModeSet = 0xFF8C001A,
  kOidOperationMode = 0xFF0C001A,
  kOidWepIcvErrorCount = 0x0D01031D,
  kOidRaw0341 = 0x0D010341,
  kOidOperationalRateSet = 0x0D01031A,
  kOidWirelessModeSet = 0xFF8C0002,
  kOidWirelessMode = 0xFF0C0002,
  kOidCountryRegionSet = 0xFF8C0003,
  kOidCountryRegion = 0xFF0C0003,
  kOidMacAddress = 0x0D010702,
  kOidBssList = 0x0E010179,
  kOidSupportedPhyTypes = 0x0D010326,
  kOidCounters = 0x0D010325,
  kOidScanRequest = 0x0D01030B,
  kOidDesiredBssType = 0x0E01017F,
  kOidAuthAlgorithm = 0x0E010185,
  kOidConnectRequest = 0x0E010181,
  kOidDesiredSsidList = 0x0E01017C,
  kOidUnicastCipher = 0x0E010187,
  kOidMulticastCipher = 0x0E010189,
  kOidNativeValue = 0xFF0C0006,
  kOid0342 = 0x0D010342,
  kOidPowerManagement = 0x0E01017B,
  kOidCurrentPhyId = 0x0E010192,
  kOidExcludeUnencrypted = 0x0E010182,
  kOidCipherDefaultKey = 0x0E01018B,
  kOidCipherDefaultKeyId = 0x0E01018A,
  kOidPrivacyExemptionList = 0x0E010184,
  kOidExcludedMacList = 0x0E01017D,
  kOidResetRequest = 0x0D010310,
  kOidAutoConfiguration = 0x0E010178,
  kOidHtSettingSet = 0xFF8C0028,
  kOidBlockAckAddSet = 0xFF8C0025,
  kOidBlockAckCapabilitySet = 0xFF8C0026,
  kOidBlockAckDeleteSet = 0xFF8C0027,
  kOidRegisterWriteSet = 0xFF8C0008,
  kOidWpsStartSet = 0xFF8C002A,
  kOidWpsAssocIeSet = 0xFF8C002B,
  kOidWpsProbeIeSet = 0xFF8C002C,
  kOidWmmPowerSaveSet = 0xFFF1012A,
  kOidWmmEnableSet = 0xFFF1012D,
  kOidDirectLinkEnableSet = 0xFFF10131,
  kOidDirectLinkEntrySet = 0xFFF10132,
  kOidWpsCredentialsSet = 0xFF8C0049,
};

struct PowerLevel {
  DWORD level;
  DWORD word;
};
constexpr PowerLevel kPowerLevels[] = {{1, 100}, {2, 75}, {3, 50}, {4, 25}, {5, 10}, {6, 6}};

struct PhyMap {
  DWORD wirelessMode;
  DWORD phyId;
};
constexpr PhyMap kSetPhy[] = {{1, 5}, {2, 4}, {4, 6}};
// Holds the same pairs as kSetPhy. A pair changed in one table has to change in the other, or a
// mode that was set would read back as something else.
constexpr PhyMap kQueryPhy[] = {{2, 4}, {1, 5}, {4, 6}};

BOOL Set(ULONG oid, NativeRecord& record) {
  ULONG returned = 0;
  return SetOid(oid, record.Data(), record.Size(), &returned, kSetAttempts);
}

BOOL SetWord(ULONG oid, DWORD value) {
  NativeRecord r(4);
  r.U32(0, value);
  return Set(oid, r);
}

// The record is exactly as long as the list, so the number of words decides the size the driver
// sees: three words give 12 bytes, at offsets 0, 4 and 8.
BOOL SetWords(ULONG oid, std::initializer_list<DWORD> words) {
  NativeRecord r(4 * words.size());
  std::size_t at = 0;
  for (DWORD w : words) r.U32(at, w), at += 4;
  return Set(oid, r);
}

BOOL Query(ULONG oid, NativeRecord& record) {
  ULONG returned = 0;
  return QueryOid(oid, record.Data(), record.Size(), &returned);
}

// *out is written on success only, so a caller can preset a default and keep it when the driver
// refuses the request.
BOOL QueryWord(ULONG oid, DWORD* out) {
  NativeRecord r(4);
  BOOL ok = Query(oid, r);
  if (ok) *out = r.ReadU32(0);
  return ok;
}

// A one-entry list record (header, 1, 1, the entry) of a 4-byte field, or an empty list.
BOOL SetListWord(ULONG oid, DWORD value) {
  NativeRecord r(16);
  r.Header(16).ListCounts(1).U32(12, value);
  return Set(oid, r);
}

// The value sits at byte 12, behind the 4-byte header and the two count words, just where
// SetListWord puts it.
BOOL QueryListWord(ULONG oid, DWORD* out) {
  NativeRecord r(16);
  BOOL ok = Query(oid, r);
  if (ok) *out = r.ReadU32(12);
  return ok;
}

// Clearing sends a record of the same 20 bytes with the header but without counts or address;
// entry is not read then.
BOOL SetMacList(ULONG oid, const BYTE entry[6], BOOL clear) {
  NativeRecord r(20);
  r.Header(20);
  if (!clear) r.ListCounts(1).Put(12, entry, 6);
  return Set(oid, r);
}

// Three words and a 16-bit value at byte 12 make 14 bytes. The record is not rounded up to 16, so
// its size differs from that of a four-word request.
BOOL BlockAck(ULONG oid, DWORD a, DWORD b, DWORD c, WORD d) {
  NativeRecord r(14);
  r.U32(0, a).U32(4, b).U32(8, c).U16(12, d);
  return Set(oid, r);
}

}  // namespace

// Level 2 gives 75 and level 6 gives 6. The result goes out as the driver's word as it is, so a
// new level only needs a row in kPowerLevels.
DWORD CDot11Oid::TxPowerWord(DWORD level) {
  for (const PowerLevel& p : kPowerLevels) {
    if (p.level == level) return p.word;
  }
  return 0xFFFFFFFFu;  // level 0 and anything unknown: full power
}

BOOL CDot11Oid::SetDesiredBssid(const BYTE mac[6]) {
  NativeRecord r(20);
  // The address fills bytes 12 to 17; the last two bytes pad the record to a multiple of four.
  r.Header(20).ListCounts(1).Put(12, mac, 6);
  return Set(kOidDesiredBssidList, r);
}
BOOL CDot11Oid::SetRtsThreshold(DWORD value) { return SetWord(kOidRtsThreshold, value); }
BOOL CDot11Oid::SetFragmentationThreshold(DWORD value) { return SetWord(kOidFragmentationThreshold, value); }
BOOL CDot11Oid::SetTxPowerLevel(DWORD level) { return SetWord(kOidTxPowerSet, TxPowerWord(level)); }

// Changes one word of a 32-byte record: the current record is read with the query code, its fourth
// word is replaced, and the whole goes back under the set code. The query has to come first,
// because it fills the same buffer and would overwrite the new frequency.
BOOL CDot11Oid::SetAdhocFrequency(DWORD frequencyKHz) {
  // The other words go back as the driver gave them; zero when the query failed.
  NativeRecord r(32);
  Query(kOidChannel, r);
  r.U32(12, frequencyKHz);
  return Set(kOidChannelSet, r);
}

BOOL CDot11Oid::SetWpsCredentialFlag(DWORD flag) { return SetWord(kOidWpsCredentialInUseSet, flag ? 1 : 0); }

// The request carries no data; the code alone is the message.
BOOL CDot11Oid::DisconnectRequest() {
  NativeRecord none(0);
  return Set(kOidDisconnectRequest, none);
}

BOOL CDot11Oid::QueryDesiredBssid(BYTE mac[6]) {
  NativeRecord r(20);
  BOOL ok = Query(kOidDesiredBssidList, r);
  if (ok) std::memcpy(mac, r.Data() + 12, 6);
  return ok;
}
BOOL CDot11Oid::QueryRtsThreshold(DWORD* value) { return QueryWord(kOidRtsThreshold, value); }
BOOL CDot11Oid::QueryFragmentationThreshold(DWORD* value) { return QueryWord(kOidFragmentationThreshold, value); }
BOOL CDot11Oid::QueryTxPower(DWORD* value) { return QueryWord(kOidTxPower, value); }
BOOL CDot11Oid::SetOperationMode(DWORD mode) { return SetWord(kOidOperationModeSet, mode); }
BOOL CDot11Oid::QueryOperationMode(DWORD* mode) { return QueryWord(kOidOperationMode, mode); }
BOOL CDot11Oid::QueryWepIcvErrorCount(DWORD* count) { return QueryWord(kOidWepIcvErrorCount, count); }

BOOL CDot11Oid::QueryRaw0341(BYTE out[16]) {
  NativeRecord r(16);
  BOOL ok = Query(kOidRaw0341, r);
  if (ok) std::memcpy(out, r.Data(), 16);
  return ok;
}

BOOL CDot11Oid::SetOperationalRateSet(const BYTE rates[126], DWORD length) {
  NativeRecord r(132);
  // The length is capped at 126, but all 126 bytes are copied whatever it says, so rates must
  // point to a full array even for a short set. The length word and the rates take 130 bytes,
  // padded to 132.
  r.U32(0, std::min<DWORD>(length, 126)).Put(4, rates, 126);
  return Set(kOidOperationalRateSet, r);
}

BOOL CDot11Oid::QueryOperationalRateSet(BYTE rates[126], DWORD* length) {
  NativeRecord r(132);
  BOOL ok = Query(kOidOperationalRateSet, r);
  if (ok) {
    *length = r.ReadU32(0);
    std::memcpy(rates, r.Data() + 4, 126);
  }
  return ok;
}

BOOL CDot11Oid::SetWirelessMode(DWORD mode) { return SetWord(kOidWirelessModeSet, mode); }
BOOL CDot11Oid::QueryWirelessMode(DWORD* mode) { return QueryWord(kOidWirelessMode, mode); }
BOOL CDot11Oid::SetCountryRegion(DWORD region) { return SetWord(kOidCountryRegionSet, region); }
BOOL CDot11Oid::QueryCountryRegion(DWORD* region) { return QueryWord(kOidCountryRegion, region); }

BOOL CDot11Oid::QueryMacAddress(BYTE mac[6]) {
  NativeRecord r(6);
  BOOL ok = Query(kOidMacAddress, r);
  if (ok) std::memcpy(mac, r.Data(), 6);
  return ok;
}

// The caller chooses the size, so the answer goes straight into its buffer without a NativeRecord.
// The returned length is not passed on; the caller has to find the extent of the list from the
// block itself.
BOOL CDot11Oid::QueryBssList(BYTE* buffer, ULONG size) {
  ULONG returned = 0;
  return QueryOid(kOidBssList, buffer, size, &returned);
}

BOOL CDot11Oid::QuerySupportedPhyTypes(DWORD* count, BYTE types[256]) {
  NativeRecord r(264);
  BOOL ok = Query(kOidSupportedPhyTypes, r);
  if (ok) {
    *count = r.ReadU32(0);
    // The list starts at byte 8: the word at byte 4 is skipped and not reported. 8 + 256 gives the
    // record's 264 bytes.
    std::memcpy(types, r.Data() + 8, 256);
  }
  return ok;
}

BOOL CDot11Oid::QueryCounters(DWORD counters[13]) {
  NativeRecord r(52);
  BOOL ok = Query(kOidCounters, r);
  if (ok) {
    // The 13 counters are consecutive 32-bit words, the last at byte 48, which fills the 52-byte
    // record.
    for (int i = 0; i < 13; ++i) counters[i] = r.ReadU32(4 * i);
  }
  return ok;
}

BOOL CDot11Oid::ScanRequest() {
  static const BYTE kBroadcast[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  NativeRecord r(60);
  // The address ends at byte 9 and the next word starts at 12, on a four-byte boundary. The record
  // is sent at its full 60 bytes although the last word set here ends at byte 27.
  r.U32(0, 3).Put(4, kBroadcast, 6).U32(12, 3).U32(16, 0).U32(20, 0).U32(24, 1);
  return Set(kOidScanRequest, r);
}

BOOL CDot11Oid::SetDesiredBssType(DWORD type) { return SetWord(kOidDesiredBssType, type); }
BOOL CDot11Oid::QueryDesiredBssType(DWORD* type) { return QueryWord(kOidDesiredBssType, type); }
BOOL CDot11Oid::SetAuthAlgorithm(DWORD algorithm) { return SetListWord(kOidAuthAlgorithm, algorithm); }
BOOL CDot11Oid::QueryAuthAlgorithm(DWORD* algorithm) { return QueryListWord(kOidAuthAlgorithm, algorithm); }

BOOL CDot11Oid::ConnectRequest() {
  NativeRecord none(0);
  return Set(kOidConnectRequest, none);
}

BOOL CDot11Oid::SetDesiredSsid(const NDIS_802_11_SSID& ssid) {
  NativeRecord r(48);
  // A stated length of 40 goes out as 32, the longest an SSID can be. All 32 bytes are copied in
  // any case; the length word tells the driver how many count.
  r.Header(48).ListCounts(1).U32(12, std::min<ULONG>(ssid.SsidLength, 32)).Put(16, ssid.Ssid, 32);
  return Set(kOidDesiredSsidList, r);
}

BOOL CDot11Oid::QueryDesiredSsid(NDIS_802_11_SSID* ssid) {
  NativeRecord r(48);
  BOOL ok = Query(kOidDesiredSsidList, r);
  if (ok) {
    // Capped here as well, so a caller can use SsidLength as an index limit on the 32-byte array
    // whatever the driver reported.
    ssid->SsidLength = std::min<ULONG>(r.ReadU32(12), 32);
    std::memcpy(ssid->Ssid, r.Data() + 16, 32);
  }
  return ok;
}

BOOL CDot11Oid::SetUnicastCipher(DWORD cipher) { return SetListWord(kOidUnicastCipher, cipher); }
BOOL CDot11Oid::QueryUnicastCipher(DWORD* cipher) { return QueryListWord(kOidUnicastCipher, cipher); }
BOOL CDot11Oid::SetMulticastCipher(DWORD cipher) { return SetListWord(kOidMulticastCipher, cipher); }
BOOL CDot11Oid::QueryMulticastCipher(DWORD* cipher) { return QueryListWord(kOidMulticastCipher, cipher); }
BOOL CDot11Oid::QueryNativeValue(DWORD* value) { return QueryWord(kOidNativeValue, value); }
BOOL CDot11Oid::SetValue0342(DWORD value) { return SetWord(kOid0342, value); }
BOOL CDot11Oid::QueryValue0342(DWORD* value) { return QueryWord(kOid0342, value); }
BOOL CDot11Oid::QueryPowerManagement(DWORD* value) { return QueryWord(kOidPowerManagement, value); }

// The caller passes a wireless mode, not a PHY number: mode 2 sends 4. A mode without a row still
// sends a request, with PHY 0.
BOOL CDot11Oid::SetCurrentPhyId(DWORD wirelessMode) {
  DWORD phy = 0;
  for (const PhyMap& m : kSetPhy) {
    if (m.wirelessMode == wirelessMode) phy = m.phyId;
  }
  return SetWord(kOidCurrentPhyId, phy);
}

// TRUE means the driver answered, not that the PHY was known. A caller that must tell the two
// apart should preset *wirelessMode to a value outside the table.
BOOL CDot11Oid::QueryCurrentPhyId(DWORD* wirelessMode) {
  DWORD phy = 0;
  BOOL ok = QueryWord(kOidCurrentPhyId, &phy);
  if (ok) {
    for (const PhyMap& m : kQueryPhy) {
      if (m.phyId == phy) *wirelessMode = m.wirelessMode;
    }
  }
  return ok;
}

BOOL CDot11Oid::SetExcludeUnencrypted(BOOL exclude) { return SetWord(kOidExcludeUnencrypted, exclude ? 1 : 0); }

BOOL CDot11Oid::QueryExcludeUnencrypted(BOOL* exclude) {
  // The answer is read as a single byte and any nonzero value becomes TRUE, whereas the set sends
  // a 32-bit word.
  NativeRecord r(1);
  BOOL ok = Query(kOidExcludeUnencrypted, r);
  if (ok) *exclude = r.Data()[0] ? TRUE : FALSE;
  return ok;
}

BOOL CDot11Oid::SetCipherDefaultKey(DWORD keyIndex, DWORD algorithm, const BYTE* key, USHORT keyLength) {
  NativeRecord r(276);
  // The key starts at byte 22, so at most 276 - 22 = 254 bytes fit. A longer key is cut and the
  // shorter length is the one written to the record.
  const USHORT length = std::min<USHORT>(keyLength, 276 - 22);
  // A 13-byte key has 13 at byte 20 and fills bytes 22 to 34. The record goes out at its full 276
  // bytes whatever the key length.
  r.Header(24).U32(4, keyIndex).U32(8, algorithm).U16(20, length).Put(22, key, length);
  return Set(kOidCipherDefaultKey, r);
}

BOOL CDot11Oid::QueryCipherDefaultKey(BYTE out[24]) {
  NativeRecord r(24);
  BOOL ok = Query(kOidCipherDefaultKey, r);
  if (ok) std::memcpy(out, r.Data(), 24);
  return ok;
}

BOOL CDot11Oid::SetCipherDefaultKeyId(DWORD id) { return SetWord(kOidCipherDefaultKeyId, id); }
BOOL CDot11Oid::QueryCipherDefaultKeyId(DWORD* id) { return QueryWord(kOidCipherDefaultKeyId, id); }
BOOL CDot11Oid::SetPrivacyExemptionList(const BYTE entry[6], BOOL clear) {
  return SetMacList(kOidPrivacyExemptionList, entry, clear);
}
BOOL CDot11Oid::SetExcludedMacList(const BYTE mac[6], BOOL clear) { return SetMacList(kOidExcludedMacList, mac, clear); }

BOOL CDot11Oid::ResetRequest() {
  BYTE mac[6] = {};
  // The result is not checked: if the address cannot be read, mac stays zero and the reset request
  // is still sent with it.
  QueryMacAddress(mac);
  NativeRecord r(12);
  r.U32(0, 3).Put(4, mac, 6);
  return Set(kOidResetRequest, r);
}

// Only the exact value 1 sends 3. Any other value, even a nonzero one, sends 0, so pass TRUE and
// not just something that tests as true.
BOOL CDot11Oid::SetAutoConfiguration(BOOL on) { return SetWord(kOidAutoConfiguration, on == 1 ? 3 : 0); }
BOOL CDot11Oid::QueryAutoConfiguration(DWORD* value) { return QueryWord(kOidAutoConfiguration, value); }
BOOL CDot11Oid::SetHtSetting(DWORD a, DWORD b, DWORD c) { return SetWords(kOidHtSettingSet, {a, b, c}); }
BOOL CDot11Oid::AddBlockAck(DWORD a, DWORD b, DWORD c, WORD d) { return BlockAck(kOidBlockAckAddSet, a, b, c, d); }
BOOL CDot11Oid::DeleteBlockAck(DWORD a, DWORD b, DWORD c, WORD d) {
  return BlockAck(kOidBlockAckDeleteSet, a, b, c, d);
}
BOOL CDot11Oid::SetBlockAckCapability(DWORD a, DWORD b) { return SetWords(kOidBlockAckCapabilitySet, {a, b}); }
BOOL CDot11Oid::WriteRegister(DWORD a, DWORD b, DWORD c) { return SetWords(kOidRegisterWriteSet, {a, b, c}); }

BOOL CDot11Oid::StartWps(const DWORD words[14]) {
  NativeRecord r(56);
  // The 14 words are placed in the caller's order, word 13 at byte 52, and are not interpreted
  // here.
  for (int i = 0; i < 14; ++i) r.U32(4 * i, words[i]);
  return Set(kOidWpsStartSet, r);
}

BOOL CDot11Oid::SetWpsAssocIe(DWORD value) { return SetWord(kOidWpsAssocIeSet, value); }
BOOL CDot11Oid::SetWpsProbeIe(DWORD value) { return SetWord(kOidWpsProbeIeSet, value); }
BOOL CDot11Oid::SetWmmPowerSaveFlags(DWORD flags) { return SetWord(kOidWmmPowerSaveSet, flags); }
BOOL CDot11Oid::SetWmmEnable(DWORD on) { return SetWord(kOidWmmEnableSet, on); }
BOOL CDot11Oid::SetDirectLinkEnable(DWORD on) { return SetWord(kOidDirectLinkEnableSet, on); }
BOOL CDot11Oid::SetDirectLinkEntry(DWORD a, DWORD b, DWORD c) { return SetWords(kOidDirectLinkEntrySet, {a, b, c}); }

BOOL CDot11Oid::SetWpsCredentials(const BYTE* table, ULONG length) {
  NativeRecord r(996);
  // A longer table is cut at 996 bytes. A shorter one fills only the front, but the record is
  // still sent at full size.
  r.Put(0, table, std::min<ULONG>(length, 996));
  return Set(kOidWpsCredentialsSet, r);
}
