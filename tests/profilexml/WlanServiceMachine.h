// A machine with the Native Wifi service for writer tests: a fresh machine root, the virtual
// clock, the embedded default scenario, and an open client handle on the adapter's interface.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/wlanapi/WlanApi.h"
#include "sim/core/Clock.h"
#include "sim/core/MachineRoot.h"
#include "sim/core/Scenario.h"

namespace profilexml_test {

class WlanServiceMachine {
 public:
  WlanServiceMachine() {
    std::string base = std::filesystem::temp_directory_path() / "skylet-xml-XXXXXX";
    char* made = ::mkdtemp(base.data());
    root_ = made ? std::filesystem::path(made) : std::filesystem::path(base);
    sim::MachineRoot::set(root_);
    sim::Clock::get().setVirtual();
    sim::Scenario::set(sim::Scenario::embeddedDefault());
    DWORD negotiated = 0;
    EXPECT_EQ(WlanOpenHandle(2, nullptr, &negotiated, &handle_), static_cast<DWORD>(ERROR_SUCCESS));
    PWLAN_INTERFACE_INFO_LIST list = nullptr;
    EXPECT_EQ(WlanEnumInterfaces(handle_, nullptr, &list), static_cast<DWORD>(ERROR_SUCCESS));
    if (list && list->dwNumberOfItems > 0) guid_ = list->InterfaceInfo[0].InterfaceGuid;
    WlanFreeMemory(list);
  }
  ~WlanServiceMachine() {
    if (handle_) WlanCloseHandle(handle_, nullptr);
    sim::Clock::get().runUntilIdle();
    sim::Clock::get().setReal();
    sim::MachineRoot::set({});
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  WlanServiceMachine(const WlanServiceMachine&) = delete;
  WlanServiceMachine& operator=(const WlanServiceMachine&) = delete;

  HANDLE handle() const { return handle_; }
  const GUID& guid() const { return guid_; }

  // WlanSetProfile as the program calls it; the reason code of a refusal in *reason.
  DWORD SetProfile(const WCHAR* xml, DWORD* reason = nullptr) {
    DWORD why = 0;
    DWORD e = WlanSetProfile(handle_, &guid_, 0, xml, nullptr, TRUE, nullptr, &why);
    if (reason) *reason = why;
    return e;
  }

 private:
  std::filesystem::path root_;
  HANDLE handle_ = nullptr;
  GUID guid_ = {};
};

}  // namespace profilexml_test
