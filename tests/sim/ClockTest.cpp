#include "sim/core/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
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

// A change wakes the waiters it concerns and no others: a waiter whose condition nothing
// touched checks it once when it starts and once when its own change comes, however many
// unrelated changes pass in between (each of them used to wake every thread).
TEST_F(VirtualClockTest, AChangeWakesOnlyTheWaitersItMakesReady) {
  bool mine = false;
  int others = 0;
  std::atomic<int> ownChecks{0};
  std::atomic<int> otherHandled{0};
  clock.enter();
  std::thread idle([&] {
    const auto self = std::this_thread::get_id();
    clock.wait(sim::kForever, [&] {
      if (std::this_thread::get_id() == self) ++ownChecks;
      return mine;
    });
    clock.leave();
  });
  clock.enter();
  std::thread busy([&] {
    int seen = 0;
    while (seen < 50) {
      clock.wait(sim::kForever, [&] { return others > seen; });
      seen = others;
      ++otherHandled;
    }
    clock.leave();
  });
  for (int i = 1; i <= 50; ++i) {
    clock.change([&] { others = i; });
    clock.runUntilIdle();
  }
  EXPECT_EQ(ownChecks.load(), 1);
  clock.change([&] { mine = true; });
  clock.runUntilIdle();
  idle.join();
  busy.join();
  EXPECT_EQ(ownChecks.load(), 2);
  EXPECT_GE(otherHandled.load(), 1);
}

// Every event runs on the clock's one scheduler thread, in both modes: no thread is made per
// event, and that thread is known as the scheduler's (it never counts as a participant).
TEST_F(VirtualClockTest, EveryEventRunsOnTheOneSchedulerThread) {
  std::vector<std::thread::id> ran;
  bool allOnScheduler = true;
  for (int i = 1; i <= 3; ++i) {
    clock.scheduleAfter(100 * i, [&] {
      ran.push_back(std::this_thread::get_id());
      allOnScheduler = allOnScheduler && sim::Clock::onSchedulerThread();
    });
  }
  EXPECT_FALSE(sim::Clock::onSchedulerThread());
  clock.advance(1000);
  ASSERT_EQ(ran.size(), 3u);
  EXPECT_EQ(ran[0], ran[1]);
  EXPECT_EQ(ran[1], ran[2]);
  EXPECT_NE(ran[0], std::this_thread::get_id());
  EXPECT_TRUE(allOnScheduler);

  clock.setReal();
  std::thread::id realThread;
  std::atomic<bool> done{false};
  clock.scheduleAfter(1, [&] { clock.change([&] { realThread = std::this_thread::get_id(); done = true; }); });
  EXPECT_TRUE(clock.wait(clock.tick() + 5000, [&] { return done.load(); }));
  EXPECT_EQ(realThread, ran[0]);
}

// An event scheduled earlier than the one the scheduler sleeps towards still runs on time.
TEST(RealClockTest, AnEarlierEventWakesTheScheduler) {
  sim::Clock& clock = sim::Clock::get();
  clock.setReal();
  std::atomic<bool> late{false}, early{false};
  const auto far = clock.scheduleAfter(60000, [&] { late = true; });
  clock.scheduleAfter(5, [&] { clock.change([&] { early = true; }); });
  EXPECT_TRUE(clock.wait(clock.tick() + 5000, [&] { return early.load(); }));
  EXPECT_FALSE(late.load());
  EXPECT_TRUE(clock.cancel(far));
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

// Two threads hand a turn back and forth through change() and wait(), thousands of times, so
// changes land at every point of a waiter's way into its sleep: just before it looks, between
// its look and its sleep, while it sleeps. A change lost on the way would leave one side
// waiting out its 5 s deadline. Two sleepers share the clock's lock meanwhile, and a third
// thread sleeps on a deadline of its own, whose wakes must not be taken by either.
TEST(RealClockTest, NoChangeIsLostOnTheWayIntoAWait) {
  sim::Clock& clock = sim::Clock::get();
  clock.setReal();
  constexpr int kTurns = 3000;
  int turn = 0;  // changed only inside change(): even for the first thread, odd for the second
  std::atomic<int> timedOut{0};
  std::atomic<bool> done{false};
  std::atomic<int> bystanderWakes{0};
  std::thread bystander([&] {
    while (!done) {
      clock.wait(clock.tick() + 2, [&] { return done.load(); });
      ++bystanderWakes;
    }
  });
  auto player = [&](int parity) {
    for (;;) {
      const bool mine = clock.wait(clock.tick() + 5000, [&] { return turn >= kTurns || turn % 2 == parity; });
      if (!mine) ++timedOut;
      bool over = false;
      clock.change([&] {
        if (turn >= kTurns) {
          over = true;
          return;
        }
        if (turn % 2 == parity) ++turn;
      });
      if (over || timedOut > 0) return;
    }
  };
  std::thread second(player, 1);
  player(0);
  second.join();
  clock.change([&] { done = true; });
  bystander.join();
  EXPECT_EQ(timedOut.load(), 0);
  EXPECT_EQ(turn, kTurns);
  EXPECT_GT(bystanderWakes.load(), 0);
}

}  // namespace
