// Global and local memory. Fixed blocks are their own handles (the handle is the pointer);
// movable blocks have a handle of their own and a lock count. Global and local blocks come
// from the same heap, as on the 32-bit platform, so the two families accept each other's
// handles. A freed or unknown handle fails with ERROR_INVALID_HANDLE and is never
// dereferenced.
//
// GlobalReAlloc and LocalReAlloc: a block may move when it is movable and unlocked, or when
// the flags include GMEM_MOVEABLE; otherwise it only changes size within the room it was
// given (shrinking always works, growing past that fails with ERROR_NOT_ENOUGH_MEMORY).
// GMEM_MODIFY changes no attribute here (discardable blocks are not modelled) and returns the
// handle unchanged.
#pragma once

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"
#include "platform/kernel/KernelObject.h"  // GetLastError, SetLastError, CloseHandle

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_NOCOMPACT 0x0010u
#define GMEM_NODISCARD 0x0020u
#define GMEM_ZEROINIT 0x0040u
#define GMEM_MODIFY 0x0080u
#define GMEM_DISCARDABLE 0x0100u
#define GMEM_NOT_BANKED 0x1000u
#define GMEM_SHARE 0x2000u
#define GMEM_DDESHARE 0x2000u
#define GMEM_DISCARDED 0x4000u
#define GMEM_INVALID_HANDLE 0x8000u
#define GMEM_LOCKCOUNT 0x00FFu
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

#define LMEM_FIXED 0x0000u
#define LMEM_MOVEABLE 0x0002u
#define LMEM_ZEROINIT 0x0040u
#define LMEM_MODIFY 0x0080u
#define LMEM_DISCARDABLE 0x0F00u
#define LMEM_DISCARDED 0x4000u
#define LMEM_INVALID_HANDLE 0x8000u
#define LMEM_LOCKCOUNT 0x00FFu
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);
// NULL on success, mem on failure.
HGLOBAL GlobalFree(HGLOBAL mem);
LPVOID GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
SIZE_T GlobalSize(HGLOBAL mem);
UINT GlobalFlags(HGLOBAL mem);
HGLOBAL GlobalHandle(LPCVOID pointer);

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
HLOCAL LocalReAlloc(HLOCAL mem, SIZE_T bytes, UINT flags);
HLOCAL LocalFree(HLOCAL mem);
LPVOID LocalLock(HLOCAL mem);
BOOL LocalUnlock(HLOCAL mem);
SIZE_T LocalSize(HLOCAL mem);
UINT LocalFlags(HLOCAL mem);
HLOCAL LocalHandle(LPCVOID pointer);
