#include "app/entry/StartHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "platform/kernel/FaultAhead.h"

namespace skylet {
namespace {

constexpr std::uintptr_t kHugePage = 2u << 20;
// glibc's top pad when none is set.
constexpr int kDefaultTopPad = 128 * 1024;
// glibc's threshold for blocks that get a mapping of their own; setting the trim threshold
// above already fixed it there.
constexpr int kDefaultMmapThreshold = 128 * 1024;
// glibc's trim threshold when none is set.
constexpr int kDefaultTrimThreshold = 128 * 1024;

std::atomic<bool> g_reserved{false};

// While the reserve is being faulted in, the heap must not hand any of it back: a trim would
// unmap pages under the faulting thread. A release asked for meanwhile is left to that thread.
std::mutex g_faultMutex;
bool g_faulting = false;
bool g_releaseAsked = false;

void HandBackFreeTop() {
  ::mallopt(M_TRIM_THRESHOLD, kDefaultTrimThreshold);
  ::malloc_trim(0);
}

void FaultingDone() {
  std::lock_guard lock(g_faultMutex);
  g_faulting = false;
  if (g_releaseAsked) HandBackFreeTop();
}

}  // namespace

void ReserveStartHeap(std::size_t bytes) {
  if (bytes == 0 || bytes > (1u << 30)) return;
  // A heap whose top is not the program break (another allocator, a sanitizer's) is left as
  // it is.
  char* const before = static_cast<char*>(::sbrk(0));
  // Freed blocks next to the top do not hand the reserve back: until the release the heap
  // is not trimmed at all (-1), so no page of the reserve goes while it is being faulted in.
  ::mallopt(M_TRIM_THRESHOLD, -1);
  g_reserved.store(true);
  ::mallopt(M_TOP_PAD, static_cast<int>(bytes));
  {
    // A block larger than the free space at the top makes the heap grow, and it grows by the
    // pad as well. The loader and the static constructors may have left more free at the top
    // than a small block needs, so the block is sized from what is there; it comes from the
    // heap, not from a mapping of its own, while the mapping threshold is above it.
    const std::size_t top = ::mallinfo2().keepcost;
    const std::size_t size = top + 64 * 1024;
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(size + bytes));
    void* volatile block = std::malloc(size);  // volatile, so the pair stays
    std::free(block);
    ::mallopt(M_MMAP_THRESHOLD, kDefaultMmapThreshold);
  }
  ::mallopt(M_TOP_PAD, kDefaultTopPad);
  char* const after = static_cast<char*>(::sbrk(0));
  if (before == reinterpret_cast<char*>(-1) || after <= before) return;
  char* const from = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(before) + kHugePage - 1) & ~(kHugePage - 1));
  char* const to = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(after) & ~(kHugePage - 1));
  if (to <= from) return;
  const std::size_t length = static_cast<std::size_t>(to - from);
  ::madvise(from, length, MADV_HUGEPAGE);  // a hint; without huge pages the faulting in still pays
  // The main thread may already be using them.
  {
    std::lock_guard lock(g_faultMutex);
    g_faulting = true;
  }
  plat::FaultInAhead(from, length, &FaultingDone);
}

void ReleaseStartHeap() {
  if (!g_reserved.exchange(false)) return;
  std::lock_guard lock(g_faultMutex);
  if (g_faulting) {
    g_releaseAsked = true;
    return;
  }
  HandBackFreeTop();
}

}  // namespace skylet
