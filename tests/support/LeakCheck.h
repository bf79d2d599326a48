// The leak checker of the sanitizer build (the debug preset), asked from inside a test: what
// this process allocated and can no longer reach shows as a report on stderr.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {

inline bool LeakCheckAvailable() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}

// True when no leak is found now (always true without the sanitizer).
inline bool NothingLeaked() {
#if defined(__SANITIZE_ADDRESS__)
  return __lsan_do_recoverable_leak_check() == 0;
#else
  return true;
#endif
}

}  // namespace testsupport
