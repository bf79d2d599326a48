#include "platform/kernel/FaultAhead.h"

#include <sys/mman.h>

#include <algorithm>
#include <thread>

namespace plat {
namespace {

constexpr std::size_t kStep = 2u << 20;

}  // namespace

void FaultInAhead(void* from, std::size_t length) {
  if (from == nullptr || length == 0) return;
  std::thread([start = static_cast<char*>(from), length] {
    for (std::size_t done = 0; done < length; done += kStep) {
      // MADV_POPULATE_WRITE maps without writing: what the caller wrote meanwhile stays.
      if (::madvise(start + done, std::min(kStep, length - done), MADV_POPULATE_WRITE) != 0) return;
    }
  }).detach();
}

}  // namespace plat
