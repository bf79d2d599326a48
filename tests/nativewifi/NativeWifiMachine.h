// A machine for the Native Wifi layer's tests: a fresh machine root, the virtual clock, the
// default scenario (or one given), and a window of the test thread that collects what the
// layer posts.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Platform.h"
#include "platform/user/UserSeams.h"
#include "platform/wlanapi/WlanApi.h"
#include "sim/core/Clock.h"
#include "sim/core/MachineRoot.h"
#include "sim/core/Scenario.h"

namespace nativewifi_test {

inline constexpr const char* kAdapterName = "Velmora 802.11n USB Wireless LAN Card";

class NativeWifiMachine {
 public:
  explicit NativeWifiMachine(nlohmann::json scenario = sim::Scenario::embeddedDefault()) {
    std::string base = std::filesystem::temp_directory_path() / "skylet-nw-XXXXXX";
    char* made = ::mkdtemp(base.data());
    root_ = made ? std::filesystem::path(made) : std::filesystem::path(base);
    sim::MachineRoot::set(root_);
    sim::Clock::get().setVirtual();
    sim::Scenario::set(std::move(scenario));
    // The test thread drives the clock from outside: its message queue must not make it a
    // participant the clock waits for.
    plat::MarkThreadAsClockParticipant();
    window_ = CreateWindowExA(0, "STATIC", "nativewifi-test", 0, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
  }
  ~NativeWifiMachine() {
    sim::Clock::get().runUntilIdle();
    if (window_) DestroyWindow(window_);
    sim::Clock::get().setReal();
    sim::MachineRoot::set({});
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  NativeWifiMachine(const NativeWifiMachine&) = delete;
  NativeWifiMachine& operator=(const NativeWifiMachine&) = delete;

  HWND window() const { return window_; }
  void Advance(sim::Millis ms) { sim::Clock::get().advance(ms); }

  // The messages posted to the window since the last call, in order.
  std::vector<UINT> Posted() {
    std::vector<UINT> out;
    MSG msg;
    while (PeekMessageA(&msg, window_, 0, 0, PM_REMOVE)) {
      if (msg.message >= WM_USER) out.push_back(msg.message);
    }
    return out;
  }

 private:
  std::filesystem::path root_;
  HWND window_ = NULL;
};

}  // namespace nativewifi_test
