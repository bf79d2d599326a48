/*
 * These tests call the setup functions as a program looking for its adapter would. The class name
 * gives a GUID, the GUID gives a device set, and an index into the set gives an element whose
 * properties and driver key can be read. The devices come from the NetMachine scenario. Failures
 * are checked together with the last error, because callers tell "no more items", "buffer too
 * short" and "bad argument" apart only by it.
 */
#include "platform/setupapi/SetupApi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "platform/setupapi/GuidText.h"
#include "sim/devices/Devices.h"
#include "tests/devices/NetMachine.h"

namespace {

// Offers room for three GUIDs but expects one, so a count that merely echoes the array size would
// be noticed.
GUID NetClass() {
  GUID guids[3];
  DWORD required = 0;
  EXPECT_TRUE(SetupDiClassGuidsFromNameA("Net", guids, 3, &required));
  EXPECT_EQ(required, 1u);
  return guids[0];
}

// Reads one string property. A failure comes back as text such as "<error 13>", so a test can
// compare strings directly and a mismatch shows the error code; Names() also relies on that
// prefix.
std::string Text(HDEVINFO set, SP_DEVINFO_DATA& data, DWORD property) {
  char buffer[256];
  DWORD type = 0;
  if (!SetupDiGetDeviceRegistryPropertyA(set, &data, property, &type, reinterpret_cast<PBYTE>(buffer),
                                         sizeof buffer, nullptr)) {
    return "<error " + std::to_string(GetLastError()) + ">";
  }
  EXPECT_EQ(type, REG_SZ);
  return buffer;
}

// The friendly name, else the description: what a program shows for each device.
std::vector<std::string> Names(DWORD flags, const char* enumerator = nullptr) {
  GUID net = NetClass();
  HDEVINFO set = SetupDiGetClassDevsA(&net, enumerator, nullptr, flags);
  EXPECT_NE(set, INVALID_HANDLE_VALUE);
  std::vector<std::string> names;
  SP_DEVINFO_DATA data{sizeof(SP_DEVINFO_DATA)};
  // The index grows until the call fails, which is how the end of a set is found.
  for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &data); ++i) {
    std::string name = Text(set, data, SPDRP_FRIENDLYNAME);
    // rfind with position 0 matches only at the start of the string, so this asks whether Text()
    // failed.
    names.push_back(name.rfind("<error", 0) == 0 ? Text(set, data, SPDRP_DEVICEDESC) : name);
  }
  // The loop ends on any failure, so this confirms that it ended because the set ran out. It must
  // come before the set is destroyed, which may change the last error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
  SetupDiDestroyDeviceInfoList(set);
  return names;
}

class SetupApiTest : public ::testing::Test {
 protected:
  testnet::NetMachine machine;
};

TEST_F(SetupApiTest, NetClassComesFromTheRegistry) {
  GUID net = NetClass();
  EXPECT_EQ(plat::FormatGuid(net), "{4D36E972-E325-11CE-BFC1-08002BE10318}");
  DWORD required = 7;
  GUID one;
  // Class names match without regard to case.
  EXPECT_TRUE(SetupDiClassGuidsFromNameA("net", &one, 1, &required));
  EXPECT_EQ(one, net);
  // Asking with no buffer fails but still reports how many GUIDs there are, so a caller can size
  // its array.
  EXPECT_FALSE(SetupDiClassGuidsFromNameA("Net", nullptr, 0, &required));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(required, 1u);
  // An unknown class is a success with a count of zero, so callers must look at the count and not
  // just the result.
  EXPECT_TRUE(SetupDiClassGuidsFromNameA("NoSuchClass", &one, 1, &required));
  EXPECT_EQ(required, 0u);
}

