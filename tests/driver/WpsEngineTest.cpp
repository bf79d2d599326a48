// The adapter's WPS engine for a run started at its push button: the status word over virtual
// time, the credentials the registrar in push-button mode hands out, and the failures when
// none or two are in that mode.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "sim/driver/Drivers.h"
#include "sim/world/World.h"
#include "tests/driver/DriverClient.h"

namespace {

using testnet::Query;

constexpr ULONG kOidStatus = 0xFF0C002D;
constexpr ULONG kOidCredentials = 0xFF0C002E;
// The credential table is a four-byte count followed by slots of this size: 4 + 8 * 124 = 996, so
// it has room for eight. The fields read from a slot end at byte 122; its last two bytes go
// unread.
constexpr std::size_t kSlot = 124;

// Builds the value byte by byte, lowest first, whatever the host's byte order: 20 00 00 00 reads
// as 0x20. The index is unchecked, so offset + 3 must lie inside the buffer.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t offset) {
  return static_cast<std::uint32_t>(b[offset]) | (static_cast<std::uint32_t>(b[offset + 1]) << 8) |
         (static_cast<std::uint32_t>(b[offset + 2]) << 16) | (static_cast<std::uint32_t>(b[offset + 3]) << 24);
}

std::uint32_t Status() { return U32At(Query(kOidStatus, 4).bytes, 0); }

// EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that returns a
// value; after a failed query the caller still goes on with the bytes it got.
std::vector<std::uint8_t> Table() {
  testnet::Reply r = Query(kOidCredentials, 996);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.returned, 996u);
  return r.bytes;
}

// ssid and key hold their whole fixed fields, padding included. A declared length can exceed its
// field, so lengths and bytes are kept and compared separately.
struct Slot {
  std::uint32_t ssidLength, authType, encrType, keyIndex, keyLength;
  std::string ssid, key;
  std::vector<std::uint8_t> mac;
};

// Slot 0 starts at byte 4 and slot 7 at 4 + 7 * 124 = 872, with its address ending at 994 of 996.
// Index 8 would start past the table, so the count word alone is no valid bound for i.
Slot SlotAt(const std::vector<std::uint8_t>& table, std::size_t i) {
  const std::size_t o = 4 + i * kSlot;
  Slot s;
  s.ssidLength = U32At(table, o);
  s.authType = U32At(table, o + 36);
  s.encrType = U32At(table, o + 40);
  s.keyIndex = U32At(table, o + 44);
  s.keyLength = U32At(table, o + 48);
  s.ssid.assign(table.begin() + static_cast<long>(o + 4), table.begin() + static_cast<long>(o + 36));
  s.key.assign(table.begin() + static_cast<long>(o + 52), table.begin() + static_cast<long>(o + 116));
  s.mac.assign(table.begin() + static_cast<long>(o + 116), table.begin() + static_cast<long>(o + 122));
  return s;
}

// Text of a fixed field: up to its first NUL.
std::string Text(const std::string& field) { return field.substr(0, field.find('\0')); }

// The SSID follows from the id, "home" giving "home-net", and the tests rely on that. A null
// security leaves the key out of the scenario, which the "Open" case expects to come out as an
// open network.
nlohmann::json Ap(const std::string& id, const std::string& bssid, nlohmann::json security, bool pushButton = true) {
  nlohmann::json ap = {{"id", id}, {"ssid", id + "-net"}, {"bssid", bssid}, {"channel", 6}, {"signal", -50}};
  if (!security.is_null()) ap["security"] = std::move(security);
  ap["wps"] = {{"state", "configured"}, {"pushButton", pushButton}};
  return ap;
}

nlohmann::json WorldScenario(nlohmann::json networks) {
  nlohmann::json scenario = testnet::Scenario();
  scenario["world"] = {{"networks", std::move(networks)}};
  return scenario;
}

