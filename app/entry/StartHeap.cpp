#include "app/entry/StartHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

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

}  // namespace

void ReserveStartHeap(std::size_t bytes) {
  if (bytes == 0 || bytes > (1u << 30)) return;
  // A heap whose top is not the program break (another allocator, a sanitizer's) is left as
  // it is.
  char* const before = static_cast<char*>(::sbrk(0));
  // Freed blocks next to the top do not hand the reserve back at once: the heap keeps up to
  // the reserve free at its top.
  ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(bytes));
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
  plat::FaultInAhead(from, length);
}

void ReleaseStartHeap() {
  if (!g_reserved.exchange(false)) return;
  ::mallopt(M_TRIM_THRESHOLD, kDefaultTrimThreshold);
  ::malloc_trim(0);
}

}  // namespace skylet
