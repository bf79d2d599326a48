/*
 * Checks the version-info calls against a simulated machine whose file versions are given as data.
 * The fixture registers one driver in System32 and another in SysWOW64; tests read a block in two
 * steps, size first and then content, and query values in it by sub-block path. The cases go on to
 * files without a version, a cut buffer, WOW64 redirection and the running program's own record.
 * The last test needs no fixture and checks only the parser of version text.
 */
#include <cstring>
#include <fstream>
#include <vector>

#include "KernelFixture.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "sim/os/OsFacts.h"

namespace {

const char* kDriver = "C:\\Windows\\System32\\drivers\\x.sys";

class VersionInfo : public KernelFixture {
 protected:
  void SetUp() override {
    KernelFixture::SetUp();
    setOs({{"fileVersions",
            {{kDriver,
              {{"version", "1.2.3.4"},
               {"date", "2008-01-15"},
               {"strings", {{"LegalCopyright", "(c) the maker"}}}}},
             {"C:\\Windows\\SysWOW64\\drivers\\x.sys", {{"version", "9.8.7.6"}}}}}});
  }
  // The whole block of a file, as the program reads it.
  std::vector<BYTE> block(const char* path) {
    // Starts at a value other than zero, so the check below proves that the call itself wrote the
    // zero.
    DWORD handle = 99;
    DWORD size = GetFileVersionInfoSizeA(path, &handle);
    EXPECT_EQ(handle, 0u);
    std::vector<BYTE> data(size);
    // A file without version info has size 0, and the caller then gets an empty vector.
    if (size) {
      EXPECT_TRUE(GetFileVersionInfoA(path, 0, size, data.data()));
    }
    return data;
  }
  std::string text(const std::vector<BYTE>& data, const char* sub, UINT* lengthOut = nullptr) {
    LPVOID p = nullptr;
    UINT len = 0;
    if (!VerQueryValueA(data.data(), sub, &p, &len)) return "<none>";
    if (lengthOut) *lengthOut = len;
    return static_cast<const char*>(p);
  }
};

TEST_F(VersionInfo, FixedInfoStringsAndTranslation) {
  // Any spelling of the path names the same file.
  for (const char* path : {kDriver, "c:/windows/system32/DRIVERS/X.SYS"}) {
    std::vector<BYTE> data = block(path);
    ASSERT_FALSE(data.empty()) << path;
    LPVOID p = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\", &p, &len));
    ASSERT_EQ(len, sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, p, sizeof fixed);
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    // Each DWORD packs two of the four numbers, the earlier one in the high half: 1.2 gives
    // 0x00010002 and 3.4 gives 0x00030004.
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(fixed.dwFileVersionLS, 0x00030004u);
    EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_DRV));
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", &p, &len));
    ASSERT_EQ(len, 4u);
    WORD pair[2];
    std::memcpy(pair, p, sizeof pair);
    // Written as hex digits, these two words form the string table's key in the queries below:
    // 0409 and 04B0 give 040904B0.
    EXPECT_EQ(pair[0], 0x0409);
    EXPECT_EQ(pair[1], 0x04B0);
    UINT strLen = 0;
    EXPECT_EQ(text(data, "\\StringFileInfo\\040904B0\\FileVersion", &strLen), "1.2.3.4");
    // Seven characters and the terminating zero.
    EXPECT_EQ(strLen, 8u);
    EXPECT_EQ(text(data, "\\StringFileInfo\\040904b0\\LegalCopyright"), "(c) the maker");
    EXPECT_EQ(text(data, "\\StringFileInfo\\040904B0\\CompanyName"), "<none>");
    EXPECT_EQ(text(data, "\\StringFileInfo\\04070000\\FileVersion"), "<none>");
  }
}

