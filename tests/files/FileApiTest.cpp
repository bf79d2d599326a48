/*
 * Checks the Win32 file calls of the platform layer by their results, their last errors and what
 * ends up on disk. Each test has a TempMachineRoot of its own and reaches its files by two routes:
 * the Windows path goes to the call under test, while the host path below driveC() serves to
 * prepare and inspect files with the standard library. Two tables cover how CreateFileA opens or
 * refuses, and the FileIo tests follow single handles through reading, writing, seeking and
 * closing. Device names are shown to go to a hook, and plat_fopen to share the same path mapping.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/files/Files.h"
#include "tests/files/TempMachineRoot.h"
#include "tests/support/CaseName.h"

namespace {

// Read in binary, so line ends are compared as they are stored. A missing file gives an empty
// string just as an empty file does, so absence has to be tested separately.
std::string hostText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The same file that the tests reach on the host as driveC() / "Data" / "file.txt".
constexpr const char* kFile = "C:\\Data\\file.txt";

// One row: the disposition, whether the file is there beforehand, and the outcome. Empty contents
// mean that an empty file must exist, which is different from nullptr.
struct DispositionCase {
  const char* name;
  DWORD disposition;
  bool fileExists;
  bool opens;
  DWORD error;           // last error after the call
  const char* contents;  // the file afterwards; nullptr: no file
};

void PrintTo(const DispositionCase& c, std::ostream* os) { *os << c.name; }

class CreateDisposition : public ::testing::TestWithParam<DispositionCase> {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(machine.driveC() / "Data");
    // The temporary stream closes at the end of the statement, so "old" is on disk before the call
    // under test.
    if (GetParam().fileExists) std::ofstream(host()) << "old";
  }
  std::filesystem::path host() const { return machine.driveC() / "Data" / "file.txt"; }
  TempMachineRoot machine;
};

TEST_P(CreateDisposition, OpensCreatesOrTruncatesAsThePlatformDoes) {
  const DispositionCase& c = GetParam();
  // A marker no row expects. The rows with ERROR_SUCCESS therefore pass only if CreateFileA itself
  // clears the last error on success.
  SetLastError(12345);
  HANDLE h = CreateFileA(kFile, GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  // Read before anything else is called, as CloseHandle or the host checks could change it.
  EXPECT_EQ(GetLastError(), c.error);
  EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
  // Closed before the contents are compared, so the check sees the finished file.
  if (h != INVALID_HANDLE_VALUE) {
    EXPECT_TRUE(CloseHandle(h));
  }
  if (c.contents) {
    EXPECT_EQ(hostText(host()), c.contents);
  } else {
    EXPECT_FALSE(std::filesystem::exists(host()));
  }
}

// CREATE_ALWAYS and OPEN_ALWAYS both succeed on an existing file and both report
// ERROR_ALREADY_EXISTS; only the contents tell them apart, "" after the first and "old" after the
// second. A success can thus carry a nonzero last error, and callers must judge by the handle. The
// value 9 is no valid disposition and must leave the file alone.
INSTANTIATE_TEST_SUITE_P(
    Table, CreateDisposition,
    ::testing::Values(
        DispositionCase{"CreateNewOnExisting", CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        DispositionCase{"CreateNewOnMissing", CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        DispositionCase{"CreateAlwaysOnExisting", CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        DispositionCase{"CreateAlwaysOnMissing", CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        DispositionCase{"OpenExistingOnExisting", OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        DispositionCase{"OpenExistingOnMissing", OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        DispositionCase{"OpenAlwaysOnExisting", OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        DispositionCase{"OpenAlwaysOnMissing", OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        DispositionCase{"TruncateExistingOnExisting", TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
        DispositionCase{"TruncateExistingOnMissing", TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        DispositionCase{"Invalid", 9, true, false, ERROR_INVALID_PARAMETER, "old"}),
    [](const auto& info) { return std::string(info.param.name); });

// One call that must fail, with the last error it has to leave.
struct OpenFailureCase {
  const char* path;
  DWORD access;
  DWORD disposition;
  DWORD error;
};

void PrintTo(const OpenFailureCase& c, std::ostream* os) {
  *os << c.path << " access " << std::hex << c.access << std::dec << " disposition " << c.disposition;
}

class CreateFailure : public ::testing::TestWithParam<OpenFailureCase> {
 protected:
  void SetUp() override { std::filesystem::create_directories(machine.driveC() / "Data"); }
  TempMachineRoot machine;
};

TEST_P(CreateFailure, ReportsThePlatformsError) {
  const OpenFailureCase& c = GetParam();
  HANDLE h = CreateFileA(c.path, c.access, 0, nullptr, c.disposition, 0, nullptr);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), c.error);
}

// Each row fails for a different reason: a missing parent folder, a folder opened as a file, a
// climb above the drive's root, a trailing backslash, TRUNCATE_EXISTING without write access, and
// a device name while no hook is set.
INSTANTIATE_TEST_SUITE_P(
    Table, CreateFailure,
    ::testing::Values(
        OpenFailureCase{"C:\\Missing\\f.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        OpenFailureCase{"C:\\Data", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        OpenFailureCase{"C:\\..\\escape.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        OpenFailureCase{"C:\\Data\\", GENERIC_WRITE, CREATE_ALWAYS, ERROR_INVALID_NAME},
        OpenFailureCase{"C:\\Data\\f.txt", GENERIC_READ, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER},
        OpenFailureCase{"\\\\.\\NoHook", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND}),
    testsupport::PrintedCaseName());

class FileIo : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(machine.driveC() / "Data"); }
  // Shares reading only. The share mode and the path are fixed, so the tests vary just the access
  // and the disposition.
  HANDLE open(DWORD access, DWORD disposition) {
    return CreateFileA(kFile, access, FILE_SHARE_READ, nullptr, disposition, 0, nullptr);
  }
  TempMachineRoot machine;
};

TEST_F(FileIo, WritesReadsAndSeeks) {
  HANDLE h = open(GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
  EXPECT_EQ(n, 11u);
  EXPECT_EQ(GetFileSize(h, nullptr), 11u);
  EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
  char buffer[16] = {};
  // Asks for 16 bytes but gets 5, since the file has 11 and the pointer stands at 6. The buffer
  // was zeroed, which ends the string for the comparison.
  ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &n, nullptr));
  EXPECT_EQ(n, 5u);
  EXPECT_STREQ(buffer, "world");
  // At the end a read succeeds with nothing.
  ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &n, nullptr));
  EXPECT_EQ(n, 0u);
  // The pointer moves from the end, 11 - 5 = 6, and then from there, 6 - 2 = 4. A position before
  // the start is refused with an error.
  EXPECT_EQ(SetFilePointer(h, -5, nullptr, FILE_END), 6u);
  EXPECT_EQ(SetFilePointer(h, -2, nullptr, FILE_CURRENT), 4u);
  EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  LONG high = 0;
  // With a pointer for the high half the offset is 64 bits wide; for this small file the high half
  // comes back as 0.
  EXPECT_EQ(SetFilePointer(h, 0, &high, FILE_END), 11u);
  EXPECT_EQ(high, 0);
  EXPECT_TRUE(FlushFileBuffers(h));
  EXPECT_TRUE(CloseHandle(h));
  // Closing twice shows that the first close made the handle invalid.
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(hostText(machine.driveC() / "Data" / "file.txt"), "hello world");
}

TEST_F(FileIo, HandlesOnlyDoWhatTheyWereOpenedFor) {
  HANDLE w = open(GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(w, INVALID_HANDLE_VALUE);
  char buffer[4];
  // Starts at 7 so that the 0 checked below must have been written by the failing read.
  DWORD n = 7;
  EXPECT_FALSE(ReadFile(w, buffer, sizeof buffer, &n, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(n, 0u);
  CloseHandle(w);

  HANDLE r = open(GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(r, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(WriteFile(r, "x", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(r);

  // A value that no open call in this test returned.
  EXPECT_FALSE(ReadFile(reinterpret_cast<HANDLE>(0x4444), buffer, 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Only FILE_APPEND_DATA is asked for, without GENERIC_WRITE. The pointer is moved to 0 before
// writing, yet the 8 new bytes land after the 8 already there instead of replacing them.
TEST_F(FileIo, AppendOnlyHandlesWriteAtTheEndWhereverThePointerIs) {
  std::ofstream(machine.driveC() / "Data" / "file.txt") << "trace 1\n";
  HANDLE h = open(FILE_APPEND_DATA, OPEN_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  SetFilePointer(h, 0, nullptr, FILE_BEGIN);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "trace 2\n", 8, &n, nullptr));
  CloseHandle(h);
  EXPECT_EQ(hostText(machine.driveC() / "Data" / "file.txt"), "trace 1\ntrace 2\n");
}

// The hook receives the full device name and the access as given, and the handle it returns is
// what CreateFileA returns. Both prefixes, `\\.\` and `\\?\`, are tried.
TEST_F(FileIo, DeviceNamesGoToTheDeviceHook) {
  std::string seenName;
  DWORD seenAccess = 0;
  HANDLE device = reinterpret_cast<HANDLE>(0x7770);
  plat::SetDeviceOpenHook([&](const char* name, DWORD access) {
    seenName = name;
    seenAccess = access;
    return device;
  });
  EXPECT_EQ(CreateFileA("\\\\.\\Skylet", 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
            device);
  EXPECT_EQ(seenName, "\\\\.\\Skylet");
  EXPECT_EQ(seenAccess, 0u);
  EXPECT_EQ(CreateFileA("\\\\?\\usb#vid_1&pid_2#3#{g}", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                        0, nullptr),
            device);
  EXPECT_EQ(seenName, "\\\\?\\usb#vid_1&pid_2#3#{g}");
  // The hook holds references to this test's locals, so it has to be removed before they go out of
  // scope. The checks above are EXPECTs, which do not return early, so this line is reached even
  // when one fails.
  plat::SetDeviceOpenHook(nullptr);
  // Nothing of the device path reached the file system.
  EXPECT_FALSE(std::filesystem::exists(machine.driveC() / "Skylet"));
}

TEST_F(FileIo, DeleteOnCloseRemovesTheFileWithItsLastHandle) {
  HANDLE h = CreateFileA(kFile, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE,
                         nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // The file exists under its name while the handle is open; the deletion happens at the close.
  EXPECT_NE(GetFileAttributesA(kFile), INVALID_FILE_ATTRIBUTES);
  CloseHandle(h);
  EXPECT_EQ(GetFileAttributesA(kFile), INVALID_FILE_ATTRIBUTES);
}

// The second open spells the path in another case and still appends to the file made by the first,
// whose spelling on the host stays as created. A path that climbs above the root and an unknown
// mode both give nullptr.
TEST(CFopen, OpensTheMappedFileInAnyCase) {
  TempMachineRoot machine;
  FILE* f = plat_fopen("C:\\Windows\\TRACE.LOG", "wt");
  ASSERT_NE(f, nullptr);
  std::fputs("line\n", f);
  std::fclose(f);
  f = plat_fopen("c:\\windows\\trace.log", "a+b");
  ASSERT_NE(f, nullptr);
  std::fputs("more\n", f);
  std::fclose(f);
  EXPECT_EQ(hostText(machine.driveC() / "Windows" / "TRACE.LOG"), "line\nmore\n");
  EXPECT_EQ(plat_fopen("C:\\..\\x", "w"), nullptr);
  EXPECT_EQ(plat_fopen("C:\\Windows\\x", "q"), nullptr);
}

}  // namespace
