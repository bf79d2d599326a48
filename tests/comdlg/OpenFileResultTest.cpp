// What the open dialog hands back through OPENFILENAMEA, within the sizes the caller gave,
// and the calls refused before any dialog shows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/comdlg/CommDlg.h"
#include "platform/comdlg/OpenFileResult.h"

using comdlg::OpenFileResult;

namespace {

// A caller's buffers with guard bytes behind the sizes it declares.
struct Buffers {
  // Both arrays are this much longer than MAX_PATH, so even a buffer declared at the full MAX_PATH
  // has 16 bytes behind it that show an overrun.
  static constexpr size_t kGuard = 16;
  char file[MAX_PATH + kGuard];
  char title[MAX_PATH + kGuard];
  OPENFILENAMEA ofn{};

  Buffers(DWORD maxFile, DWORD maxTitle) {
    // The fill letter occurs in none of the test paths, so a byte that is no longer 'Z' has been
    // written.
    std::memset(file, 'Z', sizeof file);
    std::memset(title, 'Z', sizeof title);
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = maxFile;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = maxTitle;
  }
  // Checks from index from to the end of the array, guard included. Pass the number of bytes that
  // may have been written, or 0 when the buffer must not have been touched.
  bool Untouched(const char* buffer, size_t from) const {
    for (size_t i = from; i < MAX_PATH + kGuard; ++i) {
      if (buffer[i] != 'Z') return false;
    }
    return true;
  }
};

TEST(OpenFileResult, GivesThePathItsNameAndItsExtension) {
  struct Case {
    const char* path;
    const char* defExt;
    WORD offset;
    WORD extension;
    bool different;
  };
  const Case cases[] = {
      {"C:\\Certs\\user.pac", "pac", 9, 14, false},
      {"C:\\Certs\\user.PAC", "pac", 9, 14, false},
      {"C:\\Certs\\user.pac", "cer", 9, 14, true},
      {"C:\\user.pac", nullptr, 3, 8, false},
      // No extension: the offset of the terminator; a name ending in its dot: 0.
      {"C:\\Certs\\readme", nullptr, 9, 15, false},
      {"C:\\Certs\\readme.", nullptr, 9, 0, false},
      {"C:\\Certs\\readme", "pac", 9, 15, true},
      {"C:\\my.folder\\readme", nullptr, 13, 19, false},
  };
  for (const Case& c : cases) {
    Buffers b(MAX_PATH, MAX_PATH);
    b.ofn.lpstrDefExt = c.defExt;
    ASSERT_EQ(OpenFileResult::Write(b.ofn, c.path, 2), 0u) << c.path;
    EXPECT_STREQ(b.file, c.path);
    EXPECT_EQ(b.ofn.nFileOffset, c.offset) << c.path;
    EXPECT_EQ(b.ofn.nFileExtension, c.extension) << c.path;
    EXPECT_STREQ(b.title, c.path + c.offset);
    EXPECT_EQ((b.ofn.Flags & OFN_EXTENSIONDIFFERENT) != 0, c.different) << c.path;
    EXPECT_EQ(b.ofn.nFilterIndex, 2u);
  }
}

TEST(OpenFileResult, APathLongerThanTheBufferReportsTheSizeItNeeds) {
  const std::string path = "C:\\Certs\\user.pac";  // 17 characters, 18 with the terminator
  // 2 is the smallest buffer that can hold the needed size as a WORD, and 17 is one short of the
  // 18 the path takes.
  for (DWORD max : {2u, 10u, 17u}) {
    Buffers b(max, MAX_PATH);
    EXPECT_EQ(OpenFileResult::Write(b.ofn, path, 1), FNERR_BUFFERTOOSMALL) << max;
    WORD needed = 0;
    // On this failure the first two bytes of the file buffer hold a number, not text, so they are
    // copied out as a WORD; here it is 18.
    std::memcpy(&needed, b.file, sizeof needed);
    EXPECT_EQ(needed, path.size() + 1) << max;
    EXPECT_TRUE(b.Untouched(b.file, 2)) << "written past the size, nMaxFile " << max;
    EXPECT_TRUE(b.Untouched(b.title, 0)) << "the title is not for a failed choice";
  }
  // One character of room has no place for the size: nothing is written at all.
  Buffers tiny(1, MAX_PATH);
  EXPECT_EQ(OpenFileResult::Write(tiny.ofn, path, 1), FNERR_BUFFERTOOSMALL);
  EXPECT_TRUE(tiny.Untouched(tiny.file, 0));

  // Exactly 18 bytes is enough: the terminator takes the last one, and nothing is refused.
  Buffers exact(static_cast<DWORD>(path.size() + 1), MAX_PATH);
  EXPECT_EQ(OpenFileResult::Write(exact.ofn, path, 1), 0u);
  EXPECT_STREQ(exact.file, path.c_str());
}

TEST(OpenFileResult, ATitleLongerThanItsBufferIsCutNotOverrun) {
  // Five bytes hold four characters and the terminator, so user.pac becomes user. A cut title is
  // no error: Write still returns 0.
  Buffers b(MAX_PATH, 5);
  ASSERT_EQ(OpenFileResult::Write(b.ofn, "C:\\Certs\\user.pac", 1), 0u);
  EXPECT_STREQ(b.title, "user");
  EXPECT_TRUE(b.Untouched(b.title, 5));

  // With a size of 0 there is no room even for a terminator, so the title stays as it was although
  // its pointer is set.
  Buffers none(MAX_PATH, 0);
  ASSERT_EQ(OpenFileResult::Write(none.ofn, "C:\\Certs\\user.pac", 1), 0u);
  EXPECT_TRUE(none.Untouched(none.title, 0));
}

TEST(GetOpenFileName, RefusesWhatItCannotRunBeforeShowingAnything) {
  char file[MAX_PATH] = "";
  struct Case {
    const char* name;
    DWORD structSize;
    DWORD flags;
    bool withFile;
    DWORD error;
  };
  // The structure size must match exactly, so one byte less and eight more are both refused. Apart
  // from the size rows, each row breaks one other requirement and keeps the size right, so the
  // error code points at that requirement alone.
  const Case cases[] = {
      {"SizeZero", 0, 0, true, CDERR_STRUCTSIZE},
      {"SizeOneShort", sizeof(OPENFILENAMEA) - 1, 0, true, CDERR_STRUCTSIZE},
      {"SizeTooLarge", sizeof(OPENFILENAMEA) + 8, 0, true, CDERR_STRUCTSIZE},
      {"HookFlagWithoutHook", sizeof(OPENFILENAMEA), OFN_ENABLEHOOK, true, CDERR_NOHOOK},
      {"CustomTemplate", sizeof(OPENFILENAMEA), OFN_ENABLETEMPLATE, true, CDERR_DIALOGFAILURE},
      {"NoFileBuffer", sizeof(OPENFILENAMEA), 0, false, CDERR_INITIALIZATION},
  };
  for (const Case& c : cases) {
    OPENFILENAMEA ofn{};
    ofn.lStructSize = c.structSize;
    ofn.Flags = c.flags;
    if (c.withFile) {
      ofn.lpstrFile = file;
      ofn.nMaxFile = sizeof file;
    }
    EXPECT_FALSE(GetOpenFileNameA(&ofn)) << c.name;
    // FALSE alone could also mean a cancelled dialog; the code read straight after the call tells
    // a refusal and its reason.
    EXPECT_EQ(CommDlgExtendedError(), c.error) << c.name;
  }
  EXPECT_FALSE(GetOpenFileNameA(nullptr));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
}

}  // namespace
