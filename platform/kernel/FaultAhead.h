// Memory faulted in ahead of its first use, on a thread of its own.
//
// A first touch of fresh memory traps into the kernel, and on a virtual machine the trap is
// dear. Memory about to be used at once (the heap a window is built in, the pixels it is
// drawn into) can be mapped ahead by another thread while this one does other work.
#pragma once

#include <cstddef>

namespace plat {

// Has a thread of its own map [from, from + length) as a write would, without writing, so
// the caller may already be using it. It maps one huge page at a time, so a thread that
// meanwhile changes the process's mappings (a new thread's stack, a file mapped) waits for
// at most one of them. Returns at once; a kernel that cannot map ahead leaves the pages to
// their first touch.
void FaultInAhead(void* from, std::size_t length);

}  // namespace plat