// The assertion keeps a null driver from being dereferenced, but it only leaves this helper; the
// calling test runs on.
void PushAdapterButton() {
  auto driver = sim::Drivers::get().adapter();
  ASSERT_NE(driver, nullptr);
  driver->pushWpsButton();
}

TEST(WpsEngine, APushButtonRunStepsThroughTheExchangeAndEndsWithTheRegistrarsNetwork) {
  testnet::NetMachine machine(WorldScenario(nlohmann::json::array(
      {Ap("home", "00-1F-3A-52-7C-10", {{"type", "wpa2-psk"}, {"ciphers", {"aes"}}, {"passphrase", "amber-lantern-42"}}),
       Ap("cafe", "00-13-10-9E-4F-77", nullptr, false)})));
  sim::Clock& clock = sim::Clock::get();
  EXPECT_EQ(Status(), 0u) << "no run before the button";
  ASSERT_TRUE(sim::World::get().pressWpsButton("home"));
  PushAdapterButton();

  // The status as a poll every 100 ms sees it, repeated values once.
  std::vector<std::uint32_t> seen;
  // Each pass samples and then moves the clock, so the first sample falls on the moment of the
  // push. A status shorter than 100 ms could slip between two samples.
  for (int t = 0; t <= 8000; t += 100) {
    std::uint32_t s = Status();
    if (seen.empty() || seen.back() != s) seen.push_back(s);
    if (s != 15) {
      EXPECT_EQ(U32At(Table(), 0), 0u) << "no credential before the run is configured, status " << s;
    }
    clock.advance(100);
  }
  // The codes don't simply count up: the run skips from 6 to 17 and from 19 to 21 and ends at 15,
  // so a larger number doesn't mean a later step.
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{2, 3, 4, 5, 6, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 15}));

  std::vector<std::uint8_t> table = Table();
  ASSERT_EQ(U32At(table, 0), 1u);
  Slot s = SlotAt(table, 0);
  EXPECT_EQ(s.ssidLength, 8u);
  EXPECT_EQ(Text(s.ssid), "home-net");
  EXPECT_EQ(s.authType, 0x20u);
  EXPECT_EQ(s.encrType, 0x08u);
  EXPECT_EQ(s.keyLength, 16u);
  EXPECT_EQ(Text(s.key), "amber-lantern-42");
  EXPECT_EQ(s.mac, (std::vector<std::uint8_t>{0x00, 0x1F, 0x3A, 0x52, 0x7C, 0x10}));

  // The run stays configured; a new push starts over with no credential.
  clock.advance(60000);
  EXPECT_EQ(Status(), 15u);
  // Only the adapter's button is pushed and the clock stands still, so the status and the table
  // must already be reset when the push returns.
  PushAdapterButton();
  EXPECT_EQ(Status(), 2u);
  EXPECT_EQ(U32At(Table(), 0), 0u);
}

struct NetworkCase {
  const char* name;
  nlohmann::json security;
  std::uint32_t authType, encrType, keyIndex;
  std::string key;
};
// GoogleTest finds this overload by argument type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const NetworkCase& c, std::ostream* os) { *os << c.name; }

class WpsEngineNetworks : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(WpsEngineNetworks, TheRegistrarHandsOutItsOwnNetworkWithTheWpsTypeBits) {
  const NetworkCase& c = GetParam();
  testnet::NetMachine machine(WorldScenario(nlohmann::json::array({Ap("ap", "02-00-00-00-00-01", c.security)})));
  ASSERT_TRUE(sim::World::get().pressWpsButton("ap"));
  PushAdapterButton();
  sim::Clock::get().advance(10000);
  ASSERT_EQ(Status(), 15u);
  std::vector<std::uint8_t> table = Table();
  ASSERT_EQ(U32At(table, 0), 1u);
  Slot s = SlotAt(table, 0);
  EXPECT_EQ(s.authType, c.authType);
  EXPECT_EQ(s.encrType, c.encrType);
  EXPECT_EQ(s.keyIndex, c.keyIndex);
  EXPECT_EQ(s.keyLength, c.key.size());
  EXPECT_EQ(Text(s.key), c.key);
}

