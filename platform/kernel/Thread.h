// Threads and the identities of the process and thread. A thread the program creates takes
// part in the machine clock (sim::Clock::enter before it starts, leave when it ends), so the
// virtual clock waits for its work before moving time on.
#pragma once

#include <functional>

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"
#include "platform/kernel/KernelObject.h"  // GetLastError, SetLastError, CloseHandle

using LPTHREAD_START_ROUTINE = DWORD(WINAPI*)(LPVOID);
using PTHREAD_START_ROUTINE = LPTHREAD_START_ROUTINE;

#define STILL_ACTIVE 259u
#define CREATE_SUSPENDED 0x00000004u

HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize,
                    LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD creationFlags,
                    LPDWORD threadId);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// Returns the previous suspend count, (DWORD)-1 on failure.
DWORD ResumeThread(HANDLE thread);
// Ends a thread made by CreateThread with the given exit code. It unwinds the thread's stack
// (destructors run) on its way to the thread's start; code that catches every exception
// (catch (...)) without rethrowing would stop it, so the program should not do that on a
// thread that calls ExitThread. On any other thread it does nothing.
void ExitThread(DWORD exitCode);

DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
// Pseudo handles: (HANDLE)-1 and (HANDLE)-2, valid only in the calling process and thread;
// CloseHandle on them succeeds and does nothing.
HANDLE GetCurrentProcess();
HANDLE GetCurrentThread();

namespace plat {

// CreateThread for the stand-in's own facilities and the framework (a thread running a C++
// callable). Same rules: a clock participant, a waitable handle, the exit code is body's
// result.
HANDLE CreateThreadFn(std::function<DWORD()> body, DWORD creationFlags, DWORD* threadId);
// True on a thread CreateThread started: it takes part in the machine clock from its start
// to its end already, so a message queue it creates must not count it again.
bool IsKernelCreatedThread();

}  // namespace plat
