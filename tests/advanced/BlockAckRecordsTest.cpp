// The block-ack capability as "BACapability" packs it, and the peer address read back from a
// list row.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>

#include "advanced/BlockAckRecords.h"
#include "tests/support/CaseName.h"

namespace {

struct PackCase {
  const char* name;
  BaCapabilityRecord record;
  DWORD word;
};
void PrintTo(const PackCase& c, std::ostream* os) { *os << c.name; }

class CapabilityPacking : public ::testing::TestWithParam<PackCase> {};

TEST_P(CapabilityPacking, PacksIntoTheWordAndBack) {
  const PackCase& c = GetParam();
  EXPECT_EQ(PackBaCapabilityWord(c.record), c.word) << std::hex << PackBaCapabilityWord(c.record);
  const BaCapabilityRecord back = UnpackBaCapabilityWord(c.word);
  EXPECT_EQ(std::memcmp(&back, &c.record, sizeof back), 0);
}

// Bits 0-7 byte 0, 8-15 byte 1, 16 setup, 17-18 aggregation, 19-21 density, 22 A-MSDU,
// 23 A-MSDU size, 24-25 SM power save.
INSTANTIATE_TEST_SUITE_P(
    Records, CapabilityPacking,
    ::testing::Values(
        PackCase{"defaults", {32, 32, 1, 0, 1, 0, 3, 1}, 0x03430000u | 0x2020u},
        PackCase{"density 5", {32, 32, 1, 5, 1, 0, 3, 1}, 0x2020u | (1u << 16) | (1u << 17) | (5u << 19) | (1u << 22) | (3u << 24)},
        PackCase{"aggregation off, manual, static SMPS", {32, 32, 2, 0, 1, 0, 0, 0}, 0x2020u | (2u << 17) | (1u << 22)},
        PackCase{"7935-byte A-MSDU, dynamic SMPS", {0x11, 0x7F, 1, 7, 1, 1, 1, 1},
                 0x7F11u | (1u << 16) | (1u << 17) | (7u << 19) | (1u << 22) | (1u << 23) | (1u << 24)}),
    testsupport::PrintedCaseName());

TEST(CapabilityPacking, TheDensityExampleSetsExactlyItsBits) {
  const DWORD word = PackBaCapabilityWord({32, 32, 1, 5, 1, 0, 3, 1});
  EXPECT_EQ(word & 0xFF, 32u);
  EXPECT_EQ((word >> 8) & 0xFF, 32u);
  DWORD expected = 0;
  for (int bit : {16, 17, 19, 21, 22, 24, 25}) expected |= 1u << bit;
  EXPECT_EQ(word & 0xFFFF0000u, expected);
}

struct MacCase {
  const char* text;
  bool ok;
  std::array<BYTE, 6> bytes;
};
void PrintTo(const MacCase& c, std::ostream* os) { *os << (*c.text ? c.text : "empty"); }

class MacText : public ::testing::TestWithParam<MacCase> {};

TEST_P(MacText, DecodesOnlyTwelveHexDigits) {
  const MacCase& c = GetParam();
  BYTE out[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  ASSERT_EQ(MacTextToBytes(c.text, out) != FALSE, c.ok);
  if (c.ok) {
    EXPECT_EQ(std::memcmp(out, c.bytes.data(), 6), 0);
    EXPECT_EQ(std::string(FormatMacText(out)), c.text);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, MacText,
                         ::testing::Values(MacCase{"00-11-22-33-44-55", true, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}},
                                           MacCase{"0A-FF-C0-01-9B-7E", true, {0x0A, 0xFF, 0xC0, 0x01, 0x9B, 0x7E}},
                                           MacCase{"00-11-22-33-44", false, {}},
                                           MacCase{"00-11-22-33-44-55-66", false, {}},
                                           MacCase{"00-11-22-33-44-5G", false, {}},
                                           MacCase{"", false, {}}),
                         testsupport::PrintedCaseName());

}  // namespace
