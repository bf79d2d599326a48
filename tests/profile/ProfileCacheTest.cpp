// The readers keep what they read of a file and read it again only when it changed; every
// read must still give what reading the file now would give, however the file was changed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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
  virtual bool Settled() const { return false; }
  void ExpectChangeSeen();
  std::string read() {
    char value[64] = {0};
    GetPrivateProfileStringA("Advance", "OpenFile", "none", value, sizeof value, kIni);
    return value;
  }
  TempMachineRoot machine;
};

// Everything on the way to the file as if left alone for an hour: lookups that are kept only
// for folders nobody is changing at the moment are kept for these.
void AgeTree(const std::filesystem::path& from, const std::filesystem::path& to) {
  const auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (std::filesystem::path p = to;; p = p.parent_path()) {
    std::error_code ec;
    if (std::filesystem::exists(p, ec)) std::filesystem::last_write_time(p, hourAgo, ec);
    if (p == from || !p.has_relative_path()) break;
  }
}

class ProfileCacheSettled : public ProfileCache {
 protected:
  bool Settled() const override { return true; }
};

void ProfileCache::ExpectChangeSeen() {
  const ChangeCase& c = GetParam();
  if (c.before) Write(file(), c.before);
  if (Settled()) AgeTree(machine.driveC(), c.before ? file() : file().parent_path());
  read();
  read();  // a second read comes from what was kept, if anything is
  c.change(file());
  EXPECT_EQ(read(), c.expected);
  EXPECT_EQ(read(), c.expected);
}

TEST_P(ProfileCache, AReadAfterAChangeSeesTheFileAsItIsNow) { ExpectChangeSeen(); }
TEST_P(ProfileCacheSettled, AReadAfterAChangeSeesTheFileAsItIsNow) { ExpectChangeSeen(); }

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
    // Names are matched without regard to case, as on the platform's file system.
    {"CreatedInOtherCaseAfterMissing", nullptr,
     [](const std::filesystem::path& f) { Write(f.parent_path() / "CACHED.INI", "[Advance]\r\nOpenFile=upper\r\n"); },
     "upper"},
    {"FolderRenamedInOtherCase", "[Advance]\r\nOpenFile=moved\r\n",
     [](const std::filesystem::path& f) {
       std::filesystem::rename(f.parent_path(), f.parent_path().parent_path() / "DATA");
     },
     "moved"},
};

INSTANTIATE_TEST_SUITE_P(Changes, ProfileCache, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });
// The same changes to files and folders that had been left alone before the first read.
INSTANTIATE_TEST_SUITE_P(Settled, ProfileCacheSettled, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// A child process reads the same files through what it inherited from its parent: what the
// child learns of a change must not be lost to the parent, which reads the change too.
TEST(ProfileCacheAcrossFork, AChangeReadFirstByAChildIsStillSeenByTheParent) {
  TempMachineRoot machine;
  std::filesystem::create_directories(machine.driveC() / "Data");
  const std::filesystem::path file = machine.driveC() / "Data" / "cached.ini";
  Write(file, "[Advance]\r\nOpenFile=0\r\n");
  AgeTree(machine.driveC(), file);
  auto read = [] {
    char value[64] = {0};
    GetPrivateProfileStringA("Advance", "OpenFile", "none", value, sizeof value, kIni);
    return std::string(value);
  };
  ASSERT_EQ(read(), "0");
  ASSERT_EQ(read(), "0");
  Write(file, "[Advance]\r\nOpenFile=1\r\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(read() == "1" ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(read(), "1");
}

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
