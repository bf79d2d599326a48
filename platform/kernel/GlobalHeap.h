// The heap behind the global and local memory functions: every live block by its handle and
// by its data pointer, so any handle can be checked before it is used.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "platform/base/WinTypes.h"

namespace plat {

class GlobalHeap {
 public:
  static GlobalHeap& get();

  // Each sets the last error as the platform's functions do.
  HGLOBAL alloc(UINT flags, SIZE_T bytes);
  HGLOBAL reAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);
  HGLOBAL free(HGLOBAL mem);
  LPVOID lock(HGLOBAL mem);
  BOOL unlock(HGLOBAL mem);
  SIZE_T size(HGLOBAL mem);
  UINT flags(HGLOBAL mem);
  HGLOBAL handleOf(LPCVOID pointer);

 private:
  struct Block {
    bool moveable = false;
    std::unique_ptr<BYTE[]> data;  // null: a discarded movable block
    SIZE_T size = 0;
    SIZE_T capacity = 0;
    UINT lockCount = 0;
    std::unique_ptr<void*> slot;  // a movable block's handle is this slot's address
  };

  Block* findLocked(HGLOBAL mem);
  static HGLOBAL handleOfBlock(const Block& b);
  // A fresh data area of the given size (at least one byte so every block has an address).
  static std::unique_ptr<BYTE[]> newData(SIZE_T bytes, SIZE_T& capacity);

  std::mutex mutex_;
  std::map<ULONG_PTR, std::unique_ptr<Block>> byHandle_;
  std::map<ULONG_PTR, Block*> byData_;
};

}  // namespace plat
