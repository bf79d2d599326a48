// The native 802.11 OIDs. Most records begin with an NDIS object header (type 0x80, revision 1,
// the size it declares); like a native driver, this one refuses a record whose header is not
// that, and writes the header into what it answers. List records hold a header, the number
// of entries, the total number and the entries; the driver keeps one entry of each list.
#include <algorithm>
#include <optional>

#include "platform/base/WinError.h"
#include "sim/driver/OidHandlers.h"

namespace sim {

namespace {

constexpr std::uint8_t kHeaderType = 0x80;
constexpr std::uint8_t kHeaderRevision = 1;
// Twelve is the 4-byte header plus two 32-bit words, the entry count at 4 and the total at 8.
constexpr std::size_t kListEntries = 12;  // offset of the first entry of a list record
constexpr std::uint32_t kLinkUp = 0;
constexpr std::uint32_t kLinkDown = 1;

// Little-endian, like ReadU32, but with no bounds check of its own: the callers read only after
// they have made sure the record reaches past at + 1.
std::uint16_t readU16(std::span<const std::uint8_t> r, std::size_t at) {
  return static_cast<std::uint16_t>(r[at] | (r[at + 1] << 8));
}

// The declared size must cover the record's fixed part and stay inside what was sent.
bool validHeader(std::span<const std::uint8_t> r, std::size_t fixedPart) {
  // The length test must come first, because the bytes after it are indexed directly.
  if (r.size() < 4 || r[0] != kHeaderType || r[1] != kHeaderRevision) return false;
  const std::size_t size = readU16(r, 2);
  // The record may be longer than it declares: 18 declared in a 20-byte buffer passes, 21 does
  // not.
  return size >= fixedPart && size <= r.size();
}

// The counterpart of validHeader, with the size stored low byte first, so 48 becomes 0x30, 0x00.
// The record must have at least four bytes.
void writeHeader(std::span<std::uint8_t> r, std::uint16_t size) {
  r[0] = kHeaderType;
  r[1] = kHeaderRevision;
  r[2] = static_cast<std::uint8_t>(size);
  r[3] = static_cast<std::uint8_t>(size >> 8);
}

// A one-entry list: the number of entries given (0 or 1), or nullopt when the record is not
// a list this driver takes.
std::optional<std::uint32_t> listEntries(std::span<const std::uint8_t> r, std::size_t entrySize) {
  if (!validHeader(r, kListEntries)) return std::nullopt;
  const std::uint32_t entries = ReadU32(r, 4);
  const std::uint32_t total = ReadU32(r, 8);
  // An empty list passes whatever total it gives, and one entry passes with a total of 1 or more.
  // Two entries are refused because there is room to keep only one.
  if (entries > 1 || entries > total) return std::nullopt;
  // The entry must fit in the declared size, not merely in the buffer. A 6-byte MAC needs a
  // declared size of at least 18, and a 36-byte SSID entry at least 48.
  if (entries == 1 && kListEntries + entrySize > readU16(r, 2)) return std::nullopt;
  return entries;
}

// Shared by the three MAC list setters; N is the entry size and comes from the array passed in. A
// refused record leaves both the flag and the entry as they were.
template <std::size_t N>
std::uint32_t setMacList(std::span<const std::uint8_t> r, bool& has, std::array<std::uint8_t, N>& entry) {
  auto entries = listEntries(r, N);
  if (!entries) return ERROR_INVALID_PARAMETER;
  has = *entries == 1;
  // Cleared before the copy, so an empty list also wipes the address kept from an earlier set.
  entry = {};
  if (has) std::copy_n(r.begin() + kListEntries, N, entry.begin());
  return ERROR_SUCCESS;
}

// Fills the whole buffer and declares its full length as the record size, so an empty list still
// answers with a header, two zero counts and zeroed entry space. The buffer must have room for
// kListEntries plus the entry.
void writeList(std::span<std::uint8_t> r, bool has, std::span<const std::uint8_t> entry) {
  std::fill(r.begin(), r.end(), 0);
  writeHeader(r, static_cast<std::uint16_t>(r.size()));
  WriteU32(r, 4, has ? 1 : 0);
  WriteU32(r, 8, has ? 1 : 0);
  if (has) std::copy(entry.begin(), entry.end(), r.begin() + kListEntries);
}

// Common answer of the queries that return one plain word without an NDIS header. The record must
// hold four bytes, since WriteU32 skips a word that does not fit while written is set to 4
// regardless.
std::uint32_t answerWord(std::span<std::uint8_t> r, std::uint32_t& written, std::uint32_t value) {
  WriteU32(r, 0, value);
  written = 4;
  return ERROR_SUCCESS;
}

// Algorithm lists and cipher lists: header, 1, 1, the value.
std::uint32_t answerListWord(std::span<std::uint8_t> r, std::uint32_t& written, std::uint32_t value) {
  std::fill(r.begin(), r.end(), 0);
  writeHeader(r, static_cast<std::uint16_t>(r.size()));
  WriteU32(r, 4, 1);
  WriteU32(r, 8, 1);
  WriteU32(r, kListEntries, value);
  written = static_cast<std::uint32_t>(r.size());
  return ERROR_SUCCESS;
}

// Stricter than listEntries: an empty list gives nullopt too, so the algorithm and cipher setters
// cannot be used to clear a value. The entry size of 4 makes the smallest declared size 16.
std::optional<std::uint32_t> listWord(std::span<const std::uint8_t> r) {
  auto entries = listEntries(r, 4);
  if (!entries || *entries != 1) return std::nullopt;
  return ReadU32(r, kListEntries);
}

// The accepted values have gaps, so a plain range check would not do: 3 and 6, for instance, are
// refused.
bool isCipher(std::uint32_t c) {
  // none, WEP-40, TKIP, CCMP, WEP-104, WPA use-group, WEP
  return c == 0 || c == 1 || c == 2 || c == 4 || c == 5 || c == 0x100 || c == 0x101;
}

// Changes the state only from up to down; a link in some other state keeps it.
void dropLink(AdapterState& s) {
  if (s.linkState == kLinkUp) s.linkState = kLinkDown;
}

// The PHYs of an 802.11n adapter with both bands: HR/DSSS, ERP, OFDM, HT.
constexpr std::uint32_t kPhyTypes[] = {5, 6, 4, 7};

// Offsets in the cipher default key record.
constexpr std::size_t kKeyIndex = 4, kKeyAlgorithm = 8, kKeyDelete = 18, kKeyLength = 20, kKeyBytes = 22;
// Two bytes more than where the key bytes start, so a record that passes validHeader with this
// size always has at least 24 bytes, and subtracting kKeyBytes from its length cannot wrap below
// zero.
constexpr std::size_t kKeyFixedPart = 24;

}  // namespace

// Checks the request and counts it; no scan is started here.
std::uint32_t SetScanRequest(OidContext& ctx, std::span<const std::uint8_t> r) {
  const std::uint32_t bssType = ReadU32(r, 0);
  // A record shorter than 16 bytes reads as scan type 0, which the range check below refuses.
  const std::uint32_t scanType = ReadU32(r, 12);
  if (bssType < 1 || bssType > 3 || scanType < 1 || scanType > 3) return ERROR_INVALID_PARAMETER;
  ++ctx.state.dot11.scanRequests;
  return ERROR_SUCCESS;
}

// Reset type 1 (PHY), 2 (MAC) or 3 (both), for this adapter's own MAC; "set default MIB"
// puts every native setting back, the counts of requests excepted.
std::uint32_t SetResetRequest(OidContext& ctx, std::span<const std::uint8_t> r) {
  const std::uint32_t type = ReadU32(r, 0);
  if (type < 1 || type > 3) return ERROR_INVALID_PARAMETER;
  // The address sits between the type word and the flag at byte 10. A reset naming another
  // adapter's MAC is refused before anything changes.
  if (!std::equal(ctx.state.mac.begin(), ctx.state.mac.end(), r.begin() + 4)) return ERROR_INVALID_PARAMETER;
  Dot11Mib& mib = ctx.state.dot11;
  if (r[10] != 0) {
    // Starts from the default member values and carries the four counts over before the assignment
    // replaces the whole MIB. A new count that should outlive a reset has to be copied here as
    // well.
    Dot11Mib fresh;
    fresh.scanRequests = mib.scanRequests;
    fresh.connectRequests = mib.connectRequests;
    fresh.disconnectRequests = mib.disconnectRequests;
    fresh.resets = mib.resets;
    mib = fresh;
  }
  // Runs on both paths, after the old count was carried over, so with 2 resets behind it the next
  // one gives 3 with or without the default MIB flag.
  ++mib.resets;
  return ERROR_SUCCESS;
}

// Copies the whole rate array, not just the length in use; the setter zeroes the rest, so no rates
// of an earlier, longer set show up after the length.
std::uint32_t QueryOperationalRates(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& written) {
  WriteU32(r, 0, ctx.state.dot11.operationalRateLength);
  std::copy(ctx.state.dot11.operationalRates.begin(), ctx.state.dot11.operationalRates.end(), r.begin() + 4);
  written = static_cast<std::uint32_t>(r.size());
  return ERROR_SUCCESS;
}

std::uint32_t SetOperationalRates(OidContext& ctx, std::span<const std::uint8_t> r) {
  const std::uint32_t length = ReadU32(r, 0);
  // Checked before any state changes, since the length also bounds the copy into the fixed array.
  if (length > ctx.state.dot11.operationalRates.size()) return ERROR_INVALID_PARAMETER;
  ctx.state.dot11.operationalRateLength = length;
  // Without this, setting 4 rates after 8 would leave the last 4 old ones in the array, and the
  // query would return them.
  ctx.state.dot11.operationalRates = {};
  std::copy_n(r.begin() + 4, length, ctx.state.dot11.operationalRates.begin());
  return ERROR_SUCCESS;
}

std::uint32_t QueryWepIcvErrors(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& w) {
  return answerWord(r, w, ctx.state.dot11.wepIcvErrors);
}

std::uint32_t QueryRtsThreshold(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& w) {
  return answerWord(r, w, ctx.state.dot11.rtsThreshold);
}

// The maximum itself is accepted; a larger value is refused and the old threshold stays.
std::uint32_t SetRtsThreshold(OidContext& ctx, std::span<const std::uint8_t> r) {
  const std::uint32_t value = ReadU32(r, 0);
  if (value > Dot11Mib::kMaxRtsThreshold) return ERROR_INVALID_PARAMETER;
  ctx.state.dot11.rtsThreshold = value;
  return ERROR_SUCCESS;
}

std::uint32_t QueryFragmentationThreshold(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& w) {
  return answerWord(r, w, ctx.state.dot11.fragmentationThreshold);
}

// Same rule as the RTS threshold, with its own inclusive maximum.
std::uint32_t SetFragmentationThreshold(OidContext& ctx, std::span<const std::uint8_t> r) {
  const std::uint32_t value = ReadU32(r, 0);
  if (value > Dot11Mib::kMaxFragmentationThreshold) return ERROR_INVALID_PARAMETER;
  ctx.state.dot11.fragmentationThreshold = value;
  return ERROR_SUCCESS;
}

// The simulated radio sends no frames, so every MAC counter stays 0.
std::uint32_t QueryDot11Counters(OidContext&, std::span<std::uint8_t> r, std::uint32_t& written) {
  std::fill(r.begin(), r.end(), 0);
  written = static_cast<std::uint32_t>(r.size());
  return ERROR_SUCCESS;
}

// This record has no NDIS header: the two counts stand at 0 and 4 and the types follow from 8.
// With four PHYs the last type lands at offset 20, so the full answer takes 24 bytes.
std::uint32_t QuerySupportedPhyTypes(OidContext&, std::span<std::uint8_t> r, std::uint32_t& written) {
  std::fill(r.begin(), r.end(), 0);
  const auto count = static_cast<std::uint32_t>(std::size(kPhyTypes));
  WriteU32(r, 0, count);
  WriteU32(r, 4, count);
  for (std::size_t i = 0; i < std::size(kPhyTypes); ++i) WriteU32(r, 8 + 4 * i, kPhyTypes[i]);
  written = static_cast<std::uint32_t>(r.size());
  return ERROR_SUCCESS;
}

std::uint32_t QueryValue0342(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& w) {
  return answerWord(r, w, ctx.state.dot11.value0342);
}

// Any word is accepted and comes back unchanged from the query.
std::uint32_t SetValue0342(OidContext& ctx, std::span<const std::uint8_t> r) {
  ctx.state.dot11.value0342 = ReadU32(r, 0);
  return ERROR_SUCCESS;
}

std::uint32_t QueryAutoConfiguration(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& w) {
  return answerWord(r, w, ctx.state.dot11.autoConfiguration);
}

// Bit 0 PHY, bit 1 MAC auto configuration; no other bits exist.
std::uint32_t SetAutoConfiguration(OidContext& ctx, std::span<const std::uint8_t> r) {
  const std::uint32_t value = ReadU32(r, 0);
  if (value > 3) return ERROR_INVALID_PARAMETER;
  ctx.state.dot11.autoConfiguration = value;
  return ERROR_SUCCESS;
}

std::uint32_t QueryPowerManagement(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& w) {
  return answerWord(r, w, ctx.state.dot11.powerManagement);
}

// No range check, unlike the auto configuration setter: any word is stored.
std::uint32_t SetPowerManagement(OidContext& ctx, std::span<const std::uint8_t> r) {
  ctx.state.dot11.powerManagement = ReadU32(r, 0);
  return ERROR_SUCCESS;
}

std::uint32_t QueryDesiredSsidList(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& written) {
  const Dot11Mib& mib = ctx.state.dot11;
  // A list entry is a 32-bit length followed by the 32 SSID bytes, 36 in all. It is built apart
  // from the record so that writeList can leave it out when no SSID is set.
  std::array<std::uint8_t, 36> entry{};
  WriteU32(entry, 0, mib.desiredSsidLength);
  std::copy(mib.desiredSsid.begin(), mib.desiredSsid.end(), entry.begin() + 4);
  writeList(r, mib.hasDesiredSsid, entry);
  written = static_cast<std::uint32_t>(r.size());
  return ERROR_SUCCESS;
}

// Does not go through setMacList because the entry carries a length that must be checked before
// any of the three fields changes.
std::uint32_t SetDesiredSsidList(OidContext& ctx, std::span<const std::uint8_t> r) {
  auto entries = listEntries(r, 36);
  if (!entries) return ERROR_INVALID_PARAMETER;
  Dot11Mib& mib = ctx.state.dot11;
  // An empty list has no length word to read, so 0 is used and the stored SSID ends up cleared.
  const std::uint32_t length = *entries ? ReadU32(r, kListEntries) : 0;
  if (length > mib.desiredSsid.size()) return ERROR_INVALID_PARAMETER;
  mib.hasDesiredSsid = *entries == 1;
  mib.desiredSsidLength = length;
  mib.desiredSsid = {};
  // All 32 bytes are kept, not just the first length ones, so a query returns the entry as it was
  // sent.
  if (mib.hasDesiredSsid) std::copy_n(r.begin() + kListEntries + 4, 32, mib.desiredSsid.begin());
  return ERROR_SUCCESS;
}

// An empty list removes the exclusion.
std::uint32_t SetExcludedMacList(OidContext& ctx, std::span<const std::uint8_t> r) {
  return setMacList(r, ctx.state.dot11.hasExcludedMac, ctx.state.dot11.excludedMac);
}

std::uint32_t QueryDesiredBssidList(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& written) {
  writeList(r, ctx.state.dot11.hasDesiredBssid, ctx.state.dot11.desiredBssid);
  written = static_cast<std::uint32_t>(r.size());
  return ERROR_SUCCESS;
}

std::uint32_t SetDesiredBssidList(OidContext& ctx, std::span<const std::uint8_t> r) {
  return setMacList(r, ctx.state.dot11.hasDesiredBssid, ctx.state.dot11.desiredBssid);
}

std::uint32_t QueryDesiredBssType(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& w) {
  return answerWord(r, w, ctx.state.dot11.desiredBssType);
}

// Zero is outside the range, so a record too short to hold the word is refused too.
std::uint32_t SetDesiredBssType(OidContext& ctx, std::span<const std::uint8_t> r) {
  const std::uint32_t type = ReadU32(r, 0);
  if (type < 1 || type > 3) return ERROR_INVALID_PARAMETER;
  ctx.state.dot11.desiredBssType = type;
  return ERROR_SUCCESS;
}

// Only counts the request. The link state is not raised here, although the disconnect request
// below does lower it.
std::uint32_t SetConnectRequest(OidContext& ctx, std::span<const std::uint8_t>) {
  ++ctx.state.dot11.connectRequests;
  return ERROR_SUCCESS;
}

// A BOOLEAN: one byte answered; a set may pass a wider word, whose first byte counts.
std::uint32_t QueryExcludeUnencrypted(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& written) {
  r[0] = ctx.state.dot11.excludeUnencrypted ? 1 : 0;
  written = 1;
  return ERROR_SUCCESS;
}

std::uint32_t SetExcludeUnencrypted(OidContext& ctx, std::span<const std::uint8_t> r) {
  ctx.state.dot11.excludeUnencrypted = r[0] != 0;
  return ERROR_SUCCESS;
}

std::uint32_t SetPrivacyExemptionList(OidContext& ctx, std::span<const std::uint8_t> r) {
  return setMacList(r, ctx.state.dot11.hasPrivacyExemption, ctx.state.dot11.privacyExemption);
}

std::uint32_t QueryAuthAlgorithm(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& w) {
  return answerListWord(r, w, ctx.state.dot11.authAlgorithm);
}

// Open, shared key, WPA, WPA-PSK, WPA-None, RSNA, RSNA-PSK.
std::uint32_t SetAuthAlgorithm(OidContext& ctx, std::span<const std::uint8_t> r) {
  // listWord also yields nullopt for an empty list, so the emptiness test has to come before the
  // value is read.
  auto value = listWord(r);
  if (!value || *value < 1 || *value > 7) return ERROR_INVALID_PARAMETER;
  ctx.state.dot11.authAlgorithm = *value;
  return ERROR_SUCCESS;
}

std::uint32_t QueryUnicastCipher(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& w) {
  return answerListWord(r, w, ctx.state.dot11.unicastCipher);
}

std::uint32_t SetUnicastCipher(OidContext& ctx, std::span<const std::uint8_t> r) {
  auto value = listWord(r);
  if (!value || !isCipher(*value)) return ERROR_INVALID_PARAMETER;
  ctx.state.dot11.unicastCipher = *value;
  return ERROR_SUCCESS;
}

std::uint32_t QueryMulticastCipher(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& w) {
  return answerListWord(r, w, ctx.state.dot11.multicastCipher);
}

// Takes the same cipher values as the unicast setter; the two settings are not compared with each
// other.
std::uint32_t SetMulticastCipher(OidContext& ctx, std::span<const std::uint8_t> r) {
  auto value = listWord(r);
  if (!value || !isCipher(*value)) return ERROR_INVALID_PARAMETER;
  ctx.state.dot11.multicastCipher = *value;
  return ERROR_SUCCESS;
}

std::uint32_t QueryDefaultKeyId(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& w) {
  return answerWord(r, w, ctx.state.dot11.defaultKeyId);
}

// This bound matters beyond the setter: QueryCipherDefaultKey indexes defaultKeys with the stored
// id and does not check it again.
std::uint32_t SetDefaultKeyId(OidContext& ctx, std::span<const std::uint8_t> r) {
  const std::uint32_t id = ReadU32(r, 0);
  if (id >= ctx.state.dot11.defaultKeys.size()) return ERROR_INVALID_PARAMETER;
  ctx.state.dot11.defaultKeyId = id;
  return ERROR_SUCCESS;
}

// The fixed part of the default key in use: never its bytes, which a driver does not hand
// back, only its length.
std::uint32_t QueryCipherDefaultKey(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& written) {
  const Dot11Mib& mib = ctx.state.dot11;
  const Dot11Mib::Key& key = mib.defaultKeys[mib.defaultKeyId];
  std::fill(r.begin(), r.end(), 0);
  // Declares only the fixed part, 24 bytes, and written matches it even when the buffer is longer.
  writeHeader(r, static_cast<std::uint16_t>(kKeyFixedPart));
  WriteU32(r, kKeyIndex, mib.defaultKeyId);
  WriteU32(r, kKeyAlgorithm, key.algorithm);
  // The length is a 16-bit field, written low byte first: 13 key bytes give 0x0D, 0x00. It cannot
  // overflow for keys stored by the setter, which reads the length from a field of the same width.
  r[kKeyLength] = static_cast<std::uint8_t>(key.bytes.size());
  r[kKeyLength + 1] = static_cast<std::uint8_t>(key.bytes.size() >> 8);
  written = static_cast<std::uint32_t>(kKeyFixedPart);
  return ERROR_SUCCESS;
}

// Stores or deletes the key in the slot named by the record. The slot in use, defaultKeyId, is not
// changed by it.
std::uint32_t SetCipherDefaultKey(OidContext& ctx, std::span<const std::uint8_t> r) {
  if (!validHeader(r, kKeyFixedPart)) return ERROR_INVALID_PARAMETER;
  const std::uint32_t index = ReadU32(r, kKeyIndex);
  const std::size_t length = readU16(r, kKeyLength);
  // The key must lie within the bytes sent: a 35-byte record leaves 35 - 22 = 13 for it, so length
  // 13 passes and 14 is refused. This holds for a delete as well, even though its key bytes are
  // not used.
  if (index >= ctx.state.dot11.defaultKeys.size() || length > r.size() - kKeyBytes) return ERROR_INVALID_PARAMETER;
  Dot11Mib::Key& key = ctx.state.dot11.defaultKeys[index];
  // A delete empties both the algorithm and the bytes, so a query of that slot then reports length
  // 0. It must return here, or the lines below would fill the slot again.
  if (r[kKeyDelete] != 0) {
    key = {};
    return ERROR_SUCCESS;
  }
  key.algorithm = ReadU32(r, kKeyAlgorithm);
  key.bytes.assign(r.begin() + kKeyBytes, r.begin() + static_cast<std::ptrdiff_t>(kKeyBytes + length));
  return ERROR_SUCCESS;
}

// The request is counted even when the link is already down, and it succeeds either way.
std::uint32_t SetDisconnectRequest(OidContext& ctx, std::span<const std::uint8_t>) {
  ++ctx.state.dot11.disconnectRequests;
  dropLink(ctx.state);
  return ERROR_SUCCESS;
}

std::uint32_t QueryCurrentPhyId(OidContext& ctx, std::span<std::uint8_t> r, std::uint32_t& w) {
  return answerWord(r, w, ctx.state.dot11.currentPhyId);
}

// The id is stored as given and is not checked against the list of supported PHY types.
std::uint32_t SetCurrentPhyId(OidContext& ctx, std::span<const std::uint8_t> r) {
  ctx.state.dot11.currentPhyId = ReadU32(r, 0);
  return ERROR_SUCCESS;
}

}  // namespace sim
