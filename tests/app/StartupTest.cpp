// Start-up of the program: the adapter check, the command line, the settings folder and the
// trace file, each run in a fresh process on its own simulated machine.
#include <gtest/gtest.h>

#include <ostream>

#include "app/CSkylet2007.h"
#include "controller/CHideDlg.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"
#include "tests/support/CaseName.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

// Having no adapter is not reported as an error: the exit code is 0 and no message appears.
TEST(Startup, WithoutAQualifyingAdapterTheProgramEndsSilently) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::ScenarioWithoutAdapter());
    h.Start();
    EXPECT_FALSE(h.Running());
    EXPECT_EQ(h.ExitCode(), 0);
    // A message would hold the program in its modal loop; it ended, so none was shown.
  });
}

TEST(Startup, ADriverDescriptionThatDiffersInCaseEndsTheProgram) {
  RunInFreshProcess([] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    // The edits go through a reference into scenario, so they must come before the harness is
    // built from it. The description is changed both on the device and in its driver key, so the
    // two agree.
    auto& adapter = testsupport::AdapterDevice(scenario);
    adapter["description"] = "802.11N USB Wireless LAN Card";
    adapter["driverKey"]["DriverDesc"] = "802.11N USB Wireless LAN Card";
    ProgramHarness h(scenario);
    h.Start();
    EXPECT_FALSE(h.Running());
  });
}

TEST(Startup, WithTheAdapterTheProgramStaysResidentAndOpensItsMainWindow) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    ASSERT_TRUE(h.Running());
    HWND controller = h.Controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(IsWindowVisible(controller));
    // Compares the whole extended style, so an additional bit fails too. WS_EX_TOOLWINDOW keeps a
    // window off the taskbar.
    EXPECT_EQ(GetWindowLongPtrA(controller, GWL_EXSTYLE), WS_EX_TOOLWINDOW);
    HWND main = FindWindowA(NULL, kMainWindowCaption);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(IsWindowVisible(main));
    h.Stop();
    EXPECT_FALSE(h.Running());
  });
}

struct CommandLineCase {
  const char* arguments;
  bool opensMainWindow;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter.
// The prefix keeps the empty command line recognizable.
void PrintTo(const CommandLineCase& c, std::ostream* os) {
  *os << (*c.arguments ? "line " : "empty line ") << ::testing::PrintToString(c.arguments);
}

class StartupCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

// A main window that was not created and one that is hidden both count as not open; the program
// must stay resident in either case.
TEST_P(StartupCommandLine, OnlyAWholeLineOfDashSStartsInTheTray) {
  CommandLineCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start(c.arguments);
    ASSERT_TRUE(h.Running());
    HWND main = FindWindowA(NULL, kMainWindowCaption);
    EXPECT_EQ(main != NULL && IsWindowVisible(main), c.opensMainWindow)
        << "arguments '" << c.arguments << "'";
  });
}

// The line is matched as a whole and without regard to case: "-S" and "-s" start in the tray,
// while a leading space or a further word makes it an ordinary start that opens the window.
INSTANTIATE_TEST_SUITE_P(Cases, StartupCommandLine,
                         ::testing::Values(CommandLineCase{"-S", false},
                                           CommandLineCase{"-s", false},
                                           CommandLineCase{" -s", true},
                                           CommandLineCase{"-s x", true},
                                           CommandLineCase{"", true}),
    testsupport::PrintedCaseName());

// An absent settingFile means that no file is written at all, which is not the same as an empty
// one. The two expected values are the folder and the location number the application holds after
// its start.
struct SettingsCase {
  const char* name;
  std::optional<std::string> settingFile;  // none: no file
  std::string expectedFolder;
  int expectedLocation;
};
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class StartupSettingsFolder : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(StartupSettingsFolder, ComesFromTheSettingFileOfTheCurrentDirectory) {
  SettingsCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    // The file must be there before Start, because the expected values are checked right after it.
    // The path is relative, so it lands in the simulated machine's current directory.
    if (c.settingFile) h.WriteFile(".\\setting", *c.settingFile);
    h.Start("-s");
    EXPECT_EQ(std::string(theApp.m_strSettingsFolder), c.expectedFolder);
    EXPECT_EQ(theApp.GetSettingsLocation(), c.expectedLocation);
  });
}

// Longer than the 127 characters that are kept: of these 140, the last 13 are dropped.
const std::string kLongDir(140, 'd');

// Only type 2 gives location 1. It takes dir as written, with no backslash added to the cut name,
// and falls back to ".\" when dir is absent. Type 1 gives the same result as no file, and type 3
// leaves the folder empty with location 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupSettingsFolder,
    ::testing::Values(
        SettingsCase{"NoFile", std::nullopt, "C:\\Users\\skylet\\AppData\\Local\\", 0},
        SettingsCase{"Type1", "[config]\r\ntype=1\r\n", "C:\\Users\\skylet\\AppData\\Local\\", 0},
        SettingsCase{"Type2WithoutDir", "[config]\r\ntype=2\r\n", ".\\", 1},
        SettingsCase{"Type2WithDir", "[config]\r\ntype=2\r\ndir=D:\\Profiles\\\r\n",
                     "D:\\Profiles\\", 1},
        SettingsCase{"Type3", "[config]\r\ntype=3\r\n", "", 0},
        SettingsCase{"LongDirIsCut", "[config]\r\ntype=2\r\ndir=" + kLongDir + "\r\n",
                     std::string(127, 'd'), 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
