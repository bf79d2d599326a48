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
// Not done: overlapped requests, other control codes (ERROR_INVALID_FUNCTION), the 9x-style
// device names made of the chip family.
#pragma once

#include <string>

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"
#include "platform/deviceio/ProcessApi.h"
#include "platform/ndis/NdisOids.h"

struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

BOOL DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize,
                     LPVOID lpOutBuffer, DWORD nOutBufferSize, LPDWORD lpBytesReturned,
                     LPOVERLAPPED lpOverlapped);

namespace plat {

// Opens a device path ("\\.\{...}", any case) or INVALID_HANDLE_VALUE with the last error.
HANDLE OpenDevice(const char* path, DWORD access);
// Makes CreateFileA open device paths through OpenDevice. Idempotent; the machine calls it at
// start.
void InstallDeviceIo();

}  // namespace plat
