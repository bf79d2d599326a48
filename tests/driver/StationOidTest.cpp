// The station settings and native 802.11 requests the program sends around a connect: what
// the driver keeps, what it answers, and the records it refuses.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "sim/driver/Drivers.h"
#include "tests/driver/DriverClient.h"

namespace {

using testnet::Query;
using testnet::Request;
using testnet::U32;
using testnet::Words;
using Bytes = std::vector<std::uint8_t>;

// Sends station and native 802.11 records to the simulated driver and checks what it keeps, what
// it refuses and what its actions change. Small builders put the records together from bytes, and
// three tables of cases feed parameterised tests for kept sets, refused sets and dropped links. A
// set is checked by reading it back through its query or, where there is no query, by looking at
// the driver's state. The tests at the end cover reset, default keys and the native queries.
constexpr std::uint32_t kSet = 0xFF800000u;
const Bytes kMac = {0x00, 0x0E, 0x2F, 0x8A, 0x41, 0xC7};  // the adapter's own
const Bytes kApMac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};

// Returns a copy, so a state taken before a request can be compared with a later one. The adapter
// must be plugged in, since the pointer is null otherwise.
sim::AdapterState State() { return sim::Drivers::get().adapter()->state(); }

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Type 0x80, revision 1, then the size with its low byte first: 20 gives 80 01 14 00.
Bytes Header(std::uint16_t size) { return {0x80, 1, static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8)}; }

// Resizing would also cut a longer record, so the size has to be at least that of the bytes given.
Bytes Padded(Bytes b, std::size_t size) {
  b.resize(size, 0);
  return b;
}

// header, entries, total, then the entry, zero-filled to size.
Bytes List(std::size_t size, std::uint32_t entries, std::uint32_t total, const Bytes& entry) {
  // The entry starts at byte 12, after the four-byte header and two counts. An address in a
  // 20-byte list therefore ends at 18 and leaves two zero bytes. The header always states the full
  // size, which the refused cases then spoil on purpose.
  return Padded(Cat({Header(static_cast<std::uint16_t>(size)), Words({entries, total}), entry}), size);
}

// A four-byte length and 32 bytes of name make 36. For a name longer than 32 the length word would
// no longer match the bytes kept.
Bytes Ssid(const std::string& text) {
  Bytes b = U32(static_cast<std::uint32_t>(text.size()));
  b.insert(b.end(), text.begin(), text.end());
  return Padded(b, 36);
}

class StationOidTest : public ::testing::Test {
 protected:
  testnet::NetMachine machine;
};

// ---- Sets the driver keeps, read back through its query or its state -------------------------------

struct KeptCase {
  const char* name;
  std::uint32_t oid;  // as the program passes it; the set goes out with the marker
  Bytes record;
  std::uint32_t queryOid;  // 0: set-only, the state tells
  // Its size is also the size of the buffer the query offers.
  Bytes readBack;
  // May be empty, in which case the test relies on the query alone.
  std::function<bool(const sim::AdapterState&)> kept;
};
void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

class KeptSetTest : public ::testing::TestWithParam<KeptCase> {
 protected:
  testnet::NetMachine machine;
};

TEST_P(KeptSetTest, SetIsKept) {
  const KeptCase& c = GetParam();
  // ORing in the marker replaces the top byte, so 0x0D010102 goes out as 0xFF810102. An OID that
  // already carries the marker, such as 0xFF8C0030, is unchanged.
  testnet::Reply set = Request(c.oid | kSet, c.record);
  ASSERT_TRUE(set.ok) << set.error;
  if (c.queryOid) {
    testnet::Reply read = Query(c.queryOid, c.readBack.size());
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.bytes, c.readBack);
  }
  if (c.kept) {
    EXPECT_TRUE(c.kept(State()));
  }
}

// Two groups of 13 bytes, each a count followed by 12 slots. The eight zeros fill the first group,
// which puts the second count at byte 13.
const Bytes kSupportedRates = Padded(Cat({{4, 0x82, 0x84, 0x8B, 0x96}, Bytes(8, 0), {2, 0x8C, 0x98}}), 26);
const Bytes kChannel = Words({7, 1, 0, 2437000, 0, 0, 5, 0});

