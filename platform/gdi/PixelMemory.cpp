#include "platform/gdi/PixelMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/kernel/FaultAhead.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define PIXELS_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define PIXELS_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define PIXELS_POISON(p, n) ((void)(p), (void)(n))
#define PIXELS_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace plat::gdi {
namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = 2 * 1024 * 1024;
// Address space taken at a time; only what is touched becomes resident.
constexpr std::size_t kRegionBytes = 64 * 1024 * 1024;
// A block this large gets a mapping of its own, returned whole when freed.
constexpr std::size_t kOwnMapping = kRegionBytes / 2;
// Free space this large gives its whole huge pages back to the kernel.
constexpr std::size_t kHandBack = 4 * 1024 * 1024;

std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// Anonymous memory aligned to a huge page, which the kernel may back with huge pages.
char* MapAligned(std::size_t bytes) {
  const std::size_t span = bytes + kHugePage;
  void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                     -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  char* start = static_cast<char*>(raw);
  char* aligned = reinterpret_cast<char*>(RoundUp(reinterpret_cast<std::uintptr_t>(start), kHugePage));
  if (aligned > start) ::munmap(start, static_cast<std::size_t>(aligned - start));
  char* end = aligned + bytes;
  const std::size_t tail = static_cast<std::size_t>(start + span - end);
  if (tail > 0) ::munmap(end, tail);
#ifdef MADV_HUGEPAGE
  ::madvise(aligned, bytes, MADV_HUGEPAGE);  // a hint; without huge pages all still works
#endif
  PIXELS_POISON(aligned, bytes);
  return aligned;
}

class LargeBlocks {
 public:
  static LargeBlocks& get() {
    static LargeBlocks* blocks = new LargeBlocks;  // outlives every static that frees pixels
    return *blocks;
  }

  void* allocate(std::size_t bytes) {
    const std::size_t size = RoundUp(std::max<std::size_t>(bytes, 1), kPage);
    std::lock_guard lock(mutex_);
    char* block = nullptr;
    bool fresh = false;
    if (size >= kOwnMapping) {
      block = MapAligned(size);
      if (!block) throw std::bad_alloc();
      own_[block] = size;
      stats_.reserved += size;
      fresh = true;
    } else if ((block = takeFree(size)) == nullptr) {
      block = carve(size);
      fresh = true;
    }
    stats_.inUse += size;
    PIXELS_UNPOISON(block, bytes);
    // Memory never touched is zero already; a reused block is cleared.
    if (!fresh) std::memset(block, 0, bytes);
    return block;
  }

  void release(void* p, std::size_t bytes) {
    char* block = static_cast<char*>(p);
    const std::size_t size = RoundUp(std::max<std::size_t>(bytes, 1), kPage);
    std::lock_guard lock(mutex_);
    stats_.inUse -= size;
    if (auto own = own_.find(block); own != own_.end()) {
      ::munmap(block, own->second);
      stats_.reserved -= own->second;
      own_.erase(own);
      return;
    }
    PIXELS_POISON(block, size);
    addFree(block, size);
  }

  // The next `bytes` that carving will hand out, in the current region (a first region is
  // mapped for it); what is beyond the region's end is not included.
  std::pair<char*, std::size_t> upcoming(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    if (regions_.empty() && !addRegion()) return {nullptr, 0};
    const Region& r = regions_.back();
    return {r.top, std::min(RoundUp(bytes, kPage), static_cast<std::size_t>(r.end - r.top))};
  }

  PixelMemoryStats stats() {
    std::lock_guard lock(mutex_);
    return stats_;
  }

 private:
  struct Region {
    char* base;
    char* top;
    char* end;
  };

  // Best fit among the free blocks; what is left over stays free.
  char* takeFree(std::size_t size) {
    auto it = bySize_.lower_bound(size);
    if (it == bySize_.end()) return nullptr;
    char* block = it->second;
    const std::size_t have = it->first;
    bySize_.erase(it);
    byAddress_.erase(block);
    stats_.free -= have;
    if (have > size) insertFree(block + size, have - size);
    return block;
  }