TEST_F(VersionInfo, FilesWithoutAnEntryHaveNoVersion) {
  DWORD handle = 0;
  EXPECT_EQ(GetFileVersionInfoSizeA("C:\\Windows\\System32\\missing.dll", &handle), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  auto host = plat::HostPath("C:\\Windows\\plain.dll");
  ASSERT_TRUE(host);
  std::filesystem::create_directories(host->parent_path());
  // The temporary stream closes at the end of the statement, so the file is written before it is
  // queried. It exists but has no version entry, hence a different error from the missing file's.
  std::ofstream(*host) << "MZ";
  EXPECT_EQ(GetFileVersionInfoSizeA("C:\\Windows\\plain.dll", &handle), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
}

// A buffer shorter than the block gets its start; queries never read past it.
TEST_F(VersionInfo, ShortBufferCutsTheBlockSafely) {
  DWORD size = GetFileVersionInfoSizeA(kDriver, nullptr);
  ASSERT_GT(size, 80u);
  std::vector<BYTE> data(72);  // header and fixed info only
  ASSERT_TRUE(GetFileVersionInfoA(kDriver, 0, static_cast<DWORD>(data.size()), data.data()));
  LPVOID p = nullptr;
  UINT len = 0;
  EXPECT_TRUE(VerQueryValueA(data.data(), "\\", &p, &len));
  EXPECT_EQ(text(data, "\\StringFileInfo\\040904B0\\FileVersion"), "<none>");
  std::vector<BYTE> tiny(4);
  // Four bytes cannot hold even the header, so the call fails instead of handing over a useless
  // start.
  EXPECT_FALSE(GetFileVersionInfoA(kDriver, 0, 4, tiny.data()));
  BYTE junk[16] = {1, 2, 3};
  EXPECT_FALSE(VerQueryValueA(junk, "\\", &p, &len));
}

TEST_F(VersionInfo, Wow64RedirectionDecidesWhichSystemFolderIsRead) {
  setOs({{"wow64", true},
         {"fileVersions",
          {{kDriver, {{"version", "1.2.3.4"}}},
           {"C:\\Windows\\SysWOW64\\drivers\\x.sys", {{"version", "9.8.7.6"}}}}}});
  EXPECT_EQ(text(block(kDriver), "\\StringFileInfo\\040904B0\\FileVersion"), "9.8.7.6");
  // Receives the state from before the disable call; the revert call needs it to turn redirection
  // back on.
  PVOID old = nullptr;
  ASSERT_TRUE(Wow64DisableWow64FsRedirection(&old));
  EXPECT_EQ(text(block(kDriver), "\\StringFileInfo\\040904B0\\FileVersion"), "1.2.3.4");
  ASSERT_TRUE(Wow64RevertWow64FsRedirection(old));
  EXPECT_EQ(text(block(kDriver), "\\StringFileInfo\\040904B0\\FileVersion"), "9.8.7.6");
  EXPECT_TRUE(Wow64EnableWow64FsRedirection(FALSE));
  EXPECT_EQ(text(block(kDriver), "\\StringFileInfo\\040904B0\\FileVersion"), "1.2.3.4");
  EXPECT_TRUE(Wow64EnableWow64FsRedirection(TRUE));
}

TEST_F(VersionInfo, ExecutableVersionComesFromItsResources) {
  plat::FileVersionRecord record;
  record.version[0] = 2;
  record.version[1] = 0;
  record.version[2] = 7;
  record.version[3] = 1;
  record.strings["LegalCopyright"] = "Copyright (C) 2008";
  plat::SetExecutableVersion(record);
  char exe[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(nullptr, exe, MAX_PATH), 0u);
  std::vector<BYTE> data = block(exe);
  LPVOID p = nullptr;
  UINT len = 0;
  ASSERT_TRUE(VerQueryValueA(data.data(), "\\", &p, &len));
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, p, sizeof fixed);
  EXPECT_EQ(HIWORD(fixed.dwFileVersionMS), 2);
  EXPECT_EQ(LOWORD(fixed.dwFileVersionLS), 1);
  EXPECT_EQ(text(data, "\\StringFileInfo\\040904B0\\LegalCopyright"), "Copyright (C) 2008");
}

TEST(VersionText, ParsesTwoToFourNumbers) {
  struct Case {
    const char* text;
    bool ok;
    std::uint16_t v[4];
  };
  const Case cases[] = {{"1.2.3.4", true, {1, 2, 3, 4}}, {"6.0", true, {6, 0, 0, 0}},
                        {"65535.1.2.3", true, {65535, 1, 2, 3}}, {"65536.1", false, {}},
                        {"1", false, {}}, {"1..2", false, {}}, {"1.2.3.4.5", false, {}},
                        {"1.2a", false, {}}, {"", false, {}}};
  for (const Case& c : cases) {
    // Filled with nines so that "6.0" giving 6, 0, 0, 0 proves the parser writes the missing parts
    // as zeros. After a refused text the array is not looked at.
    std::uint16_t out[4] = {9, 9, 9, 9};
    EXPECT_EQ(sim::OsFacts::parseVersion(c.text, out), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(std::vector<std::uint16_t>(out, out + 4), std::vector<std::uint16_t>(c.v, c.v + 4))
          << c.text;
    }
  }
}

}  // namespace
