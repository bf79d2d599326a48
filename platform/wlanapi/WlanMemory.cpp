#include "platform/wlanapi/WlanMemory.h"

#include <cstdlib>

namespace plat {

WlanMemory& WlanMemory::get() {
  static WlanMemory memory;
  return memory;
}

void* WlanMemory::allocate(std::size_t bytes) {
  // Aligned for the 64-bit counters of the statistics and BSS records.
  void* p = std::calloc(bytes ? bytes : 1, 1);
  if (!p) return nullptr;
  std::lock_guard lock(mutex_);
  blocks_.insert(p);
  return p;
}

bool WlanMemory::release(void* block) {
  {
    std::lock_guard lock(mutex_);
    if (!blocks_.erase(block)) return false;
  }
  std::free(block);
  return true;
}

}  // namespace plat