TEST_F(SetupApiTest, PresentDevicesInTheirStableOrder) {
  // The first device has no friendly name in the scenario, so its description appears here.
  EXPECT_EQ(Names(DIGCF_PRESENT),
            (std::vector<std::string>{"Gigabit Ethernet Controller", "Velmora 802.11n USB Wireless LAN Card"}));
  // Installed but not plugged in: listed without DIGCF_PRESENT only.
  EXPECT_EQ(Names(0), (std::vector<std::string>{"Gigabit Ethernet Controller", "USB Ethernet",
                                                "Velmora 802.11n USB Wireless LAN Card"}));
  // The enumerator narrows the set to one bus: the Ethernet controller is on PCI, and the other
  // USB device is not plugged in.
  EXPECT_EQ(Names(DIGCF_PRESENT, "USB"), (std::vector<std::string>{"Velmora 802.11n USB Wireless LAN Card"}));
  EXPECT_EQ(Names(DIGCF_PRESENT), Names(DIGCF_PRESENT));
}

TEST_F(SetupApiTest, DevicePropertiesAsTheDeviceManagerHasThem) {
  GUID net = NetClass();
  HDEVINFO set = SetupDiGetClassDevsA(&net, nullptr, nullptr, DIGCF_PRESENT);
  // cbSize has to be filled in before the first call, which checks it.
  SP_DEVINFO_DATA lan{sizeof(SP_DEVINFO_DATA)}, wlan{sizeof(SP_DEVINFO_DATA)};
  ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 0, &lan));
  ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 1, &wlan));
  EXPECT_EQ(wlan.ClassGuid, net);

  EXPECT_EQ(Text(set, wlan, SPDRP_DEVICEDESC), "802.11n USB Wireless LAN Card");
  EXPECT_EQ(Text(set, wlan, SPDRP_MFG), "Velmora");
  EXPECT_EQ(Text(set, wlan, SPDRP_LOCATION_INFORMATION), "Port_#0004.Hub_#0004");
  // The driver value is the class GUID and the scenario's instance number as four digits: 7
  // becomes 0007.
  EXPECT_EQ(Text(set, wlan, SPDRP_DRIVER), "{4D36E972-E325-11CE-BFC1-08002BE10318}\\0007");
  EXPECT_EQ(Text(set, lan, SPDRP_DRIVER), "{4D36E972-E325-11CE-BFC1-08002BE10318}\\0000");

  // Most devices have no friendly name.
  BYTE buffer[256];
  DWORD type = 0, required = 0;
  EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyA(set, &lan, SPDRP_FRIENDLYNAME, &type, buffer,
                                                 sizeof buffer, &required));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));

  // Hardware ids: a multi-string, most specific first, closed by an empty string.
  std::memset(buffer, 0xCC, sizeof buffer);
  ASSERT_TRUE(SetupDiGetDeviceRegistryPropertyA(set, &wlan, SPDRP_HARDWAREID, &type, buffer,
                                                sizeof buffer, &required));
  EXPECT_EQ(type, REG_MULTI_SZ);
  // The literal ends with a written null and the compiler's own, giving the last id's terminator
  // and the empty string that closes the list. Sizes: 30 + 1, 21 + 1 and 1 make 54 bytes.
  const char kIds[] = "USB\\VID_2F5A&PID_6B01&REV_0101\0USB\\VID_2F5A&PID_6B01\0";
  // The length is passed explicitly, since building from the pointer alone would stop at the first
  // null.
  const std::string expected(kIds, sizeof kIds);
  ASSERT_EQ(required, expected.size());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), required), expected);
  // The byte after the reported size still has its fill value, so nothing was written past it.
  EXPECT_EQ(buffer[required], 0xCC);
  SetupDiDestroyDeviceInfoList(set);
}

