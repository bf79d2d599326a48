/*
 * These tests drive the simulated network devices from scenario JSON through sim::Devices to what
 * a program sees: the driver key in the registry, device handles and setup lists. Each test builds
 * a testnet::NetMachine first, because Devices, the clock and the registry are process-wide
 * singletons that read the machine it sets up. A test that needs other devices replaces the
 * scenario and then asks Devices again. Removal and return are checked both by direct calls and by
 * timed events, which fire only as the test advances the virtual clock.
 */
#include "sim/devices/Devices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/deviceio/DeviceIo.h"
#include "platform/files/Files.h"
#include "platform/setupapi/SetupApi.h"
#include "sim/devices/DriverKey.h"
#include "sim/registry/RegistryStore.h"
#include "tests/devices/NetMachine.h"

namespace {

using testnet::kAdapterPath;

// Keeps the order in which present() returns the devices, so comparing whole vectors checks the
// order as well as which devices are there.
std::vector<std::string> PresentIds() {
  std::vector<std::string> ids;
  for (const sim::NetDevice& d : sim::Devices::get().present()) ids.push_back(d.id);
  return ids;
}

// A 4-byte query of the adapter's driver version through a handle.
DWORD QueryVersion(HANDLE h) {
  ULONG oid = 0x00010110;
  BYTE out[4] = {};
  // Neither 0 nor 4, so the check below can tell a count left untouched from one set to zero.
  DWORD returned = 99;
  if (DeviceIoControl(h, IOCTL_NDIS_QUERY_GLOBAL_STATS, &oid, sizeof oid, out, sizeof out, &returned, nullptr)) {
    return ERROR_SUCCESS;
  }
  // Read straight after the failed call, before the assertion below runs code that could replace
  // the thread's last error.
  DWORD error = GetLastError();
  // A handle that is no handle at all is refused before anything is written.
  EXPECT_EQ(returned, error == ERROR_INVALID_HANDLE ? 99u : 0u);
  return error;
}

// Members are built in declaration order, so the machine's scenario is in place before a test
// touches devices. The reference is to the singleton, which outlives each test.
class DevicesTest : public ::testing::Test {
 protected:
  testnet::NetMachine machine;
  sim::Devices& devices = sim::Devices::get();
};

TEST_F(DevicesTest, DriverKeyHoldsTheInstallersValuesAndTheParameters) {
  // Called for its effect, with the result dropped: listing the devices is what puts their values
  // in the registry, so it has to come before the key is read.
  devices.present();
  sim::DriverKey key(testnet::kAdapterKey);
  EXPECT_EQ(key.text("NetCfgInstanceId"), testnet::kAdapterGuid);
  EXPECT_EQ(key.text("DriverDesc"), "802.11n USB Wireless LAN Card");
  EXPECT_EQ(key.number("WirelessMode"), 9);
  EXPECT_EQ(key.number("TransmitSetting"), 33554432);
  // The scenario gives WirelessMode as the text "9" but TransmitSetting as a bare JSON number.
  // number() reads both, so the stored type is checked in the registry itself: a JSON number must
  // become a DWORD.
  auto dword = sim::RegistryStore::get().getValue("HKLM", testnet::kAdapterKey, "TransmitSetting");
  ASSERT_TRUE(dword);
  EXPECT_EQ(dword->type, sim::kRegDwordType);
  // The device not plugged in keeps its key too.
  sim::DriverKey spare("SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\0003");
  EXPECT_EQ(spare.text("DriverDesc"), "USB Ethernet");
}

// Seeding fills in only what is missing. WirelessMode was changed from 9 to 5 and must stay 5,
// while the deleted Channel must come back with the scenario's 6.
TEST_F(DevicesTest, ValuesWrittenLaterSurviveARebuiltMachine) {
  devices.present();
  sim::DriverKey key(testnet::kAdapterKey);
  ASSERT_TRUE(key.setText("WirelessMode", "5"));
  ASSERT_TRUE(sim::RegistryStore::get().deleteValue("HKLM", testnet::kAdapterKey, "Channel"));
  // The same scenario set again stands for a restart; the next present() call seeds the key a
  // second time.
  sim::Scenario::set(testnet::Scenario());
  devices.present();
  EXPECT_EQ(key.number("WirelessMode"), 5);
  EXPECT_EQ(key.number("Channel"), 6);  // missing again, so seeded again
}

TEST_F(DevicesTest, UnplugTakesTheDeviceAwayAndReplugBringsItBack) {
  EXPECT_EQ(PresentIds(), (std::vector<std::string>{"lan", "usb-wlan"}));
  // Opened before the removal and kept until the end, to show that a handle is tied to one
  // plugging-in of the device and not to its path.
  HANDLE before = plat::OpenDevice(kAdapterPath, 0);
  ASSERT_NE(before, INVALID_HANDLE_VALUE);
  EXPECT_EQ(QueryVersion(before), static_cast<DWORD>(ERROR_SUCCESS));

  GUID net;
  DWORD n = 0;
  ASSERT_TRUE(SetupDiClassGuidsFromNameA("Net", &net, 1, &n));
  // Taken while the adapter is still plugged in; it is read again after the removal.
  HDEVINFO snapshot = SetupDiGetClassDevsA(&net, nullptr, nullptr, DIGCF_PRESENT);

  EXPECT_TRUE(devices.unplug("usb-wlan"));
  // Already away, so a second removal changes nothing and reports false.
  EXPECT_FALSE(devices.unplug("usb-wlan"));
  EXPECT_EQ(PresentIds(), (std::vector<std::string>{"lan"}));
  EXPECT_EQ(plat::OpenDevice(kAdapterPath, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // The handle is still open, so the error differs from the one for a closed handle, and
  // QueryVersion then expects the returned count to be 0 and not the untouched 99.
  EXPECT_EQ(QueryVersion(before), static_cast<DWORD>(ERROR_DEV_NOT_EXIST));

  // A list taken before the removal still holds it, with its properties.
  SP_DEVINFO_DATA data{sizeof(SP_DEVINFO_DATA)};
  // Index 1 is the adapter: the snapshot holds only devices that were present, so "lan" is 0 and
  // the absent "spare" takes no place.
  ASSERT_TRUE(SetupDiEnumDeviceInfo(snapshot, 1, &data));
  char desc[64];
  EXPECT_TRUE(SetupDiGetDeviceRegistryPropertyA(snapshot, &data, SPDRP_DEVICEDESC, nullptr,
                                                reinterpret_cast<PBYTE>(desc), sizeof desc, nullptr));
  SetupDiDestroyDeviceInfoList(snapshot);

  EXPECT_TRUE(devices.replug("usb-wlan"));
  EXPECT_EQ(PresentIds(), (std::vector<std::string>{"lan", "usb-wlan"}));
  // The old handle belongs to the device that went away.
  EXPECT_EQ(QueryVersion(before), static_cast<DWORD>(ERROR_DEV_NOT_EXIST));
  // Only a handle opened after the return reaches the device again.
  HANDLE after = plat::OpenDevice(kAdapterPath, 0);
  ASSERT_NE(after, INVALID_HANDLE_VALUE);
  EXPECT_EQ(QueryVersion(after), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(before);
  CloseHandle(after);
  EXPECT_FALSE(devices.replug("no-such-device"));
}

TEST_F(DevicesTest, DevicePathsOpenThroughCreateFile) {
  // The scenario writes this GUID in capitals; the small letters here show that device names match
  // without regard to case.
  HANDLE h = CreateFileA("\\\\.\\{6f3a9c12-4b7e-4d21-9a35-2c8e1f0b7d64}", 0, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(QueryVersion(h), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(CloseHandle(h));
  // Once closed, the value is no handle at all, which is the case where QueryVersion expects the
  // count to stay 99.
  EXPECT_EQ(QueryVersion(h), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // Three names that must fail alike: the GUID of the installed but absent "spare", a name no
  // device has, and the bare prefix with nothing after it.
  for (const char* name : {"\\\\.\\{E2A46C18-3D5B-4F07-8B9E-14C6D0A7F3E9}", "\\\\.\\KEVA6", "\\\\.\\"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(CreateFileA(name, 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  }
}

TEST_F(DevicesTest, TimelineUnplugsAndReplugsOnTheVirtualClock) {
  nlohmann::json scenario = testnet::Scenario();
  // The entries are not in time order, and the last one names a device that does not exist. Both
  // must be accepted.
  scenario["timeline"] = nlohmann::json::parse(R"([
    {"at": 5000, "event": "unplug", "device": "usb-wlan"},
    {"at": 8000, "event": "replug", "device": "usb-wlan"},
    {"at": 100, "event": "unplug", "device": "no-such-device"}
  ])");
  sim::Scenario::set(scenario);
  sim::Clock& clock = sim::Clock::get();
  clock.advance(1000);  // the machine starts a little after boot
  // All three entries count, even the one for the unknown device. Event times run from this call
  // and not from the clock's zero: with the clock already moved by 1000, the unplug at 5000 is due
  // after a further 5000.
  EXPECT_EQ(devices.scheduleTimeline(), 3);
  // One tick short of the unplug. The event for the unknown device, due at 100, has passed by now
  // without any effect on the list.
  clock.advance(4999);
  EXPECT_EQ(PresentIds(), (std::vector<std::string>{"lan", "usb-wlan"}));
  clock.advance(1);
  EXPECT_EQ(PresentIds(), (std::vector<std::string>{"lan"}));
  // 4999 + 1 + 3000 = 8000 since scheduling, exactly when the replug is due.
  clock.advance(3000);
  EXPECT_EQ(PresentIds(), (std::vector<std::string>{"lan", "usb-wlan"}));
}

TEST_F(DevicesTest, OddScenarioEntriesDoNotBreakTheList) {
  nlohmann::json scenario = testnet::Scenario();
  // One entry that is no object, one with a bare string for its ids and no usable instance, and
  // one whose fields have mixed or wrong types.
  scenario["devices"]["net"] = nlohmann::json::parse(R"([
    5,
    {"hardwareIds": "PCI\\VEN_1111&DEV_2222", "instance": "junk"},
    {"id": "odd", "hardwareIds": [1, "", "ROOT\\X"], "friendlyName": 3, "present": "0"}
  ])");
  sim::Scenario::set(scenario);
  std::vector<sim::NetDevice> all = devices.all();
  // Only the bare 5 is dropped; the other two are kept with whatever fields can be read.
  ASSERT_EQ(all.size(), 2u);
  // An entry without an id is given one. It ends in 0 although the entry stands second in the
  // array, after the dropped 5.
  EXPECT_EQ(all[0].id, "net0");
  EXPECT_EQ(all[0].hardwareIds, (std::vector<std::string>{"PCI\\VEN_1111&DEV_2222"}));
  EXPECT_EQ(all[0].driverValue(), "{4D36E972-E325-11CE-BFC1-08002BE10318}\\0000");
  // The number and the empty string are left out of the list, and the one usable id remains.
  EXPECT_EQ(all[1].hardwareIds, (std::vector<std::string>{"ROOT\\X"}));
  EXPECT_FALSE(all[1].friendlyName);
  // The text "0" counts as false here, so flags may be written as strings.
  EXPECT_FALSE(all[1].present);
}

// The default machine, as shipped: the adapter the program looks for, and a device to skip.
TEST(DefaultMachineTest, HasTheAdapterAndAnotherNetworkDevice) {
  // Reads one part of the default scenario, trying the plain name before the ".pending" one. If
  // neither opens, the result is a null value, which the is_object() assertions below turn into a
  // clear failure.
  auto load = [](const std::string& part) {
    for (std::string suffix : {".json", ".json.pending"}) {
      std::ifstream in(std::string(SKYLET_SOURCE_DIR) + "/sim/scenarios/default/" + part + suffix);
      if (in) return nlohmann::json::parse(in);
    }
    return nlohmann::json();
  };
  nlohmann::json devicesPart = load("devices");
  nlohmann::json adapterPart = load("adapter");
  ASSERT_TRUE(devicesPart.is_object());
  ASSERT_TRUE(adapterPart.is_object());
  // Only the two shipped parts are swapped in; the "os" part still comes from the test scenario.
  nlohmann::json scenario = testnet::Scenario();
  scenario["devices"] = devicesPart;
  scenario["adapter"] = adapterPart;
  testnet::NetMachine machine(scenario);

  std::vector<sim::NetDevice> present = sim::Devices::get().present();
  // Guards the back() call below and also makes sure there is a device besides the adapter.
  ASSERT_GE(present.size(), 2u);
  // The adapter must be the last present device; the loop below relies on this when it stops one
  // short of the end.
  const sim::NetDevice& adapter = present.back();
  EXPECT_EQ(adapter.id, adapterPart["device"]);
  EXPECT_EQ(adapterPart["family"], 8);
  // 21 characters cover the bus, vendor and product parts, so a revision suffix after them does
  // not matter.
  EXPECT_EQ(adapter.hardwareIds.front().substr(0, 21), "USB\\VID_2F5A&PID_6B01");
  EXPECT_EQ(adapter.friendlyName, "Velmora 802.11n USB Wireless LAN Card");
  EXPECT_EQ(adapter.deviceDescription, "802.11n USB Wireless LAN Card");
  EXPECT_EQ(sim::DriverKey(adapter).text("DriverDesc"), "802.11n USB Wireless LAN Card");
  for (std::size_t i = 0; i + 1 < present.size(); ++i) {
    EXPECT_NE(present[i].hardwareIds.front().substr(0, 21), "USB\\VID_2F5A&PID_6B01");
  }
  HANDLE h = plat::OpenDevice(("\\\\.\\" + adapter.netCfgInstanceId).c_str(), 0);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(QueryVersion(h), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(h);
}

}  // namespace
