// Memory faulted in ahead by a thread of its own: every page of the range becomes resident
// without being written, so what the caller wrote meanwhile stays, and memory never written
// still reads as zero.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/kernel/FaultAhead.h"

namespace {

bool AllResident(const char* from, std::size_t length) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> resident((length + page - 1) / page);
  if (::mincore(const_cast<char*>(from), length, resident.data()) != 0) return false;
  for (unsigned char r : resident) {
    if ((r & 1) == 0) return false;
  }
  return true;
}

// The mapping thread's work is done when every page is in; a bounded wait for that.
bool BecomesResident(const char* from, std::size_t length) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!AllResident(from, length)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(FaultAheadTest, EveryPageComesInAndWhatWasWrittenStays) {
  // Sizes that end inside a huge page and span several of them.
  for (std::size_t length : {std::size_t{64} << 10, (std::size_t{5} << 20) + 4096}) {
    SCOPED_TRACE(length);
    void* mapped = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    char* block = static_cast<char*>(mapped);
    ASSERT_FALSE(AllResident(block, length)) << "fresh memory is not in yet";
    // Written before and while the thread maps: both stay.
    std::memset(block, 0x5A, 4096);
    plat::FaultInAhead(block, length);
    std::memset(block + length - 4096, 0xA5, 4096);
    ASSERT_TRUE(BecomesResident(block, length));
    for (std::size_t i = 0; i < 4096; ++i) {
      ASSERT_EQ(static_cast<unsigned char>(block[i]), 0x5A) << i;
      ASSERT_EQ(static_cast<unsigned char>(block[length - 4096 + i]), 0xA5) << i;
    }
    for (std::size_t i = 4096; i < length - 4096; ++i) ASSERT_EQ(block[i], 0) << i;
    ::munmap(mapped, length);
  }
}

// The follow-up is how a caller learns it may hand the range back: it runs once, and only
// when the thread touches none of the range any more (every page is in by then), so the
// range can be unmapped in it without a fault.
TEST(FaultAheadTest, TheFollowUpRunsOnceAfterTheLastPageAndMayUnmapTheRange) {
  const std::size_t length = (std::size_t{6} << 20) + 4096;
  void* mapped = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  char* block = static_cast<char*>(mapped);
  std::atomic<int> runs{0};
  std::promise<bool> residentThen;
  plat::FaultInAhead(block, length, [&] {
    const bool resident = AllResident(block, length);
    ::munmap(block, length);
    if (runs.fetch_add(1) == 0) residentThen.set_value(resident);
  });
  std::future<bool> done = residentThen.get_future();
  ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_TRUE(done.get());
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(runs.load(), 1);
}

TEST(FaultAheadTest, NothingToMapIsNothingToDo) {
  plat::FaultInAhead(nullptr, 4096);
  char byte = 0;
  plat::FaultInAhead(&byte, 0);
  EXPECT_EQ(byte, 0);
  // The follow-up still runs: the caller's hand-back does not wait on work that never starts.
  int followUps = 0;
  plat::FaultInAhead(nullptr, 4096, [&] { ++followUps; });
  EXPECT_EQ(followUps, 1);
}

}  // namespace
