/*
 * Tests how stored lengths and counts limit what a read returns. Values go into a profile file as
 * text, through putFile or WriteProfileIni, and come back through the hex, count, integer and
 * secret readers. A damaged, negative or oversized number in the file must not push a read past
 * the caller's field, range or buffer.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/profilestore/StoreFixture.h"
#include "tests/support/CaseName.h"

namespace {

std::string Pairs(const char* pair, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += pair;
  return text;
}

struct HexFieldCase {
  // Kept as raw text, since the file can hold a negative, empty or non-numeric length.
  const char* length;
  std::string data;
  DWORD expected;
};

void PrintTo(const HexFieldCase& c, std::ostream* os) {
  *os << "length " << ::testing::PrintToString(c.length) << " with " << c.data.size() << " hex digits";
}

class HexFieldTest : public StoreFixture, public ::testing::WithParamInterface<HexFieldCase> {};

// A certificate hash stored as hex with its length beside it.
TEST_P(HexFieldTest, LengthHeldToTheFieldAndToTheDigitsPresent) {
  WriteProfileIni(kAdapter, kProfileFileProfiles, "P", "ServerCertLen", GetParam().length);
  WriteProfileIni(kAdapter, kProfileFileProfiles, "P", "ServerCertData", GetParam().data.c_str());
  // The reader is told of 150 bytes only. The 0xCC fill marks bytes nobody wrote, so the eight
  // extra ones reveal an overrun and the rest reveal a tail that was not zeroed.
  std::vector<BYTE> field(150 + 8, 0xCC);
  const DWORD n = ReadProfileIniHex(kAdapter, kProfileFileProfiles, "P", "ServerCertData",
                                    "ServerCertLen", field.data(), 150);
  EXPECT_EQ(n, GetParam().expected);
  // With length 20 and five pairs, n is 5: bytes 0 to 4 hold 0xAB, 5 to 149 must be zero and 150
  // to 157 must still be 0xCC.
  for (DWORD i = 0; i < n; ++i) EXPECT_EQ(field[i], 0xAB) << i;
  for (DWORD i = n; i < 150; ++i) EXPECT_EQ(field[i], 0) << i;
  for (DWORD i = 150; i < field.size(); ++i) EXPECT_EQ(field[i], 0xCC) << "past the field";
}

INSTANTIATE_TEST_SUITE_P(
    Table, HexFieldTest,
    ::testing::Values(HexFieldCase{"20", Pairs("ab", 21), 20},
                      HexFieldCase{"20", Pairs("aB", 5), 5},
                      // Damaged hex (half a pair, a non-digit) is refused whole.
                      HexFieldCase{"20", Pairs("ab", 5) + "a", 0},
                      HexFieldCase{"20", Pairs("ab", 5) + "zz", 0},
                      HexFieldCase{"400", Pairs("AB", 300), 150},
                      HexFieldCase{"-3", Pairs("ab", 20), 0},
                      HexFieldCase{"abc", Pairs("ab", 20), 0},
                      HexFieldCase{"", Pairs("ab", 20), 0},
                      HexFieldCase{"20", "", 0}),
    testsupport::PrintedCaseName());

TEST_F(StoreFixture, CountsAreClampedToTheirRange) {
  putFile("_wsc",
          "[Common]\r\nNumberofProfile=12\r\n"
          "[Profile0]\r\nKeyLength=200\r\n"
          "[Profile1]\r\nKeyLength=-5\r\n"
          "[Profile2]\r\nKeyLength=\r\n");
  // The last argument is the fallback for an empty value (9 for Profile2), while a number out of
  // range moves to the nearer bound: 12 becomes 8, -5 becomes 0. ReadProfileIniInt has no range
  // and returns -5 as stored.
  EXPECT_EQ(ReadProfileIniCount(kAdapter, kProfileFileWps, "Common", "NumberofProfile", 0, 8, 0), 8);
  EXPECT_EQ(ReadProfileIniCount(kAdapter, kProfileFileWps, "Profile0", "KeyLength", 0, 64, 0), 64);
  EXPECT_EQ(ReadProfileIniCount(kAdapter, kProfileFileWps, "Profile1", "KeyLength", 0, 64, 0), 0);
  EXPECT_EQ(ReadProfileIniCount(kAdapter, kProfileFileWps, "Profile2", "KeyLength", 0, 64, 9), 9);
  EXPECT_EQ(ReadProfileIniInt(kAdapter, kProfileFileWps, "Profile1", "KeyLength", 3), -5);
  EXPECT_EQ(ReadProfileIniInt(kAdapter, kProfileFileWps, "Profile2", "KeyLength", 3), 3);
}

TEST_F(StoreFixture, WpsKeyIsCutToItsStoredLengthAndToTheBuffer) {
  WriteProfileIni(kAdapter, kProfileFileWps, "Profile0", "Key",
                  ProtectProfileValue("0123456789abcdef"));
  char key[65];
  struct {
    const char* length;
    DWORD size;
    const char* expected;
  } cases[] = {{"8", sizeof key, "01234567"},
               {"64", sizeof key, "0123456789abcdef"},
               {"", sizeof key, "0123456789abcdef"},
               {"-1", sizeof key, ""},
               {"16", 5, "0123"}};
  // The protected key stays the same and only its length changes. An empty length sets no limit, a
  // negative one yields an empty key, and a size of 5 leaves four characters because the
  // terminator needs a byte.
  for (const auto& c : cases) {
    WriteProfileIni(kAdapter, kProfileFileWps, "Profile0", "KeyLength", c.length);
    EXPECT_EQ(ReadProfileIniSecret(kAdapter, kProfileFileWps, "Profile0", "Key", key, c.size,
                                   "KeyLength"),
              std::strlen(c.expected));
    EXPECT_STREQ(key, c.expected) << c.length;
  }
}

}  // namespace
