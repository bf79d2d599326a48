// Memory faulted in ahead of its first use, on a thread of its own.
//
// A first touch of fresh memory traps into the kernel, and on a virtual machine the trap is
// dear. Memory about to be used at once (the heap a window is built in, the pixels it is
// drawn into) can be mapped ahead by another thread while this one does other work.
#pragma once

#include <cstddef>
#include <functional>

namespace plat {

// Has a start-up thread (StartupWork.h) fault [from, from + length) in as a write would, without changing
// a byte, so the caller may already be using it. The pages come in by ordinary faults, one
// page at a time: a fault holds only its own area's lock, where asking the kernel to map the
// whole range (madvise) would hold the lock of the process's whole memory map for each huge
// page, and another thread's mmap, or the X server reading the process's command line as it
// takes the connection, would wait on it. Returns at once. `then`, when given, runs on the
// same thread once the last page is in (or the work stopped early): the range is not touched
// after it starts, so it may hand the range back.
void FaultInAhead(void* from, std::size_t length, std::function<void()> then = {});

}  // namespace plat
