// Overlapped requests on devices: the OVERLAPPED record and GetOverlappedResult. Only the
// bridging driver's control device takes them (DeviceIo.h); each of its requests completes
// before DeviceIoControl returns, signals the record's event and is read back here.
#pragma once

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"

struct OVERLAPPED {
  ULONG_PTR Internal;      // the request's status code
  ULONG_PTR InternalHigh;  // bytes transferred
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
};
using LPOVERLAPPED = OVERLAPPED*;

// wait makes no difference: every request has completed when DeviceIoControl returns.
BOOL GetOverlappedResult(HANDLE hFile, LPOVERLAPPED lpOverlapped, LPDWORD lpNumberOfBytesTransferred, BOOL bWait);
