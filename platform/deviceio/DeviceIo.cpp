/*
 * Opens device paths as handles and carries requests on them to the simulated drivers. The object
 * OpenDevice puts behind a handle decides the route of each later DeviceIoControl: a
 * BridgeDeviceObject goes through BridgeControl to the bridging driver, a DeviceObject to the
 * driver of its network device. Both routes finish the request within the call. BridgeControl also
 * leaves status and count in a given OVERLAPPED, and GetOverlappedResult reads them back from
 * there.
 */
#include "platform/deviceio/DeviceIo.h"

#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "platform/deviceio/DeviceObject.h"
#include "platform/deviceio/Overlapped.h"
#include "platform/files/DeviceOpenFlags.h"
#include "platform/files/Files.h"
#include "platform/kernel/Sync.h"
#include "sim/devices/Devices.h"
#include "sim/driver/BridgeDriver.h"
#include "sim/driver/Drivers.h"

namespace plat {

namespace {
constexpr std::string_view kDevicePrefix = "\\\\.\\";

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}
}  // namespace

HANDLE OpenDevice(const char* path, DWORD access) {
  // The hook's signature carries only path and access, so the remaining open flags are fetched
  // separately.
  const DWORD flags = DeviceOpenFlags();
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string_view name(path);
  // substr clamps to the path's length, so a path shorter than the prefix compares unequal instead
  // of throwing. The bare prefix "\\.\" names no device and is refused too.
  if (name.substr(0, kDevicePrefix.size()) != kDevicePrefix || name.size() == kDevicePrefix.size()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  name.remove_prefix(kDevicePrefix.size());
  auto device = sim::Devices::get().presentArrivalByNetCfgInstanceId(name);
  if (!device) {
    // Network devices are tried first; a name none of them has is offered to the bridging driver.
    // The preset code stands if the driver refuses without setting one.
    std::uint32_t error = ERROR_FILE_NOT_FOUND;
    if (!sim::BridgeDriver::get().opens(name, (flags & FILE_FLAG_DELETE_ON_CLOSE) != 0, &error)) {
      SetLastError(error);
      return INVALID_HANDLE_VALUE;
    }
    SetLastError(ERROR_SUCCESS);
    return NewHandle(std::make_shared<BridgeDeviceObject>((flags & FILE_FLAG_OVERLAPPED) != 0));
  }
  SetLastError(ERROR_SUCCESS);
  return NewHandle(std::make_shared<DeviceObject>(device->id, device->arrival, access));
}

void InstallDeviceIo() { SetDeviceOpenHook(OpenDevice); }

namespace {

BOOL BridgeControl(const BridgeDeviceObject& bridge, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                   LPDWORD bytesReturned, LPOVERLAPPED overlapped) {
  // A handle opened for overlapped I/O takes its requests only with an OVERLAPPED.
  if (bridge.overlapped() && overlapped == nullptr) return fail(ERROR_INVALID_PARAMETER);
  if (overlapped == nullptr && bytesReturned == nullptr) return fail(ERROR_INVALID_PARAMETER);
  if (bytesReturned) *bytesReturned = 0;
  // A null pointer becomes an empty span whatever size came with it, so the driver is not handed a
  // length without memory.
  std::span<const std::uint8_t> input(static_cast<const std::uint8_t*>(in), in ? inSize : 0);
  std::span<std::uint8_t> output(static_cast<std::uint8_t*>(out), out ? outSize : 0);
  std::uint32_t returned = 0;
  const std::uint32_t result = sim::BridgeDriver::get().control(code, input, output, returned);
  if (bytesReturned) *bytesReturned = returned;
  // Filled in and signalled before the result is checked, so a waiter also wakes for a failed
  // request and finds its code in the record. The last error is set after SetEvent, which could
  // otherwise overwrite it.
  if (overlapped) {
    overlapped->Internal = result;
    overlapped->InternalHigh = returned;
    if (overlapped->hEvent) SetEvent(overlapped->hEvent);
  }
  if (result != ERROR_SUCCESS) return fail(result);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

}  // namespace

}  // namespace plat

BOOL DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize,
                     LPVOID lpOutBuffer, DWORD nOutBufferSize, LPDWORD lpBytesReturned,
                     LPOVERLAPPED lpOverlapped) {
  if (auto bridge = plat::LookupHandleAs<plat::BridgeDeviceObject>(hDevice)) {
    return plat::BridgeControl(*bridge, dwIoControlCode, lpInBuffer, nInBufferSize, lpOutBuffer, nOutBufferSize,
                               lpBytesReturned, lpOverlapped);
  }
  auto device = plat::LookupHandleAs<plat::DeviceObject>(hDevice);
  if (!device) return plat::fail(ERROR_INVALID_HANDLE);
  // Without an OVERLAPPED the count is where the platform reports the result's size.
  if (!lpBytesReturned) return plat::fail(ERROR_INVALID_PARAMETER);
  *lpBytesReturned = 0;
  // The count is already zero here, so this and the following refusals report 0 bytes.
  if (lpOverlapped) return plat::fail(ERROR_NOT_SUPPORTED);
  if (dwIoControlCode != IOCTL_NDIS_QUERY_GLOBAL_STATS) return plat::fail(ERROR_INVALID_FUNCTION);
  if (!lpInBuffer || nInBufferSize != sizeof(ULONG)) return plat::fail(ERROR_INVALID_PARAMETER);
  if (!lpOutBuffer && nOutBufferSize != 0) return plat::fail(ERROR_NOACCESS);

  // The driver lookup below goes by device id alone and could not tell a later arrival from the
  // one this handle was opened on.
  if (!sim::Devices::get().isSameArrival(device->deviceId(), device->arrival())) {
    return plat::fail(ERROR_DEV_NOT_EXIST);
  }
  auto driver = sim::Drivers::get().forDevice(device->deviceId());
  if (!driver) return plat::fail(ERROR_DEV_NOT_EXIST);

  ULONG oid = 0;
  // Copied instead of cast, because the caller's buffer need not be aligned for a ULONG.
  std::memcpy(&oid, lpInBuffer, sizeof oid);
  std::span<std::uint8_t> buffer(static_cast<std::uint8_t*>(lpOutBuffer), lpOutBuffer ? nOutBufferSize : 0);
  std::uint32_t returned = 0;
  std::uint32_t result = driver->request(oid, buffer, returned);
  *lpBytesReturned = returned;
  if (result != ERROR_SUCCESS) return plat::fail(result);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL GetOverlappedResult(HANDLE hFile, LPOVERLAPPED lpOverlapped, LPDWORD lpNumberOfBytesTransferred, BOOL) {
  // The handle is only looked up; status and count come from the record. The count is written even
  // when the recorded status makes the call fail.
  if (!plat::LookupHandle(hFile)) return plat::fail(ERROR_INVALID_HANDLE);
  if (!lpOverlapped || !lpNumberOfBytesTransferred) return plat::fail(ERROR_INVALID_PARAMETER);
  *lpNumberOfBytesTransferred = static_cast<DWORD>(lpOverlapped->InternalHigh);
  if (lpOverlapped->Internal != ERROR_SUCCESS) return plat::fail(static_cast<DWORD>(lpOverlapped->Internal));
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
