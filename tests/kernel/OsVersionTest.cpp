/*
 * Checks what the kernel functions report about the OS version, kernel32's exports, loaded
 * modules, the executable's path and the command line. Where the answer depends on the version, a
 * test sets the scenario through setOs() and then makes the Win32 call a program would make. The
 * two parameterized suites keep version facts and expected results side by side in tables, so a
 * new version is a new row.
 */
#include <cstring>
#include <ostream>

#include "KernelFixture.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/CaseName.h"

namespace {

class OsVersion : public KernelFixture {};

TEST_F(OsVersion, GetVersionExBySize) {
  setOs({{"major", 5}, {"minor", 2}, {"build", 3790}, {"productType", 3},
         {"servicePack", "Service Pack 1"}, {"servicePackMajor", 1}});
  struct Case {
    DWORD size;
    bool ok;
  };
  // OSVERSIONINFOA takes 148 bytes: five DWORDs and 128 characters. The extended form adds three
  // WORDs and two BYTEs, giving 156. Every other size is refused, even 152, which lies between the
  // two.
  for (Case c : {Case{148, true}, Case{156, true}, Case{0, false}, Case{147, false},
                 Case{152, false}, Case{157, false}}) {
    OSVERSIONINFOEXA info;
    // The fill makes untouched bytes recognizable: wProductType is one byte, so it still reads
    // 0xAB when the short form was asked for.
    std::memset(&info, 0xAB, sizeof info);
    info.dwOSVersionInfoSize = c.size;
    SetLastError(0);
    EXPECT_EQ(GetVersionExA(reinterpret_cast<LPOSVERSIONINFOA>(&info)) != FALSE, c.ok) << c.size;
    if (!c.ok) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
      continue;
    }
    EXPECT_EQ(info.dwMajorVersion, 5u);
    EXPECT_EQ(info.dwMinorVersion, 2u);
    EXPECT_EQ(info.dwBuildNumber, 3790u);
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_STREQ(info.szCSDVersion, "Service Pack 1");
    if (c.size == 156) {
      EXPECT_EQ(info.wProductType, VER_NT_SERVER);
      EXPECT_EQ(info.wServicePackMajor, 1);
    } else {
      EXPECT_EQ(info.wProductType, 0xAB) << "the short form must not write the extended part";
    }
  }
}

TEST_F(OsVersion, FactsFollowTheScenarioWhenItChanges) {
  // The initializer sets the first member, dwOSVersionInfoSize, which the call requires, and
  // zeroes the rest.
  OSVERSIONINFOA info{sizeof info};
  setOs({{"major", 6}});
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwMajorVersion, 6u);
  // setOs() starts from the defaults each time, so nothing carries over from the previous
  // scenario. The second query must read the new one and not a remembered version.
  setOs({{"major", 5}, {"minor", 1}});
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwMajorVersion, 5u);
  EXPECT_EQ(info.dwMinorVersion, 1u);
}

using IsWow64Fn = BOOL(WINAPI*)(HANDLE, PBOOL);
using EnableRedirectionFn = BOOLEAN(WINAPI*)(BOOLEAN);

struct ExportCase {
  const char* name;
  int major, minor, servicePack, productType;
  bool wow64;
  bool isWow64Present;
  bool redirectionPresent;
};
// GoogleTest finds this by argument lookup and prints the row's name in failures in place of its
// raw bytes.
void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }

class Kernel32Exports : public KernelFixture, public ::testing::WithParamInterface<ExportCase> {};

