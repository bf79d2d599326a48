// WaitForSingleObject and WaitForMultipleObjects. Every wait goes through sim::Clock::wait,
// so timeouts follow the virtual clock in tests.
#pragma once

#include <functional>

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"
#include "platform/kernel/KernelObject.h"  // GetLastError, SetLastError, CloseHandle

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_IO_COMPLETION 0x000000C0u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64
#define STATUS_WAIT_0 0x00000000u
#define STATUS_TIMEOUT 0x00000102u

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

namespace plat {

// The engine of the wait functions, open to facilities that wait for objects and something
// of their own at once (a message queue's MsgWaitForMultipleObjects). extraReady, when given,
// is evaluated under the clock's lock like the objects (so its state must change inside
// sim::Clock::change) and without side effects; when it holds and the objects do not, the
// result is WAIT_OBJECT_0 + count. count may be 0 when extraReady is given.
DWORD WaitForObjects(const HANDLE* handles, DWORD count, bool waitAll, DWORD milliseconds,
                     const std::function<bool()>* extraReady = nullptr);

}  // namespace plat
