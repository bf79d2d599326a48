// Register access: the query names the register in the buffer it hands over.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/driver/DriverClient.h"
#include "tests/support/CaseName.h"

namespace {

using testnet::Request;
using testnet::Words;

// Reads and writes registers through a record of three words: kind, offset and value. The query is
// unusual in that its buffer is input as well, since the first two words choose the register and
// the driver fills in the third. Kind 0 is a MAC register, 1 a baseband register and 3 an EEPROM
// word, each with its own address space and width.
struct RegisterCase {
  const char* name;
  std::uint32_t kind, offset;
  DWORD error;
  std::uint32_t value;
};
void PrintTo(const RegisterCase& c, std::ostream* os) { *os << c.name; }

class RegisterQueryTest : public ::testing::TestWithParam<RegisterCase> {
 protected:
  testnet::NetMachine machine;
};

TEST_P(RegisterQueryTest, ValueOfTheRegisterNamedInTheBuffer) {
  const RegisterCase& c = GetParam();
  // The third word is a fill pattern: a success must replace it, and a failure must leave the
  // whole buffer as it was.
  testnet::Reply r = Request(0xFF0C0008, Words({c.kind, c.offset, 0xA5A5A5A5}));
  EXPECT_EQ(r.error, c.error);
  if (c.error != ERROR_SUCCESS) {
    EXPECT_EQ(r.returned, 0u);
    EXPECT_EQ(r.bytes, Words({c.kind, c.offset, 0xA5A5A5A5}));
    return;
  }
  EXPECT_EQ(r.returned, 12u);
  EXPECT_EQ(r.bytes, Words({c.kind, c.offset, c.value}));
}

// Baseband id 256 is the first that does not fit in eight bits. An unset MAC register reads 0,
// while a blank EEPROM word reads 0xFFFF.
INSTANTIATE_TEST_SUITE_P(
    Adapter, RegisterQueryTest,
    ::testing::Values(RegisterCase{"EepromWord0", 3, 0x00, ERROR_SUCCESS, 0x3070},
                      RegisterCase{"EepromWord36", 3, 0x36, ERROR_SUCCESS, 0x0000},
                      // Never programmed: erased flash.
                      RegisterCase{"BlankEepromWord", 3, 0x50, ERROR_SUCCESS, 0xFFFF},
                      RegisterCase{"MacRegister", 0, 0x1000, ERROR_SUCCESS, 0x30700200},
                      RegisterCase{"UnsetMacRegister", 0, 0x2000, ERROR_SUCCESS, 0},
                      RegisterCase{"BasebandRegister", 1, 3, ERROR_SUCCESS, 0x08},
                      RegisterCase{"BasebandIdTooLarge", 1, 256, ERROR_INVALID_PARAMETER, 0},
                      RegisterCase{"UnknownKind", 2, 0, ERROR_INVALID_PARAMETER, 0}),
    [](const ::testing::TestParamInfo<RegisterCase>& info) { return std::string(info.param.name); });

// EEPROM word 0x36 gates 40 MHz operation with bits 8 and 9; each adapter has its own.
class EepromWord36Test : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(EepromWord36Test, ComesFromTheScenario) {
  nlohmann::json scenario = testnet::Scenario();
  // Room for 0x, four digits and the terminator, 7 bytes in all; the scenario takes the word as
  // text, such as 0x0100.
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", GetParam());
  scenario["adapter"]["eeprom"]["0x36"] = text;
  testnet::NetMachine machine(scenario);
  testnet::Reply r = Request(0xFF0C0008, Words({3, 0x36, 0}));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.bytes, Words({3, 0x36, GetParam()}));
}

INSTANTIATE_TEST_SUITE_P(Bits8And9, EepromWord36Test, ::testing::Values(0x0000u, 0x0100u, 0x0200u, 0x0300u, 0xFFFFu),
    ::testing::PrintToStringParamName());

TEST(RegisterSetTest, EachKindWritesItsOwnRegisters) {
  testnet::NetMachine machine;
  // Offset 0x36 is written in both the EEPROM and the MAC space, so a store shared between kinds
  // would show in the reads below. Of 0x12340300 the EEPROM keeps the low 16 bits, 0x0300.
  ASSERT_TRUE(Request(0xFF8C0008, Words({3, 0x36, 0x12340300})).ok);
  // Of 0x1FF only the low eight bits, 0xFF, are kept.
  ASSERT_TRUE(Request(0xFF8C0008, Words({1, 3, 0x1FF})).ok);
  ASSERT_TRUE(Request(0xFF8C0008, Words({0, 0x36, 0xCAFEF00D})).ok);
  // EEPROM words are 16 bits wide, baseband registers 8.
  EXPECT_EQ(Request(0xFF0C0008, Words({3, 0x36, 0})).bytes, Words({3, 0x36, 0x0300}));
  EXPECT_EQ(Request(0xFF0C0008, Words({1, 3, 0})).bytes, Words({1, 3, 0xFF}));
  EXPECT_EQ(Request(0xFF0C0008, Words({0, 0x36, 0})).bytes, Words({0, 0x36, 0xCAFEF00D}));
  EXPECT_EQ(Request(0xFF8C0008, Words({7, 0, 0})).error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