// The type words are bit sets: WPA gives 0x02 and WPA2 0x20, so the mixed network expects 0x22,
// and TKIP 0x04 with AES 0x08 makes 0x0C. PSK hex digits come out in lower case, and a
// 13-character WEP text key as 26 hex digits. The 64-digit PSK fills its field with no NUL, and
// Text() then returns the whole field.
INSTANTIATE_TEST_SUITE_P(
    Cases, WpsEngineNetworks,
    ::testing::Values(
        NetworkCase{"Open", nullptr, 0x01, 0x01, 0, ""},
        NetworkCase{"Wpa2PskPassphrase", {{"type", "wpa2-psk"}, {"ciphers", {"aes"}}, {"passphrase", "north-facing"}},
                    0x20, 0x08, 0, "north-facing"},
        NetworkCase{"MixedPskBothCiphers",
                    {{"type", "wpa-wpa2-psk"}, {"ciphers", {"tkip", "aes"}}, {"passphrase", "copper kettle"}},
                    0x22, 0x0C, 0, "copper kettle"},
        NetworkCase{"WpaPskTkip", {{"type", "wpa-psk"}, {"ciphers", {"tkip"}}, {"passphrase", "brass-door"}}, 0x02,
                    0x04, 0, "brass-door"},
        NetworkCase{"PskAsHexDigits",
                    {{"type", "wpa2-psk"},
                     {"ciphers", {"aes"}},
                     {"psk", "6A1F0E3B9C4D2A7E5F80B1C2D3E4F5061728394A5B6C7D8E9F00112233445566"}},
                    0x20, 0x08, 0, "6a1f0e3b9c4d2a7e5f80b1c2d3e4f5061728394a5b6c7d8e9f00112233445566"},
        NetworkCase{"SharedWepSecondKey", {{"type", "wep"}, {"auth", "shared"}, {"keys", {"", "B3A41C77E2"}}, {"keyIndex", 1}},
                    0x04, 0x02, 1, "B3A41C77E2"},
        NetworkCase{"OpenWepTextKey", {{"type", "wep"}, {"auth", "open"}, {"keys", {"OakHillLibrar"}}, {"keyIndex", 0}},
                    0x01, 0x02, 0, "4F616B48696C6C4C6962726172"}),
    [](const auto& info) { return std::string(info.param.name); });

struct OutcomeCase {
  const char* name;
  std::vector<std::string> pressed;  // APs whose button is pressed
  sim::Millis pressAt;               // after the adapter's push; times are multiples of 200 ms
  sim::Millis lastScanningAt;        // the status is still "scanning" here
  sim::Millis decidedBy;
  std::uint32_t outcome;
};
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class WpsEngineOutcomes : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(WpsEngineOutcomes, TheNumberOfRegistrarsInPushButtonModeDecidesTheRun) {
  const OutcomeCase& c = GetParam();
  nlohmann::json psk = {{"type", "wpa2-psk"}, {"ciphers", {"aes"}}, {"passphrase", "amber-lantern-42"}};
  testnet::NetMachine machine(WorldScenario(nlohmann::json::array(
      {Ap("one", "02-00-00-00-00-01", psk), Ap("two", "02-00-00-00-00-02", psk),
       // An ad hoc cell is never a registrar.
       {{"id", "cell"}, {"ssid", "cell"}, {"bssid", "02-00-00-00-00-03"}, {"type", "adhoc"}, {"channel", 10},
        {"wps", {{"pushButton", true}, {"selectedRegistrar", true}, {"devicePasswordId", 4}}}}})));
  PushAdapterButton();
  // Asked every 200 ms, as the program does.
  sim::Millis now = 0;
  // now is shared between calls, so each one goes on where the last stopped, and a time already
  // reached does nothing. A time that isn't a multiple of 200 would be overshot.
  auto pollUntil = [&now](sim::Millis until) {
    for (; now < until; now += 200) {
      sim::Clock::get().advance(200);
      Status();
    }
  };
  pollUntil(c.pressAt);
  for (const std::string& ap : c.pressed) ASSERT_TRUE(sim::World::get().pressWpsButton(ap));
  pollUntil(c.lastScanningAt);
  EXPECT_EQ(Status(), 2u);
  pollUntil(c.decidedBy);
  EXPECT_EQ(Status(), c.outcome);
  EXPECT_EQ(U32At(Table(), 0), c.outcome == 15 ? 1u : 0u);
}

