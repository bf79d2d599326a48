// A machine root of its own in a temporary folder for one test, a scenario with the user the
// test names, and the process's paths back at their defaults.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/files/Files.h"
#include "sim/core/MachineRoot.h"
#include "sim/core/Scenario.h"

class TempMachineRoot {
 public:
  static constexpr const char* kDefaultExecutable =
      "C:\\Program Files\\Velmora\\Skylet\\Skylet2007.exe";

  explicit TempMachineRoot(const std::string& user = "skylet",
                           const std::string& token = "administrator") {
    std::string pattern = (std::filesystem::temp_directory_path() / "skylet-files-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
    sim::MachineRoot::set(root_);
    nlohmann::json scenario = sim::Scenario::embeddedDefault();
    scenario["os"]["user"] = {{"name", user}, {"token", token}};
    sim::Scenario::set(scenario);
    plat::SetExecutablePath(kDefaultExecutable);
  }
  ~TempMachineRoot() {
    plat::SetExecutablePath(kDefaultExecutable);
    sim::MachineRoot::set({});
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempMachineRoot(const TempMachineRoot&) = delete;
  TempMachineRoot& operator=(const TempMachineRoot&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // The host folder of drive C:.
  std::filesystem::path driveC() const { return root_ / "drives" / "c"; }

 private:
  std::filesystem::path root_;
};
