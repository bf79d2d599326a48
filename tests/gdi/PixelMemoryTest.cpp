// The store of pixel memory: blocks come zeroed also when reused, freed neighbours join and
// serve a larger block again, large free space goes back to the kernel, and sizes at the
// edges of its classes (small, region-sized, own mapping) all work.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/PixelMemory.h"

namespace {

using plat::gdi::AllocatePixels;
using plat::gdi::FreePixels;
using plat::gdi::PixelMemoryStatistics;

bool AllZero(const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i) {
    if (b[i] != 0) return false;
  }
  return true;
}

TEST(PixelMemoryTest, EveryBlockComesZeroedAlsoWhenItsMemoryWasUsedBefore) {
  const size_t sizes[] = {0, 1, 100, plat::gdi::kLargePixelBlock - 1, plat::gdi::kLargePixelBlock,
                          300 * 1000 + 7, 3u << 20, 40u << 20};
  for (size_t size : sizes) {
    SCOPED_TRACE(size);
    for (int round = 0; round < 3; ++round) {
      void* p = AllocatePixels(size);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
      EXPECT_TRUE(AllZero(p, size));
      std::memset(p, 0xA5, size);  // dirty it for the next round
      FreePixels(p, size);
    }
  }
  FreePixels(nullptr, 1234);  // nothing to give back
}

TEST(PixelMemoryTest, FreedNeighboursJoinAndServeABlockAsLargeAsBoth) {
  const size_t one = 512 * 1024;
  char* a = static_cast<char*>(AllocatePixels(one));
  char* b = static_cast<char*>(AllocatePixels(one));
  char* guard = static_cast<char*>(AllocatePixels(one));  // keeps a and b off the free tail
  ASSERT_EQ(b, a + one) << "blocks from one region follow each other";
  FreePixels(a, one);
  FreePixels(b, one);
  char* both = static_cast<char*>(AllocatePixels(2 * one));
  EXPECT_EQ(both, a);
  EXPECT_TRUE(AllZero(both, 2 * one));
  FreePixels(both, 2 * one);
  FreePixels(guard, one);
}

TEST(PixelMemoryTest, LiveBlocksNeverOverlapAndKeepTheirContents) {
  std::vector<std::pair<unsigned char*, size_t>> live;
  for (int i = 0; i < 40; ++i) {
    const size_t size = plat::gdi::kLargePixelBlock + static_cast<size_t>(i) * 37 * 1024;
    auto* p = static_cast<unsigned char*>(AllocatePixels(size));
    std::memset(p, i + 1, size);
    live.emplace_back(p, size);
    if (i % 3 == 2) {  // free every third one, so later blocks reuse and split free space
      FreePixels(live[i - 1].first, live[i - 1].second);
      live[i - 1].first = nullptr;
    }
  }
  for (size_t i = 0; i < live.size(); ++i) {
    auto [p, size] = live[i];
    if (!p) continue;
    for (size_t k = 0; k < size; k += 4093) ASSERT_EQ(p[k], static_cast<unsigned char>(i + 1)) << i;
    ASSERT_EQ(p[size - 1], static_cast<unsigned char>(i + 1)) << i;
  }
  for (auto [p, size] : live) {
    if (p) FreePixels(p, size);
  }
}

TEST(PixelMemoryTest, LargeFreeSpaceIsHandedBackAndOwnMappingsAreReturnedWhole) {
  const auto before = PixelMemoryStatistics();
  const size_t big = 12u << 20;
  void* p = AllocatePixels(big);
  std::memset(p, 1, big);
  FreePixels(p, big);
  const auto after = PixelMemoryStatistics();
  EXPECT_GE(after.handedBack - before.handedBack, 8u << 20);
  EXPECT_EQ(after.inUse, before.inUse);

  const size_t huge = 48u << 20;  // beyond half a region: a mapping of its own
  void* q = AllocatePixels(huge);
  EXPECT_GE(PixelMemoryStatistics().reserved, after.reserved + huge);
  FreePixels(q, huge);
  EXPECT_EQ(PixelMemoryStatistics().reserved, after.reserved);
}

TEST(PixelMemoryTest, BitmapsLiveInItAndComeBlack) {
  const auto before = PixelMemoryStatistics();
  {
    plat::gdi::Bitmap surface(800, 600, false);
    const size_t used = PixelMemoryStatistics().inUse - before.inUse;  // whole pages
    EXPECT_GE(used, 800u * 600u * 4u);
    EXPECT_LT(used, 800u * 600u * 4u + 4096u);
    for (int y = 0; y < 600; y += 97) EXPECT_EQ(surface.at(799, y), 0u);
    surface.fill(0xFFFFFF);
  }
  EXPECT_EQ(PixelMemoryStatistics().inUse, before.inUse);
  plat::gdi::Bitmap again(800, 600, false);
  EXPECT_EQ(again.at(0, 0), 0u);
  EXPECT_EQ(again.at(799, 599), 0u);
  // Beyond what an image surface can hold: an empty surface as before, no exception.
  plat::gdi::Bitmap tooWide(40000, 2, false);
  EXPECT_NE(cairo_surface_status(tooWide.surface()), CAIRO_STATUS_SUCCESS);
}

// The blocks carved after the store was prepared find their pages resident before anything
// touches them, and a block drawn into while the pages come in keeps what was drawn.
TEST(PixelMemoryTest, PreparedPixelsAreInBeforeTheirFirstTouch) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  auto resident = [page](const void* p, std::size_t n) {
    const auto* start = reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(p) / page * page);
    const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(p) + n - start);
    std::vector<unsigned char> in((length + page - 1) / page);
    if (::mincore(const_cast<char*>(start), length, in.data()) != 0) return false;
    for (unsigned char r : in) {
      if ((r & 1) == 0) return false;
    }
    return true;
  };
  const std::size_t one = 1u << 20;
  plat::gdi::PreparePixels(4 * one);
  auto* drawn = static_cast<unsigned char*>(AllocatePixels(one));
  std::memset(drawn, 0x3C, one);
  auto* untouched = static_cast<unsigned char*>(AllocatePixels(2 * one));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!resident(untouched, 2 * one) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(resident(untouched, 2 * one));
  EXPECT_TRUE(AllZero(untouched, 2 * one));
  for (std::size_t i = 0; i < one; ++i) ASSERT_EQ(drawn[i], 0x3C) << i;
  FreePixels(untouched, 2 * one);
  FreePixels(drawn, one);
}

}  // namespace
