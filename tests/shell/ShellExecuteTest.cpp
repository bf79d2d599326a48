/*
 * Checks what ShellExecuteA answers for files, folders and web addresses, and what it writes to
 * the platform's call log. The fixture puts a help file on the machine's drive C; the table then
 * makes one call per case and compares the return value, the resolved path and the log entry. Two
 * further tests cover the last error and calls from several threads.
 */
#include <fstream>
#include <ostream>
#include <thread>

#include "ShellMachine.h"
#include "platform/kernel/KernelObject.h"
#include "tests/support/CaseName.h"

namespace {

class ShellExecuteTest : public ShellMachine {
 protected:
  void SetUp() override {
    ShellMachine::SetUp();
    std::filesystem::create_directories(driveC() / "Program Files" / "Velmora");
    // The folders must exist first, since a file stream does not create them. The temporary stream
    // closes at the end of the statement, so the file is complete before a test looks for it.
    std::ofstream(driveC() / "Program Files" / "Velmora" / "Velmora.CHM") << "help";
  }
};

struct OpenCase {
  const char* verb;
  const char* file;
  const char* directory;
  INT_PTR result;
  const char* resolved;
};

void PrintTo(const OpenCase& c, std::ostream* os) {
  *os << (c.verb ? c.verb : "no verb") << " " << c.file << " in " << (c.directory ? c.directory : "no folder");
}

class ShellOpenTable : public ShellExecuteTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(ShellOpenTable, AnswersAndRecordsTheCall) {
  const OpenCase& c = GetParam();
  HINSTANCE r = ShellExecuteA(nullptr, c.verb, c.file, nullptr, c.directory, SW_SHOWNORMAL);
  const INT_PTR got = reinterpret_cast<INT_PTR>(r);
  // ShellExecute reports success as any value above 32, so the 42 in the table stands for success
  // in general, while an error code must match exactly.
  if (c.result > 32) {
    EXPECT_GT(got, 32);
  } else {
    EXPECT_EQ(got, c.result);
  }
  auto log = plat::ShellExecuteLog();
  // Failed calls are logged too, so the count is one in every case.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].verb, c.verb ? c.verb : "");
  EXPECT_EQ(log[0].file, c.file ? c.file : "");
  EXPECT_EQ(log[0].resolved, c.resolved);
  EXPECT_EQ(log[0].showCommand, SW_SHOWNORMAL);
  EXPECT_EQ(log[0].result, got);
}

constexpr const char* kFolder = "C:\\Program Files\\Velmora";
constexpr const char* kHelp = "C:\\Program Files\\Velmora\\Velmora.CHM";

// A relative name is joined to the folder without doubling a trailing backslash, and a full path
// ignores the folder. Verbs and web schemes match in any letter case. A missing file and a missing
// folder give different errors.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShellOpenTable,
    ::testing::Values(
        // The help file beside the program, named relative to its folder.
        OpenCase{"open", "Velmora.CHM", kFolder, 42, kHelp},
        OpenCase{"open", "Velmora.CHM", "C:\\Program Files\\Velmora\\", 42, kHelp},
        OpenCase{nullptr, kHelp, nullptr, 42, kHelp},
        OpenCase{"OPEN", kHelp, "C:\\Elsewhere", 42, kHelp},
        OpenCase{"open", "Missing.CHM", kFolder, SE_ERR_FNF, "C:\\Program Files\\Velmora\\Missing.CHM"},
        OpenCase{"open", "Velmora.CHM", "C:\\No Such Folder", SE_ERR_PNF,
                 "C:\\No Such Folder\\Velmora.CHM"},
        OpenCase{"explore", kFolder, nullptr, 42, kFolder},
        OpenCase{"explore", kHelp, nullptr, SE_ERR_NOASSOC, kHelp},
        OpenCase{"print", kHelp, nullptr, SE_ERR_NOASSOC, ""},
        // Web addresses open in the browser; nothing else is known to the machine.
        OpenCase{"open", "http://www.velmora.example/", nullptr, 42, "http://www.velmora.example/"},
        OpenCase{"open", "HTTPS://www.velmora.example/support", nullptr, 42,
                 "HTTPS://www.velmora.example/support"},
        OpenCase{"open", "mailto:support@velmora.example", nullptr, SE_ERR_NOASSOC,
                 "mailto:support@velmora.example"},
        OpenCase{"open", "", nullptr, SE_ERR_FNF, ""}),
    testsupport::PrintedCaseName());

TEST_F(ShellExecuteTest, FailureSetsTheLastError) {
  // Clears the old value so that an error left by an earlier call cannot satisfy the check.
  SetLastError(0);
  ShellExecuteA(nullptr, "open", "Missing.CHM", nullptr, kFolder, SW_SHOWNORMAL);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// The about page opens its web link from a worker thread while the UI goes on.
TEST_F(ShellExecuteTest, CallsFromSeveralThreadsAreAllRecorded) {
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i) {
    workers.emplace_back([] {
      for (int k = 0; k < 25; ++k) {
        ShellExecuteA(nullptr, "open", "http://www.velmora.example/", nullptr, nullptr, SW_SHOW);
      }
    });
  }
  // The log is read only after the last worker ends; 4 threads with 25 calls each must leave
  // exactly 100 entries, so one lost entry fails the test.
  for (auto& t : workers) t.join();
  EXPECT_EQ(plat::ShellExecuteLog().size(), 100u);
}

}  // namespace
