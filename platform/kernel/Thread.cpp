/*
 * Starts threads on top of std::thread and gives each an id, a waitable handle and an exit code.
 * CreateThread wraps its start routine in a callable for CreateThreadFn, which makes a
 * ThreadObject shared by the handle and the running thread. The thread waits there while
 * suspended, runs its body, and records the result. ExitThread reaches the same ending by throwing
 * to the thread's start.
 */
#include "platform/kernel/Thread.h"

#include <unistd.h>

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/kernel/KernelObject.h"
#include "platform/kernel/MutexObject.h"
#include "platform/kernel/ThreadObject.h"
#include "sim/core/Clock.h"

namespace {

// Thread ids are multiples of 4 and never 0, as on the platform; each thread gets one the
// first time it asks (or from CreateThread, which hands it out before the thread starts).
std::atomic<DWORD> g_nextThreadId{0x104};
// fetch_add returns the value before the addition, so the first id is 0x104 and the next 0x108.
DWORD newThreadId() { return g_nextThreadId.fetch_add(4); }
thread_local DWORD t_threadId = 0;
thread_local bool t_createdThread = false;

// Not derived from std::exception, so a body that catches only that type still lets ExitThread
// through.
struct ThreadExitRequest {
  DWORD code;
};

}  // namespace

DWORD GetCurrentThreadId() {
  if (t_threadId == 0) t_threadId = newThreadId();
  return t_threadId;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }
HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }
HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2)); }

namespace plat {

bool IsKernelCreatedThread() { return t_createdThread; }

HANDLE CreateThreadFn(std::function<DWORD()> body, DWORD creationFlags, DWORD* threadId) {
  // CREATE_SUSPENDED and STACK_SIZE_PARAM_IS_A_RESERVATION (stacks are the host's) only.
  if ((creationFlags & ~(CREATE_SUSPENDED | 0x00010000u)) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A suspended start is a count of 1, which one ResumeThread brings to 0.
  auto object = std::make_shared<ThreadObject>(newThreadId(),
                                               (creationFlags & CREATE_SUSPENDED) ? 1 : 0);
  HANDLE handle = NewHandle(object);
  sim::Clock& clock = sim::Clock::get();
  // Entered by the creator, not by the new thread, so virtual time cannot move on between the
  // start and the entry. One leave must match it: at the thread's end, or in the catch below when
  // no thread could be started.
  clock.enter();
  try {
    // The lambda's own reference keeps the object alive when the caller closes the handle while
    // the thread runs.
    std::thread([object, body = std::move(body)] {
      t_threadId = object->id();
      t_createdThread = true;
      object->waitWhileSuspended();
      DWORD code = 0;
      try {
        code = body();
      } catch (const ThreadExitRequest& exit) {
        code = exit.code;
      }
      // The order matters: mutexes are given up before the end is announced, so a waiter woken by
      // it finds them already abandoned, and the clock is left last, so time stands still until
      // the end is recorded.
      AbandonMutexesOfThisThread();
      object->markEnded(code);
      sim::Clock::get().leave();
    }).detach();
  } catch (const std::system_error&) {
    clock.leave();
    ReleaseHandle(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (threadId) *threadId = object->id();
  return handle;
}

}  // namespace plat

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return plat::CreateThreadFn([start, parameter] { return start(parameter); }, creationFlags,
                              threadId);
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  if (!exitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The pseudo handle means the caller itself, which is plainly still running, so no object is
  // looked up.
  if (thread == GetCurrentThread()) {
    *exitCode = STILL_ACTIVE;
    return TRUE;
  }
  auto object = plat::LookupHandleAs<plat::ThreadObject>(thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *exitCode = object->exitCode();
  return TRUE;
}

DWORD ResumeThread(HANDLE thread) {
  auto object = plat::LookupHandleAs<plat::ThreadObject>(thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  return object->resume();
}

void ExitThread(DWORD exitCode) {
  // Elsewhere no handler waits at the thread's start, and the uncaught exception would end the
  // whole process.
  if (t_createdThread) throw ThreadExitRequest{exitCode};
}
