/*
 * Checks how Windows paths become host paths below a temporary machine root, and the calls that
 * depend on the same rules: the current directory, full path names and the temp folder. A table
 * lists paths with the host path they must give, or nothing at all when they climb above a drive's
 * root or do not name a file of this machine. Single tests then cover matching without regard to
 * case, other drives and changes of the current directory. The size checks follow the Win32 habit
 * of returning the length without the terminator on success, but the size including it when the
 * buffer is too small.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "platform/files/Files.h"
#include "tests/files/TempMachineRoot.h"
#include "tests/support/CaseName.h"

namespace {

struct MappingCase {
  const char* windowsPath;
  // Host path below the machine root, or nullptr when the path must map to nothing.
  const char* host;
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.windowsPath; }

// The machine root is made anew for each row, so every row starts from the program's folder as
// current directory.
class PathMapping : public ::testing::TestWithParam<MappingCase> {
 protected:
  TempMachineRoot machine;
};

// Relative rows start three levels below the drive's root. `..\..\..\boot.ini` therefore just
// reaches the root and maps to drives/c/boot.ini, while a fourth `..` would go above it and must
// give no path.
TEST_P(PathMapping, MapsOntoTheRootOrNothing) {
  const MappingCase& c = GetParam();
  std::optional<std::filesystem::path> host = plat::HostPath(c.windowsPath);
  if (!c.host) {
    // If a path wrongly maps to something, the message shows where it led.
    EXPECT_FALSE(host.has_value()) << host.value_or("");
    return;
  }
  ASSERT_TRUE(host.has_value());
  EXPECT_EQ(*host, machine.root() / c.host);
}

// The current directory is the program's folder, C:\Program Files\Velmora\Skylet.
INSTANTIATE_TEST_SUITE_P(
    Table, PathMapping,
    ::testing::Values(
        MappingCase{"C:\\Windows\\win.ini", "drives/c/Windows/win.ini"},
        MappingCase{"c:/windows/system.ini", "drives/c/Windows/system.ini"},
        MappingCase{"C:\\WINDOWS\\", "drives/c/Windows"},
        MappingCase{"Skylet2007.ini", "drives/c/Program Files/Velmora/Skylet/Skylet2007.ini"},
        MappingCase{".\\Skylet2007.ini", "drives/c/Program Files/Velmora/Skylet/Skylet2007.ini"},
        MappingCase{"..\\Other\\x.dat", "drives/c/Program Files/Velmora/Other/x.dat"},
        MappingCase{"..\\..\\..\\boot.ini", "drives/c/boot.ini"},
        MappingCase{"C:\\a\\.\\b\\\\c", "drives/c/a/b/c"},
        MappingCase{"C:\\a\\..\\b", "drives/c/b"},
        MappingCase{"\\Temp\\log.txt", "drives/c/Temp/log.txt"},
        MappingCase{"C:name.txt", "drives/c/Program Files/Velmora/Skylet/name.txt"},
        MappingCase{"C:\\notes.txt. .", "drives/c/notes.txt"},
        MappingCase{"\\\\?\\C:\\long\\name", "drives/c/long/name"},
        // Nothing escapes a drive's root, however the climb is spelled.
        MappingCase{"C:\\..\\outside", nullptr},
        MappingCase{"..\\..\\..\\..\\outside", nullptr},
        MappingCase{"C:/a/../../outside", nullptr},
        MappingCase{"\\..\\outside", nullptr},
        MappingCase{"C:\\a\\..\\..\\..\\etc\\passwd", nullptr},
        // Not files of this machine.
        MappingCase{"\\\\.\\Skylet", nullptr},
        MappingCase{"\\\\?\\usb#vid_1234&pid_5678#0001#{guid}", nullptr},
        MappingCase{"\\\\server\\share\\file", nullptr},
        MappingCase{"C:\\file.txt:stream", nullptr},
        MappingCase{"D:\\setup.exe", nullptr},
        MappingCase{"", nullptr}),
    testsupport::PrintedCaseName());

// Components that exist take the host's spelling, whatever the case of the request. In the second
// check Data and Sub are corrected while the file, which does not exist, keeps the name as given.
TEST(PathMappingCase, ExistingComponentsMatchWithoutRegardToCase) {
  TempMachineRoot machine;
  std::filesystem::create_directories(machine.driveC() / "Data" / "Sub");
  std::ofstream(machine.driveC() / "Data" / "Config.INI") << "x";

  EXPECT_EQ(*plat::HostPath("C:\\DATA\\config.ini"), machine.driveC() / "Data" / "Config.INI");
  EXPECT_EQ(*plat::HostPath("c:\\data\\SUB\\New File.txt"),
            machine.driveC() / "Data" / "Sub" / "New File.txt");
  // A missing component keeps its spelling, and so does everything below it.
  EXPECT_EQ(*plat::HostPath("C:\\data\\Missing\\sub\\x"),
            machine.driveC() / "Data" / "Missing" / "sub" / "x");
}

// Needs a host file system that tells case apart; otherwise both streams would write the same
// file. For `b.TXT` neither name is exact, and B.txt is chosen because "B" (0x42) sorts before "b"
// (0x62).
TEST(PathMappingCase, AmongHostNamesDifferingOnlyInCaseTheExactOneWins) {
  TempMachineRoot machine;
  std::filesystem::create_directories(machine.driveC() / "dir");
  std::ofstream(machine.driveC() / "dir" / "b.txt") << "lower";
  std::ofstream(machine.driveC() / "dir" / "B.txt") << "upper";
  EXPECT_EQ(*plat::HostPath("C:\\dir\\b.txt"), machine.driveC() / "dir" / "b.txt");
  EXPECT_EQ(*plat::HostPath("C:\\dir\\B.txt"), machine.driveC() / "dir" / "B.txt");
  // Otherwise the first in byte order, every time.
  EXPECT_EQ(*plat::HostPath("C:\\DIR\\b.TXT"), machine.driveC() / "dir" / "B.txt");
}

// The lookup is made again on each call: creating the folder is enough for the drive to appear,
// with no restart of the machine root. The folder's name is the drive letter in lower case.
TEST(PathMappingCase, OtherDrivesExistOnlyWhenTheirFolderDoes) {
  TempMachineRoot machine;
  EXPECT_FALSE(plat::HostPath("E:\\x").has_value());
  std::filesystem::create_directories(machine.root() / "drives" / "e");
  EXPECT_EQ(*plat::HostPath("e:\\x"), machine.root() / "drives" / "e" / "x");
}

TEST(PathMappingCase, RelativePathsFollowTheCurrentDirectory) {
  TempMachineRoot machine;
  char buffer[MAX_PATH];
  // 31 is the length of the path checked next, without its terminator.
  ASSERT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), 31u);
  EXPECT_STREQ(buffer, "C:\\Program Files\\Velmora\\Skylet");

  // The directory is stored as given except for the drive letter, so it reads back as
  // `C:\windows`, 10 characters, although files in it map to the host's "Windows".
  ASSERT_TRUE(SetCurrentDirectoryA("c:\\windows"));
  EXPECT_EQ(*plat::HostPath("win.ini"), machine.driveC() / "Windows" / "win.ini");
  EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), 10u);
  EXPECT_STREQ(buffer, "C:\\windows");

  // A folder that does not exist and a path that climbs above the root are refused with different
  // errors.
  EXPECT_FALSE(SetCurrentDirectoryA("C:\\nowhere"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(SetCurrentDirectoryA("C:\\..\\.."));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  // The launcher naming another executable starts over in that program's folder.
  plat::SetExecutablePath("C:\\Tools\\other.exe");
  EXPECT_EQ(plat::ExecutablePath(), "C:\\Tools\\other.exe");
  // The relative path now starts in the new program's folder, no longer in the directory set
  // above. This test never creates that folder; a mapping does not need its target to exist.
  EXPECT_EQ(*plat::HostPath("x.ini"), machine.driveC() / "Tools" / "x.ini");
}

TEST(PathMappingCase, CurrentDirectoryReportsTheSizeItNeeds) {
  TempMachineRoot machine;
  // Seven characters and the terminator fill the buffer exactly. Finding them unchanged shows that
  // nothing is written when the result does not fit: the call needs 31 + 1 = 32.
  char small[8] = "untouch";
  EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), 32u);  // with its terminator
  EXPECT_STREQ(small, "untouch");
}

// One row: the input, the full name expected, and the last component the call should point at.
struct FullNameCase {
  const char* input;
  const char* full;
  const char* filePart;  // nullptr: none
};

void PrintTo(const FullNameCase& c, std::ostream* os) { *os << c.input; }

class FullPathName : public ::testing::TestWithParam<FullNameCase> {
 protected:
  TempMachineRoot machine;
};

// No files are created for these rows, since the result comes from the text and the current
// directory alone.
TEST_P(FullPathName, IsLexicalAndPointsAtTheLastComponent) {
  const FullNameCase& c = GetParam();
  char buffer[MAX_PATH];
  // Set to a non-null value first, so a row without a file part passes only if the call itself
  // writes null.
  LPSTR part = buffer;
  DWORD n = GetFullPathNameA(c.input, sizeof buffer, buffer, &part);
  ASSERT_EQ(n, std::strlen(c.full));
  EXPECT_STREQ(buffer, c.full);
  if (c.filePart) {
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part, c.filePart);
  } else {
    EXPECT_EQ(part, nullptr);
  }
}

// A trailing separator means there is no file part, as in `c:/a/b/`, where the slashes also become
// backslashes and the drive letter a capital. The device name comes back unchanged, with the part
// after its prefix as the file part.
INSTANTIATE_TEST_SUITE_P(
    Table, FullPathName,
    ::testing::Values(
        FullNameCase{".\\prof.ini", "C:\\Program Files\\Velmora\\Skylet\\prof.ini", "prof.ini"},
        FullNameCase{"c:/a/b/", "C:\\a\\b\\", nullptr},
        FullNameCase{"..\\x", "C:\\Program Files\\Velmora\\x", "x"},
        FullNameCase{"C:\\", "C:\\", nullptr},
        FullNameCase{"\\\\.\\Skylet", "\\\\.\\Skylet", "Skylet"}),
    testsupport::PrintedCaseName());

// `C:\abcdef` has 9 characters, so 10 are needed with the terminator and the 4-byte buffer stays
// as it was. A path above the root is a real failure instead: the result is 0 and the last error
// is set. The file part pointer may be null.
TEST(FullPathNameSize, TooSmallABufferGetsTheSizeNeeded) {
  TempMachineRoot machine;
  char buffer[4] = "abc";
  EXPECT_EQ(GetFullPathNameA("C:\\abcdef", sizeof buffer, buffer, nullptr), 10u);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(GetFullPathNameA("C:\\..\\x", sizeof buffer, buffer, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// The name given to the machine root becomes the user's folder in the path. The result ends in a
// backslash, so a file name can be appended directly, and the folder is already there without the
// test creating it.
TEST(TempPath, IsTheUsersLocalTempFolderAndExists) {
  TempMachineRoot machine("ana");
  char buffer[MAX_PATH];
  DWORD n = GetTempPathA(sizeof buffer, buffer);
  EXPECT_STREQ(buffer, "C:\\Users\\ana\\AppData\\Local\\Temp\\");
  EXPECT_EQ(n, std::strlen(buffer));
  EXPECT_EQ(GetFileAttributesA(buffer), FILE_ATTRIBUTE_DIRECTORY);
  char small[5];
  // On success n left out the terminator; a buffer that is too small gets the size with it, one
  // more.
  EXPECT_EQ(GetTempPathA(sizeof small, small), n + 1);
}

}  // namespace
