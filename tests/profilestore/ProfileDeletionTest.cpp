#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "sim/core/StaleTemporaries.h"
#include "tests/profilestore/StoreFixture.h"
#include "tests/support/CaseName.h"

namespace {

// Files beside the profile file whose names start with its own and go on with ".new.".
int DeletionTemporaries(const std::filesystem::path& file) {
  int count = 0;
  const std::string prefix = file.filename().string() + kDeletionTemporaryMark;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) ++count;
  }
  return count;
}

std::filesystem::perms ModeOf(const std::filesystem::path& file) {
  return std::filesystem::status(file).permissions() & std::filesystem::perms::mask;
}

struct DeletionCase {
  const char* name;
  std::string before;
  std::string after;
};
void PrintTo(const DeletionCase& c, std::ostream* os) { *os << c.name; }

class ProfileDeletionTest : public StoreFixture,
                            public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(ProfileDeletionTest, DropsExactlyTheNamedSectionByteForByte) {
  putFile("_prof", GetParam().before);
  EXPECT_TRUE(DeleteProfileIni(kAdapter, GetParam().name));
  EXPECT_EQ(fileText("_prof"), GetParam().after);
  EXPECT_EQ(DeletionTemporaries(hostFile("_prof")), 0);
}

const std::string kThree =
    "[PROF1]\r\nSSID=41\r\nSSID_inHex=1\r\n"
    "[PROF10]\r\nSSID=42\r\nSSID_inHex=1\r\n\r\n"
    "[PROF2]\r\nSSID=43\r\nSSID_inHex=1\r\n";

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileDeletionTest,
    ::testing::Values(
        // PROF1 does not take PROF10 with it.
        DeletionCase{"PROF1", kThree,
                     "[PROF10]\r\nSSID=42\r\nSSID_inHex=1\r\n\r\n"
                     "[PROF2]\r\nSSID=43\r\nSSID_inHex=1\r\n"},
        DeletionCase{"PROF10", kThree,
                     "[PROF1]\r\nSSID=41\r\nSSID_inHex=1\r\n"
                     "[PROF2]\r\nSSID=43\r\nSSID_inHex=1\r\n"},
        // The last line has no line end and stays.
        DeletionCase{"A", "[A]\r\nk=1\r\n[B]\r\nk=2", "[B]\r\nk=2"},
        DeletionCase{"B", "[A]\r\nk=1\r\n[B]\r\nk=2", "[A]\r\nk=1\r\n"},
        // Lines before the first section and bare LF line ends are kept as they are.
        DeletionCase{"A", "; note\nloose=1\n[A]\nk=1\n[C]\nk=3\n", "; note\nloose=1\n[C]\nk=3\n"},
        // Headers are the ones the INI reader sees: another case, blanks before or inside the
        // brackets name the same profile; of two sections of one name the first is the one
        // read, and the one that goes.
        DeletionCase{"Home", "[home]\r\nx=1\r\n[Other]\r\n", "[Other]\r\n"},
        DeletionCase{"Home", "  [Home]\r\nx=1\r\n[Other]\r\n", "[Other]\r\n"},
        DeletionCase{"Home", "[ Home ]\r\nx=1\r\n", ""},
        DeletionCase{"Home", "[Home]\r\nx=1\r\n[HOME]\r\ny=2\r\n", "[HOME]\r\ny=2\r\n"},
        // An indented header starts its own section: deleting the one above leaves it.
        DeletionCase{"A", "[A]\r\nk=1\r\n\t[Home]\r\nz=1\r\n", "\t[Home]\r\nz=1\r\n"},
        // Brackets in a value or a comment are no header.
        DeletionCase{"Home", "[A]\r\nx=[Home]\r\n;[Home]\r\n[Home]\r\n",
                     "[A]\r\nx=[Home]\r\n;[Home]\r\n"},
        DeletionCase{"Gone", "[A]\r\n", "[A]\r\n"},
        DeletionCase{"Only", "[Only]\r\nSSID=41\r\n", ""},
        DeletionCase{"Any", "", ""}),
    // The profile names repeat across rows; the row number tells them apart.
    [](const auto& info) { return testsupport::CaseName(std::string(info.param.name) + " " + std::to_string(info.index)); });

