// The blocks the Native Wifi API hands out (WlanAllocateMemory and every list it returns),
// each zero-filled and remembered, so WlanFreeMemory can tell its own blocks from anything
// else and a block is never freed twice.
#pragma once

#include <cstddef>
#include <mutex>
#include <set>

namespace plat {

class WlanMemory {
 public:
  static WlanMemory& get();
  // Zero-filled; at least one byte. Null when the host is out of memory.
  void* allocate(std::size_t bytes);
  // false (nothing done) for a pointer this allocator did not hand out.
  bool release(void* block);

 private:
  std::mutex mutex_;
  std::set<void*> blocks_;
};

}  // namespace plat