TEST_F(SetupApiTest, ShortBufferGetsTheRequiredSizeAndIsLeftAlone) {
  GUID net = NetClass();
  HDEVINFO set = SetupDiGetClassDevsA(&net, nullptr, nullptr, DIGCF_PRESENT);
  SP_DEVINFO_DATA wlan{sizeof(SP_DEVINFO_DATA)};
  ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 1, &wlan));
  const std::string name = "Velmora 802.11n USB Wireless LAN Card";
  // The name has 37 characters and needs 38 bytes with its null. The sizes tried are none, one
  // byte, and 37, where only the null does not fit.
  for (DWORD size : {0u, 1u, static_cast<DWORD>(name.size())}) {
    SCOPED_TRACE(size);
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    DWORD required = 0;
    // For size 0 the buffer is null too, the usual way of asking for the size.
    EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyA(set, &wlan, SPDRP_FRIENDLYNAME, nullptr,
                                                   size ? reinterpret_cast<PBYTE>(buffer) : nullptr,
                                                   size, &required));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(required, name.size() + 1);
    // A buffer that is too short gets no partial text.
    EXPECT_EQ(buffer[0], 'x');
  }
  SetupDiDestroyDeviceInfoList(set);
}

TEST_F(SetupApiTest, BadArgumentsFailAsThePlatformDoes) {
  GUID net = NetClass();
  EXPECT_EQ(SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_PRESENT), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  HDEVINFO set = SetupDiGetClassDevsA(&net, nullptr, nullptr, DIGCF_PRESENT);
  // One byte less than the real size, to show that cbSize must match.
  SP_DEVINFO_DATA data{sizeof(SP_DEVINFO_DATA) - 1};
  EXPECT_FALSE(SetupDiEnumDeviceInfo(set, 0, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_USER_BUFFER));

  data.cbSize = sizeof(SP_DEVINFO_DATA);
  ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 0, &data));
  // A copy with a changed Reserved field no longer names an element of the set. The null buffer
  // below would otherwise mean "buffer too short", so the error shows that the element is checked
  // first.
  SP_DEVINFO_DATA forged = data;
  forged.Reserved = 99;
  EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyA(set, &forged, SPDRP_DEVICEDESC, nullptr, nullptr, 0, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
  // After the set is destroyed its handle is refused, both for listing and for a second destroy.
  EXPECT_FALSE(SetupDiEnumDeviceInfo(set, 0, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(SetupDiDestroyDeviceInfoList(set));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  // Another class: an empty list, not an error.
  GUID other = *plat::ParseGuid("{4D36E96B-E325-11CE-BFC1-08002BE10318}");
  // A valid set that ends at index 0, so a caller's normal loop simply runs zero times.
  HDEVINFO none = SetupDiGetClassDevsA(&other, nullptr, nullptr, DIGCF_PRESENT);
  ASSERT_NE(none, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(SetupDiEnumDeviceInfo(none, 0, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
  SetupDiDestroyDeviceInfoList(none);
}

TEST_F(SetupApiTest, DriverKeyOpensThroughTheDevice) {
  GUID net = NetClass();
  HDEVINFO set = SetupDiGetClassDevsA(&net, nullptr, nullptr, DIGCF_PRESENT);
  SP_DEVINFO_DATA wlan{sizeof(SP_DEVINFO_DATA)};
  ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 1, &wlan));
  HKEY key = SetupDiOpenDevRegKey(set, &wlan, DICS_FLAG_GLOBAL, 0, DIREG_DRV, KEY_READ);
  // Failure is INVALID_HANDLE_VALUE and not null, so a null check would miss it.
  ASSERT_NE(key, reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE));
  char id[128];
  // On input the size is the room in the buffer; the call replaces it with the length of the data.
  DWORD size = sizeof id, type = 0;
  ASSERT_EQ(RegQueryValueExA(key, "NetCfgInstanceId", nullptr, &type, reinterpret_cast<LPBYTE>(id), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_STREQ(id, testnet::kAdapterGuid);
  RegCloseKey(key);
  // Only the driver key can be opened this way; asking for the device's own key fails for this
  // device.
  EXPECT_EQ(SetupDiOpenDevRegKey(set, &wlan, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ),
            reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE));
  SetupDiDestroyDeviceInfoList(set);
}

}  // namespace
