// The virtual clock for every WMI test, and nobody left subscribed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "sim/core/Clock.h"
#include "sim/wmi/WmiProvider.h"

class WmiFixture : public ::testing::Test {
 protected:
  void SetUp() override { sim::Clock::get().setVirtual(); }
  void TearDown() override {
    sim::WmiProvider::get().reset();
    sim::WmiProvider::get().setServiceEnabled(true);
    sim::Clock::get().setReal();
  }
  sim::Clock& clock = sim::Clock::get();
  sim::WmiProvider& provider = sim::WmiProvider::get();
};

// Waits for another thread to reach a point (no sleeping; gives up after a while so a fault
// fails the test instead of hanging it).
inline bool SpinUntil(const std::function<bool()>& condition) {
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}
