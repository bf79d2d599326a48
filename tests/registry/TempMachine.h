// A fresh machine root in a temporary folder for the length of one test, with a scenario
// whose "os" member the test chooses (user name, token, WOW64).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "sim/core/MachineRoot.h"
#include "sim/core/Scenario.h"

class TempMachine {
 public:
  explicit TempMachine(const std::string& user = "skylet", const std::string& token = "administrator",
                       bool wow64 = false) {
    std::string base = std::filesystem::temp_directory_path() / "skylet-test-XXXXXX";
    char* made = ::mkdtemp(base.data());
    root_ = made ? std::filesystem::path(made) : std::filesystem::path(base);
    sim::MachineRoot::set(root_);
    setOs(user, token, wow64);
  }
  ~TempMachine() {
    sim::MachineRoot::set({});
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempMachine(const TempMachine&) = delete;
  TempMachine& operator=(const TempMachine&) = delete;

  void setOs(const std::string& user, const std::string& token, bool wow64) {
    nlohmann::json scenario = sim::Scenario::embeddedDefault();
    scenario["os"]["user"] = {{"name", user}, {"token", token}};
    scenario["os"]["wow64"] = wow64;
    sim::Scenario::set(scenario);
  }

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};