// The program looks these up by name; whether they exist is the OS version's call.
TEST_P(Kernel32Exports, PresentWhereTheVersionHasThem) {
  const ExportCase& c = GetParam();
  setOs({{"major", c.major}, {"minor", c.minor}, {"servicePackMajor", c.servicePack},
         {"productType", c.productType}, {"wow64", c.wow64}});
  HMODULE k = GetModuleHandleA("kernel32.dll");
  ASSERT_NE(k, nullptr);
  // Neither letter case nor the missing extension matters. The load adds a reference, which
  // FreeLibrary below gives back.
  EXPECT_EQ(LoadLibraryA("KERNEL32"), k);
  auto isWow64 = reinterpret_cast<IsWow64Fn>(
      reinterpret_cast<void (*)()>(GetProcAddress(k, "IsWow64Process")));
  // The error is read here, before the next lookup can replace it.
  if (!isWow64) {
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  }
  auto enable = reinterpret_cast<EnableRedirectionFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(k, "Wow64EnableWow64FsRedirection")));
  if (!enable) {
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  }
  EXPECT_EQ(isWow64 != nullptr, c.isWow64Present);
  EXPECT_EQ(enable != nullptr, c.redirectionPresent);
  if (isWow64) {
    // Starts at -1, which counts as true, so a call that succeeds without writing the result fails
    // the rows where wow64 is false.
    BOOL wow = -1;
    ASSERT_TRUE(isWow64(GetCurrentProcess(), &wow));
    EXPECT_EQ(wow != FALSE, c.wow64);
  }
  if (enable) {
    // The export may exist in a native process too, but the call succeeds only under WOW64.
    EXPECT_EQ(enable(TRUE) != FALSE, c.wow64);
  }
  EXPECT_EQ(GetProcAddress(k, "NoSuchFunction"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_TRUE(FreeLibrary(k));
  EXPECT_NE(GetModuleHandleA("kernel32"), nullptr);  // kernel32 never unloads
}

// IsWow64Process appears with 5.1 SP2 and 5.2 SP1. Server2003 and XpX64 are both 5.2 without a
// service pack, yet only XpX64 has the redirection export, so major, minor and service pack do not
// settle it alone.
INSTANTIATE_TEST_SUITE_P(
    Versions, Kernel32Exports,
    ::testing::Values(ExportCase{"Win2000", 5, 0, 4, 1, false, false, false},
                      ExportCase{"XpSp1", 5, 1, 1, 1, false, false, false},
                      ExportCase{"XpSp2", 5, 1, 2, 1, false, true, false},
                      ExportCase{"Server2003", 5, 2, 0, 3, false, false, false},
                      ExportCase{"Server2003Sp1", 5, 2, 1, 3, true, true, true},
                      ExportCase{"XpX64", 5, 2, 0, 1, true, false, true},
                      ExportCase{"Vista", 6, 0, 0, 1, false, true, true},
                      ExportCase{"VistaWow64", 6, 0, 2, 1, true, true, true},
                      ExportCase{"Seven", 6, 1, 0, 1, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OsVersion, ModulesThatAreNotThere) {
  EXPECT_EQ(LoadLibraryA("nosuch.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(GetModuleHandleA(nullptr), plat::ExecutableModule());
  // The unary plus turns the captureless lambda into a function pointer, which the cast needs.
  // Static storage keeps the table's address valid after the test ends.
  static const plat::ModuleExport exports[] = {
      {"Answer", reinterpret_cast<FARPROC>(+[]() -> INT_PTR { return 42; }), nullptr}};
  plat::RegisterModule("extra.dll", "C:\\Windows\\system32\\extra.dll", exports);
  EXPECT_EQ(GetModuleHandleA("extra.dll"), nullptr);  // known but not loaded yet
  // The path is matched without regard to case: it was registered as "system32\extra.dll".
  HMODULE m = LoadLibraryA("C:\\Windows\\System32\\EXTRA.DLL");
  ASSERT_NE(m, nullptr);
  FARPROC answer = GetProcAddress(m, "Answer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  // Asks by ordinal; this export is found by name only.
  EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCE(1)), nullptr);
  // One load, so one free unloads the module and its handle stops working.
  EXPECT_TRUE(FreeLibrary(m));
  EXPECT_EQ(GetProcAddress(m, "Answer"), nullptr);
}

struct TruncationCase {
  int major;
  DWORD size;
  DWORD returned;
  DWORD error;
  const char* text;  // what the buffer holds (first `size` chars for the unterminated case)
  bool terminated;
};

void PrintTo(const TruncationCase& c, std::ostream* os) {
  *os << "version " << c.major << " buffer " << c.size;
}

class ModuleFileName : public KernelFixture,
                       public ::testing::WithParamInterface<TruncationCase> {};

TEST_P(ModuleFileName, TruncatesAsTheVersionDoes) {
  const TruncationCase& c = GetParam();
  setOs({{"major", c.major}});
  plat::SetExecutablePath("C:\\App\\prog.exe");  // 15 characters
  char buffer[32];
  std::memset(buffer, '#', sizeof buffer);
  // A marker value: on version 6 a call that fits must leave the last error as it was, while
  // version 5 sets ERROR_SUCCESS even when it truncates.
  SetLastError(12345);
  EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, c.size), c.returned);
  EXPECT_EQ(GetLastError(), c.error);
  if (c.terminated) {
    EXPECT_STREQ(buffer, c.text);
  } else {
    EXPECT_EQ(std::string(buffer, c.size), c.text);
    // The byte just past the given size must still hold the fill.
    EXPECT_EQ(buffer[c.size], '#');
  }
}

// The path needs 16 bytes with its null. Given 15, version 6 stores 14 characters and a null but
// returns 15, the buffer size; version 5 stores all 15 characters with no null and reports no
// error.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ModuleFileName,
    ::testing::Values(TruncationCase{6, 32, 15, 12345, "C:\\App\\prog.exe", true},
                      TruncationCase{6, 16, 15, 12345, "C:\\App\\prog.exe", true},
                      TruncationCase{6, 15, 15, ERROR_INSUFFICIENT_BUFFER, "C:\\App\\prog.ex", true},
                      TruncationCase{6, 4, 4, ERROR_INSUFFICIENT_BUFFER, "C:\\", true},
                      TruncationCase{5, 15, 15, ERROR_SUCCESS, "C:\\App\\prog.exe", false},
                      TruncationCase{5, 7, 7, ERROR_SUCCESS, "C:\\App\\", false}),
    testsupport::PrintedCaseName());

TEST_F(OsVersion, CommandLineIsWhatTheLauncherSet) {
  // The full line and the argument part are passed separately, and each is read back through its
  // own function.
  plat::SetCommandLine("\"C:\\App\\prog.exe\" -s", "-s");
  EXPECT_STREQ(GetCommandLineA(), "\"C:\\App\\prog.exe\" -s");
  EXPECT_EQ(plat::CommandLineArguments(), "-s");
  LPSTR first = GetCommandLineA();
  EXPECT_EQ(GetCommandLineA(), first);  // a stable pointer
}

}  // namespace
