// The driver's block-ack and WMM records: what it takes, what it refuses, and the layouts it
// reports.
#include <gtest/gtest.h>

#include <ostream>

#include "sim/devices/DriverKey.h"
#include "sim/driver/Drivers.h"
#include "sim/driver/WmmState.h"
#include "tests/driver/DriverClient.h"
#include "tests/support/CaseName.h"

namespace {

using testnet::Query;
using testnet::Request;
using testnet::U32;
using Bytes = std::vector<std::uint8_t>;

// Sends block-ack, capability, direct-link and power-save records to the simulated driver and
// reads the resulting tables back. The machine tests go through Request and Query, with Request14
// building the session records and WithPeer supplying the one peer they name. The last test needs
// no machine: it drives WmmState directly and passes the time in milliseconds by hand.
const Bytes kPeer = {0x00, 0x22, 0x6B, 0x4D, 0x90, 0x13};

// Lists the same address as kPeer. A session request for a peer that is not listed is refused.
nlohmann::json WithPeer() {
  nlohmann::json s = testnet::Scenario();
  s["adapter"]["blockAck"] = {{"peers", {"00-22-6B-4D-90-13"}}};
  return s;
}

// Lays out 14 bytes: side at 0, the peer at 1 to 6, the TID at 7, the window at 8 and the
// all-sessions flag at 12. The bytes between and after stay zero.
Bytes Request14(std::uint8_t side, std::uint8_t tid, std::uint8_t window, std::uint8_t all = 0) {
  Bytes r = {side};
  r.insert(r.end(), kPeer.begin(), kPeer.end());
  r.insert(r.end(), {tid, window, 0, 0, 0, all, 0});
  return r;
}

struct CapabilityCase {
  const char* name;
  Bytes record;
  bool taken;
};
void PrintTo(const CapabilityCase& c, std::ostream* os) { *os << c.name; }

class BaCapabilityTest : public ::testing::TestWithParam<CapabilityCase> {
 protected:
  testnet::NetMachine machine;
};

TEST_P(BaCapabilityTest, TakesOnlyValuesTheHtElementCarries) {
  const CapabilityCase& c = GetParam();
  const testnet::Reply set = Request(0xFF8C0026, c.record);
  EXPECT_EQ(set.ok != FALSE, c.taken) << set.error;
  const Bytes now = Query(0xFF0C0026, 8).bytes;
  // After a refusal the defaults must still be there in full, so a record that was applied in part
  // would fail as well.
  EXPECT_EQ(now, c.taken ? c.record : Bytes({32, 32, 1, 0, 1, 0, 3, 1}));
}

// Each refused row differs from the defaults in one byte only, at index 2, 3 or 6, so the refusal
// can be traced to that value.
INSTANTIATE_TEST_SUITE_P(Records, BaCapabilityTest,
                         ::testing::Values(CapabilityCase{"defaults", {32, 32, 1, 0, 1, 0, 3, 1}, true},
                                           CapabilityCase{"aggregation off", {32, 32, 2, 7, 0, 1, 0, 0}, true},
                                           CapabilityCase{"aggregation 0", {32, 32, 0, 0, 1, 0, 3, 1}, false},
                                           CapabilityCase{"density 8", {32, 32, 1, 8, 1, 0, 3, 1}, false},
                                           CapabilityCase{"SM power save 2", {32, 32, 1, 0, 1, 0, 2, 1}, false}),
                         testsupport::PrintedCaseName());

TEST(BaCapabilityFromKey, TheStoredWordIsTheDriversAtStart) {
  nlohmann::json s = testnet::Scenario();
  // 32, 32, aggregation 1, density 5, A-MSDU on, 3839, SM disabled, automatic setup.
  s["devices"]["net"][2]["driverKey"]["BACapability"] = 0x036B2020;
  testnet::NetMachine machine(s);
  // Nothing was set before this query, so the density of 5 in place of the default 0 can only come
  // from the stored word.
  EXPECT_EQ(Query(0xFF0C0026, 8).bytes, (Bytes{32, 32, 1, 5, 1, 0, 3, 1}));
}

class BlockAckSessionTest : public ::testing::Test {
 protected:
  testnet::NetMachine machine{WithPeer()};
};

TEST_F(BlockAckSessionTest, AddbaAndDelbaShapeTheSessionTable) {
  ASSERT_TRUE(Request(0xFF8C0025, Request14(0, 0, 32)).ok);
  ASSERT_TRUE(Request(0xFF8C0025, Request14(0, 2, 200)).ok);
  ASSERT_TRUE(Request(0xFF8C0025, Request14(1, 6, 0)).ok);
  // The table has two halves of 1536 bytes, one for each side, and the counts at 3072 and 3073. A
  // peer's entry holds the address, a bit map of TIDs at byte 6 and one window per TID from byte
  // 8.
  Bytes table = Query(0xFF0C0025, 3076).bytes;
  EXPECT_EQ(Bytes(table.begin(), table.begin() + 6), kPeer);
  EXPECT_EQ(table[6], 0x05) << "TIDs 0 and 2";
  EXPECT_EQ(table[8], 32);
  EXPECT_EQ(table[10], 64) << "a window is at most the HT buffer";
  EXPECT_EQ(table[1536 + 6], 0x40);
  EXPECT_EQ(table[1536 + 8 + 6], 64) << "no size: the peer takes the whole buffer";
  // Side 0 has two TIDs open but counts 1, because the count is of peers and not of sessions.
  EXPECT_EQ(table[3072], 1);
  EXPECT_EQ(table[3073], 1);

  // Ends TID 0 alone: the map goes from 0x05 to 0x04, and TID 2 keeps the peer in the table.
  ASSERT_TRUE(Request(0xFF8C0027, Request14(0, 0, 0)).ok);
  table = Query(0xFF0C0025, 3076).bytes;
  EXPECT_EQ(table[6], 0x04);
  // TID 3 has no session here. The flag in the last argument makes the request end TID 6 as well,
  // and side 0 is not touched.
  ASSERT_TRUE(Request(0xFF8C0027, Request14(1, 3, 0, 1)).ok);
  table = Query(0xFF0C0025, 3076).bytes;
  EXPECT_EQ(table[3073], 0) << "all sessions with the peer on that side";
  EXPECT_EQ(table[3072], 1);
}

TEST_F(BlockAckSessionTest, RefusesUnknownPeersAndTidsAndTurnsOffWithAggregation) {
  Bytes stranger = Request14(0, 1, 32);
  // Byte 6 is the last byte of the peer address, so this names a station that is not in the
  // scenario.
  stranger[6] = 0x99;
  EXPECT_FALSE(Request(0xFF8C0025, stranger).ok);
  EXPECT_FALSE(Request(0xFF8C0025, Request14(0, 8, 32)).ok);
  ASSERT_TRUE(Request(0xFF8C0025, Request14(0, 1, 32)).ok);
  // Aggregation 2 in the third byte is a valid record, but it ends the session opened just before
  // and blocks new ones.
  ASSERT_TRUE(Request(0xFF8C0026, {32, 32, 2, 0, 1, 0, 3, 0}).ok);
  EXPECT_EQ(Query(0xFF0C0025, 3076).bytes[3072], 0);
  EXPECT_FALSE(Request(0xFF8C0025, Request14(0, 1, 32)).ok) << "no sessions without aggregation";
}

TEST_F(BlockAckSessionTest, ThePeerListCountsThePeers) {
  const Bytes list = Query(0xFF0C0029, 324).bytes;
  EXPECT_EQ(Bytes(list.begin(), list.begin() + 4), U32(1));
  EXPECT_EQ(Bytes(list.begin() + 4, list.begin() + 10), kPeer);
}

TEST(DirectLinkOid, ASetupNeedsAnAssociatedWmmNetworkAndAStation) {
  nlohmann::json s = testnet::Scenario();
  s["devices"]["net"][2]["driverKey"]["DLSCapable"] = "1";
  testnet::NetMachine machine(s);
  Bytes entry = {60, 0, 0, 0};
  entry.insert(entry.end(), kPeer.begin(), kPeer.end());
  entry.insert(entry.end(), {0, 1});
  const testnet::Reply notAssociated = Request(0xFFF10132, entry);
  EXPECT_FALSE(notAssociated.ok);
  Bytes group = entry;
  // The low bit of the first address byte marks a group address, which cannot name a single
  // station.
  group[4] = 0x01;
  EXPECT_FALSE(Request(0xFFF10132, group).ok);
  // A tear-down of a link that is not there is no failure.
  entry[11] = 0;
  EXPECT_TRUE(Request(0xFFF10132, entry).ok);
  // All zeros: neither refused request left an entry behind.
  EXPECT_EQ(Query(0xFF710132, 48).bytes, Bytes(48, 0));
}

TEST(ApsdOid, TheWordStartsFromTheDriverKey) {
  nlohmann::json s = testnet::Scenario();
  auto& key = s["devices"]["net"][2]["driverKey"];
  key["APSDCapable"] = "1";
  key["APSDAC_VI"] = "1";
  testnet::NetMachine machine(s);
  // Two key values are set and two bits come up: 0x09 is binary 1001.
  EXPECT_EQ(Query(0xFF71012A, 4).bytes, U32(0x09));
  ASSERT_TRUE(Request(0xFFF1012A, U32(0x13)).ok);
  EXPECT_EQ(Query(0xFF71012A, 4).bytes, U32(0x13));
  EXPECT_FALSE(Request(0xFFF1012D, {2}).ok);
}

}  // namespace

