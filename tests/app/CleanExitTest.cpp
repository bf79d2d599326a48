// A run that ends through the program's own exit path leaves nothing allocated behind: the
// main window shown and painted on the headless display (its screenshot taken), then Exit.
// Under AddressSanitizer the leak checker looks at the process right after the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/CSkylet2007.h"
#include "controller/ControllerIds.h"
#include "platform/display/Display.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/LeakCheck.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

namespace {

using testsupport::ProgramHarness;

TEST(CleanExit, ARunEndedByExitLeaksNothing) {
  if (!testsupport::LeakCheckAvailable()) GTEST_SKIP() << "needs the sanitizer build (the debug preset)";
  testsupport::RunInFreshProcess([] {
    {
      ProgramHarness h(testsupport::DefaultScenario());
      const std::string shots = (h.root() / "shots").string();
      setenv("SKYLET_SCREENSHOTS", shots.c_str(), 1);
      h.AroundProgram([] { plat::StartDisplay("headless"); }, [] { plat::StopDisplay(); });
      h.Start();
      HWND main = FindWindowA(NULL, kMainWindowCaption);
      ASSERT_NE(main, nullptr);
      h.Advance(5000);  // ticks, paints and the main window's screenshot
      EXPECT_FALSE(std::filesystem::is_empty(shots));
      h.Command(ID_TRAY_EXIT);
      ASSERT_FALSE(h.Running());
      EXPECT_EQ(h.ExitCode(), 0);
      unsetenv("SKYLET_SCREENSHOTS");
    }
    EXPECT_TRUE(testsupport::NothingLeaked()) << "the leak report is above";
  });
}

}  // namespace
