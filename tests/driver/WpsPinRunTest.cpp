// The adapter's WPS engine for the runs the program starts: the start request, a PIN run as
// enrollee against the access point's registrar and as registrar against its label PIN, the
// status words over virtual time, and what the access point does with a registrar's credential.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "sim/driver/Drivers.h"
#include "sim/world/World.h"
#include "tests/driver/DriverClient.h"

namespace {

using testnet::Query;
using testnet::Request;

constexpr ULONG kOidStatus = 0xFF0C002D;
constexpr ULONG kOidCredentials = 0xFF0C002E;
constexpr ULONG kSetStart = 0xFF8C002A;
constexpr ULONG kSetCredentials = 0xFF8C0049;
// The same bit is the PIN method in the start request and a flag in the status of a PIN run, so
// the run test masks it off before comparing steps.
constexpr std::uint32_t kPin = 0x10000000;
// Must match the "bssid" text in Machine(): StartRequest() writes it into the request, and the
// adoption test expects it back in the credential table.
const std::vector<std::uint8_t> kBssid = {0x00, 0x1F, 0x3A, 0x99, 0x3F, 0x2A};

std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t o) {
  return static_cast<std::uint32_t>(b[o]) | (static_cast<std::uint32_t>(b[o + 1]) << 8) |
         (static_cast<std::uint32_t>(b[o + 2]) << 16) | (static_cast<std::uint32_t>(b[o + 3]) << 24);
}
void PutU32(std::vector<std::uint8_t>& b, std::size_t o, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[o + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t Status() { return U32At(Query(kOidStatus, 4).bytes, 0); }

// Lays out 56 bytes: method at 0, up to eight PIN characters at 4, the BSSID at 48 and the role in
// the last byte, 1 for enrollee and 2 for registrar; the rest stays zero. No value is checked
// here, so the refused cases can build bad requests with it.
std::vector<std::uint8_t> StartRequest(std::uint32_t method, const std::string& pin, std::uint8_t role) {
  std::vector<std::uint8_t> r(56, 0);
  PutU32(r, 0, method);
  std::memcpy(r.data() + 4, pin.data(), std::min<std::size_t>(pin.size(), 8));
  std::copy(kBssid.begin(), kBssid.end(), r.begin() + 48);
  r[55] = role;
  return r;
}

// The registrar credential the program hands the driver.
void SetRegistrarCredential(const std::string& ssid, const std::string& key) {
  // Same layout as the table the credential query returns, with slot 0 from byte 4. The copies
  // aren't clipped, so ssid must fit 32 bytes and key 64, or they would run into the next field.
  // The key index at 48 and the address at 120 stay zero.
  std::vector<std::uint8_t> table(996, 0);
  PutU32(table, 0, 1);
  PutU32(table, 4, static_cast<std::uint32_t>(ssid.size()));
  std::memcpy(table.data() + 8, ssid.data(), ssid.size());
  PutU32(table, 40, 0x20);
  PutU32(table, 44, 0x08);
  PutU32(table, 52, static_cast<std::uint32_t>(key.size()));
  std::memcpy(table.data() + 56, key.data(), key.size());
  ASSERT_TRUE(Request(kSetCredentials, table).ok);
}

nlohmann::json Machine(const nlohmann::json& wps) {
  nlohmann::json ap = {{"id", "ap"}, {"ssid", "NV-Setup"}, {"bssid", "00-1F-3A-99-3F-2A"}, {"channel", 6},
                       {"signal", -50}, {"wps", wps}};
  nlohmann::json scenario = testnet::Scenario();
  scenario["world"] = {{"networks", nlohmann::json::array({ap})}};
  return scenario;
}

// codes and after are listed without the PIN bit: a status of 0x10000002 is 2 here.
struct PinRunCase {
  const char* name;
  nlohmann::json wps;
  std::uint8_t role;
  const char* pin;
  std::vector<std::uint32_t> codes;  // as a poll every 100 ms sees them over 8 s, repeats once
  std::uint32_t after;               // the status two minutes later
};
void PrintTo(const PinRunCase& c, std::ostream* os) { *os << c.name; }

class WpsPinRun : public ::testing::TestWithParam<PinRunCase> {};

TEST_P(WpsPinRun, StepsThroughTheExchangeToItsOutcome) {
  const PinRunCase c = GetParam();
  testnet::NetMachine machine(Machine(c.wps));
  SetRegistrarCredential("ExRegNW0A0B0C", std::string(64, 'A'));
  ASSERT_TRUE(Request(kSetStart, StartRequest(0x10000000, c.pin, c.role)).ok);
  std::vector<std::uint32_t> seen;
  for (int t = 0; t <= 8000; t += 100) {
    const std::uint32_t s = Status();
    EXPECT_EQ(s & kPin, kPin) << "a PIN run's status carries its bit";
    if (seen.empty() || seen.back() != (s & ~kPin)) seen.push_back(s & ~kPin);
    sim::Clock::get().advance(100);
  }
  EXPECT_EQ(seen, c.codes);
  sim::Clock::get().advance(120000);
  // The later look tells a result from a wait: the run left at 20 has turned into 0x205 by now,
  // while the others keep the status they ended with.
  EXPECT_EQ(Status() & ~kPin, c.after);
}

// kNoPin is this without the PIN and kFaulty is this with a wrong nonce, so a different outcome
// for the same request comes from that one key.
const nlohmann::json kConfigured = {{"state", "configured"}, {"registrarPin", "12345670"}};
const nlohmann::json kNoPin = {{"state", "configured"}};
const nlohmann::json kFaulty = {{"state", "configured"}, {"registrarPin", "12345670"}, {"wrongNonce", true}};
const nlohmann::json kLabel = {{"state", "unconfigured"}, {"labelPin", "49226874"}};

// Both roles share the steps up to 17 and then part: the registrar's codes are the enrollee's plus
// 16, 18 becoming 34 and 27 becoming 43. With a wrong PIN the enrollee fails after 22, the
// registrar one step later, after 39, which is 23 + 16. When the access point has no PIN yet, the
// run waits at 20 in place of 19.
INSTANTIATE_TEST_SUITE_P(
    Cases, WpsPinRun,
    ::testing::Values(
        PinRunCase{"EnrolleeWithThePin", kConfigured, 1, "12345670",
                   {2, 3, 4, 5, 6, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 15}, 15},
        PinRunCase{"EnrolleeWithAnotherPin", kConfigured, 1, "00000000", {2, 3, 4, 5, 6, 17, 18, 19, 21, 22, 0x106},
                   0x106},
        PinRunCase{"EnrolleeBeforeThePinIsEntered", kNoPin, 1, "12345670", {2, 3, 4, 5, 6, 17, 18, 20}, 0x205},
        PinRunCase{"EnrolleeWithAFaultyRegistrar", kFaulty, 1, "12345670", {2, 3, 4, 5, 6, 17, 18, 19, 21, 22, 0x104},
                   0x104},
        PinRunCase{"RegistrarWithTheLabelPin", kLabel, 2, "49226874",
                   {2, 3, 4, 5, 6, 17, 34, 35, 37, 38, 39, 40, 41, 42, 43, 15}, 15},
        PinRunCase{"RegistrarWithAnotherPin", kLabel, 2, "12345670", {2, 3, 4, 5, 6, 17, 34, 35, 37, 38, 39, 0x204},
                   0x204}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WpsPinRun, TheAccessPointAdoptsTheRegistrarsCredential) {
  testnet::NetMachine machine(Machine(kLabel));
  // The access point starts out as "NV-Setup", so finding this SSID on it afterwards shows that
  // the credential was taken over.
  SetRegistrarCredential("ExRegNW0A0B0C", "6a13af059a4662b7926cfeee069e0d21c0586eb827746fff83458ec07c6eec90");
  ASSERT_TRUE(Request(kSetStart, StartRequest(0x10000000, "49226874", 2)).ok);
  sim::Clock::get().advance(8000);
  // The PIN bit stays set in the final status, so the full word is 0x1000000F.
  ASSERT_EQ(Status(), kPin | 15u);
  const std::optional<sim::AccessPoint> ap = sim::World::get().find("ap");
  ASSERT_TRUE(ap.has_value());
  EXPECT_EQ(std::string(ap->ssid.begin(), ap->ssid.end()), "ExRegNW0A0B0C");
  EXPECT_EQ(ap->security.auth, sim::ApAuth::Personal);
  EXPECT_TRUE(ap->security.wpa2 && ap->security.ccmp);
  EXPECT_EQ(ap->security.psk.size(), 32u) << "64 hex digits are the key itself";
  EXPECT_TRUE(ap->capability & 0x0010) << "it beacons privacy";
  EXPECT_EQ(ap->wps->state, 2) << "configured";
  // The driver reports the credential it handed out, with the access point's address.
  const std::vector<std::uint8_t> table = Query(kOidCredentials, 996).bytes;
  EXPECT_EQ(U32At(table, 0), 1u);
  // The address field of slot 0, at 4 + 116 = 120. SetRegistrarCredential() left it zero, so it
  // was filled in after the program handed the table over.
  EXPECT_EQ(std::vector<std::uint8_t>(table.begin() + 120, table.begin() + 126), kBssid);
}

struct RefusedCase {
  const char* name;
  std::vector<std::uint8_t> request;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class WpsStartRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(WpsStartRefused, LeavesTheEngineIdle) {
  testnet::NetMachine machine(Machine(kConfigured));
  EXPECT_FALSE(Request(kSetStart, GetParam().request).ok);
  EXPECT_EQ(Status(), 0u);
}

// Each request differs from the well-formed PIN request in one field, the method, the role or the
// last PIN character, so a refusal can be traced to that field.
INSTANTIATE_TEST_SUITE_P(Cases, WpsStartRefused,
                         ::testing::Values(RefusedCase{"UnknownMethod", StartRequest(0x30000000, "12345670", 1)},
                                           RefusedCase{"UnknownRole", StartRequest(0x10000000, "12345670", 3)},
                                           RefusedCase{"PinNotDigits", StartRequest(0x10000000, "1234567x", 1)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
