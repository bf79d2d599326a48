#include "sim/core/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

class VirtualClockTest : public ::testing::Test {
 protected:
  void SetUp() override { sim::Clock::get().setVirtual(); }
  void TearDown() override { sim::Clock::get().setReal(); }
  sim::Clock& clock = sim::Clock::get();
};

TEST_F(VirtualClockTest, TimeStandsStillUntilAdvanced) {
  sim::Millis start = clock.tick();
  EXPECT_EQ(clock.tick(), start);
  clock.advance(2500);
  EXPECT_EQ(clock.tick(), start + 2500);
  EXPECT_EQ(clock.unixMs(), sim::Clock::kDefaultVirtualStartUnixMs + start + 2500);
  clock.sleep(500);
  EXPECT_EQ(clock.tick(), start + 3000);
}

TEST_F(VirtualClockTest, EventsRunInOrderOnTheirOwnThreadAtTheirTime) {
  std::vector<std::pair<int, sim::Millis>> seen;
  std::thread::id driver = std::this_thread::get_id();
  bool otherThread = true;
  clock.scheduleAfter(1000, [&] {
    seen.emplace_back(2, clock.tick());
    otherThread = otherThread && std::this_thread::get_id() != driver;
  });
  clock.scheduleAfter(500, [&] { seen.emplace_back(1, clock.tick()); });
  auto cancelled = clock.scheduleAfter(700, [&] { seen.emplace_back(99, clock.tick()); });
  EXPECT_TRUE(clock.cancel(cancelled));
  clock.advance(2000);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(1, sim::Millis{500}));
  EXPECT_EQ(seen[1], std::make_pair(2, sim::Millis{1000}));
  EXPECT_TRUE(otherThread);
}

// A participant that waits with a deadline wakes exactly at it, and advance() does not run
// past a deadline before the participant has reacted to it.
TEST_F(VirtualClockTest, AdvanceStopsAtEveryParticipantDeadline) {
  std::vector<sim::Millis> wakes;
  std::atomic<bool> stop{false};
  clock.enter();
  std::thread worker([&] {
    sim::Millis next = clock.tick() + 300;
    while (!stop) {
      clock.wait(next, [&] { return stop.load(); });
      if (stop) break;
      wakes.push_back(clock.tick());
      next += 300;
    }
    clock.leave();
  });
  clock.advance(1000);
  EXPECT_EQ(wakes, (std::vector<sim::Millis>{300, 600, 900}));
  clock.change([&] { stop = true; });
  worker.join();
}

TEST_F(VirtualClockTest, RunUntilIdleWaitsForAWokenParticipant) {
  bool flag = false;
  int handled = 0;
  clock.enter();
  std::thread worker([&] {
    clock.wait(sim::kForever, [&] { return flag; });
    ++handled;
    clock.leave();
  });
  clock.runUntilIdle();
  EXPECT_EQ(handled, 0);
  clock.change([&] { flag = true; });
  clock.runUntilIdle();
  worker.join();
  EXPECT_EQ(handled, 1);
}

TEST(RealClockTest, WaitTimesOutOnRealTime) {
  sim::Clock& clock = sim::Clock::get();
  clock.setReal();
  sim::Millis start = clock.tick();
  EXPECT_FALSE(clock.wait(start + 20, [] { return false; }));
  EXPECT_GE(clock.tick() - start, 20);
  std::atomic<bool> ran{false};
  clock.scheduleAfter(10, [&] { clock.change([&] { ran = true; }); });
  EXPECT_TRUE(clock.wait(clock.tick() + 5000, [&] { return ran.load(); }));
}

}  // namespace