TEST_F(StoreFixture, DeletingFromAMissingFileFailsAndCreatesNothing) {
  EXPECT_FALSE(DeleteProfileIni(kAdapter, "PROF1"));
  EXPECT_FALSE(std::filesystem::exists(hostFile("_prof")));
}

TEST_F(StoreFixture, AnUnreadableFileIsLeftAsItWas) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const std::string text = "[PROF1]\r\nSSID=41\r\n[PROF2]\r\n";
  putFile("_prof", text);
  std::filesystem::permissions(hostFile("_prof"), std::filesystem::perms::owner_write);
  EXPECT_FALSE(DeleteProfileIni(kAdapter, "PROF1"));
  std::filesystem::permissions(hostFile("_prof"), std::filesystem::perms::owner_all);
  EXPECT_EQ(fileText("_prof"), text);
}

TEST_F(StoreFixture, AProfileFileThatIsNoFileIsLeftAlone) {
  std::filesystem::create_directories(hostFile("_prof") / "inside");
  EXPECT_FALSE(DeleteProfileIni(kAdapter, "PROF1"));
  EXPECT_TRUE(std::filesystem::is_directory(hostFile("_prof") / "inside"));
}

TEST_F(StoreFixture, AFailedRewriteKeepsTheOldFile) {
  const std::string text = "[PROF1]\r\nSSID=41\r\n[PROF2]\r\n";
  putFile("_prof", text);
  // A folder where the temporary would go makes the new file impossible to write.
  const std::string temporary = std::string("_prof") + kDeletionTemporaryMark + std::to_string(::getpid()) + ".1";
  std::filesystem::create_directory(hostFile(temporary.c_str()));
  EXPECT_FALSE(DeleteProfileIni(kAdapter, "PROF1"));
  EXPECT_EQ(fileText("_prof"), text);
}

// The file holds protected keys: a deletion rewrites it without opening it to others, and a
// mode the user chose stays too.
TEST_F(StoreFixture, DeletingKeepsTheFilesRights) {
  using std::filesystem::perms;
  for (const perms mode : {perms::owner_read | perms::owner_write,
                           perms::owner_read | perms::owner_write | perms::group_read}) {
    putFile("_prof", "[PROF1]\r\nSSID=41\r\n[PROF2]\r\nSSID=42\r\n");
    std::filesystem::permissions(hostFile("_prof"), mode);
    ASSERT_TRUE(DeleteProfileIni(kAdapter, "PROF1"));
    EXPECT_EQ(fileText("_prof"), "[PROF2]\r\nSSID=42\r\n");
    EXPECT_EQ(ModeOf(hostFile("_prof")), mode);
  }
}

// What a deletion killed half way leaves is taken for a leftover at the next start, while
// the temporary of a deletion still running is left to it.
TEST_F(StoreFixture, TheTemporaryOfAnInterruptedDeletionIsRemovedAtStart) {
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string leftover = std::string("_prof") + kDeletionTemporaryMark + std::to_string(gone) + ".1";
  const std::string running = std::string("_prof") + kDeletionTemporaryMark + std::to_string(::getpid()) + ".1";
  putFile(leftover.c_str(), "[PROF1]\r\n");
  putFile(running.c_str(), "[PROF1]\r\n");
  sim::RemoveStaleTemporaries();
  EXPECT_FALSE(std::filesystem::exists(hostFile(leftover.c_str())));
  EXPECT_TRUE(std::filesystem::exists(hostFile(running.c_str())));
}

TEST(IniSplitTest, LinesKeepTheirEndsAndHeadersStartSections) {
  IniSectionList sections;
  SplitIniText("lead\r\n[A]\r\nk=1\n[B]\r\ntail", sections);
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[0], (IniSectionLines{"lead\r\n"}));
  EXPECT_EQ(sections[1], (IniSectionLines{"[A]\r\n", "k=1\n"}));
  EXPECT_EQ(sections[2], (IniSectionLines{"[B]\r\n", "tail"}));
  SplitIniText("", sections);
  EXPECT_TRUE(sections.empty());
}

}  // namespace
