// Memory for pixels: window surfaces, composed images and the buffers handed to the display.
//
// A window of controls needs a few megabytes of pixels the moment it first shows, and every
// fresh 4 KB page costs a trap into the kernel on first touch. Large blocks therefore come
// from regions the kernel may back with huge pages (one trap per 2 MB), and a freed block is
// kept for the next surface instead of going back to the kernel at once. Free space that
// grows large is handed back (its whole huge pages), so a closed window does not keep its
// memory resident. Small blocks go to the ordinary heap.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace plat::gdi {

// Zeroed memory of at least `bytes` bytes, aligned to 16 bytes (a large block to a page);
// throws std::bad_alloc when none can be had. `bytes` 0 gives a valid block too.
void* AllocatePixels(std::size_t bytes);
// Gives back a block from AllocatePixels with the size it was asked with (null: nothing).
void FreePixels(void* block, std::size_t bytes);

// What the large-block store holds, for tests and diagnostics.
struct PixelMemoryStats {
  std::size_t reserved = 0;  // address space of its regions
  std::size_t inUse = 0;     // bytes of live large blocks (rounded to pages)
  std::size_t free = 0;      // bytes kept for reuse
  std::size_t handedBack = 0;  // bytes of free space returned to the kernel so far
};
PixelMemoryStats PixelMemoryStatistics();
// Has a thread of its own fault in the next `bytes` of the store, where the next fresh blocks
// will be carved, so the windows about to be built find their pixels resident (on huge
// pages where the kernel has them) instead of each first touch trapping on the thread that
// draws. Changes no block's contents; returns at once.
void PreparePixels(std::size_t bytes);
// Blocks of at least this size come from the large-block store.
constexpr std::size_t kLargePixelBlock = 64 * 1024;

// A std::allocator for pixel vectors. Its memory comes zeroed, and the elements a resize adds
// are not value-initialised again: a fresh vector reads as zeros, while one grown back within
// the room it had keeps what that room last held. Every pixel vector is written whole after a
// resize (an image's rows are converted into it), so a frame costs no clearing pass first.
template <class T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() noexcept = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(AllocatePixels(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { FreePixels(p, n * sizeof(T)); }
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const PixelAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace plat::gdi
