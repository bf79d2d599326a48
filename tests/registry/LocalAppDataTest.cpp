// The settings folder the program reads from HKEY_CURRENT_USER is a folder that exists on the
// machine's drive, so the profile files it writes there land.
#include <gtest/gtest.h>

#include <string>

#include "TempMachine.h"
#include "platform/files/Files.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/registry/Registry.h"

namespace {

TEST(LocalAppData, NamesTheUsersExistingFolderForEveryToken) {
  for (const char* token : {"administrator", "standard", "denyonly"}) {
    TempMachine m("carol", token);
    HKEY h = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Volatile Environment", 0, KEY_READ, &h),
              ERROR_SUCCESS)
        << token;
    char folder[128] = {};
    DWORD size = sizeof folder, type = 0;
    ASSERT_EQ(RegQueryValueExA(h, "LOCALAPPDATA", nullptr, &type, reinterpret_cast<BYTE*>(folder),
                               &size),
              ERROR_SUCCESS);
    RegCloseKey(h);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_STREQ(folder, "C:\\Users\\carol\\AppData\\Local");
    EXPECT_EQ(size, std::string(folder).size() + 1);
    EXPECT_EQ(GetFileAttributesA(folder), FILE_ATTRIBUTE_DIRECTORY) << token;
    std::string file = std::string(folder) + "\\settings_prof.ini";
    EXPECT_TRUE(WritePrivateProfileStringA("Home", "SSID", "6e6574", file.c_str())) << token;
  }
}

}  // namespace
