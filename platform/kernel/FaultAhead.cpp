#include "platform/kernel/FaultAhead.h"

#include <unistd.h>

#include "platform/kernel/StartupWork.h"

namespace plat {
namespace {

// An atomic or of nothing is a write as far as the page tables go and changes nothing: what
// the caller writes meanwhile stays. The range may hold blocks that an address sanitizer
// keeps poisoned until they are handed out; faulting them in is not a use of them.
// Once the program ends it stops: the heap may hand its top back as the exit handlers free.
__attribute__((no_sanitize("address"))) void TouchEveryPage(char* start, std::size_t length) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  constexpr std::size_t kPagesBetweenChecks = 64;
  for (std::size_t done = 0, n = 0; done < length; done += page, ++n) {
    if (n % kPagesBetweenChecks == 0 && StartupWorkStopping()) return;
    __atomic_fetch_or(start + done, 0, __ATOMIC_RELAXED);
  }
}

}  // namespace

void FaultInAhead(void* from, std::size_t length, std::function<void()> then) {
  if (from == nullptr || length == 0) {
    if (then) then();
    return;
  }
  StartStartupWork([start = static_cast<char*>(from), length, then = std::move(then)] {
    TouchEveryPage(start, length);
    if (then) then();
  });
}

}  // namespace plat
