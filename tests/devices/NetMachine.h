// A machine for device tests: a fresh machine root, the virtual clock, and a scenario with a
// few network devices the test can change before building.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/deviceio/DeviceIo.h"
#include "platform/kernel/KernelObject.h"
#include "sim/core/Clock.h"
#include "sim/core/MachineRoot.h"
#include "sim/core/Scenario.h"

namespace testnet {

// These constants repeat values written out in the JSON below, which is a raw string and cannot
// refer to them. Change both together: each path is the GUID behind the device prefix, and the key
// ends in 0007 because the adapter's "instance" is 7.
inline constexpr const char* kAdapterGuid = "{6F3A9C12-4B7E-4D21-9A35-2C8E1F0B7D64}";
inline constexpr const char* kLanGuid = "{0B7F2D41-96C3-4E58-A1D2-7C4E90F3B215}";
inline constexpr const char* kAdapterPath = "\\\\.\\{6F3A9C12-4B7E-4D21-9A35-2C8E1F0B7D64}";
inline constexpr const char* kLanPath = "\\\\.\\{0B7F2D41-96C3-4E58-A1D2-7C4E90F3B215}";
inline constexpr const char* kAdapterKey =
    "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\0007";

// Parses anew on each call, so a test may change its copy without affecting another. The doubled
// backslashes are JSON escapes, since a raw string leaves them alone: "PCI\\VEN" is read as
// PCI\VEN. The "spare" device is installed but not present, for tests that need the difference.
inline nlohmann::json Scenario() {
  return nlohmann::json::parse(R"({
    "os": {"platform": 2, "major": 6, "minor": 0, "build": 6002, "productType": 1,
           "user": {"name": "skylet", "token": "administrator"}},
    "devices": {"net": [
      {"id": "lan", "hardwareIds": ["PCI\\VEN_1A9E&DEV_5012&SUBSYS_50121A9E&REV_02", "PCI\\VEN_1A9E&DEV_5012"],
       "description": "Gigabit Ethernet Controller", "location": "PCI bus 2, device 0, function 0",
       "manufacturer": "Orvane Networks", "instance": 0,
       "netCfgInstanceId": "{0B7F2D41-96C3-4E58-A1D2-7C4E90F3B215}", "mac": "00-1E-8C-52-19-A4"},
      {"id": "spare", "hardwareIds": ["USB\\VID_3A21&PID_0102"], "description": "USB Ethernet",
       "manufacturer": "Orvane Networks", "instance": 3, "present": false,
       "netCfgInstanceId": "{E2A46C18-3D5B-4F07-8B9E-14C6D0A7F3E9}"},
      {"id": "usb-wlan", "hardwareIds": ["USB\\VID_2F5A&PID_6B01&REV_0101", "USB\\VID_2F5A&PID_6B01"],
       "friendlyName": "Velmora 802.11n USB Wireless LAN Card",
       "description": "802.11n USB Wireless LAN Card", "location": "Port_#0004.Hub_#0004",
       "manufacturer": "Velmora", "instance": 7,
       "netCfgInstanceId": "{6F3A9C12-4B7E-4D21-9A35-2C8E1F0B7D64}",
       "driverKey": {"WirelessMode": "9", "CountryRegion": "1", "CountryRegionABand": "7",
                     "Channel": "6", "TransmitSetting": 33554432}}
    ]},
    "adapter": {"device": "usb-wlan", "family": 8, "mac": "00-0E-2F-8A-41-C7",
      "driverVersion": "0x0501", "eepromVersion": {"major": 1, "minor": 2},
      "firmwareVersion": {"major": 0, "minor": 17}, "operatingMode": 0, "wirelessMode": 9,
      "countryRegion": {"band24": 1, "band5": 7, "fixed24": false, "fixed5": false},
      "linkState": 1, "antennas": [{"rssi": -48}, {"rssi": -53}],
      "htPhyMode": {"transmitMode": 2, "htMode": 0, "reserved6": 5, "mcs": 33, "bandwidth": 1,
                    "stbc": 1, "guardInterval": 1, "reserved11": 9},
      "txConfig": [0, 0, 0, 1, 1, 0, 0, 7],
      "eeprom": {"0x00": "0x3070", "0x36": "0x0000"},
      "macRegisters": {"0x1000": "0x30700200"}, "bbpRegisters": {"3": "0x08"}}
  })");
}

// Sets up process-wide state in its constructor and undoes the root and the clock in its
// destructor, so only one may live at a time. The scenario stays set afterwards, until the next
// machine replaces it.
class NetMachine {
 public:
  explicit NetMachine(nlohmann::json scenario = Scenario()) {
    std::string base = std::filesystem::temp_directory_path() / "skylet-net-XXXXXX";
    // mkdtemp writes the unique name over the X's in place, so it needs a writable buffer and not
    // a temporary or a literal.
    char* made = ::mkdtemp(base.data());
    root_ = made ? std::filesystem::path(made) : std::filesystem::path(base);
    sim::MachineRoot::set(root_);
    // With a virtual clock, time moves when a test calls advance(), so timed events and recorded
    // ticks are exact.
    sim::Clock::get().setVirtual();
    sim::Scenario::set(std::move(scenario));
    plat::InstallDeviceIo();
  }
  ~NetMachine() {
    sim::Clock::get().setReal();
    // The root is unset before its folder goes, so the simulation is not left pointing at a
    // deleted path.
    sim::MachineRoot::set({});
    std::error_code ec;
    // The overload with an error code reports failure without throwing; an exception leaving a
    // destructor would end the whole test run.
    std::filesystem::remove_all(root_, ec);
  }
  // A copy would share the folder, and whichever was destroyed first would delete it and reset the
  // clock under the other.
  NetMachine(const NetMachine&) = delete;
  NetMachine& operator=(const NetMachine&) = delete;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace testnet