// The first two cases pin the decision to a single polling step, 119800 to 120000 ms and 1800 to
// 2000 ms. The third leaves a wide span, 31800 to 40000, since a whole exchange has to follow the
// scan before the status is 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, WpsEngineOutcomes,
    ::testing::Values(
        OutcomeCase{"NoneUntilTheWalkTimeEnds", {}, 0, 119800, 120000, 0x102},
        OutcomeCase{"TwoIsASessionOverlap", {"one", "two"}, 0, 1800, 2000, 0x101},
        OutcomeCase{"OneFoundAtALaterScanRound", {"two"}, 30400, 31800, 40000, 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WpsEngine, ACountBeyondTheTableAndOverlongLengthsGoOutAsTheRegistrarDeclaredThem) {
  nlohmann::json credentials = nlohmann::json::array();
  for (int i = 0; i < 10; ++i) {
    credentials.push_back({{"ssid", "net" + std::to_string(i)}, {"authType", 0x20}, {"encrType", 8},
                           {"key", "passphrase" + std::to_string(i)}});
  }
  // Entry 7 takes the last of the eight slots, where an overrun would show: 40 SSID bytes would
  // spill into authType at offset 36, and 90 key bytes from 872 + 52 = 924 would reach 1014, past
  // the table's 996.
  credentials[7]["ssid"] = std::string(40, 'S');
  credentials[7]["ssidLength"] = 40;
  credentials[7]["key"] = std::string(90, 'k');
  credentials[7]["keyLength"] = 90;
  credentials[7]["mac"] = "0A-0B-0C-0D-0E-0F";
  nlohmann::json ap = Ap("ap", "02-00-00-00-00-01", nullptr);
  ap["wps"]["credentials"] = credentials;
  testnet::NetMachine machine(WorldScenario(nlohmann::json::array({ap})));
  ASSERT_TRUE(sim::World::get().pressWpsButton("ap"));
  PushAdapterButton();
  sim::Clock::get().advance(10000);
  ASSERT_EQ(Status(), 15u);

  std::vector<std::uint8_t> table = Table();
  EXPECT_EQ(U32At(table, 0), 10u) << "the count says what the registrar handed out";
  Slot first = SlotAt(table, 0);
  EXPECT_EQ(Text(first.ssid), "net0");
  EXPECT_EQ(first.mac, (std::vector<std::uint8_t>{0x02, 0, 0, 0, 0, 0x01})) << "the AP's BSSID by default";
  Slot last = SlotAt(table, 7);
  EXPECT_EQ(last.ssidLength, 40u);
  // Compared as a raw field, since a full one has no NUL for Text() to stop at.
  EXPECT_EQ(last.ssid, std::string(32, 'S'));
  EXPECT_EQ(last.authType, 0x20u) << "the SSID's bytes stop at its field";
  EXPECT_EQ(last.keyLength, 90u);
  EXPECT_EQ(last.key, std::string(64, 'k'));
  EXPECT_EQ(last.mac, (std::vector<std::uint8_t>{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}));
  // Ten whole slots would take 4 + 10 * 124 = 1244 bytes; the count grows but the reply doesn't.
  EXPECT_EQ(table.size(), 996u);
}

}  // namespace
