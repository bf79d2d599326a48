// Kernel object handles and the thread's last error. Every facility that hands out a HANDLE
// (files, devices, events, mutexes, threads, tokens, global memory) registers its object here,
// so CloseHandle and the wait functions work on all of them alike.
#pragma once

#include <memory>

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"

namespace plat {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Called by CloseHandle for the handle being closed (the object itself lives on while
  // other handles or owners keep it).
  virtual void onHandleClosed() {}
};

// A new handle for obj. Never returns NULL or INVALID_HANDLE_VALUE.
HANDLE NewHandle(std::shared_ptr<KernelObject> obj);
// The object behind a live handle, or null.
std::shared_ptr<KernelObject> LookupHandle(HANDLE h);
template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE h) {
  return std::dynamic_pointer_cast<T>(LookupHandle(h));
}
// Removes the handle; false when it was not live.
bool ReleaseHandle(HANDLE h);

}  // namespace plat

DWORD GetLastError();
void SetLastError(DWORD error);
BOOL CloseHandle(HANDLE h);
