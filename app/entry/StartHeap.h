// The heap the main window's first build grows into, taken at start in one piece and faulted
// in by a thread of its own while the program prepares the machine. Page faults are dear on a
// virtual machine (a first touch of a fresh page costs some 10 µs, most of it the trap rather
// than the zeroing), and building every page allocates a few megabytes in small blocks; faulted
// in ahead, on huge pages where the kernel has them, that memory costs the build nothing.
#pragma once

#include <cstddef>

namespace skylet {

// Grows the heap by about `bytes` and faults it in on another thread. Call it while the
// process has one thread; it changes no allocation's contents, only when its pages are touched.
void ReserveStartHeap(std::size_t bytes);
// Once the main window is up: the heap hands its free top back to the kernel again as a heap
// without a reserve does, and gives back now what the build left free. Any thread.
void ReleaseStartHeap();

}  // namespace skylet
