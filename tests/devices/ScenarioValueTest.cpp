/*
 * Checks how loosely typed scenario values become integers and MAC addresses. Text that does not
 * fit as a whole gives no value, never a partly parsed one.
 */
#include "sim/devices/ScenarioValue.h"

#include <gtest/gtest.h>

namespace {

// A leading zero does not mean octal, so "010" is 10 and not 8. Fractions are refused, not cut
// off.
TEST(ScenarioValueTest, IntegersAsDataSheetsWriteThem) {
  struct Case {
    nlohmann::json value;
    std::optional<std::int64_t> expected;
  } cases[] = {
      {12, 12},         {"12", 12},        {"0x36", 0x36},   {"0X00FF", 0xFF},
      {"010", 10},      {"-48", -48},      {true, 1},        {"", std::nullopt},
      {"0x", std::nullopt}, {"12ab", std::nullopt}, {"0xZZ", std::nullopt},
      {1.5, std::nullopt}, {nlohmann::json::array(), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(sim::ScenarioInteger(c.value), c.expected);
  }
  nlohmann::json obj = {{"a", "0x10"}, {"b", "junk"}};
  EXPECT_EQ(sim::ScenarioInteger(obj, "a", 7), 16);
  EXPECT_EQ(sim::ScenarioInteger(obj, "b", 7), 7);
  EXPECT_EQ(sim::ScenarioInteger(obj, "c", 7), 7);
  // A value that is no object has no members, so the fallback is returned.
  EXPECT_EQ(sim::ScenarioInteger(nlohmann::json(3), "a", 7), 7);
}

TEST(ScenarioValueTest, MacAddressesTakeExactlySixBytes) {
  using Mac = std::vector<std::uint8_t>;
  EXPECT_EQ(sim::ScenarioMac("00-0E-2F-8a-41-C7"), (Mac{0x00, 0x0E, 0x2F, 0x8A, 0x41, 0xC7}));
  EXPECT_EQ(sim::ScenarioMac("00:0E:2F:8A:41:C7"), (Mac{0x00, 0x0E, 0x2F, 0x8A, 0x41, 0xC7}));
  // Too few or too many bytes, a single digit, missing separators, a non-hex digit and a trailing
  // space.
  for (const char* bad : {"", "00-0E-2F-8A-41", "00-0E-2F-8A-41-C7-01", "00-0E-2F-8A-41-C", "000E2F8A41C7",
                          "00-0E-2F-8A-41-CG", "00-0E-2F-8A-41-C7 "}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(sim::ScenarioMac(bad), std::nullopt);
  }
}

}  // namespace
