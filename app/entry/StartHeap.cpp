#include "app/entry/StartHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <thread>

namespace skylet {
namespace {

constexpr std::uintptr_t kHugePage = 2u << 20;
// glibc's top pad when none is set.
constexpr int kDefaultTopPad = 128 * 1024;

}  // namespace

void ReserveStartHeap(std::size_t bytes) {
  if (bytes == 0 || bytes > (1u << 30)) return;
  // A heap whose top is not the program break (another allocator, a sanitizer's) is left as
  // it is.
  char* const before = static_cast<char*>(::sbrk(0));
  // Freed blocks next to the top do not hand the reserve back at once: the heap keeps up to
  // the reserve free at its top.
  ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(bytes));
  ::mallopt(M_TOP_PAD, static_cast<int>(bytes));
  {
    // One block from the top grows the heap by the pad; volatile, so the pair stays.
    void* volatile block = std::malloc(64 * 1024);
    std::free(block);
  }
  ::mallopt(M_TOP_PAD, kDefaultTopPad);
  char* const after = static_cast<char*>(::sbrk(0));
  if (before == reinterpret_cast<char*>(-1) || after <= before) return;
  char* const from = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(before) + kHugePage - 1) & ~(kHugePage - 1));
  char* const to = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(after) & ~(kHugePage - 1));
  if (to <= from) return;
  const std::size_t length = static_cast<std::size_t>(to - from);
  ::madvise(from, length, MADV_HUGEPAGE);  // a hint; without huge pages the faulting in still pays
  // MADV_POPULATE_WRITE maps the pages as a write would, without writing: the main thread may
  // already be using them. A kernel without it refuses, and the pages come on first touch.
  std::thread([from, length] { ::madvise(from, length, MADV_POPULATE_WRITE); }).detach();
}

}  // namespace skylet
