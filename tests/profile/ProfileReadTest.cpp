/*
 * Checks how the GetPrivateProfile functions parse, trim, cut and convert the contents of an ini
 * file. The ProfileRead fixture writes one sample text to a temporary drive C before a test body
 * runs, and the table-driven fixtures derive from it, so their rows are expectations about that
 * same text. Single values go mostly through get(), which puts a guard byte behind the buffer,
 * while the list tests call the API directly and take the result apart with split(). The location
 * test builds its own machine and files.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/profile/PrivateProfile.h"
#include "tests/files/TempMachineRoot.h"
#include "tests/support/CaseName.h"

namespace {

constexpr const char* kIni = "C:\\Data\\test.ini";

// Line ends are mixed on purpose for the parser: CRLF, bare LF and none at the end. A key added to
// the first [Config] changes the 15 keys asserted below, and a new section changes the 34 bytes of
// the name list.
const char* const kText =
    "; settings of the test\r\n"
    "top=before any section\r\n"
    "[Config]\r\n"
    "  Plain = value  \r\n"
    "Double=\"  quoted  \"\r\n"
    "Single='x'\r\n"
    "Mixed=\"x'\r\n"
    "Inner=a \"b\" c\r\n"
    "Empty=\r\n"
    "Lone=\"\r\n"
    ";Commented=yes\r\n"
    "Tabs=\t1\t\r\n"
    "Number=  -42xyz\r\n"
    "Hex=0x10\r\n"
    "Plus=+17\r\n"
    "Text=abc\r\n"
    "Quoted='7'\r\n"
    "Huge=99999999999\r\n"
    "plain=second spelling loses\r\n"
    "[ spaced section ]\n"
    "k=lf only\n"
    "[config]\r\n"
    "Late=in a duplicate section\r\n"
    "[Last]\r\n"
    "tail=no line end";

class ProfileRead : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(machine.driveC() / "Data");
    // Binary mode keeps the line ends exactly as in kText. The temporary stream is destroyed at
    // the end of the statement, which closes the file before a test reads it.
    std::ofstream(machine.driveC() / "Data" / "test.ini", std::ios::binary) << kText;
  }
  std::string get(const char* section, const char* key, const char* def = "DEF",
                  DWORD size = 256, DWORD* ret = nullptr) {
    // The extra '#' sits at index size, one past what the call is told it may use, so a terminator
    // written one place too far overwrites it and fails the check.
    std::vector<char> buffer(size + 1, '#');
    DWORD n = GetPrivateProfileStringA(section, key, def, buffer.data(), size, kIni);
    if (ret) *ret = n;
    EXPECT_EQ(buffer[size], '#') << "wrote past the buffer";
    return std::string(buffer.data(), n);
  }
  TempMachineRoot machine;
};

// An expected "DEF" means the key was not found, since get() passes that as the default; an empty
// string means the key exists without a value.
struct ReadCase {
  const char* section;
  const char* key;
  const char* expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.section << "/" << c.key; }

class ProfileReadValues : public ProfileRead, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileReadValues, TrimsBlanksAndOnePairOfMatchingQuotes) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(get(c.section, c.key), c.expected);
}

// Section and key names match in any case, and blanks around the requested key are dropped. Quotes
// go as a matching pair: 'x' gives x, while "x' and a lone " stay whole. Plain gives value, not
// the text of the later plain line, because the first match wins.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileReadValues,
    ::testing::Values(ReadCase{"Config", "Plain", "value"}, ReadCase{"CONFIG", "plain", "value"},
                      ReadCase{"Config", "  Plain  ", "value"},
                      ReadCase{"Config", "Double", "  quoted  "}, ReadCase{"Config", "Single", "x"},
                      ReadCase{"Config", "Mixed", "\"x'"}, ReadCase{"Config", "Inner", "a \"b\" c"},
                      ReadCase{"Config", "Empty", ""}, ReadCase{"Config", "Lone", "\""},
                      ReadCase{"Config", "Tabs", "1"},
                      // Comments and lines before the first section are never keys.
                      ReadCase{"Config", ";Commented", "DEF"}, ReadCase{"Config", "top", "DEF"},
                      ReadCase{"spaced section", "k", "lf only"},
                      // The first of duplicate sections is the one read.
                      ReadCase{"Config", "Late", "DEF"},
                      ReadCase{"Last", "tail", "no line end"},
                      ReadCase{"Config", "Missing", "DEF"}, ReadCase{"Missing", "Plain", "DEF"}),
    testsupport::PrintedCaseName());

// The trailing blank, tab and blank go but the two leading blanks stay, whereas an unquoted value
// from the file loses both.
TEST_F(ProfileRead, DefaultsLoseTrailingBlanksAndNullIsEmpty) {
  EXPECT_EQ(get("Config", "Missing", "  spaced default \t "), "  spaced default");
  EXPECT_EQ(get("Config", "Missing", nullptr), "");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  char buffer[16];
  EXPECT_EQ(GetPrivateProfileStringA("Config", "Plain", "d", buffer, sizeof buffer,
                                     "C:\\Data\\absent.ini"),
            1u);
  EXPECT_STREQ(buffer, "d");
}

struct TruncationCase {
  DWORD size;
  const char* expected;
  DWORD returned;
};

void PrintTo(const TruncationCase& c, std::ostream* os) { *os << "buffer " << c.size; }

class ProfileTruncation : public ProfileRead,
                          public ::testing::WithParamInterface<TruncationCase> {};

// One byte is kept for the NUL: size 4 returns 3 and "no ", whose last blank survives because
// nothing is trimmed after the cut. Sizes 1 and 0 both return 0.
TEST_P(ProfileTruncation, CutsToTheBufferLessOne) {
  const TruncationCase& c = GetParam();
  DWORD n = 0;
  EXPECT_EQ(get("Last", "tail", "", c.size, &n), c.expected);
  EXPECT_EQ(n, c.returned);
}

// "no line end" is 11 characters.
INSTANTIATE_TEST_SUITE_P(Table, ProfileTruncation,
                         ::testing::Values(TruncationCase{12, "no line end", 11},
                                           TruncationCase{11, "no line en", 10},
                                           TruncationCase{4, "no ", 3},
                                           TruncationCase{1, "", 0}, TruncationCase{0, "", 0}),
    testsupport::PrintedCaseName());

TEST_F(ProfileRead, DefaultsAreCutTheSameWay) {
  DWORD n = 0;
  EXPECT_EQ(get("Config", "Missing", "abcdef", 4, &n), "abc");
  EXPECT_EQ(n, 3u);
}

// Steps from name to name until it meets an empty one, so a list must be closed by a second NUL
// after its last name; an empty list starts with a NUL and gives no names.
std::vector<std::string> split(const char* buffer, DWORD n) {
  std::vector<std::string> out;
  for (const char* p = buffer; *p; p += std::strlen(p) + 1) out.emplace_back(p);
  return out;
}

using Names = std::vector<std::string>;

TEST_F(ProfileRead, SectionNamesAreListedInFileOrder) {
  char buffer[256];
  DWORD n = GetPrivateProfileSectionNamesA(buffer, sizeof buffer, kIni);
  EXPECT_EQ(split(buffer, n), (Names{"Config", "spaced section", "config", "Last"}));
  // Each name and its NUL, the closing NUL not counted.
  EXPECT_EQ(n, 7u + 15u + 7u + 5u);
  EXPECT_EQ(buffer[n], '\0');
  // The same list through GetPrivateProfileString with no section.
  char again[256];
  EXPECT_EQ(GetPrivateProfileStringA(nullptr, "ignored", "d", again, sizeof again, kIni), n);
  EXPECT_EQ(std::memcmp(buffer, again, n + 1), 0);
}

struct ListCase {
  DWORD size;
  Names names;
  DWORD returned;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << "buffer " << c.size; }

class SectionNamesTruncation : public ProfileRead,
                               public ::testing::WithParamInterface<ListCase> {};

// A cut list returns size - 2, however few bytes its names take. Three names take 29 bytes with
// their NULs and one more for the closing NUL: size 30 holds them and returns 28, size 34 holds
// the same three and returns 32, and size 29 drops the third.
TEST_P(SectionNamesTruncation, GiveOnlyWholeNames) {
  const ListCase& c = GetParam();
  std::vector<char> buffer(c.size + 1, '#');
  DWORD n = GetPrivateProfileSectionNamesA(buffer.data(), c.size, kIni);
  EXPECT_EQ(n, c.returned);
  EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer";
  // At size 0 the first byte is the guard and not a NUL, so split() would find no end inside the
  // buffer.
  if (c.size >= 1) {
    EXPECT_EQ(split(buffer.data(), n), c.names);
  }
}

// The full list needs 34 + 1 bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, SectionNamesTruncation,
    ::testing::Values(ListCase{35, {"Config", "spaced section", "config", "Last"}, 34},
                      ListCase{34, {"Config", "spaced section", "config"}, 32},
                      ListCase{30, {"Config", "spaced section", "config"}, 28},
                      ListCase{29, {"Config", "spaced section"}, 27},
                      ListCase{8, {"Config"}, 6}, ListCase{7, {}, 5}, ListCase{2, {}, 0},
                      ListCase{1, {}, 0}, ListCase{0, {}, 0}),
    testsupport::PrintedCaseName());

TEST_F(ProfileRead, KeysOfASectionAreListedWithoutCommentsOrValues) {
  char buffer[512];
  DWORD n = GetPrivateProfileStringA("Last", nullptr, "d", buffer, sizeof buffer, kIni);
  EXPECT_EQ(split(buffer, n), (Names{"tail"}));
  // The lower-case name finds the first section, [Config], and not the later [config]. Plain and
  // plain are both listed, although a lookup by name reaches just the first.
  n = GetPrivateProfileStringA("config", nullptr, "d", buffer, sizeof buffer, kIni);
  Names keys = split(buffer, n);
  ASSERT_EQ(keys.size(), 15u);
  EXPECT_EQ(keys.front(), "Plain");
  EXPECT_EQ(keys.back(), "plain");
  n = GetPrivateProfileStringA("Missing", nullptr, "d", buffer, sizeof buffer, kIni);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[1], '\0');
  // Too small: whole keys only, nSize - 2.
  char small[12];
  // Plain takes 6 bytes with its NUL and Double 7; with the closing NUL that makes 14, so the
  // 12-byte buffer holds Plain alone.
  n = GetPrivateProfileStringA("config", nullptr, "d", small, sizeof small, kIni);
  EXPECT_EQ(n, 10u);
  EXPECT_EQ(split(small, n), (Names{"Plain"}));
}

TEST_F(ProfileRead, SectionLinesComeAsKeyEqualsValue) {
  char buffer[64];
  DWORD n = GetPrivateProfileSectionA("spaced section", buffer, sizeof buffer, kIni);
  EXPECT_EQ(split(buffer, n), (Names{"k=lf only"}));
  EXPECT_EQ(n, 10u);
}

struct IntCase {
  const char* key;
  int def;
  UINT expected;
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << c.key; }

class ProfileInt : public ProfileRead, public ::testing::WithParamInterface<IntCase> {};

// Reading stops at the first character that is no digit: -42xyz gives -42 and 0x10 gives 0. Quotes
// are removed first, so '7' gives 7. An empty value yields the default, but abc, which has text
// without digits, yields 0.
TEST_P(ProfileInt, ReadsTheLeadingDecimalNumber) {
  const IntCase& c = GetParam();
  EXPECT_EQ(GetPrivateProfileIntA("Config", c.key, c.def, kIni), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileInt,
    ::testing::Values(IntCase{"Number", 5, static_cast<UINT>(-42)}, IntCase{"Tabs", 5, 1u},
                      IntCase{"Plus", 5, 17u}, IntCase{"Hex", 5, 0u}, IntCase{"Text", 5, 0u},
                      IntCase{"Quoted", 5, 7u}, IntCase{"Empty", 5, 5u},
                      IntCase{"Missing", -3, static_cast<UINT>(-3)},
                      // Wraps as a 32-bit value: 99999999999 mod 2^32.
                      IntCase{"Huge", 0, 1215752191u}),
    testsupport::PrintedCaseName());

TEST(ProfileLocation, ABareFileNameIsAFileOfTheWindowsFolder) {
  TempMachineRoot machine;
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Users"));
  ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", "bare.ini"));
  EXPECT_TRUE(std::filesystem::exists(machine.driveC() / "Windows" / "bare.ini"));
  ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "here", ".\\bare.ini"));
  EXPECT_TRUE(std::filesystem::exists(machine.driveC() / "Users" / "bare.ini"));
  char buffer[16];
  // Getting v and not here shows that the bare name still means the Windows folder while the
  // current directory holds a file of the same name, and that letter case does not matter.
  GetPrivateProfileStringA("S", "k", "", buffer, sizeof buffer, "BARE.INI");
  EXPECT_STREQ(buffer, "v");
  EXPECT_EQ(GetPrivateProfileIntA("S", "k", 9, "C:\\..\\bare.ini"), 9u);
}

}  // namespace