// Rows with query OID 0 carry a check on the state, and the others are read back and pass no
// check. Two accepted values are easy to take for errors: a transmit power of 0xFFFFFFFF, although
// 101 is refused, and an empty SSID list, although an empty algorithm list is refused.
INSTANTIATE_TEST_SUITE_P(
    Driver, KeptSetTest,
    ::testing::Values(
        KeptCase{"Ssid", 0x0D010102, Ssid("Lindqvist-Home"), 0, {},
                 [](const sim::AdapterState& s) {
                   return s.station.ssidLength == 14 && std::string(s.station.ssid.begin(), s.station.ssid.begin() + 14) == "Lindqvist-Home";
                 }},
        KeptCase{"Bssid", 0x0D010101, kApMac, 0, {},
                 [](const sim::AdapterState& s) { return s.station.bssidSet && Bytes(s.station.bssid.begin(), s.station.bssid.end()) == kApMac; }},
        KeptCase{"DesiredRates", 0x0D010210, {108, 96, 72, 48, 22, 11, 4, 2}, 0, {},
                 [](const sim::AdapterState& s) { return s.station.desiredRates[0] == 108 && s.station.desiredRates[7] == 2; }},
        KeptCase{"SupportedRates", 0x0DF10127, kSupportedRates, 0, {},
                 [](const sim::AdapterState& s) { return Bytes(s.station.supportedRates.begin(), s.station.supportedRates.end()) == kSupportedRates; }},
        KeptCase{"NetworkType", 0xFFF10101, U32(3), 0, {}, [](const sim::AdapterState& s) { return s.station.networkType == 3; }},
        KeptCase{"CcxControl", 0xFFF1011E, U32(0xFA80), 0, {}, [](const sim::AdapterState& s) { return s.station.ccxControl == 0xFA80; }},
        KeptCase{"WpsCredentialInUse", 0xFF8C0030, U32(1), 0, {},
                 [](const sim::AdapterState& s) { return s.station.wpsCredentialInUse == 1; }},
        KeptCase{"WpsBand", 0xFFF10151, U32(2), 0, {}, [](const sim::AdapterState& s) { return s.station.wpsBand == 2; }},
        KeptCase{"TxPower", 0xFF0C0007, U32(25), 0xFF0C0007, U32(25), nullptr},
        KeptCase{"AutomaticTxPower", 0xFF0C0007, U32(0xFFFFFFFF), 0xFF0C0007, U32(0xFFFFFFFF), nullptr},
        KeptCase{"ChannelRecord", 0xFF0C003B, kChannel, 0xFF0C003B, kChannel, nullptr},
        KeptCase{"RtsThreshold", 0x0D01031F, U32(2347), 0x0D01031F, U32(2347), nullptr},
        KeptCase{"FragmentationThreshold", 0x0D010322, U32(256), 0x0D010322, U32(256), nullptr},
        KeptCase{"DesiredBssType", 0x0E01017F, U32(2), 0x0E01017F, U32(2), nullptr},
        KeptCase{"DesiredBssid", 0x0E01017E, List(20, 1, 1, kApMac), 0x0E01017E, List(20, 1, 1, kApMac), nullptr},
        KeptCase{"DesiredSsid", 0x0E01017C, List(48, 1, 1, Ssid("Cafe")), 0x0E01017C, List(48, 1, 1, Ssid("Cafe")), nullptr},
        KeptCase{"EmptyDesiredSsidList", 0x0E01017C, List(48, 0, 0, {}), 0x0E01017C, List(48, 0, 0, {}), nullptr},
        KeptCase{"AuthAlgorithm", 0x0E010185, List(16, 1, 1, U32(7)), 0x0E010185, List(16, 1, 1, U32(7)), nullptr},
        KeptCase{"UnicastCipher", 0x0E010187, List(16, 1, 1, U32(4)), 0x0E010187, List(16, 1, 1, U32(4)), nullptr},
        KeptCase{"MulticastCipher", 0x0E010189, List(16, 1, 1, U32(2)), 0x0E010189, List(16, 1, 1, U32(2)), nullptr},
        KeptCase{"DefaultKeyId", 0x0E01018A, U32(2), 0x0E01018A, U32(2), nullptr},
        // A BOOLEAN set from a 4-byte word and queried as one byte.
        KeptCase{"ExcludeUnencrypted", 0x0E010182, U32(1), 0x0E010182, Bytes{1}, nullptr},
        KeptCase{"AutoConfiguration", 0x0E010178, U32(0), 0x0E010178, U32(0), nullptr},
        KeptCase{"PowerManagement", 0x0E01017B, U32(2), 0x0E01017B, U32(2), nullptr},
        KeptCase{"CurrentPhyId", 0x0E010192, U32(6), 0x0E010192, U32(6), nullptr},
        KeptCase{"OperationalRates", 0x0D01031A, Padded(Cat({U32(3), {2, 4, 11}}), 132), 0x0D01031A,
                 Padded(Cat({U32(3), {2, 4, 11}}), 132), nullptr},
        KeptCase{"ExcludedMac", 0x0E01017D, List(20, 1, 1, kApMac), 0, {},
                 [](const sim::AdapterState& s) { return s.dot11.hasExcludedMac && Bytes(s.dot11.excludedMac.begin(), s.dot11.excludedMac.end()) == kApMac; }},
        KeptCase{"PrivacyExemptionCleared", 0x0E010184, List(20, 0, 0, {}), 0, {},
                 [](const sim::AdapterState& s) { return !s.dot11.hasPrivacyExemption; }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Records the driver refuses, changing nothing ---------------------------------------------------

struct RefusedCase {
  const char* name;
  std::uint32_t oid;
  Bytes record;
  std::uint32_t queryOid;  // reads the value that must stay as it was
  std::size_t querySize;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedSetTest : public ::testing::TestWithParam<RefusedCase> {
 protected:
  testnet::NetMachine machine;
};

TEST_P(RefusedSetTest, RefusedAndUnchanged) {
  const RefusedCase& c = GetParam();
  // Taken from the driver before the set, so the table needs no default values of its own.
  const Bytes before = Query(c.queryOid, c.querySize).bytes;
  const sim::AdapterState stateBefore = State();
  testnet::Reply set = Request(c.oid | kSet, c.record);
  EXPECT_FALSE(set.ok);
  EXPECT_EQ(set.error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(set.returned, 0u);
  EXPECT_EQ(Query(c.queryOid, c.querySize).bytes, before);
  // Some records have no query, and their rows name an unrelated one. These three fields are what
  // shows that such a refused set changed nothing.
  EXPECT_EQ(State().station.ssidLength, stateBefore.station.ssidLength);
  EXPECT_EQ(State().station.supportedRates, stateBefore.station.supportedRates);
  EXPECT_EQ(State().station.wpsCredentialInUse, stateBefore.station.wpsCredentialInUse);
}

// Works on its own copy and changes one byte, which must lie inside the record. It also serves to
// spoil the second rate count at byte 13.
Bytes WrongHeader(Bytes record, std::size_t at, std::uint8_t value) {
  record[at] = value;
  return record;
}

// Many rows sit one past a limit: 33 name bytes, 13 rates in 12 slots, power 101, RTS 2348, key 4
// and 127 operational rates. A header size of 21 is more than the 20 bytes sent, while 16 leaves
// only 4 bytes after the first 12 for a 6-byte address. The two reset rows each have one thing
// wrong, either the address or the type.
INSTANTIATE_TEST_SUITE_P(
    Driver, RefusedSetTest,
    ::testing::Values(
        RefusedCase{"SsidLongerThan32", 0x0D010102, Padded(U32(33), 36), 0x0E01017C, 48},
        RefusedCase{"SupportedRatesCountPastItsSlots", 0x0DF10127, Padded({13}, 26), 0x0E01017C, 48},
        RefusedCase{"ExtendedRatesCountPastItsSlots", 0x0DF10127, WrongHeader(Padded({1, 0x82}, 26), 13, 13), 0x0E01017C, 48},
        RefusedCase{"WpsFlagNotABoolean", 0xFF8C0030, U32(2), 0x0E01017C, 48},
        RefusedCase{"TxPowerOver100", 0xFF0C0007, U32(101), 0xFF0C0007, 4},
        RefusedCase{"RtsAbove2347", 0x0D01031F, U32(2348), 0x0D01031F, 4},
        RefusedCase{"FragmentationAbove2346", 0x0D010322, U32(2347), 0x0D010322, 4},
        RefusedCase{"BssTypeNone", 0x0E01017F, U32(0), 0x0E01017F, 4},
        RefusedCase{"HeaderOfAnotherType", 0x0E01017E, WrongHeader(List(20, 1, 1, kApMac), 0, 0x81), 0x0E01017E, 20},
        RefusedCase{"HeaderOfAnotherRevision", 0x0E01017E, WrongHeader(List(20, 1, 1, kApMac), 1, 2), 0x0E01017E, 20},
        RefusedCase{"HeaderSizePastTheRecord", 0x0E01017E, WrongHeader(List(20, 1, 1, kApMac), 2, 21), 0x0E01017E, 20},
        RefusedCase{"HeaderTooSmallForTheEntry", 0x0E01017E, WrongHeader(List(20, 1, 1, kApMac), 2, 16), 0x0E01017E, 20},
        RefusedCase{"MoreEntriesThanTheTotal", 0x0E01017E, List(20, 1, 0, kApMac), 0x0E01017E, 20},
        RefusedCase{"TwoDesiredBssids", 0x0E01017E, List(20, 2, 2, kApMac), 0x0E01017E, 20},
        RefusedCase{"DesiredSsidLongerThan32", 0x0E01017C, List(48, 1, 1, Padded(U32(33), 36)), 0x0E01017C, 48},
        RefusedCase{"UnknownAuthAlgorithm", 0x0E010185, List(16, 1, 1, U32(8)), 0x0E010185, 16},
        RefusedCase{"EmptyAlgorithmList", 0x0E010185, List(16, 0, 0, {}), 0x0E010185, 16},
        RefusedCase{"UnknownCipher", 0x0E010187, List(16, 1, 1, U32(3)), 0x0E010187, 16},
        RefusedCase{"FifthDefaultKey", 0x0E01018A, U32(4), 0x0E01018A, 4},
        RefusedCase{"AutoConfigurationUnknownBit", 0x0E010178, U32(4), 0x0E010178, 4},
        RefusedCase{"OperationalRatesPast126", 0x0D01031A, Padded(U32(127), 132), 0x0D01031A, 132},
        RefusedCase{"ResetOfAnotherMac", 0x0D010310, Padded(Cat({U32(3), kApMac}), 12), 0x0E01017F, 4},
        RefusedCase{"ResetOfUnknownType", 0x0D010310, Padded(Cat({U32(4), kMac}), 12), 0x0E01017F, 4},
        RefusedCase{"ScanOfUnknownBssType", 0x0D01030B, Padded(U32(0), 60), 0x0E01017F, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Requests that act ------------------------------------------------------------------------------

struct DropCase {
  const char* name;
  std::uint32_t oid;
  // True if the request also clears the SSID and BSSID set through the older OIDs.
  bool forgetsLegacyTargets;
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class LinkDropTest : public ::testing::TestWithParam<DropCase> {
 protected:
  testnet::NetMachine machine;
};

TEST_P(LinkDropTest, DropsTheLink) {
  const DropCase& c = GetParam();
  // Brings the link up by hand, as 0 means connected. The machine starts at 1, so without this the
  // later check for 1 would pass even if nothing had been dropped.
  sim::Drivers::get().adapter()->update([](sim::AdapterState& s) { s.linkState = 0; });
  // Gives the driver an SSID and a BSSID to forget or to keep.
  ASSERT_TRUE(Request(0x0D010102 | kSet, Ssid("Cafe")).ok);
  ASSERT_TRUE(Request(0x0D010101 | kSet, kApMac).ok);
  // No data bytes at all, as the program sends them.
  testnet::Reply r = Request(c.oid | kSet, {});
  ASSERT_TRUE(r.ok) << r.error;
  // The request helper puts a marker in the count, so 0 means the driver reported no bytes.
  EXPECT_EQ(r.returned, 0u);
  EXPECT_EQ(Query(0xFF0C000D, 4).bytes, U32(1));
  const sim::AdapterState s = State();
  EXPECT_EQ(s.station.ssidLength, c.forgetsLegacyTargets ? 0u : 4u);
  EXPECT_EQ(s.station.bssidSet, !c.forgetsLegacyTargets);
  // Each request has its own counter, and the sum of 1 shows that it was counted once and not by
  // both.
  EXPECT_EQ(s.station.disassociations + s.dot11.disconnectRequests, 1u);
}

INSTANTIATE_TEST_SUITE_P(Driver, LinkDropTest,
                         ::testing::Values(DropCase{"Disassociate", 0x0D010115, true},
                                           DropCase{"NativeDisconnect", 0x0E01018E, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StationOidTest, ResetWithDefaultMibRestoresTheNativeSettings) {
  // All three values differ from their defaults, so a reset that restores them can be seen.
  ASSERT_TRUE(Request(0x0D01031F | kSet, U32(500)).ok);
  ASSERT_TRUE(Request(0x0E01017E | kSet, List(20, 1, 1, kApMac)).ok);
  ASSERT_TRUE(Request(0x0E010185 | kSet, List(16, 1, 1, U32(7))).ok);

  // Without "set default MIB" the settings stay.
  ASSERT_TRUE(Request(0x0D010310 | kSet, Padded(Cat({U32(3), kMac}), 12)).ok);
  EXPECT_EQ(Query(0x0D01031F, 4).bytes, U32(500));

  // The flag is byte 10, after the four-byte type and the six-byte address. The reset before this
  // one had 0 there.
  ASSERT_TRUE(Request(0x0D010310 | kSet, Padded(Cat({U32(3), kMac, {1}}), 12)).ok);
  EXPECT_EQ(Query(0x0D01031F, 4).bytes, U32(2347));
  EXPECT_EQ(Query(0x0E01017E, 20).bytes, List(20, 0, 0, {}));
  // The default here is a list with the single algorithm 1, not an empty list.
  EXPECT_EQ(Query(0x0E010185, 16).bytes, List(16, 1, 1, U32(1)));
  // The reset that left the settings alone is counted too.
  EXPECT_EQ(State().dot11.resets, 2u);
}

TEST_F(StationOidTest, DefaultKeyIsKeptButItsBytesNeverComeBack) {
  const Bytes key = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD};
  // header (24), key index 1, algorithm WEP-104, MAC 0, delete 0, static 0, length, bytes.
  Bytes record = Padded(Cat({Header(24), Words({1, 5}), Bytes(8, 0)}), 20);
  // The length takes bytes 20 and 21, low byte first, and the key follows at 22. The 13 bytes end
  // at 35 and the rest of the 276 is zero.
  record.push_back(static_cast<std::uint8_t>(key.size()));
  record.push_back(0);
  record.insert(record.end(), key.begin(), key.end());
  record.resize(276, 0);
  ASSERT_TRUE(Request(0x0E01018B | kSet, record).ok);
  ASSERT_TRUE(Request(0x0E01018A | kSet, U32(1)).ok);
  // The index in the record chooses the slot, so key 1 lands in the second one.
  EXPECT_EQ(State().dot11.defaultKeys[1].bytes, key);

  // Filled with 0xEE so that a key byte written anywhere past the fixed part would stand out.
  Bytes asked(276, 0xEE);
  testnet::Reply q = Request(0x0E01018B, asked);
  ASSERT_TRUE(q.ok);
  EXPECT_EQ(q.returned, 24u);
  // The length of 13 is reported, but bytes 22 and 23, where the set carried the first two key
  // bytes, come back as zero.
  EXPECT_EQ(Bytes(q.bytes.begin(), q.bytes.begin() + 24),
            Padded(Cat({Header(24), Words({1, 5}), Bytes(8, 0), {13, 0, 0, 0}}), 24));
  // Past the fixed part the caller's buffer is as it was: no key bytes were written.
  EXPECT_EQ(Bytes(q.bytes.begin() + 24, q.bytes.end()), Bytes(252, 0xEE));

  // A key length past the record is refused; the delete flag drops the key.
  Bytes tooLong = record;
  // Makes the length 255. From byte 22 that would end at 277, one past the 276 bytes sent.
  tooLong[20] = 0xFF;
  EXPECT_EQ(Request(0x0E01018B | kSet, tooLong).error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // The delete flag outweighs the key: the record still carries all 13 key bytes, yet the slot
  // ends up empty.
  record[18] = 1;
  ASSERT_TRUE(Request(0x0E01018B | kSet, record).ok);
  EXPECT_TRUE(State().dot11.defaultKeys[1].bytes.empty());
}

TEST_F(StationOidTest, NativeQueriesAnswerTheirRecords) {
  // Supported PHY types: the number, the total, then the types.
  testnet::Reply phy = Query(0x0D010326, 264);
  ASSERT_TRUE(phy.ok);
  // Two counts of 4 and then four types, six words in all.
  EXPECT_EQ(Bytes(phy.bytes.begin(), phy.bytes.begin() + 24), Words({4, 4, 5, 6, 4, 7}));
  // A list the program never set answers as an empty list with its header.
  EXPECT_EQ(Query(0x0E01017C, 48).bytes, List(48, 0, 0, {}));
  // The channel record's fourth word is a centre frequency from the start.
  EXPECT_EQ(Query(0xFF0C003B, 32).bytes, Words({0, 0, 0, 2412000, 0, 0, 0, 0}));
  // Set-only requests are not queries.
  EXPECT_EQ(Query(0x0E010181, 4).error, static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  // The same OID is accepted as a set in the table of kept records, so it is the query form that
  // is refused.
  EXPECT_EQ(Query(0x0D010101, 6).error, static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

TEST_F(StationOidTest, APlainNicAnswersNoneOfThem) {
  // The wireless adapter answers all three, and 32 bytes is enough for the longest of their
  // records, so the refusal comes from the card and not from the request.
  for (std::uint32_t oid : {0xFF0C003Bu, 0x0E01017Eu, 0x0D01031Fu}) {
    EXPECT_EQ(testnet::Request(oid, Bytes(32, 0), testnet::kLanPath).error, static_cast<DWORD>(ERROR_NOT_SUPPORTED))
        << std::hex << oid;
  }
}

}  // namespace
