// A machine of its own with the store bound to a settings folder on drive C: and the family
// whose files start with "KEVA6_".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "profiles/store/ProfileIniStore.h"
#include "sim/core/Clock.h"
#include "tests/files/TempMachineRoot.h"

// Base for the store tests: each test gets its own machine root, and the store works on the
// members below.
class StoreFixture : public ::testing::Test {
 protected:
  static constexpr const char* kAdapter = "{6B01A2C3-0000-4E11-9A00-00C0CA5A7601}";

  void SetUp() override {
    sim::Clock::get().setVirtual();
    std::filesystem::create_directories(machine.driveC() / "Settings");
    std::filesystem::create_directories(machine.driveC() / "Program");
    // The store receives addresses, so a test can change family later; TearDown must unbind before
    // these members are destroyed.
    BindProfileStore({&settings, &program, &family});
  }
  void TearDown() override {
    BindProfileStore({});
    sim::Clock::get().setReal();
  }

  std::filesystem::path hostFile(const char* suffix) const {
    // The prefix is fixed, so this path matches the store's only while family is 8.
    return machine.driveC() / "Settings" / (std::string("KEVA6_") + kAdapter + suffix);
  }
  std::string fileText(const char* suffix) const {
    std::ifstream in(hostFile(suffix), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void putFile(const char* suffix, const std::string& text) const {
    std::ofstream(hostFile(suffix), std::ios::binary) << text;
  }
  std::string read(int kind, const char* section, const char* key, DWORD size = 1024) const {
    // The filler is not NUL, so the length check fails if the read returns a count that disagrees
    // with where it put the terminator.
    std::string buffer(size, '#');
    const DWORD n = ReadProfileIni(kAdapter, kind, section, key, buffer.data(), size);
    EXPECT_EQ(n, std::strlen(buffer.c_str()));
    return buffer.c_str();
  }

  TempMachineRoot machine;
  CString settings = "C:\\Settings\\";
  CString program = "C:\\Program\\";
  int family = 8;
};
