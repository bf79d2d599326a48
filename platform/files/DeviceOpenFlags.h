// The flags and attributes of the CreateFileA call that is opening a device path, for the
// device-open hook (which is given the name and access only): FILE_FLAG_OVERLAPPED,
// FILE_FLAG_DELETE_ON_CLOSE and the rest. 0 outside such a call. Per thread.
#pragma once

#include "platform/base/WinTypes.h"

namespace plat {
DWORD DeviceOpenFlags();
}  // namespace plat
