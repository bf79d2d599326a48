/*
 * Checks the Win32 calls that work on folders and whole files: searching, attributes, creating and
 * removing directories, deleting, copying and moving. The fixture lays out a small folder on a
 * temporary machine root, and the tests then use Windows paths for the calls and `dir` for looking
 * at the host side. The failures matter as much as the successes, so nearly every refused call is
 * followed by a check of its last error. Within a test the steps build on each other, and their
 * order must be kept.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "tests/files/TempMachineRoot.h"

namespace {

std::string hostText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Folders : public ::testing::Test {
 protected:
  // Each file holds its own name as contents. That lets a later check tell which file a copy or
  // move came from, and it fixes the sizes: c.txt has 5 bytes.
  void SetUp() override {
    dir = machine.driveC() / "Prof";
    std::filesystem::create_directories(dir / "Sub");
    for (const char* name : {"b.INI", "a.ini", "c.txt", "noext", "d.ini.bak"}) {
      std::ofstream(dir / name) << name;
    }
  }
  // Runs a whole search and returns the names in the order they were delivered. A search that
  // cannot start gives a single entry such as "error 2", so callers compare failures in the same
  // way as results.
  std::vector<std::string> find(const char* pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(pattern, &data);
    if (h == INVALID_HANDLE_VALUE) {
      names.push_back("error " + std::to_string(GetLastError()));
      return names;
    }
    // FindFirstFileA has already filled in the first entry, so it is stored before the next one is
    // asked for.
    do {
      names.push_back(data.cFileName);
    } while (FindNextFileA(h, &data));
    // Has to come straight after the loop, while the last error is still that of the final
    // FindNextFileA. It shows that the search ended because nothing was left.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    return names;
  }
  TempMachineRoot machine;
  std::filesystem::path dir;
};

using Names = std::vector<std::string>;

// The expected order ignores case, which puts noext before Sub. `*.ini` does not match d.ini.bak,
// `*.*` also matches names without a dot (2 dot entries + 5 files + 1 folder = 8), and `*.`
// matches only names without an extension. A folder with no match gives error 2, an unreachable
// folder error 3.
TEST_F(Folders, FindMatchesWildcardsWithoutRegardToCaseInTheFileSystemsOrder) {
  EXPECT_EQ(find("C:\\prof\\*.ini"), (Names{"a.ini", "b.INI"}));
  EXPECT_EQ(find("C:\\PROF\\*.INI"), (Names{"a.ini", "b.INI"}));
  EXPECT_EQ(find("C:\\Prof\\?.txt"), (Names{"c.txt"}));
  EXPECT_EQ(find("C:\\Prof\\*"),
            (Names{".", "..", "a.ini", "b.INI", "c.txt", "d.ini.bak", "noext", "Sub"}));
  EXPECT_EQ(find("C:\\Prof\\*.*").size(), 8u);
  EXPECT_EQ(find("C:\\Prof\\*."), (Names{".", "..", "noext", "Sub"}));
  EXPECT_EQ(find("C:\\Prof\\A.INI"), (Names{"a.ini"}));
  EXPECT_EQ(find("C:\\Prof\\zz*"), (Names{"error 2"}));
  EXPECT_EQ(find("C:\\Nowhere\\*"), (Names{"error 3"}));
  EXPECT_EQ(find("C:\\..\\*"), (Names{"error 3"}));
}

TEST_F(Folders, FindReportsKindAndSize) {
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA("C:\\Prof\\c.txt", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
  FindClose(h);
  // Without a wildcard the search still works as a lookup: asked for "sub", it reports the stored
  // spelling "Sub".
  h = FindFirstFileA("C:\\Prof\\sub", &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_STREQ(data.cFileName, "Sub");
  FindClose(h);
  EXPECT_FALSE(FindClose(h));
}

// Both failures return INVALID_FILE_ATTRIBUTES, and only the last error separates a missing file
// in an existing folder from a missing folder.
TEST_F(Folders, AttributesTellFilesFromFoldersAndMissingFromUnreachable) {
  EXPECT_EQ(GetFileAttributesA("C:\\Prof"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA("c:\\prof\\A.INI") & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(GetFileAttributesA("C:\\Prof\\none.ini"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesA("C:\\None\\none.ini"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(Folders, CreateAndRemoveDirectories) {
  EXPECT_TRUE(CreateDirectoryA("C:\\Prof\\New", nullptr));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "New"));
  // Differs only in case from the folder just made, so it counts as the same one. The drive's
  // root, tried further down, likewise already exists.
  EXPECT_FALSE(CreateDirectoryA("C:\\prof\\NEW", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectoryA("C:\\Missing\\New", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(CreateDirectoryA("C:\\", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // Refused because the folder still holds the fixture's files. The new folder removed below is
  // empty and may be named in any case.
  EXPECT_FALSE(RemoveDirectoryA("C:\\Prof"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_TRUE(RemoveDirectoryA("C:\\Prof\\new"));
}

TEST_F(Folders, DeleteCopyAndMove) {
  EXPECT_FALSE(DeleteFileA("C:\\Prof\\none"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(DeleteFileA("C:\\Prof\\Sub"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  // TRUE means fail if the target exists. There is none yet, so this copy succeeds, while the next
  // one finds the file under another case and is refused.
  EXPECT_TRUE(CopyFileA("C:\\Prof\\A.ini", "C:\\Prof\\copy.ini", TRUE));
  EXPECT_EQ(hostText(dir / "copy.ini"), "a.ini");
  EXPECT_FALSE(CopyFileA("C:\\Prof\\c.txt", "C:\\Prof\\COPY.INI", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_TRUE(CopyFileA("C:\\Prof\\c.txt", "C:\\Prof\\COPY.INI", FALSE));
  EXPECT_EQ(hostText(dir / "copy.ini"), "c.txt");  // the existing spelling is kept
  EXPECT_FALSE(CopyFileA("C:\\Prof\\none", "C:\\Prof\\x", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // Without MOVEFILE_REPLACE_EXISTING an existing target stops the move and the source stays,
  // which the next call relies on.
  EXPECT_FALSE(MoveFileExA("C:\\Prof\\copy.ini", "C:\\Prof\\a.ini", 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(MoveFileExA("C:\\Prof\\copy.ini", "C:\\Prof\\a.ini", MOVEFILE_REPLACE_EXISTING));
  // By now copy.ini held the text of c.txt, so finding it in a.ini shows that the contents moved
  // along with the name.
  EXPECT_EQ(hostText(dir / "a.ini"), "c.txt");
  EXPECT_FALSE(std::filesystem::exists(dir / "copy.ini"));
  EXPECT_TRUE(MoveFileA("C:\\Prof\\noext", "C:\\Prof\\Sub\\moved"));
  EXPECT_TRUE(std::filesystem::exists(dir / "Sub" / "moved"));
  EXPECT_FALSE(MoveFileA("C:\\Prof\\c.txt", "C:\\..\\c.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

}  // namespace
