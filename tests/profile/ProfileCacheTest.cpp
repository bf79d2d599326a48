// The readers keep what they read of a file and read it again only when it changed; every
// read must still give what reading the file now would give, however the file was changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/profile/PrivateProfile.h"
#include "tests/files/TempMachineRoot.h"

namespace {

constexpr const char* kIni = "C:\\Data\\cached.ini";

struct ChangeCase {
  const char* name;
  const char* before;  // the file's text, nullptr: no file
  std::function<void(const std::filesystem::path&)> change;
  const char* expected;  // [Advance] OpenFile after the change
};

void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class ProfileCache : public ::testing::TestWithParam<ChangeCase> {
 protected:
  void SetUp() override { std::filesystem::create_directories(machine.driveC() / "Data"); }
  std::filesystem::path file() const { return machine.driveC() / "Data" / "cached.ini"; }
  std::string read() {
    char value[64] = {0};
    GetPrivateProfileStringA("Advance", "OpenFile", "none", value, sizeof value, kIni);
    return value;
  }
  TempMachineRoot machine;
};

TEST_P(ProfileCache, AReadAfterAChangeSeesTheFileAsItIsNow) {
  const ChangeCase& c = GetParam();
  if (c.before) Write(file(), c.before);
  read();
  read();  // a second read comes from what was kept, if anything is
  c.change(file());
  EXPECT_EQ(read(), c.expected);
  EXPECT_EQ(read(), c.expected);
}

const ChangeCase kChanges[] = {
    // Same size, same inode, written at once: only the content tells.
    {"RewrittenInPlaceSameSize", "[Advance]\r\nOpenFile=0\r\n",
     [](const std::filesystem::path& f) { Write(f, "[Advance]\r\nOpenFile=1\r\n"); }, "1"},
    {"ReplacedByRename", "[Advance]\r\nOpenFile=0\r\n",
     [](const std::filesystem::path& f) {
       Write(f.string() + ".new", "[Advance]\r\nOpenFile=renamed\r\n");
       std::filesystem::rename(f.string() + ".new", f);
     },
     "renamed"},
    {"Deleted", "[Advance]\r\nOpenFile=1\r\n", [](const std::filesystem::path& f) { std::filesystem::remove(f); },
     "none"},
    {"CreatedAfterMissing", nullptr,
     [](const std::filesystem::path& f) { Write(f, "[advance]\r\n openfile = late \r\n"); }, "late"},
    {"WrittenThroughTheApi", "[Advance]\r\nOpenFile=0\r\n",
     [](const std::filesystem::path&) { WritePrivateProfileStringA("Advance", "OpenFile", "api", kIni); }, "api"},
    {"KeyRemovedThroughTheApi", "[Advance]\r\nOpenFile=0\r\n",
     [](const std::filesystem::path&) { WritePrivateProfileStringA("Advance", "OpenFile", nullptr, kIni); },
     "none"},
};

INSTANTIATE_TEST_SUITE_P(Changes, ProfileCache, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// Numbered keys as the program lists its extra device ids: every one is found, in a file of
// thousands, and the first of a repeated key or section wins as in a plain read.
TEST(ProfileIndex, ManyNumberedKeysAndRepeatsReadAsAPlainReadWould) {
  TempMachineRoot machine;
  std::filesystem::create_directories(machine.driveC() / "Data");
  std::string text = "[Rt2870]\r\n";
  for (int n = 1; n <= 6000; ++n) text += "DeviceID_" + std::to_string(n) + "=USB\\VID_" + std::to_string(n) + "\r\n";
  text += "deviceid_7=repeat loses\r\n[rt2870]\r\nDeviceID_6001=in a repeated section\r\n";
  Write(machine.driveC() / "Data" / "cached.ini", text);
  char value[64];
  for (int n : {1, 7, 2999, 6000}) {
    const std::string key = "DeviceID_" + std::to_string(n);
    GetPrivateProfileStringA("RT2870", key.c_str(), "", value, sizeof value, kIni);
    EXPECT_EQ(std::string(value), "USB\\VID_" + std::to_string(n)) << key;
  }
  GetPrivateProfileStringA("Rt2870", "DeviceID_6001", "", value, sizeof value, kIni);
  EXPECT_EQ(std::string(value), "");
  EXPECT_EQ(GetPrivateProfileIntA(" Rt2870 ", " deviceid_12 ", -1, kIni), 0u);  // "USB\..." reads as 0
}

}  // namespace
