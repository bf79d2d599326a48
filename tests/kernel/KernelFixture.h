// Each kernel test runs on a machine of its own: a fresh machine root, a scenario set in
// code, and the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "sim/core/Clock.h"
#include "sim/core/MachineRoot.h"
#include "sim/core/Scenario.h"

class KernelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "kernel-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    root_ = templ;
    sim::MachineRoot::set(root_);
    setOs(nlohmann::json::object());
    sim::Clock::get().setVirtual();
  }
  void TearDown() override {
    sim::Clock::get().runUntilIdle();
    sim::Clock::get().setReal();
    sim::MachineRoot::set({});
    sim::Scenario::set(sim::Scenario::embeddedDefault());
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // The scenario's "os" section: the defaults (Vista SP2 workstation, administrator) with
  // the given members replaced.
  void setOs(const nlohmann::json& changes) {
    nlohmann::json os = {{"platform", 2}, {"major", 6}, {"minor", 0}, {"build", 6002},
                         {"productType", 1}, {"wow64", false},
                         {"user", {{"name", "tester"}, {"token", "administrator"}}}};
    os.update(changes);
    sim::Scenario::set({{"os", os}});
  }

  sim::Clock& clock = sim::Clock::get();
  std::filesystem::path root_;
};
