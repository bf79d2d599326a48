/*
 * Serves the global and local memory functions from one heap with two maps under one mutex:
 * byHandle_ owns the blocks, and byData_ leads from a data address back to its block. Handles are
 * only compared as numbers until a lookup finds them, and a failed lookup sets the last error.
 * Code that replaces or drops a block's data must update byData_ in the same locked section, and
 * for a fixed block the byHandle_ key too, because there the handle is the data address.
 */
#include "platform/kernel/GlobalHeap.h"

#include <cstring>
#include <new>

#include "platform/base/WinError.h"
#include "platform/kernel/GlobalMemory.h"

namespace plat {

namespace {
// Beyond what a 32-bit process could ever get.
constexpr SIZE_T kLargestBlock = 0x7FFFFFFF;
// Bytes the caller did not ask to be zeroed get a visible filler, so code that forgets
// GMEM_ZEROINIT shows it in tests instead of working by luck.
constexpr BYTE kFiller = 0xCD;

ULONG_PTR key(const void* p) { return reinterpret_cast<ULONG_PTR>(p); }
}  // namespace

GlobalHeap& GlobalHeap::get() {
  static GlobalHeap heap;
  return heap;
}

// Reports the real room through capacity: 1 for a request of 0 bytes, otherwise the request
// itself. The nothrow form yields null when memory runs out, which callers turn into
// ERROR_NOT_ENOUGH_MEMORY.
std::unique_ptr<BYTE[]> GlobalHeap::newData(SIZE_T bytes, SIZE_T& capacity) {
  capacity = bytes == 0 ? 1 : bytes;
  return std::unique_ptr<BYTE[]>(new (std::nothrow) BYTE[capacity]);
}

// The slot's address stays the same while the data moves, so a movable block keeps its handle
// through a reallocation.
HGLOBAL GlobalHeap::handleOfBlock(const Block& b) {
  return b.moveable ? static_cast<HGLOBAL>(b.slot.get()) : static_cast<HGLOBAL>(b.data.get());
}

GlobalHeap::Block* GlobalHeap::findLocked(HGLOBAL mem) {
  auto it = byHandle_.find(key(mem));
  return it == byHandle_.end() ? nullptr : it->second.get();
}

HGLOBAL GlobalHeap::alloc(UINT flags, SIZE_T bytes) {
  if (bytes > kLargestBlock) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto block = std::make_unique<Block>();
  block->moveable = (flags & GMEM_MOVEABLE) != 0;
  // A movable block of no bytes starts out discarded, as on the platform.
  if (!(block->moveable && bytes == 0)) {
    block->data = newData(bytes, block->capacity);
    if (!block->data) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    std::memset(block->data.get(), (flags & GMEM_ZEROINIT) ? 0 : kFiller, block->capacity);
  }
  block->size = bytes;
  if (block->moveable) {
    // The slot holds the current data address, null for a discarded block; reAlloc must rewrite it
    // whenever the data changes.
    block->slot = std::make_unique<void*>(block->data.get());
  }
  HGLOBAL handle = handleOfBlock(*block);
  // The block is built and filled before the mutex is taken, as no other thread can reach it until
  // it is in the maps.
  std::lock_guard lock(mutex_);
  if (block->data) byData_[key(block->data.get())] = block.get();
  byHandle_[key(handle)] = std::move(block);
  return handle;
}

HGLOBAL GlobalHeap::reAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
  std::lock_guard lock(mutex_);
  Block* b = findLocked(mem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Tested before the size, so with this flag the byte count is ignored.
  if (flags & GMEM_MODIFY) return mem;
  if (bytes > kLargestBlock) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Without GMEM_MOVEABLE a resize to 0 does not discard: a block that has data keeps it through
  // the in-place path below. A discarded block gets memory again from a later reAlloc with a size
  // above 0.
  if (b->moveable && bytes == 0 && (flags & GMEM_MOVEABLE)) {
    // Discard: the handle stays, the memory goes.
    if (b->lockCount > 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    if (b->data) byData_.erase(key(b->data.get()));
    b->data.reset();
    b->capacity = 0;
    b->size = 0;
    *b->slot = nullptr;
    return mem;
  }
  const BYTE fill = (flags & GMEM_ZEROINIT) ? 0 : kFiller;
  // Capacity does not drop on shrinking. A block of 100 bytes cut to 40 can grow to 80 in place,
  // and bytes 40 to 79 are filled anew, so old contents do not come back.
  if (b->data && bytes <= b->capacity) {
    if (bytes > b->size) std::memset(b->data.get() + b->size, fill, bytes - b->size);
    b->size = bytes;
    return mem;
  }
  // The flag also lets a locked block move, after which pointers from earlier lock calls are
  // stale.
  const bool mayMove = (b->moveable && b->lockCount == 0) || (flags & GMEM_MOVEABLE);
  if (!mayMove) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  SIZE_T capacity = 0;
  auto data = newData(bytes, capacity);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // The whole area is filled first and the old bytes are copied over it: growing from 10 to 30
  // keeps bytes 0 to 9 and leaves the fill in 10 to 29.
  std::memset(data.get(), fill, capacity);
  if (b->data) {
    std::memcpy(data.get(), b->data.get(), std::min(b->size, bytes));
    // Must happen while the old address is still known; the assignment to b->data below frees that
    // area.
    byData_.erase(key(b->data.get()));
  }
  byData_[key(data.get())] = b;
  if (b->moveable) {
    b->data = std::move(data);
    b->capacity = capacity;
    b->size = bytes;
    *b->slot = b->data.get();
    return mem;
  }
  // A fixed block that moves gets a new handle: its new address.
  auto node = byHandle_.extract(key(mem));
  b->data = std::move(data);
  b->capacity = capacity;
  b->size = bytes;
  // Rekeying the extracted node keeps the same Block object, so the pointer just stored in byData_
  // stays valid.
  node.key() = key(b->data.get());
  byHandle_.insert(std::move(node));
  return b->data.get();
}

HGLOBAL GlobalHeap::free(HGLOBAL mem) {
  if (!mem) return nullptr;
  // Declared outside the locked scope so that the memory is released after the mutex. By then
  // neither map leads to the block. The lock count is not consulted: a locked block is freed as
  // well.
  std::unique_ptr<Block> block;
  {
    std::lock_guard lock(mutex_);
    auto it = byHandle_.find(key(mem));
    if (it == byHandle_.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return mem;
    }
    block = std::move(it->second);
    byHandle_.erase(it);
    if (block->data) byData_.erase(key(block->data.get()));
  }
  return nullptr;
}

LPVOID GlobalHeap::lock(HGLOBAL mem) {
  std::lock_guard lock(mutex_);
  Block* b = findLocked(mem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Nothing to point at in a block of no bytes.
  if (!b->moveable) return b->size == 0 ? nullptr : b->data.get();
  if (!b->data) {
    SetLastError(ERROR_DISCARDED);
    return nullptr;
  }
  // The count stops at 255, the largest value the low byte of flags() can report. After 300 locks,
  // 255 unlocks bring it to 0.
  if (b->lockCount < GMEM_LOCKCOUNT) ++b->lockCount;
  return b->data.get();
}

BOOL GlobalHeap::unlock(HGLOBAL mem) {
  std::lock_guard lock(mutex_);
  Block* b = findLocked(mem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!b->moveable) return TRUE;
  if (b->lockCount == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  // FALSE has two meanings that the last error tells apart. From a count of 2, the first unlock
  // returns TRUE, the second FALSE with NO_ERROR, and a third FALSE with ERROR_NOT_LOCKED.
  if (--b->lockCount > 0) return TRUE;
  SetLastError(NO_ERROR);
  return FALSE;
}

SIZE_T GlobalHeap::size(HGLOBAL mem) {
  std::lock_guard lock(mutex_);
  Block* b = findLocked(mem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return b->size;
}

UINT GlobalHeap::flags(HGLOBAL mem) {
  std::lock_guard lock(mutex_);
  Block* b = findLocked(mem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return GMEM_INVALID_HANDLE;
  }
  return (b->lockCount & GMEM_LOCKCOUNT) | (b->moveable && !b->data ? GMEM_DISCARDED : 0u);
}

// Finds only the start address of a block's data; a pointer into the middle of a block fails.
HGLOBAL GlobalHeap::handleOf(LPCVOID pointer) {
  std::lock_guard lock(mutex_);
  auto it = byData_.find(key(pointer));
  if (it == byData_.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return handleOfBlock(*it->second);
}

}  // namespace plat

using plat::GlobalHeap;

// These wrappers add no checks: validation and the last error are the heap's work.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) { return GlobalHeap::get().alloc(flags, bytes); }
HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
  return GlobalHeap::get().reAlloc(mem, bytes, flags);
}
HGLOBAL GlobalFree(HGLOBAL mem) { return GlobalHeap::get().free(mem); }
LPVOID GlobalLock(HGLOBAL mem) { return GlobalHeap::get().lock(mem); }
BOOL GlobalUnlock(HGLOBAL mem) { return GlobalHeap::get().unlock(mem); }
SIZE_T GlobalSize(HGLOBAL mem) { return GlobalHeap::get().size(mem); }
UINT GlobalFlags(HGLOBAL mem) { return GlobalHeap::get().flags(mem); }
HGLOBAL GlobalHandle(LPCVOID pointer) { return GlobalHeap::get().handleOf(pointer); }

// The LMEM_ flags have the values of their GMEM_ namesakes, and LMEM_DISCARDABLE only
// concerns discarding, which is not modelled.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) { return GlobalHeap::get().alloc(flags, bytes); }
HLOCAL LocalReAlloc(HLOCAL mem, SIZE_T bytes, UINT flags) {
  return GlobalHeap::get().reAlloc(mem, bytes, flags);
}
HLOCAL LocalFree(HLOCAL mem) { return GlobalHeap::get().free(mem); }
LPVOID LocalLock(HLOCAL mem) { return GlobalHeap::get().lock(mem); }
BOOL LocalUnlock(HLOCAL mem) { return GlobalHeap::get().unlock(mem); }
SIZE_T LocalSize(HLOCAL mem) { return GlobalHeap::get().size(mem); }
UINT LocalFlags(HLOCAL mem) { return GlobalHeap::get().flags(mem); }
HLOCAL LocalHandle(LPCVOID pointer) { return GlobalHeap::get().handleOf(pointer); }
