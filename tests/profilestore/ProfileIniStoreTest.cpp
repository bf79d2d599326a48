/*
 * Tests the profile store from file naming to activation. Most tests write through the store or
 * lay down raw text with putFile, then compare both the raw file and what the readers return,
 * because an SSID is stored as hex under a marker key but read back as its bytes. Activation
 * copies the keys of a profile section into the Config section of the station file, so those tests
 * prepare one file and inspect the other. The rest cover the key table, name listing, lookup and
 * file modes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/profilestore/StoreFixture.h"
#include "tests/support/CaseName.h"

namespace {

// Key names of a section in file order, from the raw text.
std::vector<std::string> KeysOf(const std::string& text, const std::string& section) {
  std::vector<std::string> keys;
  bool inside = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    // A last line without a line end still counts; the next start then lies past the text and ends
    // the loop.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    if (!line.empty() && line[0] == '[') {
      // The whole header is compared, so asking for "Home" does not pick up keys of "Home2". Any
      // other header ends the section.
      inside = line == "[" + section + "]";
      continue;
    }
    // A line without "=" is taken whole, since substr accepts npos as its length.
    if (inside) keys.push_back(line.substr(0, line.find('=')));
  }
  return keys;
}

// One row of inputs for ProfileFilePath: family picks the name prefix, kind the suffix and a
// nonzero alternate the program folder.
struct FileNameCase {
  int family;
  int kind;
  int alternate;
  const char* expected;
};

void PrintTo(const FileNameCase& c, std::ostream* os) {
  *os << "family " << c.family << " kind " << c.kind << " alternate " << c.alternate;
}

class ProfileFileNameTest : public StoreFixture,
                            public ::testing::WithParamInterface<FileNameCase> {};

TEST_P(ProfileFileNameTest, FolderPrefixAdapterAndSuffixWithNoSeparator) {
  // SetUp gave the store the address of this member, so assigning it is enough to change the
  // prefix without binding again.
  family = GetParam().family;
  EXPECT_STREQ(ProfileFilePath("{ID}", GetParam().kind, GetParam().alternate),
               GetParam().expected);
}

// The bound folders already end in a backslash, and the path is plain concatenation: family 8,
// kind 2 and alternate 1 give "C:\Program\" + "KEVA6_" + "{ID}" + "_prof". Families 6 and 7 share
// one prefix.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileFileNameTest,
    ::testing::Values(FileNameCase{0, 0, 0, "C:\\Settings\\KEVA1PCI_{ID}_sta"},
                      FileNameCase{1, 2, 0, "C:\\Settings\\KEVA1USB_{ID}_prof"},
                      FileNameCase{2, 3, 0, "C:\\Settings\\KEVA4PCI_{ID}_wsc"},
                      FileNameCase{3, 1, 0, "C:\\Settings\\KEVA4USB_{ID}_ap"},
                      FileNameCase{4, 2, 0, "C:\\Settings\\KEVA2_{ID}_prof"},
                      FileNameCase{5, 2, 0, "C:\\Settings\\KEVA3_{ID}_prof"},
                      FileNameCase{6, 2, 0, "C:\\Settings\\KEVA5_{ID}_prof"},
                      FileNameCase{7, 2, 0, "C:\\Settings\\KEVA5_{ID}_prof"},
                      FileNameCase{8, 0, 0, "C:\\Settings\\KEVA6_{ID}_sta"},
                      // A kind outside the table adds nothing.
                      FileNameCase{8, 7, 0, "C:\\Settings\\KEVA6_{ID}"},
                      // The alternate folder is the program's.
                      FileNameCase{8, 2, 1, "C:\\Program\\KEVA6_{ID}_prof"}),
    testsupport::PrintedCaseName());

TEST_F(StoreFixture, KeyTableHoldsTheFiftyFourKeysOnceEach) {
  std::vector<std::string> keys(ProfileKeyTable, ProfileKeyTable + kProfileKeyCount);
  EXPECT_EQ(keys.front(), "ACPowerCam");
  EXPECT_EQ(keys[28], "SSID");
  EXPECT_EQ(keys[50], "ActiveTime");
  EXPECT_EQ(keys[52], "SSID_inHex");
  EXPECT_EQ(keys.back(), "UseSmartCard");
  // The positions must be checked before this sort, which destroys the table order. Sorting brings
  // duplicates next to each other, where adjacent_find sees them.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

struct SsidCase {
  std::string bytes;
  const char* hex;
};

void PrintTo(const SsidCase& c, std::ostream* os) { *os << "SSID " << ::testing::PrintToString(c.bytes); }

class SsidEncodingTest : public StoreFixture, public ::testing::WithParamInterface<SsidCase> {};

// The test writes only SSID; the store must add the marker itself. Searching for both lines as one
// string also proves that the marker directly follows the SSID.
TEST_P(SsidEncodingTest, WrittenAsLowerCaseHexAndReadBackUnchanged) {
  ASSERT_TRUE(WriteProfileIni(kAdapter, kProfileFileProfiles, "Home", "SSID",
                              GetParam().bytes.c_str()));
  const std::string text = fileText("_prof");
  EXPECT_NE(text.find(std::string("SSID=") + GetParam().hex + "\r\nSSID_inHex=1\r\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(read(kProfileFileProfiles, "Home", "SSID"), GetParam().bytes);
}

// The rows cover bytes outside ASCII, characters that have a meaning in INI syntax, the full 32
// bytes, and an empty SSID, which still gets its marker.
INSTANTIATE_TEST_SUITE_P(
    Table, SsidEncodingTest,
    ::testing::Values(SsidCase{"\x05\xE9", "05e9"}, SsidCase{"Home AP", "486f6d65204150"},
                      SsidCase{"[x]=;\"", "5b785d3d3b22"},
                      SsidCase{std::string(32, '\x7F'), "7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f"
                                                        "7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f"},
                      SsidCase{"", ""}),
    testsupport::PrintedCaseName());

// Each section pairs an SSID text with a marker state. Without a marker, or with one other than
// "1", the text is returned as it stands, so "4142" stays "4142" under "yes".
TEST_F(StoreFixture, SsidReading) {
  putFile("_prof",
          "[Old]\r\nSSID=Plain Text\r\n"
          "[Upper]\r\nSSID=4A4b\r\nSSID_inHex=1\r\n"
          "[NotOne]\r\nSSID=4142\r\nSSID_inHex=yes\r\n"
          "[Odd]\r\nSSID=41424\r\nSSID_inHex=1\r\n"
          "[NoDigit]\r\nSSID=41g2\r\nSSID_inHex=1\r\n"
          "[Long]\r\nSSID=" + std::string(80, 'a') + "\r\nSSID_inHex=1\r\n"
          "[Nul]\r\nSSID=410042\r\nSSID_inHex=1\r\n");
  EXPECT_EQ(read(kProfileFileProfiles, "Old", "SSID"), "Plain Text");
  EXPECT_EQ(read(kProfileFileProfiles, "Upper", "SSID"), "JK");
  EXPECT_EQ(read(kProfileFileProfiles, "NotOne", "SSID"), "4142");
  // Damaged hex names no network: it is refused whole, never decoded in part (an odd
  // length would otherwise lose its last character and name another network).
  EXPECT_EQ(read(kProfileFileProfiles, "Odd", "SSID"), "");
  EXPECT_EQ(read(kProfileFileProfiles, "NoDigit", "SSID"), "");
  // 80 digits make 40 bytes, of which the first 32 are kept.
  EXPECT_EQ(read(kProfileFileProfiles, "Long", "SSID"), std::string(32, '\xAA'));
  // 41 00 42 decodes to three bytes, but the result ends at the zero byte.
  EXPECT_EQ(read(kProfileFileProfiles, "Nul", "SSID"), "A");
  // Only the exact key name decodes; the hex text itself is there to be read.
  EXPECT_EQ(read(kProfileFileProfiles, "Upper", "ssid"), "4A4b");
  // Cut to the buffer.
  EXPECT_EQ(read(kProfileFileProfiles, "Old", "SSID", 6), "Plain");
  EXPECT_EQ(read(kProfileFileProfiles, "Missing", "SSID"), "");
}

TEST_F(StoreFixture, BlankingPutsTheHexMarkerRightAfterTheSsid) {
  ClearProfileIni(kAdapter, "Home");
  std::vector<std::string> expected(ProfileKeyTable, ProfileKeyTable + kProfileKeyCount);
  // The table has the marker at index 52 and SSID at 28, while the file must have them adjacent.
  // Erasing first and then searching anew for SSID keeps the insert position valid, as erase
  // invalidates later iterators.
  expected.erase(std::find(expected.begin(), expected.end(), "SSID_inHex"));
  expected.insert(std::find(expected.begin(), expected.end(), "SSID") + 1, "SSID_inHex");
  const std::string text = fileText("_prof");
  EXPECT_EQ(KeysOf(text, "Home"), expected);
  EXPECT_NE(text.find("SSID=\r\nSSID_inHex=\r\n"), std::string::npos);

  // A profile written after the blanking keeps the blanked order and says its SSID is hex.
  WriteProfileIni(kAdapter, kProfileFileProfiles, "Home", "SSID", "Cafe");
  WriteProfileIni(kAdapter, kProfileFileProfiles, "Home", "AuthMode", "4");
  // Same order as before: writing an existing key replaces its value in place instead of appending
  // a line.
  EXPECT_EQ(KeysOf(fileText("_prof"), "Home"), expected);
  EXPECT_EQ(read(kProfileFileProfiles, "Home", "SSID_inHex"), "1");
  EXPECT_EQ(read(kProfileFileProfiles, "Home", "SSID"), "Cafe");
}

// Every table key gets its own value, "v0", "v1" and so on, so a skipped or swapped key shows up
// by name. CurProfile and WSC belong to the station file alone and must survive the copy.
TEST_F(StoreFixture, ActivationCopiesEveryKeyWhole) {
  const std::string longValue(3000, 'c');  // longer than any first read buffer
  for (int i = 0; i < kProfileKeyCount; ++i) {
    // The SSID's marker is the store's own: the SSID write sets it.
    if (std::string(ProfileKeyTable[i]) == "SSID_inHex") continue;
    const std::string value = std::string("v") + std::to_string(i);
    WriteProfileIni(kAdapter, kProfileFileProfiles, "Work", ProfileKeyTable[i], value.c_str());
  }
  WriteProfileIni(kAdapter, kProfileFileProfiles, "Work", "WPAPSK", longValue.c_str());
  WriteProfileIni(kAdapter, kProfileFileStation, "Config", "CurProfile", "Home");
  WriteProfileIni(kAdapter, kProfileFileStation, "Config", "WSC", "1");

  ActivateProfileIni(kAdapter, "Work");

  for (int i = 0; i < kProfileKeyCount; ++i) {
    const std::string key = ProfileKeyTable[i];
    std::string expected = "v" + std::to_string(i);
    if (key == "WPAPSK") expected = longValue;
    if (key == "SSID_inHex") expected = "1";
    // The default size of 1024 would cut the 3000-character value, hence 4096. The SSID comes back
    // decoded, so it compares equal to its plain "v28".
    EXPECT_EQ(read(kProfileFileStation, "Config", key.c_str(), 4096), expected) << key;
  }
  EXPECT_EQ(read(kProfileFileStation, "Config", "CurProfile"), "Home");
  EXPECT_EQ(read(kProfileFileStation, "Config", "WSC"), "1");
}

TEST_F(StoreFixture, ActivatingAProfileFromAnOlderFileStoresItsSsidInHex) {
  putFile("_prof", "[Old]\r\nSSID=Plain Text\r\nAuthMode=0\r\n");
  // The active copy already says its SSID is hex. Copying the old plain text under that marker
  // would make it damaged hex and read as empty, so activation has to encode it.
  putFile("_sta", "[Config]\r\nSSID=\r\nSSID_inHex=1\r\nCurProfile=Old\r\n");
  ActivateProfileIni(kAdapter, "Old");
  const std::string text = fileText("_sta");
  EXPECT_NE(text.find("SSID=506c61696e2054657874\r\nSSID_inHex=1\r\n"), std::string::npos)
      << text;
  EXPECT_EQ(read(kProfileFileStation, "Config", "SSID"), "Plain Text");
  EXPECT_EQ(read(kProfileFileStation, "Config", "SSID_inHex"), "1");
}

// The old AuthMode must not linger as if it belonged to the missing profile. The marker still
// becomes "1" because the blank SSID goes through the same encoding as any other.
TEST_F(StoreFixture, ActivatingAMissingProfileBlanksTheActiveCopy) {
  WriteProfileIni(kAdapter, kProfileFileStation, "Config", "AuthMode", "7");
  ActivateProfileIni(kAdapter, "Nobody");
  EXPECT_EQ(read(kProfileFileStation, "Config", "AuthMode"), "");
  EXPECT_EQ(read(kProfileFileStation, "Config", "SSID_inHex"), "1");
}

TEST_F(StoreFixture, NameListingHoldsTheNamesThatFitInOneThousandBytes) {
  std::string text;
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    std::string name = "Profile_" + std::string(22, static_cast<char>('a' + i % 26)) +
                       (i < 10 ? "0" : "") + std::to_string(i);  // 32 characters
    names.push_back(name);
    text += "[" + name + "]\r\nAuthMode=0\r\n";
  }
  putFile("_prof", text);
  CStringArray listed;
  // The listing replaces what the array held; were it to append, the count and the first name
  // below would be wrong.
  listed.Add("stale");
  GetProfileIniNames(kAdapter, listed);
  // 33 bytes a name with its terminator and one more NUL to close the list: 30 fit.
  ASSERT_EQ(listed.GetSize(), 30);
  for (int i = 0; i < 30; ++i) EXPECT_STREQ(listed[i], names[i].c_str());
  // The last name did not fit in the list but is still found, so the lookup must not depend on the
  // truncated listing.
  EXPECT_TRUE(ProfileIniExists(kAdapter, names[39].c_str()));
}

TEST_F(StoreFixture, NamesInFileOrderAndExactLookup) {
  putFile("_prof", "[Zeta]\r\n[alpha]\r\n[Mid Name]\r\n");
  CStringArray listed;
  GetProfileIniNames(kAdapter, listed);
  ASSERT_EQ(listed.GetSize(), 3);
  EXPECT_STREQ(listed[0], "Zeta");
  EXPECT_STREQ(listed[1], "alpha");
  EXPECT_STREQ(listed[2], "Mid Name");
  EXPECT_TRUE(ProfileIniExists(kAdapter, "alpha"));
  // Lookup is case-sensitive and takes no prefix, unlike section deletion, which ignores case.
  EXPECT_FALSE(ProfileIniExists(kAdapter, "Alpha"));
  EXPECT_FALSE(ProfileIniExists(kAdapter, "Mid"));

  std::filesystem::remove(hostFile("_prof"));
  // With the file gone the array must be emptied, not left with the three names from before.
  GetProfileIniNames(kAdapter, listed);
  EXPECT_EQ(listed.GetSize(), 0);
  EXPECT_FALSE(ProfileIniExists(kAdapter, "Zeta"));
}

TEST_F(StoreFixture, NewProfileFilesAreTheUsersAloneAndKeepAModeGivenThem) {
  for (const int kind : {kProfileFileProfiles, kProfileFileStation, kProfileFileWps}) {
    ASSERT_TRUE(WriteProfileIni(kAdapter, kind, "S", "K", "v"));
  }
  for (const char* suffix : {"_prof", "_sta", "_wsc"}) {
    struct stat st {};
    ASSERT_EQ(::stat(hostFile(suffix).c_str(), &st), 0) << suffix;
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << suffix;
  }
  ::chmod(hostFile("_prof").c_str(), 0640);
  // A write to an existing file must keep the mode set on it, not return it to 0600.
  ASSERT_TRUE(WriteProfileIni(kAdapter, kProfileFileProfiles, "S", "K", "w"));
  struct stat st {};
  ASSERT_EQ(::stat(hostFile("_prof").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
