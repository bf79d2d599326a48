// The display's agent window on the program's thread: tasks from other threads run there, and
// the agent lets go of what it holds however its window goes.
#include <gtest/gtest.h>

#include <thread>

#include "platform/display/DisplayAgent.h"
#include "platform/user/User.h"
#include "tests/support/LeakCheck.h"

namespace {

using plat::display::DisplayAgent;

TEST(DisplayAgent, RunsTasksOfOtherThreadsFromItsOwnThreadsLoop) {
  DisplayAgent agent;
  const std::thread::id self = std::this_thread::get_id();
  std::thread::id ranOn;
  std::thread other([&] { EXPECT_TRUE(agent.run([&] { ranOn = std::this_thread::get_id(); })); });
  other.join();
  EXPECT_EQ(ranOn, std::thread::id()) << "not before the agent's thread looks at its messages";
  plat::PumpPending();
  EXPECT_EQ(ranOn, self);
  plat::ReleaseThreadQueue();
}

// Each way the agent's window can go: with the agent, or first (its thread's windows were
// destroyed, say at the end of the program's loop), then the agent.
TEST(DisplayAgent, LeavesNothingBehindWhenItsWindowWentFirst) {
  if (!testsupport::LeakCheckAvailable()) GTEST_SKIP() << "needs the sanitizer build (the debug preset)";
  {
    DisplayAgent agent;
    ASSERT_TRUE(IsWindow(agent.hwnd()));
  }
  {
    DisplayAgent agent;
    EXPECT_TRUE(agent.run([] {}));
    DestroyWindow(agent.hwnd());
    EXPECT_FALSE(agent.run([] {})) << "a task that can no longer be delivered is refused";
  }
  plat::ReleaseThreadQueue();
  EXPECT_TRUE(testsupport::NothingLeaked()) << "the leak report is above";
}

}  // namespace
