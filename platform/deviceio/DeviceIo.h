// Device I/O, the facility's umbrella (process starts are in ProcessApi.h): the network
// devices' "\\.\{NetCfgInstanceId}" paths and DeviceIoControl on them. CreateFileA hands such
// paths to the device-open hook, which InstallDeviceIo() sets.
//
// Behaviour reproduced:
// - Only a present device opens; any other name fails with ERROR_FILE_NOT_FOUND.
// - A handle belongs to one arrival of its device. Once the device is unplugged every request
//   on it fails with ERROR_DEV_NOT_EXIST, also after the device came back; a new handle works.
// - IOCTL_NDIS_QUERY_GLOBAL_STATS takes exactly a 4-byte OID as input; the data buffer is the
//   output buffer in both directions. The bytes-returned count is written whenever the
//   handle is a device's.
// - A query into a buffer smaller than the OID's record fails with ERROR_INSUFFICIENT_BUFFER
//   and returns nothing.
// - The bridging driver's control device ("\\.\" + the scenario's bridge name) takes its
//   own two control codes (sim::BridgeDriver). Opened with FILE_FLAG_OVERLAPPED its requests
//   need an OVERLAPPED: each completes at once, signals the OVERLAPPED's event and is read
//   back with GetOverlappedResult.
// Not done: overlapped requests on the network devices, pending requests, other control
// codes (ERROR_INVALID_FUNCTION), the 9x-style device names made of the chip family.
#pragma once

#include <string>

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"
#include "platform/deviceio/ProcessApi.h"
#include "platform/ndis/NdisOids.h"

struct OVERLAPPED {
  ULONG_PTR Internal;      // the request's status code
  ULONG_PTR InternalHigh;  // bytes transferred
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
};
using LPOVERLAPPED = OVERLAPPED*;

// The result of a request made with overlapped; wait does not matter here, every request has
// completed when DeviceIoControl returns.
BOOL GetOverlappedResult(HANDLE hFile, LPOVERLAPPED lpOverlapped, LPDWORD lpNumberOfBytesTransferred, BOOL bWait);

BOOL DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize,
                     LPVOID lpOutBuffer, DWORD nOutBufferSize, LPDWORD lpBytesReturned,
                     LPOVERLAPPED lpOverlapped);

namespace plat {

// Opens a device path ("\\.\{...}", any case) or INVALID_HANDLE_VALUE with the last error.
HANDLE OpenDevice(const char* path, DWORD access, DWORD flags = 0);
// Makes CreateFileA open device paths through OpenDevice. Idempotent; the machine calls it at
// start.
void InstallDeviceIo();

}  // namespace plat
