#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "platform/kernel/Kernel.h"

namespace {

struct AllocCase {
  const char* name;
  UINT flags;
  bool moveable;
  bool zeroed;
};
void PrintTo(const AllocCase& c, std::ostream* os) { *os << c.name; }

class GlobalAllocFlags : public ::testing::TestWithParam<AllocCase> {};

// The handle of a fixed block is its pointer; a movable one has a handle of its own and a
// lock count. Only GMEM_ZEROINIT promises zeros.
TEST_P(GlobalAllocFlags, HandleKindLockCountAndFill) {
  const AllocCase& c = GetParam();
  HGLOBAL h = GlobalAlloc(c.flags, 64);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalSize(h), 64u);
  auto* p = static_cast<BYTE*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p == h, !c.moveable);
  EXPECT_EQ(GlobalHandle(p), h);
  bool allZero = true;
  for (int i = 0; i < 64; ++i) allZero = allZero && p[i] == 0;
  if (c.zeroed) {
    EXPECT_TRUE(allZero);
  } else {
    EXPECT_FALSE(allZero) << "unrequested zeros would hide a missing GMEM_ZEROINIT";
  }
  if (c.moveable) {
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 1u);
    EXPECT_NE(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
    EXPECT_TRUE(GlobalUnlock(h));  // still locked once
    SetLastError(12345);
    EXPECT_FALSE(GlobalUnlock(h));  // now unlocked: FALSE with NO_ERROR
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  } else {
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
    EXPECT_TRUE(GlobalUnlock(h));  // fixed memory: always TRUE
  }
  EXPECT_EQ(GlobalFree(h), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Flags, GlobalAllocFlags,
                         ::testing::Values(AllocCase{"Fixed", GMEM_FIXED, false, false},
                                           AllocCase{"Gptr", GPTR, false, true},
                                           AllocCase{"Moveable", GMEM_MOVEABLE, true, false},
                                           AllocCase{"Ghnd", GHND, true, true},
                                           AllocCase{"Lptr", LPTR, false, true},
                                           AllocCase{"Lhnd", LHND, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A freed handle, a pointer into the middle of a block and a made-up value all fail with
// ERROR_INVALID_HANDLE, and freeing returns the handle it could not free.
TEST(GlobalMemory, ForeignAndFreedHandlesFailCleanly) {
  HGLOBAL moveable = GlobalAlloc(GHND, 16);
  HGLOBAL fixed = GlobalAlloc(GPTR, 16);
  ASSERT_EQ(GlobalFree(moveable), nullptr);
  ASSERT_EQ(LocalFree(fixed), nullptr);  // the two families share one heap
  int local = 0;
  HGLOBAL bogus[] = {moveable, fixed, reinterpret_cast<HGLOBAL>(0x1234), &local};
  for (HGLOBAL h : bogus) {
    SetLastError(0);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GlobalFlags(h), GMEM_INVALID_HANDLE);
    EXPECT_EQ(GlobalReAlloc(h, 32, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
  EXPECT_EQ(GlobalHandle(&local), nullptr);
  EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

TEST(GlobalMemory, ReAllocKeepsContentsAndZeroFillsGrowth) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(GlobalLock(h), "abcd", 4);
  GlobalUnlock(h);
  // A movable block keeps its handle however often its memory moves.
  ASSERT_EQ(GlobalReAlloc(h, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
  EXPECT_EQ(GlobalSize(h), 4096u);
  auto* p = static_cast<const BYTE*>(GlobalLock(h));
  EXPECT_EQ(std::memcmp(p, "abcd", 4), 0);
  bool zeros = true;
  for (int i = 4; i < 4096; ++i) zeros = zeros && p[i] == 0;
  EXPECT_TRUE(zeros);
  // Locked and not allowed to move: it cannot grow beyond its room.
  EXPECT_EQ(GlobalReAlloc(h, 1 << 20, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(GlobalSize(h), 4096u);
  GlobalUnlock(h);
  GlobalFree(h);

  // A fixed block that may move is a new handle; the old one is gone.
  HGLOBAL f = GlobalAlloc(GMEM_FIXED, 8);
  std::memcpy(f, "12345678", 8);
  HGLOBAL g = GlobalReAlloc(f, 1 << 16, GMEM_MOVEABLE);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(std::memcmp(g, "12345678", 8), 0);
  if (g != f) {
    EXPECT_EQ(GlobalSize(f), 0u);
  }
  EXPECT_EQ(GlobalSize(g), static_cast<SIZE_T>(1 << 16));
  EXPECT_EQ(GlobalFree(g), nullptr);
}

// A movable block of no bytes is discarded: it has a handle but nothing to lock.
TEST(GlobalMemory, ZeroByteMoveableBlockIsDiscarded) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalFlags(h) & GMEM_DISCARDED, GMEM_DISCARDED);
  ASSERT_EQ(GlobalReAlloc(h, 10, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
  auto* p = static_cast<BYTE*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[9], 0);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFree(h), nullptr);
}

}  // namespace
