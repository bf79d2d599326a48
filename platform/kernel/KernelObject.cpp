/*
 * Maps handle values to shared objects in one process-wide table under a mutex, and keeps the last
 * error per thread. A lookup returns a shared reference, so an object in use survives the closing
 * of its handle. Closing removes the entry first and then tells the object.
 */
#include "platform/kernel/KernelObject.h"
#include "platform/kernel/HandleCount.h"

#include <mutex>
#include <unordered_map>

namespace plat {

namespace {
struct HandleTable {
  std::mutex mutex;
  std::unordered_map<ULONG_PTR, std::shared_ptr<KernelObject>> objects;
  // Handles are multiples of 4, as on the platform, and never reused soon.
  ULONG_PTR next = 0x100;
};
HandleTable& table() {
  static HandleTable t;
  return t;
}
thread_local DWORD t_lastError = 0;
}  // namespace

HANDLE NewHandle(std::shared_ptr<KernelObject> obj) {
  HandleTable& t = table();
  std::lock_guard lock(t.mutex);
  // Values only go up: the first handle is 0x100, the next 0x104.
  ULONG_PTR value = t.next;
  t.next += 4;
  t.objects.emplace(value, std::move(obj));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE h) {
  HandleTable& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<ULONG_PTR>(h));
  return it == t.objects.end() ? nullptr : it->second;
}

bool ReleaseHandle(HANDLE h) {
  // Holds the object past the locked scope, so onHandleClosed and a possible destructor run
  // without the mutex. Either could then use the handle table without deadlocking on it.
  std::shared_ptr<KernelObject> obj;
  {
    HandleTable& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<ULONG_PTR>(h));
    if (it == t.objects.end()) return false;
    obj = std::move(it->second);
    t.objects.erase(it);
  }
  obj->onHandleClosed();
  return true;
}

std::size_t LiveHandleCount() {
  HandleTable& t = table();
  std::lock_guard lock(t.mutex);
  return t.objects.size();
}

}  // namespace plat

DWORD GetLastError() { return plat::t_lastError; }
void SetLastError(DWORD error) { plat::t_lastError = error; }

BOOL CloseHandle(HANDLE h) {
  // The process and thread pseudo handles (-1, -2) are not in the table; closing them is
  // allowed and does nothing.
  const auto value = reinterpret_cast<LONG_PTR>(h);
  if (value == -1 || value == -2) return TRUE;
  if (!plat::ReleaseHandle(h)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
