/*
 * Checks what WritePrivateProfileStringA leaves in the file, byte for byte. A table row gives the
 * text before, one call and the text after; the fixture stores the first on a temporary drive C,
 * makes the call through the Windows path and reads the result back through the host path.
 * Separate tests cover the error codes and a round trip through the reading functions.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/profile/PrivateProfile.h"
#include "tests/files/TempMachineRoot.h"

namespace {

constexpr const char* kIni = "C:\\Data\\w.ini";

struct WriteCase {
  // Used as the GoogleTest parameter name, so it has to be unique in the table and made of letters
  // and digits.
  const char* name;
  const char* before;   // nullptr: no file
  const char* section;
  const char* key;
  const char* value;
  const char* after;    // nullptr: still no file
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {
 protected:
  // Creates the folder but not the file, so a row whose before is nullptr starts with no file at
  // all.
  void SetUp() override { std::filesystem::create_directories(machine.driveC() / "Data"); }
  std::filesystem::path host() const { return machine.driveC() / "Data" / "w.ini"; }
  std::string contents() const {
    std::ifstream in(host(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  TempMachineRoot machine;
};

TEST_P(ProfileWrite, EditsOnlyWhatItMust) {
  const WriteCase& c = GetParam();
  if (c.before) std::ofstream(host(), std::ios::binary) << c.before;
  // Success is expected for each row, including those that delete a key, section or file entry
  // that is not there.
  EXPECT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, kIni));
  if (c.after) {
    EXPECT_EQ(contents(), c.after);
  } else {
    EXPECT_FALSE(std::filesystem::exists(host()));
  }
}

// Names match without regard to case and as a whole, so deleting PROF1 leaves PROF10. A replaced
// line is rebuilt from the key's spelling in the file: "  Key = old  " written as KEY becomes
// "Key=new". New lines end in CRLF even where the file uses bare LF, and untouched lines keep
// their own ends.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileWrite,
    ::testing::Values(
        WriteCase{"CreatesTheFile", nullptr, "Config", "SSID", "home",
                  "[Config]\r\nSSID=home\r\n"},
        WriteCase{"AppendsAMissingSection", "[A]\r\nx=1\r\n\r\n", "B", "y", "2",
                  "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
        WriteCase{"EndsALastLineWithoutLineEndFirst", "[A]\r\nx=1", "B", "y", "2",
                  "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
        WriteCase{"AddsAKeyAfterTheSectionsLastNonBlankLine",
                  "[A]\r\nx=1\r\n; note\r\n\r\n\r\n[B]\r\nz=3\r\n", "a", "y", "2",
                  "[A]\r\nx=1\r\n; note\r\ny=2\r\n\r\n\r\n[B]\r\nz=3\r\n"},
        WriteCase{"AddsAKeyToAnEmptySectionRightAfterItsHeader", "[A]\r\n\r\n[B]\r\n", "A", "k",
                  "v", "[A]\r\nk=v\r\n\r\n[B]\r\n"},
        WriteCase{"AddsAKeyAfterALastLineWithoutLineEnd", "[A]\r\nx=1", "A", "y", "2",
                  "[A]\r\nx=1\r\ny=2\r\n"},
        WriteCase{"ReplacesInPlaceKeepingTheKeysSpelling",
                  "; head\r\n[A]\r\n  Key = old  \r\nz=3\r\n", "a", "KEY", "new",
                  "; head\r\n[A]\r\nKey=new\r\nz=3\r\n"},
        WriteCase{"KeepsOtherLinesByteForByte", "[A]\nx = 1 \n;c\n[B]\r\nk=v\r\n", "B", "k", "w",
                  "[A]\nx = 1 \n;c\n[B]\r\nk=w\r\n"},
        WriteCase{"WritesValuesAsGiven", "[A]\r\n", "A", "k", " 'quoted' ",
                  "[A]\r\nk= 'quoted' \r\n"},
        WriteCase{"NullValueDeletesTheKey", "[A]\r\nx=1\r\ny=2\r\n[B]\r\nx=3\r\n", "A", "X",
                  nullptr, "[A]\r\ny=2\r\n[B]\r\nx=3\r\n"},
        WriteCase{"NullKeyDeletesTheSection", "[A]\r\nx=1\r\n;c\r\n[B]\r\ny=2\r\n[C]\r\n", "b",
                  nullptr, nullptr, "[A]\r\nx=1\r\n;c\r\n[C]\r\n"},
        WriteCase{"DeletingThePrefixedSectionKeepsTheLongerOne",
                  "[PROF1]\r\na=1\r\n[PROF10]\r\nb=2\r\n", "PROF1", nullptr, nullptr,
                  "[PROF10]\r\nb=2\r\n"},
        WriteCase{"DeletingWhatIsMissingChangesNothing", "[A]\r\nx=1", "A", "nope", nullptr,
                  "[A]\r\nx=1"},
        WriteCase{"DeletingFromAMissingFileCreatesNothing", nullptr, "A", nullptr, nullptr,
                  nullptr},
        WriteCase{"CommentedKeysAreNotReplaced", "[A]\r\n;k=1\r\n", "A", "k", "2",
                  "[A]\r\n;k=1\r\nk=2\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileWriteErrors, ReportsTheFileAPIsErrors) {
  TempMachineRoot machine;
  // A missing file is created by a write, but a missing folder is not, so the call fails with the
  // path error.
  EXPECT_FALSE(WritePrivateProfileStringA("A", "k", "v", "C:\\Missing\\w.ini"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(WritePrivateProfileStringA("A", "k", "v", "C:\\..\\w.ini"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "k", "v", "C:\\Windows\\w.ini"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(ProfileRoundTrip, WhatIsWrittenReadsBack) {
  TempMachineRoot machine;
  const char* file = "C:\\Windows\\round.ini";
  ASSERT_TRUE(WritePrivateProfileStringA("Profile0", "SSID", "6e6574", file));
  ASSERT_TRUE(WritePrivateProfileStringA("Profile1", "SSID", "", file));
  // Differs from the first write in case alone, so it must replace that value and not start a
  // third section. The name list below confirms it: two names of 8 characters, each with its NUL,
  // make 18.
  ASSERT_TRUE(WritePrivateProfileStringA("profile0", "ssid", "abcd", file));
  char buffer[64];
  EXPECT_EQ(GetPrivateProfileStringA("PROFILE0", "Ssid", "x", buffer, sizeof buffer, file), 4u);
  EXPECT_STREQ(buffer, "abcd");
  // A length of 0 shows that the stored empty value was found; falling back to the default "x"
  // would return 1.
  EXPECT_EQ(GetPrivateProfileStringA("Profile1", "SSID", "x", buffer, sizeof buffer, file), 0u);
  EXPECT_EQ(GetPrivateProfileSectionNamesA(buffer, sizeof buffer, file), 18u);
}

}  // namespace