  // A fresh region to carve from, after the others; false when no memory can be mapped.
  bool addRegion() {
    char* base = MapAligned(kRegionBytes);
    if (!base) return false;
    regions_.push_back(Region{base, base, base + kRegionBytes});
    stats_.reserved += kRegionBytes;
    return true;
  }

  char* carve(std::size_t size) {
    if (regions_.empty() || static_cast<std::size_t>(regions_.back().end - regions_.back().top) < size) {
      if (!regions_.empty()) {
        Region& last = regions_.back();
        if (last.top < last.end) addFree(last.top, static_cast<std::size_t>(last.end - last.top));
        last.top = last.end;
      }
      if (!addRegion()) throw std::bad_alloc();
    }
    Region& r = regions_.back();
    char* block = r.top;
    r.top += size;
    return block;
  }

  void insertFree(char* block, std::size_t size) {
    byAddress_[block] = size;
    bySize_.emplace(size, block);
    stats_.free += size;
  }

  void eraseFree(std::map<char*, std::size_t>::iterator it) {
    auto range = bySize_.equal_range(it->second);
    for (auto s = range.first; s != range.second; ++s) {
      if (s->second == it->first) {
        bySize_.erase(s);
        break;
      }
    }
    stats_.free -= it->second;
    byAddress_.erase(it);
  }

  // Joins the block with free neighbours (inside one region: regions are not contiguous
  // by design, and a neighbour across a region's end would be a coincidence of addresses).
  void addFree(char* block, std::size_t size) {
    const Region* region = regionOf(block);
    auto next = byAddress_.find(block + size);
    if (next != byAddress_.end() && region && next->first < region->end) {
      size += next->second;
      eraseFree(next);
    }
    auto prev = byAddress_.lower_bound(block);
    if (prev != byAddress_.begin()) {
      --prev;
      if (prev->first + prev->second == block && region && prev->first >= region->base) {
        block = prev->first;
        size += prev->second;
        eraseFree(prev);
      }
    }
    insertFree(block, size);
    if (size >= kHandBack) handBack(block, size);
  }

  void handBack(char* block, std::size_t size) {
    char* from = reinterpret_cast<char*>(RoundUp(reinterpret_cast<std::uintptr_t>(block), kHugePage));
    char* to = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(block + size)) / kHugePage * kHugePage);
    if (to <= from) return;
    // Poisoned memory may be handed back; the sanitizer only tracks what we mark.
    if (::madvise(from, static_cast<std::size_t>(to - from), MADV_DONTNEED) == 0) {
      stats_.handedBack += static_cast<std::size_t>(to - from);
    }
  }

  const Region* regionOf(const char* p) const {
    for (const Region& r : regions_) {
      if (p >= r.base && p < r.end) return &r;
    }
    return nullptr;
  }

  std::mutex mutex_;
  std::vector<Region> regions_;
  std::map<char*, std::size_t> own_;
  std::map<char*, std::size_t> byAddress_;
  std::multimap<std::size_t, char*> bySize_;
  PixelMemoryStats stats_;
};

}  // namespace

void* AllocatePixels(std::size_t bytes) {
  if (bytes < kLargePixelBlock) {
    void* p = std::calloc(1, std::max<std::size_t>(bytes, 1));
    if (!p) throw std::bad_alloc();
    return p;
  }
  return LargeBlocks::get().allocate(bytes);
}

void FreePixels(void* block, std::size_t bytes) {
  if (!block) return;
  if (bytes < kLargePixelBlock) {
    std::free(block);
    return;
  }
  LargeBlocks::get().release(block, bytes);
}

PixelMemoryStats PixelMemoryStatistics() { return LargeBlocks::get().stats(); }

void PreparePixels(std::size_t bytes) {
  const auto [from, length] = LargeBlocks::get().upcoming(bytes);
  if (from == nullptr || length == 0) return;
  // A block carved and drawn into meanwhile keeps what was drawn.
  FaultInAhead(from, length);
}

}  // namespace plat::gdi