namespace {

// No frames cross a simulated link: it ends when its timeout has run out since it was set
// up or last renewed, unless the timeout is 0.
TEST(DirectLinkTable, AnEstablishedLinkEndsWithItsTimeoutUnlessRenewedOrZero) {
  sim::WmmState wmm;
  wmm.directLinkOn = true;
  const sim::MacAddress peer = {0x00, 0x22, 0x6B, 0x4D, 0x90, 0x13};
  const sim::MacAddress forever = {0x00, 0x22, 0x6B, 0x4D, 0x90, 0x14};
  wmm.dlsStations = {peer, forever};
  ASSERT_TRUE(wmm.requestLink(peer, 2, 0));
  ASSERT_TRUE(wmm.requestLink(forever, 0, 0));
  // The handshake is over by 300 ms, and the 2 s timeout runs from there to 2300.
  wmm.settle(300, true);
  ASSERT_EQ(wmm.links.size(), 2u);
  EXPECT_TRUE(wmm.links[0].established);
  wmm.settle(2299, true);
  EXPECT_EQ(wmm.links.size(), 2u) << "2 s after the handshake ended at 300 ms";
  // A renewal counts from the time of the request, with no second handshake: 2000 + 3000 ends the
  // link at 5000, so 4999 is the last millisecond that keeps it.
  ASSERT_TRUE(wmm.requestLink(peer, 3, 2000));
  wmm.settle(4999, true);
  EXPECT_EQ(wmm.links.size(), 2u) << "renewed at 2 s for 3 s";
  wmm.settle(5000, true);
  ASSERT_EQ(wmm.links.size(), 1u);
  EXPECT_EQ(wmm.links[0].peer, forever);
  wmm.settle(24L * 3600 * 1000, true);
  EXPECT_EQ(wmm.links.size(), 1u) << "a timeout of 0 keeps the link";
}

}  // namespace
